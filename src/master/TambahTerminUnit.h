#pragma once
// "Tambah Termin": adds or edits a payment term in its list.

#include "MasterList.h"

namespace Kandira {

class TfrmTambahTermin : public TfrmTambahMaster {
    Q_OBJECT
public:
    explicit TfrmTambahTermin(QWidget *parent = nullptr);
    DbEdit *edtTermin;
    DbEdit *edtHari;
    DbEdit *edtBulan;
    DbEdit *edtTahun;
};

void ShowTambahTermin(Query *list, bool addMode);

} // namespace Kandira
