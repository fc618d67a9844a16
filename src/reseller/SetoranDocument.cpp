/*
 * Builds each stage of a reseller deposit as SQL and data. `SetoranGoods::collect` reads an
 * employee's stock and expiry symbols in one batch, then `split` divides it into sellable and
 * returned lines. `SetoranFigures::of` and `SetoranDraft::refusal` turn a draft into figures and a
 * reason it may not be stored. `SetoranDocument::save` then builds one batch: lock, insert, stock
 * routine, below-zero check, cash, receivable. `ResellerStockGuard::rethrow` turns the check's
 * error back into `EResellerStockShortage`. `remove` reverses a stored deposit from its locked
 * header, and `noteSql` returns the printed note's rows.
 */
#include "SetoranDocument.h"

#include "FormatSettings.h"
#include "StoredDocument.h"

#include <QMap>
#include <QSet>

#include <tuple>

namespace Kandira {

namespace {

// Quoted at seconds precision; the lock keys, the guard's moved rows and the inserted lines all
// use this one form, so the SQL comparisons see the same value the lines were stored with.
QString stamp(const QDateTime &t) { return QuotedStr(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))); }

// The error a vanished deposit arrives as from the deletion's batch.
constexpr int GoneErrorCode = 30022;

// The identity of a batch for the duplicate check: code, expiry and price joined by tabs. The
// price goes through `SqlNumber`, so two prices that print alike count as one batch.
QString batchKey(const QString &kode, const QDateTime &expired, double harga)
{
    return kode + QLatin1Char('\t') + expired.toString(Qt::ISODate) + QLatin1Char('\t') + SqlNumber(harga);
}

} // namespace

// ---- Goods held ------------------------------------------------------------------

SetoranGoods SetoranGoods::split(const QVector<SetoranLine> &held, const QDate &tanggal)
{
    // Each line is taken by value, so `held` stays as it was. For example, an expired batch
    // holding 5 becomes a return of 5, and a sellable one starts with 0 sold.
    SetoranGoods g;
    for (SetoranLine l : held) {
        // The comparison is on dates alone, so a batch whose expiry falls on the deposit day lands
        // in `terjual`.
        if (isSellable(l.expired_tanggal, tanggal)) {
            l.jumlah = 0;
            g.terjual << l;
        } else {
            // A batch an old version of the program left below zero has nothing to return.
            l.jumlah = qMax(0, l.stok_lama);
            g.retur << l;
        }
    }
    return g;
}

SetoranGoods SetoranGoods::collect(int idkaryawan, const QDate &tanggal)
{
    // Both selects go out in one request; their results come back by position, 0 for the stock and
    // 1 for the symbols.
    SqlBatch read;
    read << QStringLiteral("SELECT s.kodebarang, b.namabarang, s.expired_tanggal, s.hargajual, s.stok "
                           "FROM reseller_stok s LEFT JOIN barang b ON b.kodebarang = s.kodebarang "
                           "WHERE s.idkaryawan = %1 "
                           "ORDER BY s.expired_tanggal, s.kodebarang, s.hargajual")
                .arg(idkaryawan);
    // Symbols are matched by day of month only, so batches of different months expiring on the
    // same day share one symbol.
    read << QStringLiteral("SELECT tanggal, logo FROM expired_logo WHERE tanggal IN "
                           "(SELECT DAYOFMONTH(expired_tanggal) FROM reseller_stok WHERE idkaryawan = %1)")
                .arg(idkaryawan);
    const QVector<BatchResult> results = read.exec();
    // `QVector::value` yields a default result when the index is missing, so an absent result
    // reads as no rows rather than failing.
    const BatchResult r = results.value(0);
    QVector<SetoranLine> held;
    for (int i = 0; i < r.rows.size(); ++i) {
        SetoranLine l;
        l.kodebarang = r.value(i, QStringLiteral("kodebarang")).toString();
        l.namabarang = r.value(i, QStringLiteral("namabarang")).toString();
        l.expired_tanggal = r.value(i, QStringLiteral("expired_tanggal")).toDateTime();
        l.hargajual = r.value(i, QStringLiteral("hargajual")).toDouble();
        // Rows holding 0 are read too; the stock read here becomes `stok_lama`, the upper bound
        // `linesRefusal` later checks against.
        l.stok_lama = r.value(i, QStringLiteral("stok")).toInt();
        held << l;
    }
    // The symbols are added after the split because `split` builds a fresh `SetoranGoods` with an
    // empty map.
    SetoranGoods g = split(held, tanggal);
    const BatchResult logos = results.value(1);
    for (int i = 0; i < logos.rows.size(); ++i)
        g.logos.insert(logos.value(i, QStringLiteral("tanggal")).toInt(),
                       logos.value(i, QStringLiteral("logo")).toByteArray());
    return g;
}

