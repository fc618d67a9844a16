/*
 * Opens the rack dialog for the product that is current in a catalog list. goodsRacks reads that
 * product's code, name, specification, unit and category from the list's qryDaftar and fills a
 * setup for table barang_stok with a stock guard. The dialog then works on the list's qryRak.
 */
#include "TambahBarangDetailRakUnit.h"

#include "CatalogList.h"

namespace Kandira {

namespace {
RackDetailSetup goodsRacks(TfrmDataCatalog *list)
{
    const Query *q = list->qryDaftar;
    const QString code = q->text(QStringLiteral("kodebarang"));
    RackDetailSetup s;
    s.objectName = QStringLiteral("frmTambahBarangDetailRak");
    s.caption = QStringLiteral("Tambah Detail Penyimpanan Produk");
    s.particulars = {{QStringLiteral("Kode Produk :"), code},
                     {QStringLiteral("Nama Produk :"), q->text(QStringLiteral("namabarang"))},
                     {QStringLiteral("Spesification :"), q->text(QStringLiteral("spesifikasi"))},
                     {QStringLiteral("Satuan :"), q->text(QStringLiteral("satuan"))},
                     {QStringLiteral("Kategori :"), q->text(QStringLiteral("kategoribarang"))}};
    s.table = QStringLiteral("barang_stok");
    s.ownerField = QStringLiteral("kodebarang");
    // The code is copied once into the setup, so every insert and delete stays on this product
    // even if the list's cursor moves later.
    s.ownerKey = code;
    s.extraFields = {QStringLiteral("stok")};
    s.extraValues = {QStringLiteral("0")};
    s.stockGuarded = true;
    // This warning is shown when the key refuses a second row for the same product and rack.
    s.duplicateText = QStringLiteral("Lokasi Rak untuk kode barang ") + code + QStringLiteral(" sudah ada.");
    s.rackColumns = {{QStringLiteral("nama"), QStringLiteral("Rak"), 150},
                     {QStringLiteral("stokrak"), QStringLiteral("Qty Inv."), 70, QStringLiteral(",0")}};
    return s;
}
} // namespace

TfrmTambahBarangDetailRak::TfrmTambahBarangDetailRak(TfrmDataCatalog *list, QWidget *parent)
    : TfrmTambahDetailRak(goodsRacks(list), list->qryRak, parent)
{
}

// A new dialog is made for each call and run modally.
void ShowTambahBarangDetailRak(TfrmDataCatalog *list) { (new TfrmTambahBarangDetailRak(list))->exec(); }

} // namespace Kandira
