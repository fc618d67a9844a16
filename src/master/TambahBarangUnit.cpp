/*
 * Implements the product dialog over table barang, plus the three input helpers it shares with the
 * raw-material dialog. A file-level flag set by ShowTambahBarang picks add or edit mode. fillFrom
 * loads the current row, including its category key and barangserial flag. btnOKClick validates
 * the inputs, builds paired field and value lists, and saves them with kodebarang as the key.
 */
#include "TambahBarangUnit.h"

#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "KategoriBarangUnit.h"

#include <QRegularExpressionValidator>

#include <cmath>

namespace Kandira {

namespace {
// Set by ShowTambahBarang before the dialog is built, and read by its save.
bool addModeBarang = true; // the mode of the dialog that is open
}

QLineEdit *makeCountEdit(QLineEdit *edit)
{
    // At most nine digits and no sign keep the value within 999999999. The empty string is allowed
    // and countText turns it into 0.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QString countText(const QLineEdit *edit)
{
    const QString t = edit->text().trimmed();
    // toLongLong drops leading zeros, so "007" is written as 7.
    return t.isEmpty() ? QStringLiteral("0") : QString::number(t.toLongLong());
}

// std::round rounds halves away from zero, so 1999.5 becomes 2000.
QString wholeAmount(const MoneyEdit *edit) { return SqlNumber(std::round(edit->value())); }

TfrmTambahBarang::TfrmTambahBarang(QWidget *parent) : TfrmTambahUnbound(parent)
{
    setObjectName(QStringLiteral("frmTambahBarang"));
    setWindowTitle(QStringLiteral("Tambah Produk"));
    qryKategori = newLookupQuery(QStringLiteral("qryKategori"), QStringLiteral("select a.* from kategori_barang a;"));

    edtKodeBarang = addEdit(QStringLiteral("edtKodeBarang"), QStringLiteral("Kode Produk"), 20);
    cbbKategoribarang = addLookup(QStringLiteral("cbbKategoribarang"), QStringLiteral("Kategori"), qryKategori,
                                  QStringLiteral("idkategoribarang"), QStringLiteral("kategoribarang"),
                                  [] { ShowDataKategoriBarang(); });
    edtNamaBarang = addEdit(QStringLiteral("edtNamaBarang"), QStringLiteral("Nama Produk"), 50);
    edtSpesifikasi = addEdit(QStringLiteral("edtSpesifikasi"), QStringLiteral("Spesifikasi"), 50);
    edtSatuan = addEdit(QStringLiteral("edtSatuan"), QStringLiteral("Satuan Terkecil"), 20);
    edtHargaJual = addInput(new MoneyEdit, QStringLiteral("edtHargaJual"), QStringLiteral("Harga Jual"));
    edtHargaJual->setColumn(QStringLiteral("barang"), QStringLiteral("hargajual"));
    // Both prices start cleared, and a 0 price is refused on save.
    edtHargaJual->clear();
    edtHargaBeli = addInput(new MoneyEdit, QStringLiteral("edtHargaBeli"), QStringLiteral("Harga Pokok Produksi"));
    edtHargaBeli->setColumn(QStringLiteral("barang"), QStringLiteral("hargabeli"));
    edtHargaBeli->clear();
    edtStokMin = makeCountEdit(addEdit(QStringLiteral("edtStokMin"), QStringLiteral("Jumlah Minimum Stok"), 9));
    edtKeterangan = addEdit(QStringLiteral("edtKeterangan"), QStringLiteral("Information"), 50);
    cekboxAktif = addInput(new QCheckBox(QStringLiteral("Active / Stok Ready")), QStringLiteral("cekboxAktif"), QString());
    cekboxAktif->setChecked(true);
}

void TfrmTambahBarang::fillFrom(const Query *list)
{
    edtKodeBarang->setReadOnly(true);
    // Unlike the material dialog nothing is cleared first, so with no current row the inputs keep
    // their constructor values and m_barangserial stays "1".
    if (!list->isOpen() || list->recNo() < 0)
        return;
    edtKodeBarang->setText(list->text(QStringLiteral("kodebarang")));
    // By the key the row holds: two categories may share a name.
    cbbKategoribarang->setKeyValue(list->value(QStringLiteral("idkategoribarang")));
    edtNamaBarang->setText(list->text(QStringLiteral("namabarang")));
    edtSpesifikasi->setText(list->text(QStringLiteral("spesifikasi")));
    edtSatuan->setText(list->text(QStringLiteral("satuan")));
    edtHargaJual->setValue(list->value(QStringLiteral("hargajual")).toDouble());
    edtHargaBeli->setValue(list->value(QStringLiteral("hargabeli")).toDouble());
    edtStokMin->setText(list->text(QStringLiteral("stokmin")));
    edtKeterangan->setText(list->text(QStringLiteral("keterangan")));
    cekboxAktif->setChecked(list->value(QStringLiteral("aktif")).toInt() == 1);
    // A null stored flag is saved back as "0", not as the "1" that a new product gets.
    m_barangserial = list->isNull(QStringLiteral("barangserial")) ? QStringLiteral("0")
                                                                   : list->text(QStringLiteral("barangserial"));
}

void TfrmTambahBarang::btnOKClick()
{
    RequireText(edtKodeBarang, QStringLiteral("Kode Produk"));
    RequireText(edtNamaBarang, QStringLiteral("Nama Produk"));
    RequireText(edtSatuan, QStringLiteral("Satuan"));
    // A null key means no category is picked.
    RequireFilled(cbbKategoribarang, QStringLiteral("Kategori"), cbbKategoribarang->keyValue().isNull());
    RequireFilled(edtHargaJual, QStringLiteral("Harga Jual"), edtHargaJual->value() == 0);
    RequireFilled(edtHargaBeli, QStringLiteral("Harga Beli"), edtHargaBeli->value() == 0);
    QStringList fields{QStringLiteral("namabarang"), QStringLiteral("spesifikasi"), QStringLiteral("satuan"),
                       QStringLiteral("idkategoribarang"), QStringLiteral("hargajual"), QStringLiteral("hargabeli"),
                       QStringLiteral("stokmin"), QStringLiteral("keterangan"), QStringLiteral("barangserial"),
                       QStringLiteral("aktif")};
    // barangserial is written in both modes: "1" for a new product, and the stored flag or "0" for
    // an edited one.
    QStringList values{edtNamaBarang->text(), edtSpesifikasi->text(), edtSatuan->text(),
                       cbbKategoribarang->keyValue().toString(), wholeAmount(edtHargaJual),
                       wholeAmount(edtHargaBeli), countText(edtStokMin), edtKeterangan->text(), m_barangserial,
                       QString::number(BoolToInt(cekboxAktif->isChecked()))};
    // Only an add writes kodebarang, prepended so the lists stay paired. An edit passes it to
    // saveRow as the key column.
    if (addModeBarang) {
        fields.prepend(QStringLiteral("kodebarang"));
        values.prepend(edtKodeBarang->text());
    }
    saveRow(addModeBarang, QStringLiteral("barang"), fields, values, QStringLiteral("kodebarang"));
}

void ShowTambahBarang(Query *list, bool addMode)
{
    // The flag is set before the dialog is built, since its save reads it.
    addModeBarang = addMode;
    ShowUnboundDialog(new TfrmTambahBarang, list, addMode, true);
}

} // namespace Kandira