// ---- Figures -----------------------------------------------------------------------

SetoranFigures SetoranFigures::of(const SetoranHeader &header, const QVector<SetoranLine> &terjual)
{
    // Only sold lines count towards the sales; returned goods add nothing to what the employee
    // owes.
    SetoranFigures f;
    for (const SetoranLine &l : terjual)
        f.total_penjualan += l.subtotal();
    // The figure typed stays; the other one follows the sales total.
    f.komisi = header.komisi.rebased(f.total_penjualan);
    f.biaya_transport = header.biaya_transport;
    // For example, sales 3 x 10000 + 2 x 5000 = 40000, commission 4000 and transport 2000 give
    // 34000 due. Paying 30000 leaves 4000 on the receivable; paying 36000 leaves -2000.
    f.total_setoran = f.total_penjualan - f.komisi.nominal - f.biaya_transport;
    f.total_bayar = header.total_bayar;
    f.hutang_bayar = f.total_setoran - f.total_bayar;
    return f;
}

// ---- Refusals ------------------------------------------------------------------------

EResellerStockShortage::EResellerStockShortage(const QString &kode, const QDateTime &expired, double harga, int held)
    : ESetoranRefused(ResellerStockShortageText(kode, QString(), expired, held)), m_kode(kode), m_expired(expired),
      m_harga(harga), m_held(held)
{
}

// The name is appended only when given; the exception's constructor passes none, so a shortage
// found by the server names the code alone.
QString ResellerStockShortageText(const QString &kode, const QString &nama, const QDateTime &expired, int held)
{
    QString batch = kode;
    if (!nama.isEmpty())
        batch += QStringLiteral(" - ") + nama;
    return QStringLiteral("Jumlah terjual dan retur tidak boleh melebihi Stok Reseller!\n") + batch
        + QStringLiteral(" (Exp. ") + expired.date().toString(QStringLiteral("dd-MM-yyyy"))
        + QStringLiteral("): Stok ") + formatAmount(held);
}

// ---- Reseller stock guard -------------------------------------------------------------

ResellerStockGuard::ResellerStockGuard(int idkaryawan, const QVector<Move> &moves) : m_idkaryawan(idkaryawan)
{
    // Sorted by the table's key after the employee: every deposit and
    // goods-out locks an employee's batches in the same order.
    QMap<std::tuple<QString, QDateTime, QString>, Move> merged;
    // Zero quantities are dropped, so a deposit that moves nothing locks nothing. Moves of the
    // same batch are summed into one entry.
    for (const Move &m : moves) {
        if (m.jumlah == 0)
            continue;
        // `operator[]` inserts an empty `Move` for a new key; its empty code marks the entry as
        // fresh, and it is filled before adding.
        Move &into = merged[{m.kode, m.expired, SqlNumber(m.harga)}];
        if (into.kode.isEmpty())
            into = Move{m.kode, m.expired, m.harga, 0};
        into.jumlah += m.jumlah;
    }
    for (const Move &m : merged)
        m_moves << m;
}

