#pragma once
// "Tambah Toko/Gudang": adds or edits a shop or warehouse in its list.

#include "TambahUnit.h"

namespace Kandira {

class TfrmTambahGudang : public TfrmTambah {
    Q_OBJECT
public:
    explicit TfrmTambahGudang(QWidget *parent = nullptr);
    DbEdit *edtasalgudang;

protected:
    void btnOKClick() override;
};

void ShowTambahGudang(Query *list, bool addMode);

} // namespace Kandira
