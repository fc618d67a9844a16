#pragma once
// "Tambah Rak": adds or edits a rack of a shop or warehouse.

#include "UnboundMaster.h"

namespace Kandira {

class TfrmTambahLokasi : public TfrmTambahUnbound {
    Q_OBJECT
public:
    explicit TfrmTambahLokasi(QWidget *parent = nullptr);

    Query *qryDataGudang;
    QLineEdit *edtNama;
    DbLookupCombo *dblkcbbAsalGudang;
    QLineEdit *edtKeterangan;

protected:
    void fillFrom(const Query *list) override;
    void btnOKClick() override;
};

// Add mode leaves the inputs empty; edit mode fills them from the list's current row.
void ShowTambahLokasi(Query *list, bool addMode);

} // namespace Kandira