// One row constructor per merged batch, for the `IN` list of the lock.
QString ResellerStockGuard::keyList() const
{
    QStringList keys;
    for (const Move &m : m_moves)
        keys << QStringLiteral("(%1,%2,%3)").arg(QuotedStr(m.kode), stamp(m.expired), SqlNumber(m.harga));
    return keys.join(QLatin1Char(','));
}

QString ResellerStockGuard::lockStatement() const
{
    // `FOR UPDATE` through the primary index locks the existing rows in key order. Batches with no
    // row are not locked; `refuseBelowZeroStatement` catches those afterwards.
    return QStringLiteral("SELECT kodebarang, expired_tanggal, hargajual, stok FROM reseller_stok FORCE INDEX (PRIMARY) "
                          "WHERE idkaryawan = %1 AND (kodebarang, expired_tanggal, hargajual) IN (%2) "
                          "ORDER BY kodebarang, expired_tanggal, hargajual FOR UPDATE")
        .arg(SqlWhole(m_idkaryawan), keyList());
}

QString ResellerStockGuard::refuseBelowZeroStatement() const
{
    // The moves become a derived table of single-row selects joined by UNION ALL, which is joined
    // against the stock after the routine has lowered it.
    QStringList moved;
    for (const Move &m : m_moves)
        moved << QStringLiteral("SELECT %1 AS kode, %2 AS exp, %3 AS harga, %4 AS jumlah")
                     .arg(QuotedStr(m.kode), stamp(m.expired), SqlNumber(m.harga), SqlWhole(m.jumlah));
    // A batch the employee never held has no row to lock: the routine
    // creates it below zero, and it is refused here like any other.
    return QStringLiteral(
               "BEGIN NOT ATOMIC\n"
               "  DECLARE v_kurang VARCHAR(300);\n"
               "  SET v_kurang = (SELECT CONCAT(DATE_FORMAT(s.expired_tanggal, '%Y-%m-%dT%H:%i:%s'), CHAR(9),\n"
               "                                s.hargajual, CHAR(9), s.stok + m.jumlah, CHAR(9), s.kodebarang)\n"
               "                    FROM (%2) m STRAIGHT_JOIN reseller_stok s FORCE INDEX (PRIMARY)\n"
               "                      ON s.idkaryawan = %1 AND s.kodebarang = m.kode\n"
               "                     AND s.expired_tanggal = m.exp AND s.hargajual = m.harga\n"
               "                   WHERE s.stok < 0\n"
               "                   ORDER BY s.kodebarang, s.expired_tanggal, s.hargajual LIMIT 1);\n"
               "  IF v_kurang IS NOT NULL THEN\n"
               "    SIGNAL SQLSTATE '45000' SET MYSQL_ERRNO = %3, MESSAGE_TEXT = v_kurang;\n"
               "  END IF;\n"
               "END")
        .arg(SqlWhole(m_idkaryawan), moved.join(QStringLiteral(" UNION ALL ")),
             QString::number(ShortageErrorCode));
}

// A bare `throw;` re-raises the exception being handled, which is why this may only run inside the
// catch that caught `e`.
void ResellerStockGuard::rethrow(const EDatabaseError &e)
{
    if (e.errorCode() != ShortageErrorCode)
        throw; // as it is: a copy would lose what kind of error it is
    // "<expiry> TAB <price> TAB <held before> TAB <code>": the code last, as it may hold anything.
    const QStringList parts = e.message().split(QLatin1Char('\t'));
    if (parts.size() < 4)
        throw; // as it is: a copy would lose what kind of error it is
    throw EResellerStockShortage(parts.mid(3).join(QLatin1Char('\t')), QDateTime::fromString(parts[0], Qt::ISODate),
                                 parts[1].toDouble(), parts[2].toInt());
}

// ---- The deposit ---------------------------------------------------------------------

