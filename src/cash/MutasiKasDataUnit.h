#pragma once
// "Transaksi Mutasi Kas" list ("Daftar Mutasi Kas"): the transfers of a period.

#include "CashDocuments.h"
#include "CashForms.h"

namespace Kandira {

class TfrmDataMutasiKas : public TfrmDataKasPeriode {
    Q_OBJECT
public:
    explicit TfrmDataMutasiKas(QWidget *parent = nullptr);

    QLabel *lblJudul;

    MutasiKasDoc currentDoc() const;

protected:
    void showEntry(bool addMode) override;
    void removeCurrent() override;
};

void ShowDataMutasiKas();

} // namespace Kandira
