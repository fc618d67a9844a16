/*
 * Sets up the raw-material list. materialSetup fills a CatalogSetup with the grid columns, keyword
 * choices, texts and the add and rack dialogs, and TfrmDataBahan passes it to TfrmDataCatalog.
 * MaterialListSql builds the list statement for a filter, giving each material its stock summed
 * over all racks. rackSql reads the racks of one material through the :kode parameter.
 */
#include "BahanBakuUnit.h"

#include "GlobalUnit.h"
#include "TambahBahanDetailRakUnit.h"
#include "TambahBahanUnit.h"

namespace Kandira {

QString MaterialListSql(const CatalogFilter &filter)
{
    // The stock is summed per material in a subquery and left-joined, so a material with no stock
    // rows still shows with totalstok 0. aktif picks rows flagged 1 or 0.
    QString sql = QStringLiteral(
        "select a.*, coalesce(s.totalstok, 0) as totalstok"
        " from barang_mentah a"
        " left join (select kodebarangmentah, sum(stok) as totalstok from barang_mentah_stok"
        " group by kodebarangmentah) s on s.kodebarangmentah = a.kodebarangmentah"
        " where a.aktif = %1")
                      .arg(filter.aktif ? 1 : 0);
    // The keyword applies to the chosen column with the alias a in front; an empty keyword adds no
    // condition.
    if (!filter.keyword.isEmpty())
        sql += QStringLiteral(" and ") + SqlContains(QStringLiteral("a.") + filter.keywordColumn, filter.keyword);
    return sql + QStringLiteral(" order by a.kodebarangmentah");
}

namespace {
CatalogSetup materialSetup()
{
    CatalogSetup s;
    // The fields are given by position. Each column entry holds a field, a caption and a width,
    // and the price and stock columns add ",0".
    s.list = {QStringLiteral("frmDataBahan"),
              QStringLiteral("Daftar Bahan Baku"),
              QString(),
              QStringLiteral("barang_mentah"),
              QStringLiteral("kodebarangmentah"),
              {{QStringLiteral("kodebarangmentah"), QStringLiteral("Kode Bahan"), 90},
               {QStringLiteral("namabarang"), QStringLiteral("Nama Bahan"), 180},
               {QStringLiteral("spesifikasi"), QString(), 120},
               {QStringLiteral("satuan"), QString(), 60},
               {QStringLiteral("hargabeli"), QString(), 80, QStringLiteral(",0")},
               {QStringLiteral("stokmin"), QString(), 60},
               {QStringLiteral("keterangan"), QString(), 120},
               {QStringLiteral("aktif"), QString(), 40},
               {QStringLiteral("totalstok"), QString(), 70, QStringLiteral(",0")}},
              ShowTambahBahan,
              true,
              QStringLiteral("an error occurred:")};
    // Labels and columns pair by position: "Kode Bahan Baku" searches kodebarangmentah.
    s.keywordLabels = {QStringLiteral("Nama Bahan Baku"), QStringLiteral("Kode Bahan Baku"), QStringLiteral("Spesifikasi")};
    s.keywordColumns = {QStringLiteral("namabarang"), QStringLiteral("kodebarangmentah"), QStringLiteral("spesifikasi")};
    s.listSql = MaterialListSql;
    // stok and stokrak both hold the rack's stock; the rack grid shows stokrak beside the rack
    // name.
    s.rackSql = QStringLiteral("select a.kodebarangmentah, a.idrak, a.stok, a.stok as stokrak, b.nama"
                               " from barang_mentah_stok a join rak b on b.idrak = a.idrak"
                               " where a.kodebarangmentah = :kode order by a.idrak");
    s.rackColumns = {{QStringLiteral("nama"), QStringLiteral("Nama Rak"), 120},
                     {QStringLiteral("stokrak"), QStringLiteral("Stock"), 60, QStringLiteral(",0")}};
    s.emptyText = QStringLiteral("Bahan baku tidak ditemukan.");
    s.notFoundText = QStringLiteral("Bahan baku tidak ditemukan");
    s.countText = QStringLiteral("Jumlah Bahan baku = ");
    s.requireLabel = QStringLiteral("Data Bahan");
    s.showRackDialog = [](TfrmDataCatalog *list) { ShowTambahBahanDetailRak(list); };
    return s;
}
} // namespace

// The Stok Card action and button start disabled, and nothing here enables them.
TfrmDataBahan::TfrmDataBahan(QWidget *parent) : TfrmDataCatalog(materialSetup(), parent)
{
    _KartuStok = new QAction(QStringLiteral("Stok Card"), this);
    _KartuStok->setObjectName(QStringLiteral("_KartuStok"));
    _KartuStok->setEnabled(false);
    btnKartuStok = addButton(QStringLiteral("btnKartuStok"), QStringLiteral("Stok Card"));
    btnKartuStok->setEnabled(false);
}

// Opens the list through ShowCatalogList under the object name frmDataBahan.
void ShowDataBahan() { ShowCatalogList<TfrmDataBahan>(QStringLiteral("frmDataBahan")); }

} // namespace Kandira
