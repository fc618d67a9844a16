#pragma once
// "Daftar Kas": the cash accounts and their balances.

#include "MasterList.h"

namespace Kandira {

class TfrmDataKas : public TfrmDataMaster {
    Q_OBJECT
public:
    explicit TfrmDataKas(QWidget *parent = nullptr);
};

void ShowDataKas();

} // namespace Kandira
