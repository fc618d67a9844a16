#pragma once
// "Daftar Rak": the racks of every shop and warehouse.

#include "UnboundMaster.h"

namespace Kandira {

class TfrmDataLokasi : public TfrmDataUnbound {
    Q_OBJECT
public:
    explicit TfrmDataLokasi(QWidget *parent = nullptr);
};

void ShowDataLokasi();

} // namespace Kandira
