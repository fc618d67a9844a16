/*
 * Sets up the product list in the same way as the raw-material list, but over barang. GoodsListSql
 * also joins the category name and can filter by one category. goodsSetup sets categories and
 * hides the idkategoribarang column. TfrmDataBarang adds a Logo Expired action with its button and
 * a hidden Stock Card button.
 */
#include "BarangUnit.h"

#include "GlobalUnit.h"
#include "TambahBarangDetailRakUnit.h"
#include "TambahBarangUnit.h"
#include "TambahLogoExpiredUnit.h"
#include "UserAction.h"

namespace Kandira {

QString GoodsListSql(const CatalogFilter &filter)
{
    // Both joins are left joins, so a product with no category or no stock rows still appears,
    // with kategoribarang null and totalstok 0.
    QString sql = QStringLiteral(
        "select a.*, c.kategoribarang, coalesce(s.totalstok, 0) as totalstok"
        " from barang a"
        " left join kategori_barang c on c.idkategoribarang = a.idkategoribarang"
        " left join (select kodebarang, sum(stok) as totalstok from barang_stok group by kodebarang) s"
        " on s.kodebarang = a.kodebarang"
        " where a.aktif = %1")
                      .arg(filter.aktif ? 1 : 0);
    // A null idkategoribarang leaves every category in; otherwise its text value is quoted into
    // the statement.
    if (!filter.idkategoribarang.isNull())
        sql += QStringLiteral(" and a.idkategoribarang = ") + QuotedStr(filter.idkategoribarang.toString());
    // The keyword condition works as in the material list: the chosen column with the alias a, and
    // nothing added for an empty keyword.
    if (!filter.keyword.isEmpty())
        sql += QStringLiteral(" and ") + SqlContains(QStringLiteral("a.") + filter.keywordColumn, filter.keyword);
    return sql + QStringLiteral(" order by a.kodebarang");
}

namespace {
CatalogSetup goodsSetup()
{
    CatalogSetup s;
    // The fields are given by position as in the material setup. The idkategoribarang entry, with
    // width 0 and false, is listed so the query carries it but the grid does not show it.
    s.list = {QStringLiteral("frmDataBarang"),
              QStringLiteral("Daftar Produk"),
              QString(),
              QStringLiteral("barang"),
              QStringLiteral("kodebarang"),
              {{QStringLiteral("kodebarang"), QStringLiteral("Kode"), 80},
               {QStringLiteral("namabarang"), QStringLiteral("Nama Produk"), 180},
               {QStringLiteral("spesifikasi"), QStringLiteral("Spesifikasi"), 120},
               {QStringLiteral("hargajual"), QStringLiteral("Harga Jual"), 80, QStringLiteral(",0")},
               {QStringLiteral("totalstok"), QStringLiteral("Total Stock"), 70, QStringLiteral(",0")},
               {QStringLiteral("hargabeli"), QStringLiteral("HPP"), 80, QStringLiteral(",0")},
               {QStringLiteral("kategoribarang"), QStringLiteral("Kategori"), 100},
               {QStringLiteral("satuan"), QStringLiteral("Satuan"), 60},
               {QStringLiteral("idkategoribarang"), QString(), 0, QString(), false},
               {QStringLiteral("stokmin"), QStringLiteral("Min Stock"), 60},
               {QStringLiteral("keterangan"), QStringLiteral("Keterangan"), 120},
               {QStringLiteral("garansi"), QStringLiteral("Garansi"), 90},
               {QStringLiteral("expireddate"), QStringLiteral("Expired Date"), 90}},
              ShowTambahBarang,
              true,
              QStringLiteral("an error occurred:")};
    // Labels and columns pair by position: "Kode Produk" searches kodebarang.
    s.keywordLabels = {QStringLiteral("Nama Produk"), QStringLiteral("Kode Produk"), QStringLiteral("Spesifikasi")};
    s.keywordColumns = {QStringLiteral("namabarang"), QStringLiteral("kodebarang"), QStringLiteral("spesifikasi")};
    s.listSql = GoodsListSql;
    // As for materials, but over barang_stok; :kode is bound to the selected product's code.
    s.rackSql = QStringLiteral("select a.kodebarang, a.idrak, a.stok, a.stok as stokrak, b.nama"
                               " from barang_stok a join rak b on b.idrak = a.idrak"
                               " where a.kodebarang = :kode order by a.idrak");
    s.rackColumns = {{QStringLiteral("nama"), QStringLiteral("Nama Rak"), 120},
                     {QStringLiteral("stokrak"), QStringLiteral("Stock"), 60, QStringLiteral(",0")}};
    s.emptyText = QStringLiteral("Goods not Found");
    s.notFoundText = QStringLiteral("Produk tidak ditemukan");
    s.countText = QStringLiteral("Jumlah Produk = ");
    s.requireLabel = QStringLiteral("Data Produk");
    // GoodsListSql is the statement here that reads filter.idkategoribarang, and categories is set
    // for this list only.
    s.categories = true;
    s.showRackDialog = [](TfrmDataCatalog *list) { ShowTambahBarangDetailRak(list); };
    return s;
}
} // namespace

TfrmDataBarang::TfrmDataBarang(QWidget *parent) : TfrmDataCatalog(goodsSetup(), parent)
{
    _LogoExpired = new QAction(QStringLiteral("Logo Expired"), this);
    _LogoExpired->setObjectName(QStringLiteral("_LogoExpired"));
    // The action runs its handler through guarded, and the button only triggers the action, so
    // both share one guarded path.
    connect(_LogoExpired, &QAction::triggered, this, guarded([] { ShowTambahLogoExpired(); }));
    btnLogoExpired = addButton(QStringLiteral("btnLogoExpired"), QStringLiteral("Logo Expired"));
    connect(btnLogoExpired, &QPushButton::clicked, _LogoExpired, &QAction::trigger);
    btnKartuStok = addButton(QStringLiteral("btnKartuStok"), QStringLiteral("Stock Card"));
    // The Stock Card button is created but kept hidden.
    btnKartuStok->setVisible(false);
}

// Opens the list through ShowCatalogList under the object name frmDataBarang.
void ShowDataBarang() { ShowCatalogList<TfrmDataBarang>(QStringLiteral("frmDataBarang")); }

} // namespace Kandira
