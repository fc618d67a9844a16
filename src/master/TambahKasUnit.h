#pragma once
// "Tambah Kas": adds or edits a cash account in its list. The opening
// balance is a plain money input that Save writes into the row.

#include "MasterList.h"

namespace Kandira {

class TfrmTambahKas : public TfrmTambahMaster {
    Q_OBJECT
public:
    explicit TfrmTambahKas(QWidget *parent = nullptr);
    DbEdit *edtKas;
    MoneyEdit *edtSaldoAwal;

    // Starts from the balance of the list's current row, before Add or Edit moves it.
    void beforeOpen(Query *list) override;

protected:
    void btnOKClick() override;
};

void ShowTambahKas(Query *list, bool addMode);

} // namespace Kandira
