#pragma once
// "Daftar Biaya": the expense kinds of cash-out documents.

#include "MasterList.h"

namespace Kandira {

class TfrmDataBiaya : public TfrmDataMaster {
    Q_OBJECT
public:
    explicit TfrmDataBiaya(QWidget *parent = nullptr);
};

void ShowDataBiaya();

} // namespace Kandira
