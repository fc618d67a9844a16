#pragma once
// "Tambah Kasir Detail Rak": grants or withdraws the racks of the selected cashier.

#include "RackDetailDialog.h"

namespace Kandira {

class TfrmDataKasir;

class TfrmTambahKasirDetailRak : public TfrmTambahDetailRak {
    Q_OBJECT
public:
    explicit TfrmTambahKasirDetailRak(TfrmDataKasir *list, QWidget *parent = nullptr);
};

void ShowTambahKasirDetailRak(TfrmDataKasir *list);

} // namespace Kandira
