#pragma once
// "Transaksi Angsuran" ("Angsuran Piutang"): an employee pays an instalment
// of what he owes into a cash account; below, the instalments of a period.

#include "CashDocuments.h"
#include "CashForms.h"

#include <QLineEdit>

namespace Kandira {

class TfrmTransAngsuran : public TfrmTransaksi {
    Q_OBJECT
public:
    explicit TfrmTransAngsuran(QWidget *parent = nullptr);

    DateEdit *edTanggal;
    DbLookupCombo *cbbKaryawan;
    KasLookup *kas;
    DbLookupCombo *cbbKas;
    MoneyEdit *edBayar;
    QLineEdit *edCatatan;
    QLineEdit *edPiutang;
    QPushButton *btnSave;
    QPushButton *btnCancel;

    DateEdit *tglawal;
    DateEdit *tglakhir;
    QPushButton *btnTampilkan;
    DbGrid *GridDetail;

    Query *qryPiutang; // the receivable accounts with the employee's name
    Query *qryHistory;

    // Period dates to today; the receivables and accounts read again.
    void refresh();
    void clearInputs();
    void Tampilkan();

protected:
    void btnSimpanClick() override;

private:
    void showPiutang();

    // The employee whose receivable "Saldo Piutang" shows; it stays shown
    // after a save, with the balance read again.
    QVariant m_shownKaryawan;
};

void ShowTransAngsuran();

} // namespace Kandira
