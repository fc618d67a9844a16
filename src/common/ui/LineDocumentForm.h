#pragma once
// TfrmLineDocument: the entry window of a document built line by line from
// the keyboard (the till's sale, the reseller goods-out note, intake, stock
// count, purchase). It owns what those windows do alike, so each of them
// declares only its inputs, columns and what differs:
//
//  - a code input (upper case) whose Enter looks the item up and whose F1 /
//    F2 open the search; the looked-up item is forgotten when the code is
//    edited, so a line is only added for the item its code names;
//  - an Enter chain through the line inputs that ends in "Add" (an input
//    that is disabled, or an option not chosen, is passed over);
//  - optionally a discount part: % or Rp, the chosen option's input
//    enabled, the figures following the price;
//  - "Add" (BtnTambah) and "Delete" (BtnHapus, Del in the grid) over a
//    lines grid (a view over the window's typed draft);
//  - "Save": the window's own header checks, the "no lines" warning, the
//    core save (one transaction), the saved message only after the commit,
//    then the window prepares itself for the next document. A refused or
//    failed save keeps every line on screen to try again.
//
// RackChoice is the rack picker of a looked-up item: its racks by id with
// the stock on each ("Information" / "Qty").

#include "CariBarangUnit.h"
#include "DocumentLines.h"
#include "GoodsLookup.h"
#include "TransaksiUnit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

class QLabel;
class QRadioButton;

namespace Kandira {

class RackChoice : public QComboBox {
    Q_OBJECT
public:
    explicit RackChoice(QWidget *parent = nullptr);

    // The racks offered; the first one is selected (none when empty).
    void setRacks(const QVector<RackStock> &racks);
    void clearRacks() { setRacks({}); }
    // Selects the rack with this id; false when it is not offered.
    bool selectRack(int idrak);
    // The selected rack (idrak 0 when none).
    RackStock rack() const;
    int idrak() const { return rack().idrak; }
    int count() const { return m_racks.size(); }

private:
    QVector<RackStock> m_racks;
};

class TfrmLineDocument : public TfrmTransaksi {
    Q_OBJECT
public:
    explicit TfrmLineDocument(QWidget *parent = nullptr);

    // "Add" and "Delete" of the windows that show them (lineButtons).
    QPushButton *BtnTambah = nullptr;
    QPushButton *BtnHapus = nullptr;

    LinesModel *linesModel() const { return m_lines; }
    LineEntry *lineEntry() const { return m_entry; }
    LinesGrid *linesGrid() const { return m_grid; }
    QLineEdit *codeInput() const { return m_code; }

    // Empty lines and inputs for a new document (on opening and after a save).
    void Prepare();
    // "Add" and "Delete", as the buttons (and Enter at the end of the chain) run them.
    void addLine();
    void removeLine();

protected:
    // ---- declared by each window -------------------------------------------
    // The lines the grid shows, set before the grid is made.
    void setLinesModel(LinesModel *lines) { m_lines = lines; }
    // The code input and the grid, created by the window in its own layout.
    QLineEdit *makeCodeInput(const QString &objectName, QWidget *parent);
    LinesGrid *makeGrid(const QString &objectName, QWidget *parent);
    // The discount inputs ("(%)" / "(Rp)") into the window's members,
    // following the price typed in `price`.
    DiscountInputs *makeDiscount(QWidget *parent, MoneyEdit *price, QRadioButton *&byPercent, QLineEdit *&persen,
                                 QRadioButton *&byAmount, MoneyEdit *&nominal);
    // Enter in each of `chain` moves to the next that takes input now;
    // Enter in the last, or on "Add", adds the line. The code input may be
    // part of it, but Enter there looks the code up; Shift+Enter in a note
    // starts a new line.
    void setEnterChain(const QList<QWidget *> &chain) { m_chain = chain; }
    // The keyword labels of F1 and F2, and the captions of the warnings for
    // "no line to delete" (none: Del on no line says nothing) and "no line to save".
    void setLabels(const QString &searchByCode, const QString &searchByName, const QString &noLineToDelete,
                   const QString &noLineToSave);
    // The captions an empty code is named with by "Add" and by Enter in the
    // code, when they are not the search-by-code label.
    void setCodeToAddLabel(const QString &label) { m_codeToAdd = label; }
    void setCodeToLookUpLabel(const QString &label) { m_codeToLookUp = label; }
    // Buttons "Add" / "Delete" as a row for the window's layout.
    QWidget *lineButtons(QWidget *parent);

    // Looks the typed code up (one request) and shows the item, or warns "Data not found".
    virtual void lookUpCode(const QString &code) = 0;
    // A scanned code goes into the code input and is looked up, as if typed
    // there; a window that shows a stored document (code input off) ignores it.
    void scannedCode(const QString &code) override;
    virtual void searchItems(const QString &keywordLabel) = 0;
    // Shows the looked-up item in the line inputs (or empties them).
    virtual void showItem() = 0;
    // "Add" with a code that has not been looked up (or was edited since):
    // by default it is looked up, and the user sees the item before it goes in.
    virtual void itemMissing();
    // Adds the line the inputs describe through the lines' check.
    virtual void addLineFromInputs() = 0;
    virtual void clearLineInputs() = 0;
    // An input of the chain is left (Enter or Tab): its early warning.
    virtual void inputLeft(QWidget *) {}
    // After a line went in: by default the inputs empty and the code takes the focus.
    virtual void lineAdded();
    // The header's own checks, before the lines are looked at.
    virtual void checkHeader() {}
    // Saves through the core (one transaction) and returns the number.
    virtual QString saveDocument() = 0;
    // After the commit: by default "saved".
    virtual void documentSaved(const QString &number);
    // The header inputs of a new document (dates). `opening` is true the
    // first time: reference lists are read then, not again after each save,
    // so a save costs its own requests only.
    virtual void prepareHeader(bool opening) = 0;
    // The rows "Delete" removes: the current one unless a window says otherwise.
    virtual QList<int> rowsToRemove(int current) const { return {current}; }

