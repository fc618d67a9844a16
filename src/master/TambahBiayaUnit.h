#pragma once
// "Tambah Biaya": adds or edits an expense kind in its list.

#include "MasterList.h"

namespace Kandira {

class TfrmTambahBiaya : public TfrmTambahMaster {
    Q_OBJECT
public:
    explicit TfrmTambahBiaya(QWidget *parent = nullptr);
    DbEdit *edtBiaya;
};

void ShowTambahBiaya(Query *list, bool addMode);

} // namespace Kandira
