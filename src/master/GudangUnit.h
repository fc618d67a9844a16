#pragma once
// "Daftar Toko/Gudang": the shops and warehouses.

#include "MasterList.h"

namespace Kandira {

class TfrmDataGudang : public TfrmDataMaster {
    Q_OBJECT
public:
    explicit TfrmDataGudang(QWidget *parent = nullptr);
};

void ShowDataGudang();

} // namespace Kandira
