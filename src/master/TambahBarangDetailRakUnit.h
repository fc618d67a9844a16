#pragma once
// "Tambah Detail Penyimpanan Produk": the racks of the goods list's product.

#include "RackDetailDialog.h"

namespace Kandira {

class TfrmDataCatalog;

class TfrmTambahBarangDetailRak : public TfrmTambahDetailRak {
    Q_OBJECT
public:
    explicit TfrmTambahBarangDetailRak(TfrmDataCatalog *list, QWidget *parent = nullptr);
};

void ShowTambahBarangDetailRak(TfrmDataCatalog *list);

} // namespace Kandira