namespace {

// Why one side's lines may not be stored ("" when they may); `keys` gathers
// the batches of both sides, which may each appear once.
QString linesRefusal(const QVector<SetoranLine> &lines, bool sold, const QDate &tanggal, QSet<QString> &keys)
{
    // The checks run in a fixed order: filled, not negative, not above held, not an expired sale,
    // not a duplicate. The first failing line ends the scan.
    for (const SetoranLine &l : lines) {
        const QString what = QStringLiteral("%1 (Exp. %2)")
                                 .arg(l.kodebarang, l.expired_tanggal.date().toString(QStringLiteral("dd-MM-yyyy")));
        if (l.kodebarang.isEmpty() || !l.expired_tanggal.isValid())
            return QStringLiteral("Kode Barang dan Expired must be filled.");
        if (l.jumlah < 0)
            return QStringLiteral("Jumlah tidak boleh kurang dari 0!\n") + what;
        if (l.jumlah > 0 && l.jumlah > l.stok_lama)
            return ResellerStockShortageText(l.kodebarang, l.namabarang, l.expired_tanggal, l.stok_lama);
        // Only the sold side is checked for expiry; an unexpired batch may still appear among
        // returns.
        if (sold && l.jumlah > 0 && !SetoranGoods::isSellable(l.expired_tanggal, tanggal))
            return QStringLiteral("Produk yang sudah expired hanya dapat diretur!\n") + what;
        const QString key = batchKey(l.kodebarang, l.expired_tanggal, l.hargajual);
        if (keys.contains(key))
            return QStringLiteral("Duplication of Data\n") + what;
        // The key is recorded even for lines with 0, so the same batch on the sold and return side
        // is refused whatever the quantities.
        keys.insert(key);
    }
    return QString();
}

} // namespace

// Header fields are checked first, then lines, then figures; the first reason found is the one the
// user sees.
QString SetoranDraft::refusal() const
{
    if (header.idkaryawan <= 0)
        return QStringLiteral("Karyawan must be filled.");
    if (header.idkas <= 0)
        return QStringLiteral("Alokasi Kas must be filled.");
    if (!header.tanggal.isValid())
        return QStringLiteral("Tanggal must be filled.");
    QSet<QString> keys;
    // Braced initialisers evaluate left to right, so sold lines fill `keys` first; a batch on both
    // sides is therefore reported on the return side.
    for (const QString &reason : {linesRefusal(terjual, true, header.tanggal, keys),
                                  linesRefusal(retur, false, header.tanggal, keys)})
        if (!reason.isEmpty())
            return reason;

    // The figures are checked as `SetoranFigures::of` computes them, the same values the save
    // writes.
    const SetoranFigures f = figures();
    if (f.komisi.persen < 0 || f.komisi.nominal < 0)
        return QStringLiteral("Komisi tidak boleh kurang dari 0!");
    if (!f.komisi.isWithin(f.total_penjualan))
        return QStringLiteral("Komisi tidak boleh melebihi Total Penjualan!");
    if (f.biaya_transport < 0)
        return QStringLiteral("Biaya Transport tidak boleh kurang dari 0!");
    if (f.total_bayar < 0)
        return QStringLiteral("Total Bayar tidak boleh kurang dari 0!");
    return QString();
}

