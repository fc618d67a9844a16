/*
 * Builds the SQL of the goods and raw material searches and runs the exact-code lookups.
 * goodsSelect and materialSelect give a base SELECT ending in a WHERE clause that later pieces
 * extend with " AND " conditions, then ordering and an optional LIMIT. Each lookup opens its
 * statement once through OpenQuery and turns rows into structs by column name. LookupProductRacks
 * uses its own statement, which needs neither an active product nor a stock row.
 */
#include "GoodsLookup.h"

#include "SqlText.h"
#include "Query.h"

namespace Kandira {

namespace {

QString goodsSelect(const GoodsSearchScope &scope)
{
    // Inner joins: a product shows only in racks where it has a stock row whose rack exists, one
    // row per such rack.
    QString sql = QStringLiteral(
        "SELECT a.kodebarang, a.namabarang, d.nama AS rak, b.stok, a.hargajual, c.kategoribarang,"
        " a.hargabeli, b.idrak"
        " FROM barang a"
        " JOIN barang_stok b ON b.kodebarang = a.kodebarang"
        " JOIN rak d ON d.idrak = b.idrak");
    // A cashier sells only from the racks ticked for it; a key that names no
    // cashier joins no rack, so it finds nothing.
    if (!scope.isAllRacks())
        sql += QStringLiteral(" JOIN kasir_rak_detail k ON k.idrak = b.idrak AND k.idkasir = %1 AND k.status = 1")
                   .arg(scope.idkasir() > 0 ? scope.idkasir() : 0);
    // The category is left-joined, so goods without one still show; the WHERE comes last so
    // callers can append AND conditions.
    sql += QStringLiteral(" LEFT JOIN kategori_barang c ON c.idkategoribarang = a.idkategoribarang"
                          " WHERE a.aktif = 1");
    return sql;
}

QString materialSelect()
{
    // Here the rack is left-joined, so a stock row whose rack is missing still shows with an empty
    // rack name; a material without any stock row does not show.
    return QStringLiteral(
        "SELECT a.kodebarangmentah, a.namabarang, a.hargabeli, b.stok, d.nama AS rak, b.idrak"
        " FROM barang_mentah a"
        " JOIN barang_mentah_stok b ON b.kodebarangmentah = a.kodebarangmentah"
        " LEFT JOIN rak d ON d.idrak = b.idrak"
        " WHERE a.aktif = 1");
}

QString keywordFilter(SearchColumn column, const QString &codeColumn, const QString &keyword)
{
    // An empty keyword adds no filter, so everything in scope is listed up to the limit.
    if (keyword.isEmpty())
        return QString();
    return QStringLiteral(" AND ")
           + SqlContains(column == SearchColumn::Code ? codeColumn : QStringLiteral("a.namabarang"), keyword);
}

// Every row of `sql`, read by `rowAt`.
template <class Row>
QVector<Row> readRows(const QString &sql, Row (*rowAt)(const Query &, int))
{
    auto q = OpenQuery(sql);
    QVector<Row> rows;
    rows.reserve(q->rowCount());
    for (int i = 0; i < q->rowCount(); ++i)
        rows << rowAt(*q, i);
    return rows;
}

// A limit of 0 or less adds no LIMIT clause.
QString limitClause(int maxRows) { return maxRows > 0 ? QStringLiteral(" LIMIT %1").arg(maxRows) : QString(); }

} // namespace

QString GoodsSearchSql(SearchColumn column, const QString &keyword, const GoodsSearchScope &scope, int maxRows)
{
    // ORDER BY precedes LIMIT, so the rows kept are the first by code and rack.
    return goodsSelect(scope) + keywordFilter(column, QStringLiteral("a.kodebarang"), keyword)
           + QStringLiteral(" ORDER BY a.kodebarang, b.idrak") + limitClause(maxRows);
}

QString GoodsLookupSql(const QString &kodebarang, const GoodsSearchScope &scope)
{
    // The code is quoted and compared exactly, not through SqlContains.
    return goodsSelect(scope) + QStringLiteral(" AND a.kodebarang = ") + QuotedStr(kodebarang)
           + QStringLiteral(" ORDER BY b.idrak");
}

QVector<ChosenGoods> LookupGoodsByCode(const QString &kodebarang, const GoodsSearchScope &scope)
{
    return readRows(GoodsLookupSql(kodebarang, scope), &GoodsRowAt);
}

ChosenGoods GoodsRowAt(const Query &q, int row)
{
    // Fields are found by name, so the column order of the statement does not matter.
    auto at = [&](const char *field) { return q.valueAt(row, q.fieldIndex(QString::fromLatin1(field))); };
    ChosenGoods g;
    g.kodebarang = at("kodebarang").toString();
    g.namabarang = at("namabarang").toString();
    g.rak = at("rak").toString();
    g.kategoribarang = at("kategoribarang").toString();
    g.idrak = at("idrak").toInt();
    g.stok = at("stok").toDouble();
    g.hargajual = at("hargajual").toDouble();
    g.hargabeli = at("hargabeli").toDouble();
    return g;
}

QString MaterialSearchSql(SearchColumn column, const QString &keyword, int maxRows)
{
    return materialSelect() + keywordFilter(column, QStringLiteral("a.kodebarangmentah"), keyword)
           + QStringLiteral(" ORDER BY a.kodebarangmentah, b.idrak") + limitClause(maxRows);
}

QVector<ChosenMaterial> LookupMaterialByCode(const QString &kodebarangmentah)
{
    return readRows(materialSelect() + QStringLiteral(" AND a.kodebarangmentah = ") + QuotedStr(kodebarangmentah)
                        + QStringLiteral(" ORDER BY b.idrak"),
                    &MaterialRowAt);
}

ChosenMaterial MaterialRowAt(const Query &q, int row)
{
    auto at = [&](const char *field) { return q.valueAt(row, q.fieldIndex(QString::fromLatin1(field))); };
    ChosenMaterial m;
    m.kodebarangmentah = at("kodebarangmentah").toString();
    m.namabarang = at("namabarang").toString();
    m.hargabeli = at("hargabeli").toDouble();
    m.idrak = at("idrak").toInt();
    m.rak = at("rak").toString();
    m.stok = at("stok").toDouble();
    return m;
}

QString ProductRacksSql(const QString &kodebarang)
{
    // Both joins are left joins and there is no aktif filter, so a product on no rack still yields
    // one row with NULL rack fields.
    return QStringLiteral("SELECT a.kodebarang, a.namabarang, a.hargajual, a.hargabeli, b.idrak, d.nama AS rak, b.stok"
                          " FROM barang a"
                          " LEFT JOIN barang_stok b ON b.kodebarang = a.kodebarang"
                          " LEFT JOIN rak d ON d.idrak = b.idrak"
                          " WHERE a.kodebarang = %1 ORDER BY b.idrak")
        .arg(QuotedStr(kodebarang));
}

ProductRacks LookupProductRacks(const QString &kodebarang)
{
    const auto q = OpenQuery(ProductRacksSql(kodebarang));
    ProductRacks p;
    // No row means no product with that code, and found stays false.
    if (q->isEmpty())
        return p;
    auto at = [&](int row, const char *field) { return q->valueAt(row, q->fieldIndex(QString::fromLatin1(field))); };
    // Product fields come from the first row; every row repeats them.
    p.found = true;
    p.kodebarang = at(0, "kodebarang").toString();
    p.namabarang = at(0, "namabarang").toString();
    p.hargajual = at(0, "hargajual").toDouble();
    p.hargabeli = at(0, "hargabeli").toDouble();
    for (int r = 0; r < q->rowCount(); ++r)
        if (!at(r, "idrak").isNull())
            p.racks << RackStock{at(r, "idrak").toInt(), at(r, "rak").toString(), at(r, "stok").toInt()};
    return p;
}

} // namespace Kandira
