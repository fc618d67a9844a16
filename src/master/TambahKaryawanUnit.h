#pragma once
// "Tambah Karyawan": adds or edits an employee; also the read-only detail
// view of the employee list.

#include "UnboundMaster.h"

#include <QComboBox>

namespace Kandira {

class TfrmTambahKaryawan : public TfrmTambahUnbound {
    Q_OBJECT
public:
    explicit TfrmTambahKaryawan(QWidget *parent = nullptr);

    Query *qryDataJabatan;
    QLineEdit *edtNIK;
    QLineEdit *edtNama;
    QLineEdit *edtnoktp;
    // Offers the two usual values; whatever is typed is saved as it stands.
    QComboBox *cbbJenisKelamin;
    QLineEdit *edtalamat;
    QLineEdit *edttelp;
    DbLookupCombo *dblkcbbJabatan;

protected:
    void fillFrom(const Query *list) override;
    void btnOKClick() override;
};

// Reuses the open employee dialog or creates one owned by the application.
// Add mode leaves the inputs as they are; edit mode fills them from the list's current row.
void ShowTambahKaryawan(Query *list, bool addMode);

} // namespace Kandira
