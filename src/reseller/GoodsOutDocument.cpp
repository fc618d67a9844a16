/*
 * Checks, saves and deletes goods-out notes and builds their print query. A GoodsOutDraft checks
 * each line as it is entered. GoodsOutDocument::check refuses a whole note before save builds one
 * DocumentBatch from the header and lines. That batch locks the racks' stock, inserts the header
 * and lines, moves the goods to the employee and refuses any rack that would go below zero.
 * removeStatements locks the header, the racks and the employee's batches in a fixed order, then
 * runs a server block that signals GoneErrorCode or SettledErrorCode before anything changes.
 * remove turns those codes back into EResellerRefused or EGoodsOutSettled.
 */
#include "GoodsOutDocument.h"

#include "FormatSettings.h"
#include "GlobalUnit.h"
#include "StoredDocument.h"

#include <QSet>

namespace Kandira {

// Thrown by the gone callback that storedNote hands to StoredDocument, both for the delete's lock
// and for the server's gone signal.
const QString MsgResellerDocumentGone = QStringLiteral(
    "Nota ini sudah dihapus di komputer lain.\n"
    "Tidak ada yang diubah; tampilkan daftar lagi.");
// Shared by check() and any caller of expiredLineText, so the draft and the save word this refusal
// the same way.
const QString MsgExpiredBeforeTakeDate = QStringLiteral("Expired Date tidak boleh sebelum Tanggal Ambil!");

namespace {

// A date as a quoted SQL literal, used for the header's take date and for each line's expiry.
QString day(const QDate &d) { return QuotedStr(SqlDate(d)); }

// The note's batches as the employee holds them: product, expiry and price
// (a line without a price joins the batch priced 0, as the stock routine does).
QString noteBatches(const QString &nota)
{
    // Rack is not in the grouping, so lines of one product, expiry and price on different racks
    // add up to one batch. For example, racks 1 and 2 with 3 and 4 units at 5000 give one row of
    // 7. The four grouped columns are the ones heldBatchJoin matches on.
    return QStringLiteral(
               "SELECT r.idkaryawan, d.kodebarang, d.expired_tanggal, IFNULL(d.hargajual, 0) AS hargajual,"
               " SUM(IFNULL(d.jumlah, 0)) AS jumlah"
               " FROM reseller r JOIN reseller_detail d ON d.nonotareseller = r.nonotareseller"
               " WHERE r.nonotareseller = %1"
               " GROUP BY r.idkaryawan, d.kodebarang, d.expired_tanggal, IFNULL(d.hargajual, 0)")
        .arg(nota);
}

QString heldBatchJoin()
{
    // Joins a noteBatches row m to reseller_stok s on all four batch columns. The lock and the
    // settled check both use it, so the check reads exactly the rows that were locked.
    return QStringLiteral(" s.idkaryawan = m.idkaryawan AND s.kodebarang = m.kodebarang"
                          " AND s.expired_tanggal = m.expired_tanggal AND s.hargajual = m.hargajual");
}

} // namespace

// Expects the expiry as a QDate and the two amounts as whole units. It keeps the product code so
// that kodebarang() can return it to the caller.
EGoodsOutSettled::EGoodsOutSettled(const QString &kodebarang, const QString &namabarang, const QDate &expired,
                                   int held, int onNote)
    : EResellerRefused(
          QStringLiteral("Nota ini tidak dapat dihapus: barangnya sudah disetor.\n"
                         "%1 - %2 (Exp. %3): reseller masih memegang %4 dari %5 pada nota ini.")
              .arg(kodebarang, namabarang, formatDate(QStringLiteral("dd-MM-yyyy"), expired), formatAmount(held), formatAmount(onNote))),
      m_kode(kodebarang)
{
}

// Drops the name part and the rack part when they are empty. For example, code "A01" with no name
// and rack "R2" gives "A01 (R2, Exp. dd-MM-yyyy)".
QString GoodsOutLine::describe() const
{
    QString text = kodebarang;
    if (!namabarang.isEmpty())
        text += QStringLiteral(" - ") + namabarang;
    text += QStringLiteral(" (");
    if (!rak.isEmpty())
        text += rak + QStringLiteral(", ");
    return text + QStringLiteral("Exp. ") + formatDate(QStringLiteral("dd-MM-yyyy"), expiredTanggal)
        + QLatin1Char(')');
}

// Quantity is checked before price, so a line with both at 0 reports NoQuantity. A price of 0 is
// refused here even though check() lets it through.
GoodsOutLineProblem GoodsOutDraft::checkFigures(const GoodsOutLine &line) const
{
    if (line.jumlah < 1)
        return GoodsOutLineProblem::NoQuantity;
    if (line.hargajual <= 0)
        return GoodsOutLineProblem::NoPrice;
    return GoodsOutLineProblem::None;
}

bool GoodsOutDraft::exceedsStock(const GoodsOutLine &line, int row) const
{
    return quantityOnRack(line.kodebarang, line.idrak, row) + line.jumlah > line.stok;
}

// The first failing check decides the problem. The line itself is changed only when every check
// passes.
GoodsOutLineProblem GoodsOutDraft::checkLine(GoodsOutLine &line, int row) const
{
    const GoodsOutLineProblem figures = checkFigures(line);
    if (figures != GoodsOutLineProblem::None)
        return figures;
    if (exceedsStock(line, row))
        return GoodsOutLineProblem::OverStock;
    const Discount d = line.discount.rebased(line.hargajual);
    if (!d.givenWithin(line.hargajual))
        return d.byPercent ? GoodsOutLineProblem::DiscountOverPercent : GoodsOutLineProblem::DiscountOverPrice;
    // QDate ordering is used, so an expiry on the take date itself passes.
    if (line.expiredTanggal < header.tanggal)
        return GoodsOutLineProblem::ExpiredBeforeTakeDate;
    const int same = find(line);
    // When a stored line is re-checked at its own row, matching itself is not a duplicate.
    if (same >= 0 && same != row)
        return GoodsOutLineProblem::Duplicate;
    // Written only after every check has passed, so a refused line keeps the discount as it was
    // typed.
    line.discount = d;
    return GoodsOutLineProblem::None;
}

int GoodsOutDraft::quantityOnRack(const QString &kodebarang, int idrak, int exceptRow) const
{
    // Sums over every expiry of the product on that rack. An exceptRow of -1 excludes no line.
    int sum = 0;
    for (int r = 0; r < m_lines.size(); ++r)
        if (r != exceptRow && m_lines[r].kodebarang == kodebarang && m_lines[r].idrak == idrak)
            sum += m_lines[r].jumlah;
    return sum;
}

// One product from one rack with one expiry date is one line.
int GoodsOutDraft::find(const GoodsOutLine &line) const
{
    // Returns the first matching row, or -1 when the batch is not a line yet.
    for (int r = 0; r < m_lines.size(); ++r)
        if (m_lines[r].kodebarang == line.kodebarang && m_lines[r].idrak == line.idrak
            && m_lines[r].expiredTanggal == line.expiredTanggal)
            return r;
    return -1;
}

double GoodsOutDraft::total() const { return GoodsOutDocument::total(m_lines); }

GoodsOutLine GoodsOutDraft::lineOf(const QString &kodebarang, int idrak) const
{
    // When nothing matches, the result is a default line with an empty code and rack 0.
    GoodsOutLine found;
    // The last of the product's batches on that rack, as the window always named it.
    for (const GoodsOutLine &l : m_lines)
        if (l.kodebarang == kodebarang && l.idrak == idrak)
            found = l;
    return found;
}

double GoodsOutDocument::total(const QVector<GoodsOutLine> &lines)
{
    // Each subtotal is (hargajual - discount.nominal) * jumlah. For example, price 10000, discount
    // 1000 and 3 units give 27000.
    double t = 0;
    for (const GoodsOutLine &l : lines)
        t += l.subtotal();
    return t;
}

void GoodsOutDocument::check(const GoodsOutHeader &header, const QVector<GoodsOutLine> &lines)
{
    // Checks run in order and the first failure throws, so the user sees one refusal at a time.
    if (header.idkaryawan <= 0)
        throw EResellerRefused(QStringLiteral("Nama Karyawan must be filled."));
    if (!header.tanggal.isValid())
        throw EResellerRefused(QStringLiteral("Tanggal Ambil must be filled."));
    if (lines.isEmpty())
        throw EResellerRefused(QStringLiteral("Detail transaksi must be filled."));
    QSet<QString> batches;
    for (const GoodsOutLine &l : lines) {
        if (l.kodebarang.isEmpty())
            throw EResellerRefused(QStringLiteral("Kode Barang must be filled."));
        if (l.idrak <= 0)
            throw EResellerRefused(QStringLiteral("Rak must be filled.\n") + l.kodebarang);
        if (!l.expiredTanggal.isValid())
            throw EResellerRefused(QStringLiteral("Expired Date must be filled.\n") + l.kodebarang);
        const QString what = QLatin1Char('\n') + l.describe();
        if (l.jumlah < 1)
            throw EResellerRefused(QStringLiteral("Jumlah must be filled.") + what);
        if (l.hargajual < 0)
            throw EResellerRefused(QStringLiteral("Harga Jual tidak boleh kurang dari 0!") + what);
        if (!l.discount.rebased(l.hargajual).isWithin(l.hargajual))
            throw EResellerRefused(QStringLiteral("Diskon tidak boleh kurang dari 0 atau melebihi Harga!") + what);
        if (l.expiredTanggal < header.tanggal)
            throw EResellerRefused(expiredLineText(l));
        // The tab separators keep the parts apart, so code "A1" on rack 23 does not collide with
        // code "A12" on rack 3.
        const QString key = l.kodebarang + QLatin1Char('\t') + QString::number(l.idrak) + QLatin1Char('\t')
                            + SqlDate(l.expiredTanggal);
        if (batches.contains(key))
            throw EResellerRefused(QStringLiteral("Duplication of Data") + what);
        batches.insert(key);
    }
}

int GoodsOutDocument::firstExpiredLine(const QDate &tanggal, const QVector<GoodsOutLine> &lines)
{
    // Comparison is strict, matching check(): an expiry equal to the take date is not reported.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].expiredTanggal < tanggal)
            return i;
    return -1;
}

QString GoodsOutDocument::expiredLineText(const GoodsOutLine &line)
{
    return MsgExpiredBeforeTakeDate + QLatin1Char('\n') + line.describe();
}

DocumentBatch GoodsOutDocument::saveBatch(const GoodsOutHeader &header, const QVector<GoodsOutLine> &lines)
{
    // A placeholder that the batch resolves to the note's new number, so the header, the detail
    // rows and the stock call all refer to the same note.
    const QString nomor = DocumentBatch::numberVariable();
    QVector<RackQuantity> moves;
    QVector<SqlRow> detail;
    for (const GoodsOutLine &l : lines) {
        const Discount d = l.discount.rebased(l.hargajual);
        moves.append(RackQuantity{l.kodebarang, l.idrak, l.jumlah});
        // The stored day count is taken from the two dates. The line's own expiredJumlahHari is
        // not written; for example, an expiry 30 days after the take date stores 30.
        detail.append(SqlRow{nomor, QuotedStr(l.kodebarang), QString::number(l.idrak), QString::number(l.jumlah),
                             SqlNumber(l.hargajual), SqlNumber(d.persen), SqlNumber(d.nominal),
                             QString::number(header.tanggal.daysTo(l.expiredTanggal)), day(l.expiredTanggal)});
    }
    const StockGuard stock;
    DocumentBatch batch(QStringLiteral("reseller"));
    // The rack lock goes in through addBeforeNumber, ahead of the statements that use the number.
    batch.addBeforeNumber(stock.lockStatement(moves));
    batch << insertRowsStatement(QStringLiteral("reseller"),
                                 {"nonotareseller", "tanggal", "idkaryawan", "total", "iduser"},
                                 {SqlRow{nomor, day(header.tanggal), QString::number(header.idkaryawan),
                                         SqlNumber(total(lines)), QString::number(header.iduser)}});
    batch << insertRowsStatement(QStringLiteral("reseller_detail"),
                                 {"nonotareseller", "kodebarang", "idrak", "jumlah", "hargajual",
                                  "diskonitem_persentase", "diskonitem_nominal", "expired_jumlahhari",
                                  "expired_tanggal"},
                                 detail);
    // The '+' moves the note's quantities onto the employee's reseller stock; the delete calls the
    // same procedure with '-'.
    batch << QStringLiteral("CALL sp_update_stok_reseller(%1, '+')").arg(nomor);
    // The lines of one product and rack together, against the rack's stock under the lock.
    batch << stock.refuseBelowZeroStatement(moves);
    return batch;
}

QString GoodsOutDocument::save(const GoodsOutHeader &header, const QVector<GoodsOutLine> &lines)
{
    // The note is checked before any batch is built, so a refused note sends nothing to the
    // server. SaveDocument receives a builder rather than a finished batch.
    check(header, lines);
    // The day count is derived from the dates, so the two can never disagree.
    return SaveDocument([&] { return saveBatch(header, lines); });
}

namespace {

StoredDocument storedNote(const QString &nonotareseller)
{
    // The callback that StoredDocument runs when the note is no longer stored.
    return StoredDocument(QStringLiteral("reseller"), QStringLiteral("nonotareseller"), nonotareseller,
                          [] { throw EResellerRefused(MsgResellerDocumentGone); });
}

} // namespace

QStringList GoodsOutDocument::removeStatements(const QString &nonotareseller)
{
    const StoredDocument stored = storedNote(nonotareseller);
    // The note's key as an SQL literal, used by every statement below.
    const QString nota = stored.keyLiteral();
    QStringList s;
    // The header first: a second workstation deleting the same note waits
    // here and then finds it gone.
    s << stored.lockStatement({QStringLiteral("idkaryawan")});
    // The racks the goods go back to, in the (product, rack) order every
    // save takes them in, so a save and this delete never wait on each other
    // crosswise.
    s << QStringLiteral("SELECT b.stok FROM (SELECT DISTINCT kodebarang, idrak FROM reseller_detail"
                        " WHERE nonotareseller = %1) m STRAIGHT_JOIN barang_stok b FORCE INDEX (PRIMARY)"
                        " ON b.kodebarang = m.kodebarang AND b.idrak = m.idrak"
                        " ORDER BY b.kodebarang, b.idrak FOR UPDATE")
             .arg(nota);
    // The employee's batches of this note, so no deposit settles them meanwhile.
    s << QStringLiteral("SELECT s.stok FROM (%1) m STRAIGHT_JOIN reseller_stok s FORCE INDEX (PRIMARY) ON %2"
                        " ORDER BY s.idkaryawan, s.kodebarang, s.expired_tanggal, s.hargajual FOR UPDATE")
             .arg(noteBatches(nota), heldBatchJoin());
    // Gone, or goods no longer held: refuse before anything changes. The
    // refusal names the first batch the employee holds less of than the note
    // gave (expiry, held, on the note, code, then the name, which may hold anything).
    s << QStringLiteral(
             "BEGIN NOT ATOMIC\n"
             "  DECLARE v_kurang VARCHAR(200);\n"
             "  IF NOT EXISTS (SELECT 1 FROM reseller WHERE nonotareseller = %1) THEN\n"
             "    SIGNAL SQLSTATE '45000' SET MYSQL_ERRNO = %3, MESSAGE_TEXT = 'gone';\n"
             "  END IF;\n"
             "  SET v_kurang = (SELECT LEFT(CONCAT(CAST(DATE(m.expired_tanggal) AS CHAR), CHAR(9), IFNULL(s.stok, 0),\n"
             "                    CHAR(9), m.jumlah, CHAR(9), m.kodebarang, CHAR(9), IFNULL(b.namabarang, '')), 120)\n"
             "                    FROM (%2) m\n"
             "                    LEFT JOIN reseller_stok s ON %5\n"
             "                    LEFT JOIN barang b ON b.kodebarang = m.kodebarang\n"
             "                   WHERE IFNULL(s.stok, 0) < m.jumlah\n"
             "                   ORDER BY m.kodebarang, m.expired_tanggal, m.hargajual LIMIT 1);\n"
             "  IF v_kurang IS NOT NULL THEN\n"
             "    SIGNAL SQLSTATE '45000' SET MYSQL_ERRNO = %4, MESSAGE_TEXT = v_kurang;\n"
             "  END IF;\n"
             "END")
             .arg(nota, noteBatches(nota), QString::number(GoneErrorCode), QString::number(SettledErrorCode),
                  heldBatchJoin());
    // Runs only after both checks have passed, so a refused delete never reverses any stock.
    s << QStringLiteral("CALL sp_update_stok_reseller(%1, '-')").arg(nota);
    // The detail rows are deleted before their header.
    for (const char *table : {"reseller_detail", "reseller"})
        s << deleteStatement(QLatin1String(table), {QStringLiteral("nonotareseller")}, {nota}, false);
    return s;
}

void GoodsOutDocument::remove(const QString &nonotareseller)
{
    const StoredDocument stored = storedNote(nonotareseller);
    // The handler sees the errors raised by the statements of removeStatements.
    stored.reviseOnServer(removeStatements(nonotareseller), [&](const EDatabaseError &e) {
        // refuseGone runs storedNote's callback, which throws the gone message.
        if (e.errorCode() == GoneErrorCode)
            stored.refuseGone();
        // Any other code leaves the handler without mapping the error.
        if (e.errorCode() != SettledErrorCode)
            return;
        // The fields come in the order the server builds them: expiry, held, on note, code, then
        // the name. The name may itself contain tabs, so everything from field 4 is joined back
        // together. For example, "<expiry>\t2\t5\tA01\tSabun" gives held 2 and on note 5.
        const QStringList f = e.message().split(QLatin1Char('\t'));
        if (f.size() >= 5)
            throw EGoodsOutSettled(f[3], f.mid(4).join(QLatin1Char('\t')), QDate::fromString(f[0], Qt::ISODate),
                                   f[1].toInt(), f[2].toInt());
    });
}

QString GoodsOutDocument::noteSql(const QString &nonotareseller)
{
    // The subtotal uses the same formula as GoodsOutLine::subtotal. The outer joins keep a header
    // row even when the note has no lines or a lookup row is missing.
    return QStringLiteral(
               "SELECT r.*, u.uname, rd.*, b.namabarang, rk.nama AS rak, kr.nama AS karyawan,"
               " ((rd.hargajual - rd.diskonitem_nominal) * rd.jumlah) AS subtotal"
               " FROM reseller r"
               " LEFT OUTER JOIN reseller_detail rd ON (rd.nonotareseller = r.nonotareseller)"
               " LEFT OUTER JOIN barang b ON (b.kodebarang = rd.kodebarang)"
               " LEFT OUTER JOIN `user` u ON (u.iduser = r.iduser)"
               " LEFT OUTER JOIN rak rk ON (rk.idrak = rd.idrak)"
               " LEFT OUTER JOIN karyawan kr ON (kr.idkaryawan = r.idkaryawan)"
               " WHERE r.nonotareseller = %1"
               " ORDER BY rd.kodebarang, rd.idrak, rd.expired_tanggal")
        .arg(QuotedStr(nonotareseller));
}

QString GoodsOutDocument::newestNumber()
{
    // Picks the latest take date and, within that day, the highest number.
    const auto q = OpenQuery(QStringLiteral("SELECT nonotareseller FROM reseller ORDER BY tanggal DESC, "
                                            "nonotareseller DESC LIMIT 1"));
    return q->isEmpty() ? QString() : q->text(QStringLiteral("nonotareseller"));
}

} // namespace Kandira
