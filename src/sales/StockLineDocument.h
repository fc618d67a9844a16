#pragma once
// The entry windows of the stock documents (intake, count, purchase) over
// their typed drafts. A line's inputs are named in the order the window
// shows them, before the bounds of their columns and before the other lines
// are looked at, so the warning names the first input to put right.
//
// ProductRackDocument: intake and count take a product by code or by a
// search over all racks and pick one of its racks (RackChoice).

#include "FormHelpers.h"
#include "GoodsLookup.h"
#include "LineDocumentForm.h"
#include "Messages.h"

namespace Kandira {

template <class Draft>
class StockLineDocument : public DraftLineDocument<Draft> {
public:
    using DraftLineDocument<Draft>::DraftLineDocument;

protected:
    using Problem = typename Draft::Problem;
    // The input a problem of a line is named by ("<caption> must be filled.").
    struct NamedInput {
        Problem problem;
        QWidget *input;
        QString caption;
    };
    void setNamedInputs(const QList<NamedInput> &inputs) { m_namedInputs = inputs; }

    // A second line of an item on a rack is "Duplication of Data"; any
    // other problem names its input.
    void refuseLine(Problem problem, int) override
    {
        if (problem == Problem::Duplicate)
            WarnAndAbort(QStringLiteral("Duplication of Data"));
        for (const NamedInput &named : m_namedInputs)
            if (named.problem == problem)
                RequireFilled(named.input, named.caption, true);
    }
    void addLineFromInputs() override
    {
        const typename Draft::Line line = this->inputLine();
        const typename Draft::Problem problem = this->m_draft.checkFigures(line);
        if (problem != Draft::Problem::None) {
            this->refuseLine(problem, -1);
            throw EAbort();
        }
        this->m_lines->addLine(line);
    }

private:
    QList<NamedInput> m_namedInputs;
};

template <class Draft>
class ProductRackDocument : public StockLineDocument<Draft>, public GoodsAcceptor {
public:
    using StockLineDocument<Draft>::StockLineDocument;

    // The goods search hands its row over: the product is read again with
    // all its racks.
    void AcceptChosenGoods(const ChosenGoods &goods) override
    {
        const ProductRacks product = LookupProductRacks(goods.kodebarang);
        if (!product.found)
            WarnAndAbort(QStringLiteral("Data not found"));
        showProduct(product);
        goodsChosen(goods);
    }

protected:
    // The rack input, made by the window in its own layout.
    void setRackInput(RackChoice *racks) { m_racks = racks; }
    // A search's row is shown: the window moves on (and may take its rack).
    virtual void goodsChosen(const ChosenGoods &goods) = 0;

    void lookUpCode(const QString &code) override
    {
        const ProductRacks product = LookupProductRacks(code);
        if (!product.found) {
            this->lineEntry()->clearItem();
            WarnAndAbort(QStringLiteral("Data not found"));
        }
        showProduct(product);
        m_racks->setFocus();
    }
    // Goods come in to, and are counted on, any rack, not only a cashier's.
    void searchItems(const QString &keywordLabel) override
    {
        ShowCariBarang(this, keywordLabel, GoodsSearchScope::allRacks());
    }
    // The looked-up product on the chosen rack as the start of a line.
    template <class Line>
    Line productLine() const
    {
        const RackStock rack = m_racks->rack();
        Line line;
        line.kodebarang = this->lineEntry()->value("kodebarang").toString();
        line.namabarang = this->lineEntry()->value("namabarang").toString();
        line.idrak = rack.idrak;
        line.rak = rack.rak;
        return line;
    }

private:
    void showProduct(const ProductRacks &product)
    {
        this->lineEntry()->setItem({{"kodebarang", product.kodebarang},
                                    {"namabarang", product.namabarang},
                                    {"hargajual", product.hargajual},
                                    {"hargabeli", product.hargabeli}},
                                   QStringLiteral("kodebarang"));
        m_racks->setRacks(product.racks);
    }

    RackChoice *m_racks = nullptr;
};

} // namespace Kandira
