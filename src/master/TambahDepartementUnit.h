#pragma once
// "Tambah Departemen": adds or edits a department in its list.

#include "MasterList.h"

namespace Kandira {

class TfrmTambahDepartement : public TfrmTambahMaster {
    Q_OBJECT
public:
    explicit TfrmTambahDepartement(QWidget *parent = nullptr);
    DbEdit *edtdepartement;
};

void ShowTambahDepartement(Query *list, bool addMode);

} // namespace Kandira
