#pragma once
// "Tambah Pelanggan": adds or edits a customer in its list.

#include "MasterList.h"

namespace Kandira {

class TfrmTambahKlien : public TfrmTambahMaster {
    Q_OBJECT
public:
    explicit TfrmTambahKlien(QWidget *parent = nullptr);
    DbEdit *edtnoktp;
    DbEdit *edtNamaP;
    DbMemo *mmoalamat1;
    DbEdit *edttelp1;
    DbComboBox *cbxjnskelamin;
    DbEdit *edto_pekerjaan;
    DbEdit *edtMaxPiutang;
    DbEdit *edtSaldoPiutang;
};

void ShowTambahKlien(Query *list, bool addMode);

} // namespace Kandira
