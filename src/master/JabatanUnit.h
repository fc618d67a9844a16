#pragma once
// "Daftar Jabatan": the positions of each department.

#include "UnboundMaster.h"

namespace Kandira {

class TfrmDataJabatan : public TfrmDataUnbound {
    Q_OBJECT
public:
    explicit TfrmDataJabatan(QWidget *parent = nullptr);
};

void ShowDataJabatan();

} // namespace Kandira
