#pragma once
// "Daftar Departemen": the departments that positions belong to.

#include "MasterList.h"

namespace Kandira {

class TfrmDataDepartement : public TfrmDataMaster {
    Q_OBJECT
public:
    explicit TfrmDataDepartement(QWidget *parent = nullptr);
};

void ShowDataDepartement();

} // namespace Kandira
