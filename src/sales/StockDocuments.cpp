/*
 * Validates and saves three stock documents: finished goods taken in, a stock count that sets
 * racks to the counted figures, and a raw-material purchase paid from a cash account. Each
 * document's check throws EMessage at the first fault it meets, using the helpers in the anonymous
 * namespace, and LineKeys refuses a second line for the same code on the same rack. saveBatch
 * turns header and lines into one DocumentBatch: a lock on the touched stock rows ahead of the
 * number, then the header, the lines and the stock or cash updates. Each statement names the
 * document by the variable from DocumentBatch::numberVariable(). save always runs check before
 * SaveDocument receives the batch, so a refused document sends nothing to the database.
 */
#include "StockDocuments.h"

#include "GlobalUnit.h"

#include <QSet>

namespace Kandira {

namespace {

// Integers go into the SQL as bare decimal text with no quotes, so rack 7 becomes 7.
QString whole(int v) { return QString::number(v); }

// A refusal worded as the window's own checks are: what must be filled,
// and the line it concerns (its code) when there is one.
[[noreturn]] void refuse(const QString &text, const QString &kode = QString())
{
    // The line's code goes on its own line under the text, so a missing quantity on line "A01"
    // reads "Stok Masuk must be filled." then a newline, then "A01". With no code, only the text
    // is thrown.
    throw EMessage(kode.isEmpty() ? text : text + QLatin1Char('\n') + kode);
}

// Throws when `filled` is false, so the first failing requirement ends the caller's whole check.
// The caption gets " must be filled." appended.
void requireFilled(bool filled, const QString &caption, const QString &kode = QString())
{
    if (!filled)
        refuse(caption + QStringLiteral(" must be filled."), kode);
}

// The checks every stock document makes of a line's item: a code, a rack,
// and no second line for the same item on the same rack. The captions are
// the window's.
class LineKeys {
public:
    // Each document passes the captions its own window uses, so the same three checks produce
    // differently worded messages per document.
    LineKeys(const QString &codeCaption, const QString &rackCaption)
        : m_codeCaption(codeCaption), m_rackCaption(rackCaption) {}