// Builds the batch without checking the draft; `save` runs the refusal first.
DocumentBatch SetoranDocument::saveBatch(const SetoranDraft &draft)
{
    const SetoranHeader &header = draft.header;
    const SetoranFigures f = draft.figures();
    // `nomor` stands for the number the batch draws; every row and routine call below refers to
    // the deposit through it.
    const QString nomor = DocumentBatch::numberVariable();
    QVector<ResellerStockGuard::Move> moves;
    // One pass both builds the rows and gathers the stock moves, so the guard sees exactly the
    // quantities that are inserted.
    auto rowsOf = [&](const QVector<SetoranLine> &lines) {
        QVector<SqlRow> rows;
        for (const SetoranLine &l : lines) {
            rows << SqlRow{nomor, QuotedStr(l.kodebarang), stamp(l.expired_tanggal), SqlNumber(l.hargajual),
                           SqlWhole(l.jumlah)};
            moves << ResellerStockGuard::Move{l.kodebarang, l.expired_tanggal, l.hargajual, l.jumlah};
        }
        return rows;
    };
    const QVector<SqlRow> sold = rowsOf(draft.terjual);
    const QVector<SqlRow> returned = rowsOf(draft.retur);
    const ResellerStockGuard guard(header.idkaryawan, moves);

    DocumentBatch batch(QStringLiteral("reseller_setoran"));
    // The lock is placed before the statements that draw the number. A draft whose quantities are
    // all 0 gets no lock, no stock routine and no check.
    if (!guard.isEmpty())
        batch.addBeforeNumber(guard.lockStatement());
    batch << insertRowsStatement(
        QStringLiteral("reseller_setoran"),
        {"nonotasetoran", "idkaryawan", "tanggal", "total_penjualan", "komisi_persentase", "komisi_nominal",
         "total_setoran", "biaya_transport", "total_bayar", "hutang_bayar", "idkas", "iduser"},
        {SqlRow{nomor, SqlWhole(header.idkaryawan), QuotedStr(SqlDate(header.tanggal)),
                SqlNumber(f.total_penjualan), SqlNumber(f.komisi.persen), SqlNumber(f.komisi.nominal),
                SqlNumber(f.total_setoran), SqlNumber(f.biaya_transport), SqlNumber(f.total_bayar),
                SqlNumber(f.hutang_bayar), SqlWhole(header.idkas), SqlWhole(header.iduser)}});
    if (!sold.isEmpty())
        batch << insertRowsStatement(QStringLiteral("reseller_setoran_detail"), {}, sold);
    if (!returned.isEmpty())
        batch << insertRowsStatement(QStringLiteral("reseller_retur"), {}, returned);
    // The stock routine is given the number, so it can only run after the sold and returned lines
    // above are inserted. The below-zero check must follow it to see the lowered stock.
    if (!guard.isEmpty()) {
        batch << QStringLiteral("CALL sp_update_stok_setoran(%1, '-')").arg(nomor);
        batch << guard.refuseBelowZeroStatement();
    }
    // Cash and receivable are always updated, even with 0. A negative remainder goes onto the
    // receivable with '+' as it is.
    batch << QStringLiteral("CALL sp_update_saldo_kas(%1, %2, '+')")
                 .arg(SqlWhole(header.idkas), SqlNumber(f.total_bayar));
    batch << QStringLiteral("CALL sp_update_piutang_karyawan(%1, %2, '+')")
                 .arg(SqlWhole(header.idkaryawan), SqlNumber(f.hutang_bayar));
    return batch;
}

// A refused draft throws before any request is sent.
QString SetoranDocument::save(const SetoranDraft &draft)
{
    const QString reason = draft.refusal();
    if (!reason.isEmpty())
        throw ESetoranRefused(reason);
    try {
        return SaveDocument([&] { return saveBatch(draft); });
    } catch (const EDatabaseError &e) {
        // `rethrow` either turns the shortage error into `EResellerStockShortage` or re-raises the
        // original. It never returns, so no value is needed after the catch.
        ResellerStockGuard::rethrow(e);
    }
}

