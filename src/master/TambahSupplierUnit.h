#pragma once
// "Tambah Supplier": adds or edits a supplier in its list; also the
// supplier list's read-only detail window.

#include "MasterList.h"

namespace Kandira {

class TfrmTambahSupplier : public TfrmTambahMaster {
    Q_OBJECT
public:
    explicit TfrmTambahSupplier(QWidget *parent = nullptr);
    DbEdit *edtnama;
    DbEdit *edtPenanggungjawab;
    DbEdit *edtAlamat;
    DbEdit *edtNoTelp;
    DbEdit *edtFax;
    DbDateTimePicker *dtOrderPertama;
    DbEdit *edtmaxpiutang;
    DbEdit *edtsaldopiutang;
};

void ShowTambahSupplier(Query *list, bool addMode);

} // namespace Kandira
