/*
 * Implements the sale's checks, figures and save. SaleDraft::checkLine screens one line as the
 * till takes it in and, on a pass, stores the discount with its derived figure.
 * SaleDocument::check screens the whole sale again before storing. SaleFigures::of derives the
 * total, net, change and cash kept from the lines and header alone, and both check and saveBatch
 * call it. save runs check and then hands saveBatch's statements to SaveDocument. receiptSql reads
 * a stored sale back with the same subtotal formula.
 */
#include "SaleDocument.h"

#include "GlobalUnit.h"

#include <QSet>

#include <algorithm>

namespace Kandira {

const QString MsgSaleDiscountOverTotal = QStringLiteral("Diskon tidak boleh melebihi Grand Total!");

// Sums the line subtotals, and an empty list gives 0. For example, 3 at 10000 with 1000 off each
// gives 27000, plus 2 at 5000 gives 37000.
double SaleDocument::grandTotal(const QVector<SaleLine> &lines)
{
    double total = 0;
    for (const SaleLine &l : lines)
        total += l.subtotal();
    return total;
}

// The checks run in a fixed order: quantity, stock, price, discount, duplicate. Only the first
// failure is reported, and `line` is changed only when every check passes.
SaleLineProblem SaleDraft::checkLine(SaleLine &line, int row) const
{
    if (line.jumlahitem < 1)
        return SaleLineProblem::NoQuantity;
    if (line.exceedsStock())
        return SaleLineProblem::OverStock;
    if (line.hargajual < 0)
        return SaleLineProblem::NegativePrice;
    // The figure the cashier gave is checked; the other one follows from it.
    const Discount d = line.discount.rebased(line.hargajual);
    if (!d.givenWithin(line.hargajual))
        return d.byPercent ? SaleLineProblem::DiscountOverPercent : SaleLineProblem::DiscountOverPrice;
    const int same = find(line.kodebarang, line.idrak);
    // The line's own row is not a duplicate, so an edited line can keep its product and rack.
    if (same >= 0 && same != row)
        return SaleLineProblem::Duplicate;
    line.discount = d;
    return SaleLineProblem::None;
}

// A linear search that returns the first row matching both the code and the rack.
int SaleDraft::find(const QString &kodebarang, int idrak) const
{
    for (int r = 0; r < m_lines.size(); ++r)
        if (m_lines[r].kodebarang == kodebarang && m_lines[r].idrak == idrak)
            return r;
    return -1;
}

double SaleDraft::grandTotal() const { return SaleDocument::grandTotal(m_lines); }

SaleLine SaleDraft::lineOf(const QString &kodebarang, int idrak) const
{
    const int row = find(kodebarang, idrak);
    // A product not on that rack gives a default SaleLine.
    return row < 0 ? SaleLine() : m_lines[row];
}

// With a total of 37000 and 2000 off, the net is 35000. Paying 40000 gives change of 5000 and
// keeps 35000 in the drawer. Paying 30000 gives change of -5000 and keeps 30000. max clamps a
// negative payment to 0.
SaleFigures SaleFigures::of(const SaleHeader &header, const QVector<SaleLine> &lines)
{
    SaleFigures f;
    f.jumlahtotal = SaleDocument::grandTotal(lines);
    // The figure the cashier typed stays; the other one follows the total.
    f.discount = header.discount.rebased(f.jumlahtotal);
    f.totalBersih = f.jumlahtotal - f.discount.nominal;
    f.jumlahkembali = header.jumlahbayar - f.totalBersih;
    f.kasMasuk = std::max(0.0, std::min(header.jumlahbayar, f.totalBersih));
    return f;
}

// Each failure throws at the first fault. The sale-level checks run only after every line has
// passed.
void SaleDocument::check(const SaleHeader &header, const QVector<SaleLine> &lines)
{
    if (lines.isEmpty())
        throw EMessage(QStringLiteral("detail penjualan must be filled."));
    if (!header.tanggal.isValid())
        throw EMessage(QStringLiteral("Tanggal must be filled."));
    QSet<QString> keys;
    for (const SaleLine &l : lines) {
        if (l.kodebarang.isEmpty())
            throw EMessage(QStringLiteral("Kode Produk must be filled."));
        // The line as the cashier knows it: by its product code.
        const QString what = QLatin1Char('\n') + l.kodebarang;
        if (l.idrak <= 0)
            throw EMessage(QStringLiteral("Penyimpanan must be filled.") + what);
        if (l.jumlahitem < 1)
            throw EMessage(QStringLiteral("Jumlah must be filled.") + what);
        if (l.hargajual < 0)
            throw EMessage(QStringLiteral("Harga tidak boleh kurang dari 0!") + what);
        if (!l.discount.rebased(l.hargajual).isWithin(l.hargajual))
            throw EMessage(QStringLiteral("Diskon tidak boleh kurang dari 0 atau melebihi Harga!") + what);
        // The tab keeps code and rack apart. Code "A1" on rack 23 and code "A12" on rack 3 would
        // both read "A123" without it.
        const QString key = l.kodebarang + QLatin1Char('\t') + QString::number(l.idrak);
        if (keys.contains(key))
            throw EMessage(QStringLiteral("Duplication of Data") + what);
        keys.insert(key);
    }
    const SaleFigures f = SaleFigures::of(header, lines);
    // The sale discount is checked against the total of all lines, so it can only be judged once
    // they are summed.
    if (!f.discount.isWithin(f.jumlahtotal))
        throw EMessage(MsgSaleDiscountOverTotal);
    if (header.jumlahbayar < 0)
        throw EMessage(QStringLiteral("Bayar tidak boleh kurang dari 0!"));
}

DocumentBatch SaleDocument::saveBatch(const SaleHeader &header, const QVector<SaleLine> &lines)
{
    // The figures are computed here from the lines and header, not taken from the draft.
    const SaleFigures f = SaleFigures::of(header, lines);
    QVector<RackQuantity> moves;
    QVector<SqlRow> detail;
    for (const SaleLine &l : lines) {
        const Discount d = l.discount.rebased(l.hargajual);
        moves.append(RackQuantity{l.kodebarang, l.idrak, l.jumlahitem});
        // Each detail row starts with the batch's number variable, so every line refers to the
        // number the header receives in the same batch.
        detail.append(SqlRow{DocumentBatch::numberVariable(), QuotedStr(l.kodebarang),
                             QString::number(l.jumlahitem), SqlNumber(l.hargajual), SqlNumber(d.persen), SqlNumber(d.nominal),
                             QString::number(l.idrak)});
    }
    const StockGuard stock;
    const QString nomor = DocumentBatch::numberVariable();
    // A shared subquery tail for the two header columns that read the sale's term.
    const QString termin = QStringLiteral(" FROM termin WHERE idtermin = %1)").arg(header.idtermin);

    DocumentBatch batch(QStringLiteral("penjualan"));
    // The lock statement goes in before the number, so the stock rows are held before the sale
    // takes its number.
    batch.addBeforeNumber(stock.lockStatement(moves));
    // The due date and the paid-in-full flag follow the stored term; a term
    // that is gone leaves them NULL and the header fails on its reference.
    batch << insertRowsStatement(
        QStringLiteral("penjualan"),
        {"nonotajual", "tanggal", "iduser", "idkas", "idpelanggan", "idtermin", "jumlahtotal", "jumlahbayar",
         "jumlahkembali", "discountnota_persentase", "discountnota_nominal", "jatuhtempo", "statuslunas",
         "total_bersih"},
        {SqlRow{nomor,
                QStringLiteral("TIMESTAMP(%1, CURTIME())").arg(QuotedStr(SqlDate(header.tanggal))),
                QString::number(header.iduser), QString::number(header.idkas),
                QString::number(header.idpelanggan), QString::number(header.idtermin), SqlNumber(f.jumlahtotal),
                SqlNumber(header.jumlahbayar), SqlNumber(f.jumlahkembali), SqlNumber(f.discount.persen), SqlNumber(f.discount.nominal),
                QStringLiteral("(SELECT DATE_ADD(DATE_ADD(DATE_ADD(%1, INTERVAL IFNULL(hari,0) DAY), "
                               "INTERVAL IFNULL(bulan,0) MONTH), INTERVAL IFNULL(tahun,0) YEAR)")
                        .arg(QuotedStr(SqlDate(header.tanggal)))
                    + termin,
                QStringLiteral("(SELECT IF(%1 >= %2 AND IFNULL(hari,0) = 0 AND IFNULL(bulan,0) = 0 "
                               "AND IFNULL(tahun,0) = 0, 1, 0)")
                        .arg(SqlNumber(header.jumlahbayar), SqlNumber(f.totalBersih))
                    + termin,
                SqlNumber(f.totalBersih)}});
    batch << insertRowsStatement(QStringLiteral("penjualan_detail"), {}, detail);
    batch << QStringLiteral("CALL sp_update_stok_jual(%1, '-')").arg(nomor);
    // Runs after the deduction, so it sees the stock as it would be after this sale.
    batch << stock.refuseBelowZeroStatement(moves);
    // The drawer is credited with kasMasuk, not the payment, so change handed back is not booked
    // as cash in.
    batch << QStringLiteral("CALL sp_update_saldo_kas(%1, %2, '+')")
                 .arg(QString::number(header.idkas), SqlNumber(f.kasMasuk));
    return batch;
}

QString SaleDocument::save(const SaleHeader &header, const QVector<SaleLine> &lines)
{
    // check throws EMessage before any batch is built, so a refused sale sends no statement.
    check(header, lines);
    return SaveDocument([&] { return saveBatch(header, lines); });
}

QString SaleDocument::receiptSql(const QString &nonotajual)
{
    // The left joins keep the header's row even when a line's product, user, cash account, term or
    // customer row is missing. Rows are ordered by product code, then rack.
    return QStringLiteral(
               "select a.*, u.uname, k.kas as Kas, t.termin, p.nama as pelanggan, d.*, "
               "%2 as subtotal, b.namabarang "
               "from penjualan a "
               "left join penjualan_detail d on d.nonotajual = a.nonotajual "
               "left join barang b on b.kodebarang = d.kodebarang "
               "left join `user` u on u.iduser = a.iduser "
               "left join kas k on k.idkas = a.idkas "
               "left join termin t on t.idtermin = a.idtermin "
               "left join pelanggan p on p.idpelanggan = a.idpelanggan "
               "where a.nonotajual = %1 order by d.kodebarang, d.idrak")
        .arg(QuotedStr(nonotajual),
             SaleLine::subtotalSql(QStringLiteral("d.hargajual"), QStringLiteral("d.discountitem_nominal"),
                                   QStringLiteral("d.jumlahitem")));
}

} // namespace Kandira
