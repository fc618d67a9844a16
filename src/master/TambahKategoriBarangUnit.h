#pragma once
// "Tambah Kategori": adds or edits a goods category in its list.

#include "MasterList.h"

namespace Kandira {

class TfrmTambahKategoriBarang : public TfrmTambahMaster {
    Q_OBJECT
public:
    explicit TfrmTambahKategoriBarang(QWidget *parent = nullptr);
    DbEdit *edtkodekategoribarang;
    DbEdit *edtKategoriBarang;
};

void ShowTambahKategoriBarang(Query *list, bool addMode);

} // namespace Kandira
