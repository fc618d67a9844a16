/*
 * Gathers the home page figures in one database round trip. partsOf turns the scope's rights into
 * an ordered list of parts, statementOf builds each part's SQL, and ReadHomeFigures sends them
 * together through an SqlBatch. The i-th result is then read by readPart as the i-th part, so
 * HomeStatements and the reading both depend on partsOf's order. Dates are quoted SQL literals
 * built from scope.today, and every date range is half-open, from >= start to < end.
 */
#include "HomeFigures.h"

#include "GlobalUnit.h"
#include "ReportStatements.h"
#include "SqlBatch.h"

namespace Kandira {

namespace {

enum class Part { Sales, Balances, LowStock, Expiring, Resellers, Last30Days, TopThisWeek };

QString day(const QDate &d) { return QuotedStr(SqlDate(d)); }

// The sales the operator may see: every cashier's, or the own till's.
QString salesOf(const HomeScope &scope)
{
    // An empty string adds no condition; otherwise the clause is appended right after the where
    // conditions, e.g. iduser 5 gives " and p.iduser = 5".
    return scope.salesOfAll ? QString() : QStringLiteral(" and p.iduser = %1").arg(scope.iduser);
}

// Per cashier, today and the same weekday last week in one pass: the where keeps two one-day
// windows, [today, today+1) and [today-7, today-6), and since the second lies wholly before today,
// p.tanggal >= today picks the first and < today the second. A summed boolean counts its true
// rows, cast to signed to read as an integer. The name is the cashier's kasir entry when one
// exists, else the user's nama or uname.
QString salesSql(const HomeScope &s)
{
    const QString today = day(s.today);
    const QString cash = SaleBookedCash(QStringLiteral("p"));
    return QStringLiteral(
               "select p.iduser, ifnull((select min(k.namakasir) from kasir k where k.iduser = p.iduser), "
               "max(ifnull(u.nama, u.uname))) as kasir, "
               "cast(sum(p.tanggal >= %1) as signed) as nota, sum(if(p.tanggal >= %1, p.total_bersih, 0)) as netto, "
               "sum(if(p.tanggal >= %1, %2, 0)) as kas, "
               "cast(sum(p.tanggal < %1) as signed) as nota_lalu, sum(if(p.tanggal < %1, p.total_bersih, 0)) as netto_lalu, "
               "sum(if(p.tanggal < %1, %2, 0)) as kas_lalu "
               "from penjualan p left outer join `user` u on u.iduser = p.iduser "
               "where ((p.tanggal >= %1 and p.tanggal < %3) or (p.tanggal >= %4 and p.tanggal < %5))%6 "
               "group by p.iduser order by kasir, p.iduser")
        .arg(today, cash, day(s.today.addDays(1)), day(s.today.addDays(-7)), day(s.today.addDays(-6)), salesOf(s));
}

QString balancesSql() { return QStringLiteral("select kas, saldo from kas order by kas, idkas"); }

// Items with a positive minimum that are not marked inactive (a null aktif counts as active),
// stock summed over their barang_stok rows, 0 without any. Most short first: stok 2 of min 10 (-8)
// comes before stok 4 of min 5 (-1); at most 20 rows.
QString lowStockSql()
{
    return QStringLiteral(
        "select b.kodebarang, b.namabarang, cast(ifnull(sum(s.stok), 0) as signed) as stok, "
        "cast(b.stokmin as signed) as stokmin "
        "from barang b left outer join barang_stok s on s.kodebarang = b.kodebarang "
        "where b.stokmin > 0 and ifnull(b.aktif, 1) <> 0 "
        "group by b.kodebarang, b.namabarang, b.stokmin having stok < b.stokmin "
        "order by stok - stokmin, b.kodebarang limit 20");
}

// Goods of an intake whose expiry date is today or tomorrow, per rack, as
// far as the rack still holds them.
QString expiringSql(const HomeScope &s)
{
    // The window ends before today+2, so it holds today and tomorrow; racks with no stock left
    // drop out, and intakes of one item in one rack expiring the same day merge into one row.
    return QStringLiteral(
               "select r.nama as rak, d.kodebarang, b.namabarang, cast(d.tanggal_expired as date) as expired, "
               "cast(least(sum(d.jumlah), max(st.stok)) as signed) as jumlah "
               "from produk_masuk_detail d "
               "join barang_stok st on st.kodebarang = d.kodebarang and st.idrak = d.idrak "
               "join barang b on b.kodebarang = d.kodebarang "
               "join rak r on r.idrak = d.idrak "
               "where d.tanggal_expired >= %1 and d.tanggal_expired < %2 and st.stok > 0 "
               "group by d.idrak, r.nama, d.kodebarang, b.namabarang, cast(d.tanggal_expired as date) "
               "order by expired, rak, d.kodebarang")
        .arg(day(s.today), day(s.today.addDays(2)));
}

QString resellersSql()
{
    // Each employee with pieces held in reseller_stok or a nonzero receivable; the subquery totals
    // pieces and their value at hargajual, and ifnull turns a missing side into 0.
    return QStringLiteral(
        "select k.nama, cast(ifnull(h.dibawa, 0) as signed) as dibawa, ifnull(h.nilai, 0) as nilai, "
        "ifnull(rp.saldo_piutang, 0) as piutang "
        "from karyawan k "
        "left outer join (select idkaryawan, sum(stok) as dibawa, sum(stok * hargajual) as nilai "
        "from reseller_stok group by idkaryawan) h on h.idkaryawan = k.idkaryawan "
        "left outer join rek_piutang_karyawan rp on rp.idkaryawan = k.idkaryawan "
        "where ifnull(h.dibawa, 0) <> 0 or ifnull(rp.saldo_piutang, 0) <> 0 "
        "order by k.nama, k.idkaryawan");
}

// The 30 days ending today, from today-29 to before today+1; a day without sales returns no row
// and keeps its prefilled 0.
QString last30DaysSql(const HomeScope &s)
{
    return QStringLiteral("select cast(p.tanggal as date) as hari, sum(p.total_bersih) as netto from penjualan p "
                          "where p.tanggal >= %1 and p.tanggal < %2%3 group by hari order by hari")
        .arg(day(s.today.addDays(-29)), day(s.today.addDays(1)), salesOf(s));
}

QString topThisWeekSql(const HomeScope &s)
{
    // Monday of this week, with dayOfWeek 1 for Monday through 7 for Sunday: on a Wednesday (3) it
    // steps back 2 days, on a Sunday (7) back 6.
    const QDate monday = s.today.addDays(1 - s.today.dayOfWeek());
    return QStringLiteral(
               "select d.kodebarang, b.namabarang, cast(sum(d.jumlahitem) as signed) as jumlah "
               "from penjualan p join penjualan_detail d on d.nonotajual = p.nonotajual "
               "left outer join barang b on b.kodebarang = d.kodebarang "
               "where p.tanggal >= %1 and p.tanggal < %2%3 "
               "group by d.kodebarang, b.namabarang order by jumlah desc, d.kodebarang limit 10")
        .arg(day(monday), day(s.today.addDays(1)), salesOf(s));
}

// The parts the scope allows, in the order they are sent.
QList<Part> partsOf(const HomeScope &s)
{
    // This order decides the order of both statements and results; sales brings both charts along,
    // and stock gives two parts.
    QList<Part> parts;
    if (s.sales)
        parts << Part::Sales << Part::Last30Days << Part::TopThisWeek;
    if (s.cash)
        parts << Part::Balances;
    if (s.stock)
        parts << Part::LowStock << Part::Expiring;
    if (s.resellers)
        parts << Part::Resellers;
    return parts;
}

QString statementOf(Part part, const HomeScope &s)
{
    switch (part) {
    case Part::Sales: return salesSql(s);
    case Part::Balances: return balancesSql();
    case Part::LowStock: return lowStockSql();
    case Part::Expiring: return expiringSql(s);
    case Part::Resellers: return resellersSql();
    case Part::Last30Days: return last30DaysSql(s);
    case Part::TopThisWeek: return topThisWeekSql(s);
    }
    return QString();
}

// One Sales from a row: an empty suffix reads today's nota, netto and kas, "_lalu" last week's.
HomeFigures::Sales salesAt(const BatchResult &r, int row, const QString &suffix)
{
    return {r.value(row, QStringLiteral("nota") + suffix).toInt(), r.value(row, QStringLiteral("netto") + suffix).toDouble(),
            r.value(row, QStringLiteral("kas") + suffix).toDouble()};
}

void addTo(HomeFigures::Sales &total, const HomeFigures::Sales &part)
{
    total.count += part.count;
    total.net += part.net;
    total.cash += part.cash;
}

void readPart(Part part, const BatchResult &r, HomeFigures &f)
{
    auto text = [&](int row, const char *field) { return r.value(row, QString::fromLatin1(field)).toString(); };
    auto whole = [&](int row, const char *field) { return r.value(row, QString::fromLatin1(field)).toInt(); };
    auto amount = [&](int row, const char *field) { return r.value(row, QString::fromLatin1(field)).toDouble(); };
    // Every part runs through this one loop over its rows; Sales also adds each cashier's figures
    // into the page's today and lastWeek totals.
    for (int row = 0; row < r.rows.size(); ++row) {
        switch (part) {
        case Part::Sales: {
            const HomeFigures::CashierSales c{text(row, "kasir"), salesAt(r, row, QString()),
                                              salesAt(r, row, QStringLiteral("_lalu"))};
            addTo(f.today, c.today);
            addTo(f.lastWeek, c.lastWeek);
            f.cashiers << c;
            break;
        }
        case Part::Balances: f.balances << HomeFigures::CashBalance{text(row, "kas"), amount(row, "saldo")}; break;
        case Part::LowStock:
            f.lowStock << HomeFigures::LowStock{text(row, "kodebarang"), text(row, "namabarang"), whole(row, "stok"),
                                                whole(row, "stokmin")};
            break;
        case Part::Expiring:
            f.expiring << HomeFigures::Expiring{text(row, "rak"), text(row, "kodebarang"), text(row, "namabarang"),
                                                r.value(row, QStringLiteral("expired")).toDate(), whole(row, "jumlah")};
            break;
        case Part::Resellers:
            f.resellers << HomeFigures::Reseller{text(row, "nama"), whole(row, "dibawa"), amount(row, "nilai"),
                                                 amount(row, "piutang")};
            break;
        case Part::Last30Days: {
            const QDate d = r.value(row, QStringLiteral("hari")).toDate();
            // The day's place in the prefilled list: today-29 gives 0 and today gives 29; a date
            // outside that range is skipped.
            const int i = int(f.scope.today.addDays(-29).daysTo(d));
            if (i >= 0 && i < f.last30Days.size())
                f.last30Days[i].net = amount(row, "netto");
            break;
        }
        case Part::TopThisWeek:
            f.topThisWeek << HomeFigures::TopProduct{text(row, "kodebarang"), text(row, "namabarang"), whole(row, "jumlah")};
            break;
        }
    }
}

} // namespace

QStringList HomeStatements(const HomeScope &scope)
{
    QStringList statements;
    for (Part part : partsOf(scope))
        statements << statementOf(part, scope);
    return statements;
}

HomeFigures ReadHomeFigures(const HomeScope &scope)
{
    HomeFigures f;
    f.scope = scope;
    const QList<Part> parts = partsOf(scope);
    // Without any allowed part no request is sent, and only the scope is set.
    if (parts.isEmpty())
        return f;
    // Thirty zero days, oldest first, so the chart has a bar for every day whatever the query
    // returns.
    if (scope.sales)
        for (int i = 0; i < 30; ++i)
            f.last30Days << HomeFigures::DaySales{scope.today.addDays(i - 29), 0};
    SqlBatch batch;
    for (const QString &sql : HomeStatements(scope))
        batch << sql;
    const QVector<BatchResult> results = batch.exec();
    // Parts and results pair by index; a shorter result list leaves the remaining parts empty.
    for (int i = 0; i < parts.size() && i < results.size(); ++i)
        readPart(parts[i], results[i], f);
    return f;
}

} // namespace Kandira
