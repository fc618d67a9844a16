#pragma once
// "Daftar Pelanggan": the customers. Beside the grid a read-only panel shows
// the whole current row; the grid has no pop-up menu and no title sort.

#include "MasterList.h"

namespace Kandira {

class TfrmDataKlien : public TfrmDataMaster {
    Q_OBJECT
public:
    explicit TfrmDataKlien(QWidget *parent = nullptr);
    QFrame *pnlDetail;

protected:
    void showEvent(QShowEvent *event) override;
};

void ShowDataKlien();

} // namespace Kandira
