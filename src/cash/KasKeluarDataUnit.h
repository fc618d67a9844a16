#pragma once
// "Daftar Kas Keluar": the vouchers of a period and the item lines of the
// current one.

#include "CashDocuments.h"
#include "CashForms.h"

namespace Kandira {

class TfrmDataKasKeluar : public TfrmDataKasPeriode {
    Q_OBJECT
public:
    explicit TfrmDataKasKeluar(QWidget *parent = nullptr);

    QPushButton *btnPrint;
    QAction *_Print;
    DbGrid *dbgDetail;
    Query *qryDetail;

    KasKeluarDoc currentDoc() const;

protected:
    void showEntry(bool addMode) override;
    void removeCurrent() override;
    void listChanged() override;
};

void ShowDataKasKeluar();

} // namespace Kandira
