#pragma once
// "Tambah Detail Penyimpanan Bahan": the racks of the raw-material list's material.

#include "RackDetailDialog.h"

namespace Kandira {

class TfrmDataCatalog;

class TfrmTambahBahanDetailRak : public TfrmTambahDetailRak {
    Q_OBJECT
public:
    explicit TfrmTambahBahanDetailRak(TfrmDataCatalog *list, QWidget *parent = nullptr);
};

void ShowTambahBahanDetailRak(TfrmDataCatalog *list);

} // namespace Kandira
