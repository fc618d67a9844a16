/*
 * Builds the SQL text of each report from a ReportInput; the functions only return text and none
 * of them runs it. Dates are written through SqlDate and QuotedStr, and ids through quotedId.
 * PeriodFilter gives every dated statement the same range on its own date column. SaleBookedCash
 * is shared by the cash-in and shift reports, so a till sale counts the same cash in both. The two
 * stock reports share stockSql. The daily production report joins many branches with union all,
 * and each branch must list the same columns in the same order.
 */
#include "ReportStatements.h"

#include "GlobalUnit.h"

namespace Kandira {

namespace {

// Ids go in as quoted literals: the decimal text of the id is passed to QuotedStr, the same way
// dates are quoted.
QString quotedId(int id) { return QuotedStr(QString::number(id)); }

} // namespace

QString PeriodFilter(const QString &column, const QDate &awal, const QDate &akhir)
{
    // The range is half-open: from midnight of the first day up to, but not including, the day
    // after the last day. So with first day D1 and last day D2, a datetime late on D2 still
    // matches. The same arg fills both %1 places with the column.
    return QStringLiteral("%1 >= %2 and %1 < date_add(%3, interval 1 day)")
        .arg(column, QuotedStr(SqlDate(awal)), QuotedStr(SqlDate(akhir)));
}

QString SaleBookedCash(const QString &alias)
{
    // Null payment or net total counts as 0. The payment is capped at the net total and floored at
    // 0. For example, 50000 paid on a 42000 net gives 42000, and a negative or null payment gives
    // 0.
    return QStringLiteral("greatest(0, least(ifnull(%1.jumlahbayar, 0), ifnull(%1.total_bersih, 0)))").arg(alias);
}

QString LapPenjualanTokoSql(const ReportInput &in)
{
    // Left joins keep a sale whose customer, term, account or user row is missing; the joined name
    // columns then come back null.
    return QStringLiteral(
               "select p.*, pl.nama as namapelanggan, pl.alamat, t.termin, k.kas as Kas, u.uname "
               "from penjualan p "
               "left outer join pelanggan pl on pl.idpelanggan = p.idpelanggan "
               "left outer join termin t on t.idtermin = p.idtermin "
               "left outer join kas k on k.idkas = p.idkas "
               "left outer join `user` u on u.iduser = p.iduser "
               "where %1 order by p.tanggal, p.nonotajual")
        .arg(PeriodFilter(QStringLiteral("p.tanggal"), in.awal, in.akhir));
}

QString LapResellerSql(const ReportInput &in)
{
    // The reseller report is computed by a stored procedure. It gets only the first day of the
    // period and the employee id; the last day is not passed.
    return QStringLiteral("call sp_lap_reseller(%1, %2)").arg(QuotedStr(SqlDate(in.awal)), quotedId(in.idkaryawan));
}

QString LapKasKeluarSql(const ReportInput &in)
{
    // The account id is quoted once; %1 appears in all three where clauses and arg fills every
    // one.
    const QString kas = quotedId(in.idkas);
    // Union all of what takes money out of the account: expenses, material purchases and transfers
    // out. Columns match by position, and the result's column names come from the first branch. So
    // the order by's nobukti sorts the purchase's nofaktur and the transfer's nonota too. For a
    // transfer, Kas shows the source account.
    return QStringLiteral(
               "select a.nobukti, a.tanggal, a.nonota, a.namatransaksi, a.jumlahbiaya, k.kas as Kas, u.uname, "
               "'Kas Keluar' as jenis "
               "from pengeluaran a left outer join kas k on k.idkas = a.idkas "
               "left outer join `user` u on u.iduser = a.iduser "
               "where a.idkas = %1 and %2 "
               "union all "
               "select b.nofaktur, b.tanggal, b.nobukti, 'Pembelian Bahan', b.total, k.kas, u.uname, 'Pembelian Bahan' "
               "from pembelian b left outer join kas k on k.idkas = b.idkas "
               "left outer join `user` u on u.iduser = b.iduser "
               "where b.idkas = %1 and %3 "
               "union all "
               "select m.nonota, m.tanggal, '-', concat('Mutasi ke ', ifnull(kt.kas, '')), m.jumlahnominal, ks.kas, "
               "u.uname, 'Mutasi Kas' "
               "from mutasi_kas m left outer join kas ks on ks.idkas = m.idkas_sumber "
               "left outer join kas kt on kt.idkas = m.idkas_tujuan "
               "left outer join `user` u on u.iduser = m.iduser "
               "where m.idkas_sumber = %1 and %4 "
               "order by tanggal, nobukti")
        .arg(kas, PeriodFilter(QStringLiteral("a.tanggal"), in.awal, in.akhir),
             PeriodFilter(QStringLiteral("b.tanggal"), in.awal, in.akhir),
             PeriodFilter(QStringLiteral("m.tanggal"), in.awal, in.akhir));
}

QString LapKasMasukSql(const ReportInput &in)
{
    const QString kas = quotedId(in.idkas);
    // Shortens the five period conditions below; each one is built on its own table alias.
    auto period = [&](const char *column) { return PeriodFilter(QString::fromLatin1(column), in.awal, in.akhir); };
    // Five sources of money into the account: income, till sales, reseller deposits, employee
    // instalments and transfers in. For a sale, the amount is SaleBookedCash (%7), not the net
    // total. Instalments carry the same 'Setoran Sales' kind as deposits. For a transfer, Kas
    // shows the destination account. The order by uses the first branch's column names.
    return QStringLiteral(
               "select a.nokwitansi, a.tanggal, a.noreferensi, a.untukpembayaran as namatransaksi, a.jumlahnominal, "
               "k.kas as Kas, u.uname, 'Kas Masuk' as jenis "
               "from pemasukan a left outer join kas k on k.idkas = a.idkas "
               "left outer join `user` u on u.iduser = a.iduser "
               "where a.idkas = %1 and %2 "
               "union all "
               "select p.nonotajual, p.tanggal, '-', 'Penjualan Toko', %7, k.kas, u.uname, 'Penjualan Toko' "
               "from penjualan p left outer join kas k on k.idkas = p.idkas "
               "left outer join `user` u on u.iduser = p.iduser "
               "where p.idkas = %1 and %3 "
               "union all "
               "select s.nonotasetoran, s.tanggal, '-', concat('Setoran ', ifnull(kr.nama, '')), s.total_bayar, k.kas, "
               "u.uname, 'Setoran Sales' "
               "from reseller_setoran s left outer join karyawan kr on kr.idkaryawan = s.idkaryawan "
               "left outer join kas k on k.idkas = s.idkas "
               "left outer join `user` u on u.iduser = s.iduser "
               "where s.idkas = %1 and %4 "
               "union all "
               "select g.noangsuran, g.tanggal, '-', concat('Angsuran ', ifnull(kr.nama, '')), g.nominal_bayar, k.kas, "
               "u.uname, 'Setoran Sales' "
               "from angsuran_karyawan g left outer join karyawan kr on kr.idkaryawan = g.idkaryawan "
               "left outer join kas k on k.idkas = g.idkas "
               "left outer join `user` u on u.iduser = g.iduser "
               "where g.idkas = %1 and %5 "
               "union all "
               "select m.nonota, m.tanggal, '-', concat('Mutasi dari ', ifnull(ks.kas, '')), m.jumlahnominal, kt.kas, "
               "u.uname, 'Mutasi Kas' "
               "from mutasi_kas m left outer join kas ks on ks.idkas = m.idkas_sumber "
               "left outer join kas kt on kt.idkas = m.idkas_tujuan "
               "left outer join `user` u on u.iduser = m.iduser "
               "where m.idkas_tujuan = %1 and %6 "
               "order by tanggal, nokwitansi")
        .arg(kas, period("a.tanggal"), period("p.tanggal"), period("s.tanggal"), period("g.tanggal"),
             period("m.tanggal"), SaleBookedCash(QStringLiteral("p")));
}

// Gives a fixed two-row table: urut 1 pairs shop sales with material purchases, and urut 2 pairs
// reseller deposits with cash-out expenses. The order by on urut keeps that order. Each amount is
// its own scalar subquery, so an empty period yields 0 and never null.
QString LapTotalTransaksiSql(const ReportInput &in)
{
    // Builds a scalar subquery that sums `expr` over `table` within the period. The filter is on
    // the bare column tanggal, which each of the four tables must have.
    auto sum = [&](const char *expr, const char *table) {
        return QStringLiteral("(select ifnull(sum(%1), 0) from %2 where %3)")
            .arg(QString::fromLatin1(expr), QString::fromLatin1(table),
                 PeriodFilter(QStringLiteral("tanggal"), in.awal, in.akhir));
    };
    // Both rows always exist, so this report prints even for an empty period.
    return QStringLiteral(
               "select trans_pemasukan, nominal_masuk, trans_pengeluaran, nominal_keluar from ("
               "select 1 as urut, 'Penjualan Toko' as trans_pemasukan, %1 as nominal_masuk, "
               "'Pembelian Bahan baku' as trans_pengeluaran, %2 as nominal_keluar "
               "union all "
               "select 2, 'Penjualan Sales', %3, 'Transaksi Kas Keluar', %4) t order by urut")
        .arg(sum("total_bersih", "penjualan"), sum("total", "pembelian"), sum("total_setoran", "reseller_setoran"),
             sum("jumlahbiaya", "pengeluaran"));
}

namespace {

// Stock per item and rack against the item's minimum: one row per item and
// rack (an item on no rack shows once with nothing in stock), the item's
// total beside each of its rows.
QString stockSql(const QString &items, const QString &stock, const QString &key, const QString &extraColumns,
                 const QString &extraJoins)
{
    // The window sum over each item gives totalstok on every rack row, and status_stok compares
    // that total with the minimum, not the rack's own stock. For example, stokmin 10 with 4 and 5
    // on two racks shows totalstok 9 and 'Di bawah minimum' on both rows. nilai is per rack row.
    // extraColumns is spliced right before g.asalgudang and extraJoins right before order by, so
    // they must end in ", " and a space.
    return QStringLiteral(
               "select b.%3, b.namabarang, b.satuan, %4g.asalgudang, r.nama as rak, "
               "cast(ifnull(s.stok, 0) as signed) as stok, "
               "cast(sum(ifnull(s.stok, 0)) over (partition by b.%3) as signed) as totalstok, "
               "cast(ifnull(b.stokmin, 0) as signed) as stokmin, "
               "if(sum(ifnull(s.stok, 0)) over (partition by b.%3) < ifnull(b.stokmin, 0), 'Di bawah minimum', '') "
               "as status_stok, b.hargabeli, ifnull(s.stok, 0) * ifnull(b.hargabeli, 0) as nilai "
               "from %1 b "
               "left outer join %2 s on s.%3 = b.%3 "
               "left outer join rak r on r.idrak = s.idrak "
               "left outer join gudang g on g.idgudang = r.idgudang %5"
               "order by b.%3, g.asalgudang, r.nama, s.idrak")
        .arg(items, stock, key, extraColumns, extraJoins);
}

} // namespace

QString LapStokProdukSql(const ReportInput &)
{
    // Products add their category column and join, each with the trailing separator that stockSql
    // needs.
    return stockSql(QStringLiteral("barang"), QStringLiteral("barang_stok"), QStringLiteral("kodebarang"),
                    QStringLiteral("kb.kategoribarang, "),
                    QStringLiteral("left outer join kategori_barang kb on kb.idkategoribarang = b.idkategoribarang "));
}

QString LapStokBahanSql(const ReportInput &)
{
    // Materials have no category, so both splice points stay empty.
    return stockSql(QStringLiteral("barang_mentah"), QStringLiteral("barang_mentah_stok"),
                    QStringLiteral("kodebarangmentah"), QString(), QString());
}

QString LapMutasiKasSql(const ReportInput &in)
{
    // The kas table is joined twice, once for the source account name and once for the destination
    // account name.
    return QStringLiteral(
               "select m.nonota, m.tanggal, m.namatransaksi, ks.kas as kas_sumber, kt.kas as kas_tujuan, "
               "m.jumlahnominal, u.uname "
               "from mutasi_kas m left outer join kas ks on ks.idkas = m.idkas_sumber "
               "left outer join kas kt on kt.idkas = m.idkas_tujuan "
               "left outer join `user` u on u.iduser = m.iduser "
               "where %1 order by m.tanggal, m.nonota")
        .arg(PeriodFilter(QStringLiteral("m.tanggal"), in.awal, in.akhir));
}

QString LapAngsuranSql(const ReportInput &in)
{
    // The join to rek_piutang_karyawan is only on the employee, not on the date. So saldo_piutang
    // is the stored balance and is the same on every instalment of that employee.
    return QStringLiteral(
               "select a.noangsuran, a.tanggal, kr.nik, kr.nama, a.keterangan, k.kas as Kas, a.nominal_bayar, "
               "ifnull(rp.saldo_piutang, 0) as saldo_piutang, u.uname "
               "from angsuran_karyawan a left outer join karyawan kr on kr.idkaryawan = a.idkaryawan "
               "left outer join rek_piutang_karyawan rp on rp.idkaryawan = a.idkaryawan "
               "left outer join kas k on k.idkas = a.idkas "
               "left outer join `user` u on u.iduser = a.iduser "
               "where %1 order by a.tanggal, a.noangsuran")
        .arg(PeriodFilter(QStringLiteral("a.tanggal"), in.awal, in.akhir));
}

QString LapPenyesuaianStokSql(const ReportInput &in)
{
    // The inner join leaves out adjustment headers with no lines. selisih is new less old: a count
    // from 12 to 9 shows -3.
    return QStringLiteral(
               "select p.nopenyesuaian, p.tanggal, d.kodebarang, b.namabarang, g.asalgudang, r.nama as rak, "
               "cast(ifnull(d.stoklama, 0) as signed) as stoklama, cast(ifnull(d.stokbaru, 0) as signed) as stokbaru, "
               "cast(ifnull(d.stokbaru, 0) - ifnull(d.stoklama, 0) as signed) as selisih, d.keterangan, d.catatan, "
               "u.uname "
               "from penyesuaian p join penyesuaian_detail d on d.nopenyesuaian = p.nopenyesuaian "
               "left outer join barang b on b.kodebarang = d.kodebarang "
               "left outer join rak r on r.idrak = d.idrak "
               "left outer join gudang g on g.idgudang = r.idgudang "
               "left outer join `user` u on u.iduser = p.iduser "
               "where %1 order by p.tanggal, p.nopenyesuaian, d.kodebarang, d.idrak")
        .arg(PeriodFilter(QStringLiteral("p.tanggal"), in.awal, in.akhir));
}

QString LapProdukMasukSql(const ReportInput &in)
{
    // Values are per detail line: quantity times cost price and quantity times selling price.
    return QStringLiteral(
               "select pm.noprodukjadi, pm.tanggal, d.kodebarang, b.namabarang, b.satuan, r.nama as rak, "
               "cast(d.jumlah as signed) as jumlah, d.hargapokok, d.hargajual, d.jumlah * d.hargapokok as nilai_pokok, "
               "d.jumlah * d.hargajual as nilai_jual, d.tanggal_expired, u.uname "
               "from produk_masuk pm join produk_masuk_detail d on d.noprodukjadi = pm.noprodukjadi "
               "left outer join barang b on b.kodebarang = d.kodebarang "
               "left outer join rak r on r.idrak = d.idrak "
               "left outer join `user` u on u.iduser = pm.iduser "
               "where %1 order by pm.tanggal, pm.noprodukjadi, d.kodebarang, d.idrak")
        .arg(PeriodFilter(QStringLiteral("pm.tanggal"), in.awal, in.akhir));
}

QString LapPembelianBahanSql(const ReportInput &in)
{
    // Each purchase appears once per detail line, with subtotal = quantity × purchase price.
    return QStringLiteral(
               "select pb.nofaktur, pb.tanggal, pb.nobukti, s.nama as supplier, d.kodebarangmentah, bm.namabarang, "
               "bm.satuan, r.nama as rak, cast(d.jumlah as signed) as jumlah, d.hargabeli, "
               "d.jumlah * d.hargabeli as subtotal, k.kas as Kas, u.uname "
               "from pembelian pb join pembelian_detail d on d.nofaktur = pb.nofaktur "
               "left outer join supplier s on s.idsupplier = pb.idsupplier "
               "left outer join barang_mentah bm on bm.kodebarangmentah = d.kodebarangmentah "
               "left outer join rak r on r.idrak = d.idrak "
               "left outer join kas k on k.idkas = pb.idkas "
               "left outer join `user` u on u.iduser = pb.iduser "
               "where %1 order by pb.tanggal, pb.nofaktur, d.kodebarangmentah, d.idrak")
        .arg(PeriodFilter(QStringLiteral("pb.tanggal"), in.awal, in.akhir));
}

// The grouping includes p.iduser and p.idkas as well as the names, so two users or accounts with
// the same name stay apart. kas_masuk uses the same SaleBookedCash as the cash-in report.
QString LapShiftTokoSql(const ReportInput &in)
{
    // One row per day, cashier and account: what the shift sold and what it
    // left in the drawer.
    return QStringLiteral(
               "select cast(p.tanggal as date) as tanggal, u.uname, u.nama, k.kas as Kas, "
               "count(*) as jumlah_nota, sum(p.jumlahtotal) as bruto, sum(p.discountnota_nominal) as diskon, "
               "sum(p.total_bersih) as netto, sum(%2) as kas_masuk "
               "from penjualan p left outer join `user` u on u.iduser = p.iduser "
               "left outer join kas k on k.idkas = p.idkas "
               "where %1 "
               "group by cast(p.tanggal as date), p.iduser, u.uname, u.nama, p.idkas, k.kas "
               "order by tanggal, u.uname, p.iduser, k.kas")
        .arg(PeriodFilter(QStringLiteral("p.tanggal"), in.awal, in.akhir), SaleBookedCash(QStringLiteral("p")));
}

namespace {

// The racks a daily production report covers, as a condition on `column`.
QString rackFilter(const QString &column, const ReportInput &in)
{
    // A chosen rack wins over a chosen warehouse. The ids are plain numbers here, not quoted.
    if (in.idrak > 0)
        return QStringLiteral("%1 = %2").arg(column, QString::number(in.idrak));
    if (in.idgudang > 0)
        return QStringLiteral("%1 in (select idrak from rak where idgudang = %2)").arg(column, QString::number(in.idgudang));
    // With no rack and no warehouse, the condition is always true, so every rack is counted.
    return QStringLiteral("1 = 1");
}

} // namespace

QString LapHarianProduksiSql(const ReportInput &in)
{
    // Only the rack stock of today is stored. The day's closing stock is
    // today's less every move after that day, and its opening stock the
    // closing less the day's own moves; so only the documents from that day
    // on are read. Reseller sales and stale returns leave the employee's
    // stock, not a rack's: they are shown beside the cycle, not in it.
    const QString day = QuotedStr(SqlDate(in.awal));
    // The chosen day's lines are those before this bound; lines on or after it are later moves.
    const QString nextDay = QStringLiteral("date_add(%1, interval 1 day)").arg(day);
    // Every branch emits these six columns in this order, because union all matches columns by
    // position.
    const QStringList moves = {QStringLiteral("masuk"), QStringLiteral("terjual_kasir"),
                               QStringLiteral("ke_reseller"), QStringLiteral("penyesuaian"),
                               QStringLiteral("terjual_reseller"), QStringLiteral("retur")};
    // The move columns of one branch: its own from `expression`, the others 0.
    auto moveColumns = [&](const QString &own, const QString &expression) {
        QString text;
        // An `own` that matches no name, such as the empty string, yields six zero columns.
        for (const QString &c : moves)
            text += QStringLiteral(", %1 as %2").arg(c == own ? expression : QStringLiteral("0"), c);
        return text;
    };
    // A kind of rack document: its lines of the day count as the day's
    // move, the later ones (with their sign on the rack) as "sesudah".
    auto rackDocument = [&](const QString &own, const QString &quantity, int sign, const QString &from) {
        // Reads lines from the day onward on the chosen racks. A line on the day puts its quantity
        // in its own move column. A later line puts sign × quantity in sesudah. For example, rack
        // stock now 20 and a sale of 3 after the day give sesudah -3, so the closing stock is 20 −
        // (−3) = 23.
        return QStringLiteral("select d.kodebarang, 0 as stok, if(h.tanggal >= %1, %2 * %3, 0) as sesudah%4 "
                              "from %5 where h.tanggal >= %6 and %7")
            .arg(nextDay, QString::number(sign), quantity,
                 moveColumns(own, QStringLiteral("if(h.tanggal < %1, %2, 0)").arg(nextDay, quantity)), from, day,
                 rackFilter(QStringLiteral("d.idrak"), in));
    };
    auto resellerDocument = [&](const QString &own, const QString &quantity, const QString &lines) {
        // Reseller sales and returns read only the day's lines. stok and sesudah stay 0, and there
        // is no rack filter.
        return QStringLiteral("select d.kodebarang, 0 as stok, 0 as sesudah%1 "
                              "from reseller_setoran h join %2 d on d.nonotasetoran = h.nonotasetoran "
                              "where h.tanggal >= %3 and h.tanggal < %4")
            .arg(moveColumns(own, quantity), lines, day, nextDay);
    };
    // The first branch is the stored rack stock with every move at 0. An adjustment counts
    // stokbaru − stoklama with a positive sign, and sales and reseller hand-outs count with a
    // negative sign.
    const QStringList parts = {
        QStringLiteral("select s.kodebarang, s.stok, 0 as sesudah%1 from barang_stok s where %2")
            .arg(moveColumns(QString(), QString()), rackFilter(QStringLiteral("s.idrak"), in)),
        rackDocument(QStringLiteral("masuk"), QStringLiteral("d.jumlah"), 1,
                     QStringLiteral("produk_masuk h join produk_masuk_detail d on d.noprodukjadi = h.noprodukjadi")),
        rackDocument(QStringLiteral("terjual_kasir"), QStringLiteral("d.jumlahitem"), -1,
                     QStringLiteral("penjualan h join penjualan_detail d on d.nonotajual = h.nonotajual")),
        rackDocument(QStringLiteral("ke_reseller"), QStringLiteral("d.jumlah"), -1,
                     QStringLiteral("reseller h join reseller_detail d on d.nonotareseller = h.nonotareseller")),
        rackDocument(QStringLiteral("penyesuaian"), QStringLiteral("(d.stokbaru - d.stoklama)"), 1,
                     QStringLiteral("penyesuaian h join penyesuaian_detail d on d.nopenyesuaian = h.nopenyesuaian")),
        resellerDocument(QStringLiteral("terjual_reseller"), QStringLiteral("d.stok_terjual"),
                         QStringLiteral("reseller_setoran_detail")),
        resellerDocument(QStringLiteral("retur"), QStringLiteral("d.stok_retur"), QStringLiteral("reseller_retur")),
    };
    // Sums per product and drops products that are 0 in every column. stok_awal undoes the day's
    // rack moves from the closing stock: closing 23, masuk 10, terjual_kasir 5 give 23 − 10 + 5 =
    // 18. terjual_reseller and retur are not in that sum. The inner join to barang drops codes
    // with no product row, and a null selling price counts as 0.
    return QStringLiteral(
               "select b.kodebarang, b.namabarang, b.satuan, "
               "cast(akhir - masuk + terjual_kasir + ke_reseller - penyesuaian as signed) as stok_awal, "
               "masuk, terjual_kasir, ke_reseller, terjual_reseller, retur, penyesuaian, "
               "akhir as stok_akhir, ifnull(b.hargajual, 0) as hargajual, "
               "akhir * ifnull(b.hargajual, 0) as nilai_akhir "
               "from (select m.kodebarang, cast(sum(m.stok) - sum(m.sesudah) as signed) as akhir, "
               "cast(sum(m.masuk) as signed) as masuk, cast(sum(m.terjual_kasir) as signed) as terjual_kasir, "
               "cast(sum(m.ke_reseller) as signed) as ke_reseller, cast(sum(m.penyesuaian) as signed) as penyesuaian, "
               "cast(sum(m.terjual_reseller) as signed) as terjual_reseller, cast(sum(m.retur) as signed) as retur "
               "from (%1) m group by m.kodebarang) t "
               "join barang b on b.kodebarang = t.kodebarang "
               "where akhir <> 0 or masuk <> 0 or terjual_kasir <> 0 or ke_reseller <> 0 or penyesuaian <> 0 "
               "or terjual_reseller <> 0 or retur <> 0 "
               "order by b.kodebarang")
        .arg(parts.join(QStringLiteral(" union all ")));
}

} // namespace Kandira