    void btnSimpanClick() override;
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;

    // A whole-number input of up to `digits` digits, no sign.
    static void wholeNumber(QLineEdit *edit, int digits = 6);
    static QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent);

private:
    // Enter in a chain input: on to the next that takes input, or "Add".
    void enterInChain(int at);

    LinesModel *m_lines = nullptr;
    LineEntry *m_entry = nullptr;
    LinesGrid *m_grid = nullptr;
    QLineEdit *m_code = nullptr;
    QList<QWidget *> m_chain;
    // The discount part, when the window has one.
    QRadioButton *m_byPercent = nullptr;
    QRadioButton *m_byAmount = nullptr;
    QLineEdit *m_persen = nullptr;
    MoneyEdit *m_nominal = nullptr;
    bool m_opened = false;
    QString m_searchByCode, m_searchByName, m_noLineToDelete, m_noLineToSave, m_codeToAdd, m_codeToLookUp;
};

// A line document window over a typed draft (SaleDraft, GoodsOutDraft):
// the grid is a view over the draft's lines and the draft checks every line;
// the window says what its inputs describe (inputLine) and words what the
// draft refuses (refuseLine).
template <class Draft>
class DraftLineDocument : public TfrmLineDocument {
public:
    using Line = typename Draft::Line;
    using Problem = typename Draft::Problem;

    explicit DraftLineDocument(QWidget *parent = nullptr)
        : TfrmLineDocument(parent), m_lines(new DraftLinesModel<Draft>(m_draft, this))
    {
        setLinesModel(m_lines);
        m_lines->setRefusal([this](Problem problem, int row) { refuseLine(problem, row); });
    }

    // The grid's view of the draft.
    DraftLinesModel<Draft> *lines() const { return m_lines; }
    const Draft &draft() const { return m_draft; }

protected:
    // The line the inputs describe, for the looked-up item.
    virtual Line inputLine() const = 0;
    // Words a refused line and ends the action; `row` is -1 for the inputs' line.
    virtual void refuseLine(Problem problem, int row) = 0;

    void addLineFromInputs() override { m_lines->addLine(inputLine()); }

    Draft m_draft;
    DraftLinesModel<Draft> *m_lines;
};

// A draft window whose lines are goods taken from a rack (the till's sale,
// the goods-out note): the code is looked up, and the search opened, in the
// racks of goodsScope(); the looked-up goods show in the goods inputs and
// are the discount's base; chosen goods lead on to the quantity. Leaving
// the quantity input gives the early stock warning; the save checks the
// stock again under lock.
template <class Draft>
class GoodsLineDocument : public DraftLineDocument<Draft>, public GoodsAcceptor {
public:
    using DraftLineDocument<Draft>::DraftLineDocument;

    void AcceptChosenGoods(const ChosenGoods &goods) override
    {
        this->lineEntry()->setGoods(goods);
        m_quantity->setFocus();
    }

protected:
    virtual GoodsSearchScope goodsScope() const = 0;
    // The inputs the looked-up goods show in, the quantity typed next and
    // the discount on the price.
    void setGoodsInputs(const GoodsInputs &goods, QLineEdit *quantity, DiscountInputs *discount)
    {
        m_goods = goods;
        m_quantity = quantity;
        m_discount = discount;
    }

    void lookUpCode(const QString &) override
    {
        this->lineEntry()->lookUpGoods(QStringLiteral("Kode Produk"), goodsScope());
        m_quantity->setFocus();
    }
    void searchItems(const QString &keywordLabel) override { ShowCariBarang(this, keywordLabel, goodsScope()); }
    void showItem() override
    {
        m_goods.show(*this->lineEntry());
        m_discount->setBase(m_goods.price->value());
    }
    void inputLeft(QWidget *input) override
    {
        if (input == m_quantity && this->lineEntry()->hasItem() && this->m_draft.exceedsStock(this->inputLine()))
            this->refuseLine(Draft::Problem::OverStock, -1);
    }

private:
    GoodsInputs m_goods{};
    QLineEdit *m_quantity = nullptr;
    DiscountInputs *m_discount = nullptr;
};

// The show procedure of a line document window: prepared for a new document,
// then shown modally. A window that cannot be prepared closes (and so goes
// away) and the error goes on.
template <class Form>
void ShowLineDocument(const QString &objectName)
{
    Form *form = findOrCreateForm<Form>(objectName);
    try {
        form->Prepare();
    } catch (const std::exception &) {
        form->close();
        throw;
    }
    form->exec();
}

} // namespace Kandira
