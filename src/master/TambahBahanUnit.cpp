/*
 * Implements the raw-material dialog over table barang_mentah. The constructor builds the inputs,
 * fillFrom copies the list's current row into them for an edit, and btnOKClick validates them and
 * saves through saveRow keyed on kodebarangmentah. ShowTambahBahan stores add or edit mode in a
 * file-level flag that btnOKClick reads, so the flag must be set before the dialog is shown.
 */
#include "TambahBahanUnit.h"

#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "TambahBarangUnit.h"

namespace Kandira {

namespace {
// A single flag for the whole file, so it holds the mode of one dialog at a time.
bool addModeBahan = true; // the mode of the dialog that is open
}

TfrmTambahBahan::TfrmTambahBahan(QWidget *parent) : TfrmTambahUnbound(parent)
{
    setObjectName(QStringLiteral("frmTambahBahan"));
    setWindowTitle(QStringLiteral("Tambah Bahan Baku"));
    edtKodeBarang = addEdit(QStringLiteral("edtKodeBarang"), QStringLiteral("Kode Bahan baku"), 20);
    edtNamaBarang = addEdit(QStringLiteral("edtNamaBarang"), QStringLiteral("Nama Bahan Baku"), 50);
    edtSpesifikasi = addEdit(QStringLiteral("edtSpesifikasi"), QStringLiteral("Spesifikasi"), 50);
    edtSatuan = addEdit(QStringLiteral("edtSatuan"), QStringLiteral("Satuan Terkecil"), 20);
    edtStokMin = makeCountEdit(addEdit(QStringLiteral("edtStokMin"), QStringLiteral("Jumlah Minimum Stok"), 9));
    // A new material starts with minimum stock 0.
    edtStokMin->setText(QStringLiteral("0"));
    edtKeterangan = addEdit(QStringLiteral("edtKeterangan"), QStringLiteral("Information"), 50);
    edtHargaBeli = addInput(new MoneyEdit, QStringLiteral("edtHargaBeli"), QStringLiteral("Harga Beli"));
    edtHargaBeli->setColumn(QStringLiteral("barang_mentah"), QStringLiteral("hargabeli"));
    cekboxAktif = addInput(new QCheckBox(QStringLiteral("Active / Stok Ready")), QStringLiteral("cekboxAktif"), QString());
    cekboxAktif->setChecked(true);
}

void TfrmTambahBahan::fillFrom(const Query *list)
{
    // The code is the row's key and cannot change in an edit, and the save then leaves it out of
    // the written columns.
    edtKodeBarang->setReadOnly(true);
    // These are cleared before the row check, so with no current row they stay empty instead of
    // keeping their add-mode values.
    edtStokMin->clear();
    edtHargaBeli->clear();
    if (!list->isOpen() || list->recNo() < 0)
        return;
    edtKodeBarang->setText(list->text(QStringLiteral("kodebarangmentah")));
    edtNamaBarang->setText(list->text(QStringLiteral("namabarang")));
    edtSpesifikasi->setText(list->text(QStringLiteral("spesifikasi")));
    edtSatuan->setText(list->text(QStringLiteral("satuan")));
    edtStokMin->setText(list->text(QStringLiteral("stokmin")));
    edtKeterangan->setText(list->text(QStringLiteral("keterangan")));
    edtHargaBeli->setValue(list->value(QStringLiteral("hargabeli")).toDouble());
    cekboxAktif->setChecked(list->value(QStringLiteral("aktif")).toInt() == 1);
}

void TfrmTambahBahan::btnOKClick()
{
    RequireText(edtKodeBarang, QStringLiteral("Kode Produk"));
    RequireText(edtNamaBarang, QStringLiteral("Nama Produk"));
    RequireText(edtSatuan, QStringLiteral("Satuan"));
    // A price of 0 counts as not filled, so every material needs a purchase price.
    RequireFilled(edtHargaBeli, QStringLiteral("Harga Beli"), edtHargaBeli->value() == 0);
    QStringList fields{QStringLiteral("namabarang"), QStringLiteral("spesifikasi"), QStringLiteral("satuan"),
                       QStringLiteral("hargabeli"),  QStringLiteral("stokmin"),     QStringLiteral("keterangan"),
                       QStringLiteral("aktif")};
    // The price is rounded to a whole number, so 1250.6 is written as 1251. An empty minimum stock
    // is written as 0.
    QStringList values{edtNamaBarang->text(), edtSpesifikasi->text(), edtSatuan->text(), wholeAmount(edtHargaBeli),
                       countText(edtStokMin), edtKeterangan->text(),
                       QString::number(BoolToInt(cekboxAktif->isChecked()))};
    // Only an add writes the code, prepended so both lists stay paired. An edit passes
    // kodebarangmentah to saveRow as its key column.
    if (addModeBahan) {
        fields.prepend(QStringLiteral("kodebarangmentah"));
        values.prepend(edtKodeBarang->text());
    }
    saveRow(addModeBahan, QStringLiteral("barang_mentah"), fields, values, QStringLiteral("kodebarangmentah"));
}

void ShowTambahBahan(Query *list, bool addMode)
{
    // The flag is set before the dialog is built, since its save reads it.
    addModeBahan = addMode;
    ShowUnboundDialog(new TfrmTambahBahan, list, addMode, true);
}

} // namespace Kandira
