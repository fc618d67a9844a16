#pragma once
// "Tambah Jabatan": adds or edits a position of a department.

#include "UnboundMaster.h"

namespace Kandira {

class TfrmTambahJabatan : public TfrmTambahUnbound {
    Q_OBJECT
public:
    explicit TfrmTambahJabatan(QWidget *parent = nullptr);

    Query *qryDataDepartement;
    QLineEdit *edtjabatan;
    DbLookupCombo *dblkcbbDepartement;

protected:
    void fillFrom(const Query *list) override;
    void btnOKClick() override;
};

// Add mode leaves the inputs empty; edit mode fills them from the list's current row.
void ShowTambahJabatan(Query *list, bool addMode);

} // namespace Kandira
