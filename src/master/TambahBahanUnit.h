/*
 * Declares the raw-material dialog, an unbound form whose code, name, specification, unit, minimum
 * stock, information, purchase price and active flag it fills and saves itself, and
 * ShowTambahBahan, which opens it.
 */
#pragma once
// "Tambah Bahan Baku": adds or edits one raw material.

#include "UnboundMaster.h"

#include <QCheckBox>

namespace Kandira {

class TfrmTambahBahan : public TfrmTambahUnbound {
    Q_OBJECT
public:
    explicit TfrmTambahBahan(QWidget *parent = nullptr);

    QLineEdit *edtKodeBarang;
    QLineEdit *edtNamaBarang;
    QLineEdit *edtSpesifikasi;
    QLineEdit *edtSatuan;
    QLineEdit *edtStokMin;
    QLineEdit *edtKeterangan;
    MoneyEdit *edtHargaBeli;
    QCheckBox *cekboxAktif;

protected:
    void fillFrom(const Query *list) override;
    void btnOKClick() override;
};

void ShowTambahBahan(Query *list, bool addMode);

} // namespace Kandira
