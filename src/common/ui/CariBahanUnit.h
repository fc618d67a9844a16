#pragma once
// "Cari Bahan": picks a raw material for the purchase window. The keyword
// label ("Kode Bahan" or "Nama Bahan") names the column searched; Enter on a
// row hands it to the opener and closes the search.

#include "CariUnit.h"
#include "GoodsLookup.h"

#include <functional>

namespace Kandira {

class MaterialAcceptor {
public:
    virtual ~MaterialAcceptor() = default;
    virtual void AcceptChosenMaterial(const ChosenMaterial &m) = 0;
};

class TfrmCariBahan : public TfrmCari {
    Q_OBJECT
public:
    explicit TfrmCariBahan(const QString &keywordLabel, QWidget *parent = nullptr);

    std::function<void(const ChosenMaterial &)> onChosen;

    void search();

protected:
    void btnOKClick() override { search(); }
    void rowChosen() override;
};

// Opens the search modally; a non-empty `keyword` is searched at once. The
// chosen row reaches opener->AcceptChosenMaterial after the search has closed.
void ShowCariBahan(MaterialAcceptor *opener, const QString &keywordLabel, const QString &keyword = QString());

} // namespace Kandira
