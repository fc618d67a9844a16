#pragma once
// "Daftar Kategori": the goods categories. Shown modeless, so it can stay
// open beside the goods form.

#include "MasterList.h"

namespace Kandira {

class TfrmDataKategoriBarang : public TfrmDataMaster {
    Q_OBJECT
public:
    explicit TfrmDataKategoriBarang(QWidget *parent = nullptr);
};

void ShowDataKategoriBarang();

} // namespace Kandira
