/*
 * Opens the rack dialog for the raw material that is current in a catalog list. materialRacks
 * reads that material's code and particulars from the list's qryDaftar and fills a setup for table
 * barang_mentah_stok with a stock guard. The dialog then shows and refreshes the list's qryRak.
 */
#include "TambahBahanDetailRakUnit.h"

#include "CatalogList.h"

namespace Kandira {

namespace {
RackDetailSetup materialRacks(TfrmDataCatalog *list)
{
    const Query *q = list->qryDaftar;
    const QString code = q->text(QStringLiteral("kodebarangmentah"));
    RackDetailSetup s;
    s.objectName = QStringLiteral("frmTambahBahanDetailRak");
    s.caption = QStringLiteral("Tambah Detail Penyimpanan Bahan");
    s.particulars = {{QStringLiteral("Kode Bahan :"), code},
                     {QStringLiteral("Nama Bahan :"), q->text(QStringLiteral("namabarang"))},
                     {QStringLiteral("Spesification :"), q->text(QStringLiteral("spesifikasi"))},
                     {QStringLiteral("Satuan :"), q->text(QStringLiteral("satuan"))}};
    s.table = QStringLiteral("barang_mentah_stok");
    s.ownerField = QStringLiteral("kodebarangmentah");
    // The code is read once here and kept in the setup, so every insert and delete stays on this
    // material even if the list's cursor moves later.
    s.ownerKey = code;
    s.extraFields = {QStringLiteral("stok")};
    // A new rack row starts with stok 0, which is also the only stock the guarded delete accepts.
    s.extraValues = {QStringLiteral("0")};
    s.stockGuarded = true;
    s.duplicateText = QStringLiteral("Lokasi Rak untuk kode bahan ") + code + QStringLiteral(" sudah ada.");
    s.rackColumns = {{QStringLiteral("nama"), QStringLiteral("Rak"), 150},
                     {QStringLiteral("stokrak"), QStringLiteral("Qty Inv."), 70, QStringLiteral(",0")}};
    return s;
}
} // namespace

TfrmTambahBahanDetailRak::TfrmTambahBahanDetailRak(TfrmDataCatalog *list, QWidget *parent)
    : TfrmTambahDetailRak(materialRacks(list), list->qryRak, parent)
{
}

// A new dialog is made for each call and run modally.
void ShowTambahBahanDetailRak(TfrmDataCatalog *list) { (new TfrmTambahBahanDetailRak(list))->exec(); }

} // namespace Kandira
