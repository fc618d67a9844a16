#pragma once
// "Daftar Karyawan": the employees, with their position. "Tampilkan Detail"
// shows one employee read-only beside the list.

#include "UnboundMaster.h"

namespace Kandira {

class TfrmDataKaryawan : public TfrmDataUnbound {
    Q_OBJECT
public:
    explicit TfrmDataKaryawan(QWidget *parent = nullptr);

protected:
    void _DetailExecute() override;
};

void ShowDataKaryawan();

} // namespace Kandira
