#pragma once
// "Tambah Toko/Gudang": adds or edits a shop or warehouse in its list.

#include "MasterList.h"

namespace Kandira {

class TfrmTambahGudang : public TfrmTambahMaster {
    Q_OBJECT
public:
    explicit TfrmTambahGudang(QWidget *parent = nullptr);
    DbEdit *edtasalgudang;
};

void ShowTambahGudang(Query *list, bool addMode);

} // namespace Kandira
