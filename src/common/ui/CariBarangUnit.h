#pragma once
// "Cari Barang": picks a product in a rack for the entry window that opened
// it. The keyword label ("Kode Barang" or "Nama Barang") names the column
// searched; Enter on a row hands it to the opener and closes the search.

#include "CariUnit.h"
#include "GoodsLookup.h"

#include <functional>

namespace Kandira {

// The entry window that opened the goods search.
class GoodsAcceptor {
public:
    virtual ~GoodsAcceptor() = default;
    virtual void AcceptChosenGoods(const ChosenGoods &goods) = 0;
};

class TfrmCariBarang : public TfrmCari {
    Q_OBJECT
public:
    TfrmCariBarang(const QString &keywordLabel, const GoodsSearchScope &scope, QWidget *parent = nullptr);

    // Receives the row chosen with Enter.
    std::function<void(const ChosenGoods &)> onChosen;

    // Runs the search for the keyword in edtCari.
    void search();

protected:
    void btnOKClick() override { search(); }
    void rowChosen() override;

private:
    GoodsSearchScope m_scope;
};

// Opens the search modally; a non-empty `keyword` is searched at once. The
// chosen row reaches opener->AcceptChosenGoods after the search has closed.
void ShowCariBarang(GoodsAcceptor *opener, const QString &keywordLabel, const GoodsSearchScope &scope,
                    const QString &keyword = QString());

} // namespace Kandira
