#pragma once
// "Tambah Produk": adds or edits one product.

#include "UnboundMaster.h"

#include <QCheckBox>

namespace Kandira {

class TfrmTambahBarang : public TfrmTambahUnbound {
    Q_OBJECT
public:
    explicit TfrmTambahBarang(QWidget *parent = nullptr);

    Query *qryKategori;
    QLineEdit *edtKodeBarang;
    DbLookupCombo *cbbKategoribarang;
    QLineEdit *edtNamaBarang;
    QLineEdit *edtSpesifikasi;
    QLineEdit *edtSatuan;
    MoneyEdit *edtHargaJual;
    MoneyEdit *edtHargaBeli;
    QLineEdit *edtStokMin;
    QLineEdit *edtKeterangan;
    QCheckBox *cekboxAktif;

protected:
    void fillFrom(const Query *list) override;
    void btnOKClick() override;

private:
    QString m_barangserial = QStringLiteral("1"); // new goods; an edit keeps the stored flag
};

void ShowTambahBarang(Query *list, bool addMode);

// A whole-number input that takes digits only (minimum stock and the like).
QLineEdit *makeCountEdit(QLineEdit *edit);
// Its value for an INT column: "0" when left empty.
QString countText(const QLineEdit *edit);
// A money input's value as a whole number for SQL.
QString wholeAmount(const MoneyEdit *edit);

} // namespace Kandira