// A missing deposit is handled by the callback given to `StoredDocument`, which throws
// `ESetoranRefused` with `MsgResellerDocumentGone`.
void SetoranDocument::remove(const QString &nonotasetoran)
{
    const StoredDocument stored(QStringLiteral("reseller_setoran"), QStringLiteral("nonotasetoran"), nonotasetoran,
                                [] { throw ESetoranRefused(MsgResellerDocumentGone); });
    // The key as a literal, used in the stock routine and the deletes below.
    const QString no = stored.keyLiteral();
    QStringList s;
    // The stored header, locked: every reversal below uses its figures, never
    // what a list on some screen showed.
    s << QStringLiteral("SET @kandira_setoran_kas = NULL, @kandira_setoran_bayar = NULL, "
                        "@kandira_setoran_karyawan = NULL, @kandira_setoran_hutang = NULL");
    s << stored.lockIntoStatement({"idkas", "total_bayar", "idkaryawan", "hutang_bayar"},
                                  {"@kandira_setoran_kas", "@kandira_setoran_bayar", "@kandira_setoran_karyawan",
                                   "@kandira_setoran_hutang"});
    // When no header row was locked, the employee variable is still NULL. The block then signals
    // `GoneErrorCode`, stopping before stock, cash or receivable change.
    s << QStringLiteral("BEGIN NOT ATOMIC\n"
                        "  IF @kandira_setoran_karyawan IS NULL THEN\n"
                        "    SIGNAL SQLSTATE '45000' SET MYSQL_ERRNO = %1, MESSAGE_TEXT = 'deposit gone';\n"
                        "  END IF;\n"
                        "END")
             .arg(GoneErrorCode);
    // The routine puts the goods back from the stored lines, so it must run before the line tables
    // are deleted.
    s << QStringLiteral("CALL sp_update_stok_setoran(%1, '+')").arg(no);
    s << QStringLiteral("CALL sp_update_saldo_kas(@kandira_setoran_kas, IFNULL(@kandira_setoran_bayar, 0), '-')");
    s << QStringLiteral("CALL sp_update_piutang_karyawan(@kandira_setoran_karyawan, "
                        "IFNULL(@kandira_setoran_hutang, 0), '-')");
    // Line tables are deleted before the header row.
    for (const char *table : {"reseller_retur", "reseller_setoran_detail", "reseller_setoran"})
        s << deleteStatement(QLatin1String(table), {QStringLiteral("nonotasetoran")}, {no}, false);
    // Only `GoneErrorCode` is turned into the gone refusal here; other errors are left to
    // `reviseOnServer`.
    stored.reviseOnServer(s, [&](const EDatabaseError &e) {
        if (e.errorCode() == GoneErrorCode)
            stored.refuseGone();
    });
}

// One template filled twice: `%1` picks the quantity column, `%2` the kind, `%3` the sort rank,
// `%4` the line table and `%5` the quoted number.
QString SetoranDocument::noteSql(const QString &nonotasetoran)
{
    const QString head = QStringLiteral(
        "SELECT rs.*, u.uname, kr.nama AS karyawan, k.kas, d.kodebarang, d.expired_tanggal, d.hargajual, "
        "d.%1 AS stok_terjual, b.namabarang, '%2' AS jenis, (d.hargajual * d.%1) AS subtotal, %3 AS urut "
        "FROM reseller_setoran rs "
        "LEFT JOIN %4 d ON d.nonotasetoran = rs.nonotasetoran "
        "LEFT JOIN barang b ON b.kodebarang = d.kodebarang "
        "LEFT JOIN `user` u ON u.iduser = rs.iduser "
        "LEFT JOIN karyawan kr ON kr.idkaryawan = rs.idkaryawan "
        "LEFT JOIN kas k ON k.idkas = rs.idkas "
        "WHERE rs.nonotasetoran = %5");
    const QString no = QuotedStr(nonotasetoran);
    // Returned lines alias `stok_retur` as `stok_terjual`, so both halves share columns. Rank 1
    // puts sold lines before returned ones. A side with no lines still yields one header row with
    // empty line fields, through the LEFT JOIN.
    return head.arg(QStringLiteral("stok_terjual"), QStringLiteral("terjual"), QStringLiteral("1"),
                    QStringLiteral("reseller_setoran_detail"), no)
        + QStringLiteral(" UNION ALL ")
        + head.arg(QStringLiteral("stok_retur"), QStringLiteral("retur"), QStringLiteral("2"),
                   QStringLiteral("reseller_retur"), no)
        + QStringLiteral(" ORDER BY urut, kodebarang, expired_tanggal");
}

// Only forwards to `SetoranDocument::remove`, so the refusals and errors above reach the browser
// unchanged.
void DeleteSetoranReseller(const QString &nonotasetoran) { SetoranDocument::remove(nonotasetoran); }

} // namespace Kandira
