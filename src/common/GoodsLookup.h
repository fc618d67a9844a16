#pragma once
// Finding goods (a product in a rack) and raw materials: the statements of
// the goods and material searches, and the one-request lookups by exact code
// that the entry windows run when a code is typed. Every search and lookup is
// one statement that joins what it shows; nothing is looked up per row.

#include <QString>
#include <QVector>

namespace Kandira {

class Query;

// One product in one rack, as the goods search hands it to its opener. The
// rack travels by its id; its name is only for showing.
struct ChosenGoods {
    QString kodebarang, namabarang, rak, kategoribarang;
    int idrak = 0;
    double stok = 0, hargajual = 0, hargabeli = 0;
};

// The racks a goods search covers: every rack (intake, stock adjustment), or
// only the racks ticked "Akses" for one cashier. A cashier key of 0 or less
// (a user without a cashier row) covers no rack at all.
class GoodsSearchScope {
public:
    static GoodsSearchScope allRacks() { return GoodsSearchScope(true, 0); }
    static GoodsSearchScope cashier(int idkasir) { return GoodsSearchScope(false, idkasir); }
    bool isAllRacks() const { return m_allRacks; }
    int idkasir() const { return m_idkasir; }

private:
    GoodsSearchScope(bool allRacks, int idkasir) : m_allRacks(allRacks), m_idkasir(idkasir) {}
    bool m_allRacks;
    int m_idkasir;
};

// The column a search keyword looks in.
enum class SearchColumn { Code, Name };

// The most rows one search shows; a search that finds more says so.
constexpr int SearchRowLimit = 1000;

// Active goods in the scope's racks whose code or name contains `keyword`
// (taken literally), one row per product and rack, ordered by code and rack,
// at most `maxRows` rows. Columns: kodebarang, namabarang, rak, stok,
// hargajual, kategoribarang, hargabeli, idrak.
QString GoodsSearchSql(SearchColumn column, const QString &keyword, const GoodsSearchScope &scope, int maxRows);

// The statement of LookupGoodsByCode.
QString GoodsLookupSql(const QString &kodebarang, const GoodsSearchScope &scope);

// The rows of an active product with exactly this code in the scope's racks,
// ordered by rack; one request.
QVector<ChosenGoods> LookupGoodsByCode(const QString &kodebarang, const GoodsSearchScope &scope);

// The goods row at `row` of a query opened on GoodsSearchSql.
ChosenGoods GoodsRowAt(const Query &q, int row);

// One raw material in one of its racks, as the material search hands it over.
struct ChosenMaterial {
    QString kodebarangmentah, namabarang;
    double hargabeli = 0;
    int idrak = 0;      // the rack row the search showed
    QString rak;
    double stok = 0;
};

// Active materials whose code or name contains `keyword`, one row per rack
// row, ordered by code and rack, at most `maxRows` rows. Columns:
// kodebarangmentah, namabarang, hargabeli, stok, rak, idrak.
QString MaterialSearchSql(SearchColumn column, const QString &keyword, int maxRows);

// The rack rows of an active material with exactly this code; one request.
QVector<ChosenMaterial> LookupMaterialByCode(const QString &kodebarangmentah);

ChosenMaterial MaterialRowAt(const Query &q, int row);

// One rack row of an item: the rack by id, its name and the stock there.
struct RackStock {
    int idrak = 0;
    QString rak;
    int stok = 0;
};

// A product with every rack it is set up on, as the stock windows (intake,
// count) look a code up: inactive goods are found too, and a product on no
// rack is found with an empty rack list.
struct ProductRacks {
    bool found = false;
    QString kodebarang, namabarang;
    double hargajual = 0, hargabeli = 0;
    QVector<RackStock> racks; // ordered by rack id
};

// The statement of LookupProductRacks: one row per rack (one row with NULL
// rack fields when the product has none).
QString ProductRacksSql(const QString &kodebarang);
// One request.
ProductRacks LookupProductRacks(const QString &kodebarang);

} // namespace Kandira