    // The order fixes which message wins. An empty code is reported without a code suffix. A rack
    // of 0 or below names the code. Only a line with both is tested for duplication.
    void add(const QString &kode, int idrak)
    {
        requireFilled(!kode.isEmpty(), m_codeCaption);
        requireFilled(idrak > 0, m_rackCaption, kode);
        // The tab keeps code and rack apart in the key. Code "A1" on rack 12 and code "A11" on
        // rack 2 give "A1\t12" and "A11\t2", where plain joining would give "A112" for both.
        const QString key = kode + QLatin1Char('\t') + QString::number(idrak);
        // The same code on a different rack is accepted. Only the same code and rack pair a second
        // time throws "Duplication of Data" with that code.
        if (m_keys.contains(key))
            refuse(QStringLiteral("Duplication of Data"), kode);
        m_keys.insert(key);
    }

private:
    QString m_codeCaption;
    QString m_rackCaption;
    // Every pair accepted so far by this instance. Each check builds its own LineKeys, so keys
    // never carry over from one document to the next.
    QSet<QString> m_keys;
};

template <class Line>
void requireLines(const QVector<Line> &lines, const QString &caption)
{
    // An empty vector is refused with the caption, e.g. "Record detail must be filled."
    requireFilled(!lines.isEmpty(), caption);
}

} // namespace

// ---- IntakeDraft -------------------------------------------------------------------

IntakeLineProblem IntakeDraft::checkFigures(const IntakeLine &line) const
{
    // Returns only the first problem, in the order the window names its inputs. A rack of 0 or
    // below comes first. Duplicates are left to checkLine in RackLinesDraft.
    if (line.idrak <= 0)
        return Problem::NoRack;
    // A quantity of 0 or below is refused, but both prices may be exactly 0.
    if (line.jumlah < 1)
        return Problem::NoQuantity;
    if (line.hargajual < 0)
        return Problem::NegativeSellingPrice;
    if (line.hargapokok < 0)
        return Problem::NegativeCostPrice;
    return Problem::None;
}

// ---- IntakeDocument -----------------------------------------------------------------

void IntakeDocument::check(const IntakeHeader &header, const QVector<IntakeLine> &lines)
{
    // Lines are checked before the date, so a document with no lines and no date reports the
    // lines. Lines are walked in order, so the first bad line in the list is the one named.
    requireLines(lines, QStringLiteral("Record detail"));
    requireFilled(header.tanggal.isValid(), QStringLiteral("Tanggal Masuk"));
    LineKeys keys(QStringLiteral("Kode Barang"), QStringLiteral("Asal Rak/Penyimpanan"));
    for (const IntakeLine &l : lines) {
        keys.add(l.kodebarang, l.idrak);
        // Runs after keys.add, so a line missing its rack is reported for the rack even when its
        // quantity is also 0.
        requireFilled(l.jumlah >= 1, QStringLiteral("Stok Masuk"), l.kodebarang);
        if (l.hargajual < 0)
            refuse(QStringLiteral("Harga Jual tidak boleh kurang dari 0!"), l.kodebarang);
        if (l.hargapokok < 0)
            refuse(QStringLiteral("Harga Pokok tidak boleh kurang dari 0!"), l.kodebarang);
    }
}

DocumentBatch IntakeDocument::saveBatch(const IntakeHeader &header, const QVector<IntakeLine> &lines)
{
    // `nomor` is the name of a SQL variable, not the number itself. The header, the detail rows
    // and the procedure call all refer to it, so each uses the number the batch assigns when it
    // runs.
    const QString nomor = DocumentBatch::numberVariable();
    QVector<RackQuantity> moves;
    QVector<SqlRow> detail;
    for (const IntakeLine &l : lines) {
        // The quantities are collected only to build the lock statement. The stock itself is
        // raised by the procedure call below.
        moves.append(RackQuantity{l.kodebarang, l.idrak, l.jumlah});
        // The values must follow the column list given to the detail insert below. An invalid
        // expiry date is stored as NULL rather than as a quoted empty date.
        detail.append(SqlRow{nomor, QuotedStr(l.kodebarang), whole(l.idrak), whole(l.jumlah), SqlNumber(l.hargajual),
                             SqlNumber(l.hargapokok), whole(l.jumlahhari_expired),
                             l.tanggal_expired.isValid() ? QuotedStr(SqlDate(l.tanggal_expired))
                                                         : QStringLiteral("NULL")});
    }
    DocumentBatch batch(QStringLiteral("produk_masuk"));
    // The racks' rows in the order every document locks them, so an intake
    // and a sale on the same racks queue instead of deadlocking.
    batch.addBeforeNumber(StockGuard().lockStatement(moves));
    // The header takes its date from the window and its time of day from the server when the batch
    // runs. TIMESTAMP(date, CURTIME()) joins the two.
    batch << insertRowsStatement(QStringLiteral("produk_masuk"), {"noprodukjadi", "tanggal", "iduser"},
                                 {SqlRow{nomor, QStringLiteral("TIMESTAMP(%1, CURTIME())").arg(QuotedStr(SqlDate(header.tanggal))),
                                         whole(header.iduser)}});
    // All lines go in one multi-row insert, so a detail row that fails takes the whole document
    // with it.
    batch << insertRowsStatement(QStringLiteral("produk_masuk_detail"),
                                 {"noprodukjadi", "kodebarang", "idrak", "jumlah", "hargajual", "hargapokok",
                                  "jumlahhari_expired", "tanggal_expired"},
                                 detail);
    // The procedure gets only the number and '+', so it must come after the detail insert that
    // stores this document's lines.
    batch << QStringLiteral("CALL sp_update_stok_produk(%1, '+')").arg(nomor);
    return batch;
}

QString IntakeDocument::save(const IntakeHeader &header, const QVector<IntakeLine> &lines)
{
    // A refusal throws here, before any batch is built or sent.
    check(header, lines);
    // The lambda captures by reference, so it may only run inside this call while `header` and
    // `lines` are still alive.
    return SaveDocument([&] { return saveBatch(header, lines); });
}

// ---- AdjustmentDraft ---------------------------------------------------------------

AdjustmentLineProblem AdjustmentDraft::checkFigures(const AdjustmentLine &line) const
{
    // A count of 0 passes, because it means the rack was found empty. Only a negative count is
    // NoCount.
    if (line.idrak <= 0)
        return Problem::NoRack;
    if (line.stokbaru < 0)
        return Problem::NoCount;
    if (line.keterangan.isEmpty())
        return Problem::NoReason;
    return Problem::None;
}

// ---- AdjustmentDocument --------------------------------------------------------------

void AdjustmentDocument::check(const AdjustmentHeader &header, const QVector<AdjustmentLine> &lines)
{
    // Unlike the intake check, this one has no quantity rule. Any count of 0 or more is accepted.
    requireLines(lines, QStringLiteral("Record detail"));
    requireFilled(header.tanggal.isValid(), QStringLiteral("Tanggal Adjust."));
    LineKeys keys(QStringLiteral("Goods Code"), QStringLiteral("Origin Shelf"));
    for (const AdjustmentLine &l : lines) {
        keys.add(l.kodebarang, l.idrak);
        if (l.stokbaru < 0)
            refuse(QStringLiteral("Stok Baru tidak boleh kurang dari 0!"), l.kodebarang);
        // A reason made only of spaces is refused here after trimming.
        requireFilled(!l.keterangan.trimmed().isEmpty(), QStringLiteral("Information"), l.kodebarang);
    }
}

DocumentBatch AdjustmentDocument::saveBatch(const AdjustmentHeader &header, const QVector<AdjustmentLine> &lines)
{
    const QString nomor = DocumentBatch::numberVariable();
    QVector<RackQuantity> racks;
    QStringList counted;
    QVector<SqlRow> stock;
    for (const AdjustmentLine &l : lines) {
        // The racks are locked with quantity 0, because a count replaces the stock and moves
        // nothing.
        racks.append(RackQuantity{l.kodebarang, l.idrak, 0});
        // Each line becomes a one-row SELECT. These are joined with UNION ALL into the derived
        // table `m` that the detail insert reads. Two lines give "SELECT 'A' AS kode, 3 AS idrak,
        // … UNION ALL SELECT 'B' AS kode, …". Text values are quoted with QuotedStr.
        counted << QStringLiteral("SELECT %1 AS kode, %2 AS idrak, %3 AS stokbaru, %4 AS keterangan, %5 AS catatan")
                       .arg(QuotedStr(l.kodebarang), whole(l.idrak), whole(l.stokbaru), QuotedStr(l.keterangan),
                            QuotedStr(l.catatan));
        // The same counts feed the barang_stok upsert, keyed by code and rack.
        stock.append(SqlRow{QuotedStr(l.kodebarang), whole(l.idrak), whole(l.stokbaru)});
    }
    DocumentBatch batch(QStringLiteral("penyesuaian"));
    // The lock is taken before the number and header, so the old stock read by the detail insert
    // cannot change before the upsert writes the new one.
    batch.addBeforeNumber(StockGuard().lockStatement(racks));
    // Unlike the intake, the header keeps both date and time from the window's QDateTime. The
    // detail insert below reads the old stock before the upsert overwrites it. With 10 on the rack
    // and 7 counted, the line stores stoklama 10, stokbaru 7, and the rack ends at 7 rather than
    // 17. Placing the upsert first would store 7 as the old figure.
    batch << insertRowsStatement(QStringLiteral("penyesuaian"), {"nopenyesuaian", "tanggal", "iduser"},
                                 {SqlRow{nomor, QuotedStr(SqlDateTime(header.tanggal.date(), header.tanggal.time())),
                                         whole(header.iduser)}});
    // The old figure is the locked row as it stands now; a rack the product
    // has no row on held nothing.
    batch << QStringLiteral("INSERT INTO penyesuaian_detail (nopenyesuaian, kodebarang, stoklama, stokbaru, idrak, "
                            "keterangan, catatan) "
                            "SELECT %1, m.kode, IFNULL(s.stok, 0), m.stokbaru, m.idrak, m.keterangan, m.catatan "
                            "FROM (%2) m LEFT JOIN barang_stok s ON s.kodebarang = m.kode AND s.idrak = m.idrak")
                 .arg(nomor, counted.join(QStringLiteral(" UNION ALL ")));
    // Every rack to its counted figure in one statement: a count replaces
    // the stored stock, it is not added to it.
    batch << insertRowsStatement(QStringLiteral("barang_stok"), {"kodebarang", "idrak", "stok"}, stock)
                 + QStringLiteral(" ON DUPLICATE KEY UPDATE stok = VALUES(stok)");
    return batch;
}

QString AdjustmentDocument::save(const AdjustmentHeader &header, const QVector<AdjustmentLine> &lines)
{
    check(header, lines);
    return SaveDocument([&] { return saveBatch(header, lines); });
}

// ---- PurchaseDraft -----------------------------------------------------------------

PurchaseLineProblem PurchaseDraft::checkFigures(const PurchaseLine &line) const
{
    // The order differs from the intake's because it follows this window's inputs: quantity,
    // price, then rack.
    if (line.jumlah < 1)
        return Problem::NoQuantity;
    if (line.hargabeli < 0)
        return Problem::NegativePrice;
    if (line.idrak <= 0)
        return Problem::NoRack;
    return Problem::None;
}

// The draft and the saved document sum through one function, so the total shown is the total
// stored.
double PurchaseDraft::total() const { return PurchaseDocument::total(m_lines); }

// ---- PurchaseDocument -----------------------------------------------------------------

double PurchaseDocument::total(const QVector<PurchaseLine> &lines)
{
    // Plain sum of price times quantity. Three at 2500 and two at 1000 give 9500, and no lines
    // give 0.
    double sum = 0;
    for (const PurchaseLine &l : lines)
        sum += l.subtotal();
    return sum;
}

void PurchaseDocument::check(const PurchaseHeader &header, const QVector<PurchaseLine> &lines)
{
    // Supplier and cash account are checked before the lines, so an empty form reports "Supplier
    // must be filled." first.
    requireFilled(header.idsupplier > 0, QStringLiteral("Supplier"));
    requireFilled(header.idkas > 0, QStringLiteral("Alokasi Kas"));
    requireLines(lines, QStringLiteral("Item detail"));
    requireFilled(header.tanggal.isValid(), QStringLiteral("Tanggal"));
    LineKeys keys(QStringLiteral("Kode Bahan"), QStringLiteral("Lokasi Rak"));
    for (const PurchaseLine &l : lines) {
        keys.add(l.kodebarangmentah, l.idrak);
        requireFilled(l.jumlah >= 1, QStringLiteral("Stok Masuk"), l.kodebarangmentah);
        if (l.hargabeli < 0)
            refuse(QStringLiteral("Harga tidak boleh kurang dari 0!"), l.kodebarangmentah);
    }
}

DocumentBatch PurchaseDocument::saveBatch(const PurchaseHeader &header, const QVector<PurchaseLine> &lines)
{
    const QString nomor = DocumentBatch::numberVariable();
    // Computed once and used both for the header's total and for the cash deduction, so the two
    // always agree.
    const double sum = total(lines);
    QVector<RackQuantity> moves;
    QVector<SqlRow> detail;
    for (const PurchaseLine &l : lines) {
        moves.append(RackQuantity{l.kodebarangmentah, l.idrak, l.jumlah});
        detail.append(SqlRow{nomor, QuotedStr(l.kodebarangmentah), whole(l.idrak), whole(l.jumlah), SqlNumber(l.hargabeli)});
    }
    DocumentBatch batch(QStringLiteral("pembelian"));
    // The purchase locks rows of the raw-material stock table, keyed by kodebarangmentah, rather
    // than the guard's default table.
    batch.addBeforeNumber(
        StockGuard(QStringLiteral("barang_mentah_stok"), QStringLiteral("kodebarangmentah")).lockStatement(moves));
    batch << insertRowsStatement(QStringLiteral("pembelian"),
                                 {"nofaktur", "tanggal", "nobukti", "iduser", "catatan", "total", "idkas", "idsupplier"},
                                 {SqlRow{nomor, QuotedStr(SqlDate(header.tanggal)), QuotedStr(header.nobukti),
                                         whole(header.iduser), QuotedStr(header.catatan), SqlNumber(sum),
                                         whole(header.idkas), whole(header.idsupplier)}});
    batch << insertRowsStatement(QStringLiteral("pembelian_detail"),
                                 {"nofaktur", "kodebarangmentah", "idrak", "jumlah", "hargabeli"}, detail);
    // '+' raises the material stock. It follows the detail insert, because the procedure gets only
    // the number.
    batch << QStringLiteral("CALL sp_update_stok_beli(%1, '+')").arg(nomor);
    // The money leaves the account in the same transaction as the goods arrive.
    batch << QStringLiteral("CALL sp_update_saldo_kas(%1, %2, '-')").arg(whole(header.idkas), SqlNumber(sum));
    return batch;
}

QString PurchaseDocument::save(const PurchaseHeader &header, const QVector<PurchaseLine> &lines)
{
    // As with the other documents, a refusal throws before SaveDocument is reached.
    check(header, lines);
    return SaveDocument([&] { return saveBatch(header, lines); });
}

} // namespace Kandira
