#pragma once
// "Daftar Supplier": the suppliers. "Tampilkan Detail" shows the current
// supplier read-only in a window that follows the list.

#include "MasterList.h"

namespace Kandira {

class TfrmDataSupplier : public TfrmDataMaster {
    Q_OBJECT
public:
    explicit TfrmDataSupplier(QWidget *parent = nullptr);

protected:
    void _DetailExecute() override;
};

void ShowDataSupplier();

} // namespace Kandira
