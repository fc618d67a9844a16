#pragma once
// "Daftar Termin": the payment terms.

#include "MasterList.h"

namespace Kandira {

class TfrmDataTermin : public TfrmDataMaster {
    Q_OBJECT
public:
    explicit TfrmDataTermin(QWidget *parent = nullptr);
};

void ShowDataTermin();

} // namespace Kandira
