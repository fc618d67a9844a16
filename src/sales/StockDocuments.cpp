#include "StockDocuments.h"

#include "GlobalUnit.h"

#include <QSet>

namespace Kandira {

namespace {

QString num(double v) { return SqlNumber(v); }
QString whole(int v) { return QString::number(v); }

// The checks every stock document makes of a line's item: a code, a rack,
// and no second line for the same item on the same rack.
class LineKeys {
public:
    explicit LineKeys(const QString &document) : m_document(document) {}

    QString add(const QString &kode, int idrak)
    {
        if (kode.isEmpty() || idrak <= 0)
            throw EMessage(QStringLiteral("A line of the %1 has no item or rack").arg(m_document));
        const QString what = QStringLiteral("%1 (rack %2)").arg(kode, whole(idrak));
        if (m_keys.contains(what))
            throw EMessage(QStringLiteral("%1 is on the %2 twice").arg(what, m_document));
        m_keys.insert(what);
        return what;
    }

private:
    QString m_document;
    QSet<QString> m_keys;
};

template <class Line>
void requireLines(const QVector<Line> &lines, const QString &document)
{
    if (lines.isEmpty())
        throw EMessage(QStringLiteral("The %1 needs at least one line").arg(document));
}

} // namespace

// ---- IntakeDocument -----------------------------------------------------------------

void IntakeDocument::check(const IntakeHeader &header, const QVector<IntakeLine> &lines)
{
    const QString document = QStringLiteral("intake");
    requireLines(lines, document);
    if (!header.tanggal.isValid())
        throw EMessage(QStringLiteral("The intake has no date"));
    LineKeys keys(document);
    for (const IntakeLine &l : lines) {
        const QString what = keys.add(l.kodebarang, l.idrak);
        if (l.jumlah < 1)
            throw EMessage(QStringLiteral("Quantity of %1 must be at least 1").arg(what));
        if (l.hargajual < 0 || l.hargapokok < 0)
            throw EMessage(QStringLiteral("Prices of %1 must not be negative").arg(what));
    }
}

DocumentBatch IntakeDocument::saveBatch(const IntakeHeader &header, const QVector<IntakeLine> &lines)
{
    const QString nomor = DocumentBatch::numberVariable();
    QVector<RackQuantity> moves;
    QVector<SqlRow> detail;
    for (const IntakeLine &l : lines) {
        moves.append(RackQuantity{l.kodebarang, l.idrak, l.jumlah});
        detail.append(SqlRow{nomor, QuotedStr(l.kodebarang), whole(l.idrak), whole(l.jumlah), num(l.hargajual),
                             num(l.hargapokok), whole(l.jumlahhari_expired),
                             l.tanggal_expired.isValid() ? QuotedStr(SqlDate(l.tanggal_expired))
                                                         : QStringLiteral("NULL")});
    }
    DocumentBatch batch(QStringLiteral("produk_masuk"));
    // The racks' rows in the order every document locks them, so an intake
    // and a sale on the same racks queue instead of deadlocking.
    batch.addBeforeNumber(StockGuard().lockStatement(moves));
    batch << insertRowsStatement(QStringLiteral("produk_masuk"), {"noprodukjadi", "tanggal", "iduser"},
                                 {SqlRow{nomor, QStringLiteral("TIMESTAMP(%1, CURTIME())").arg(QuotedStr(SqlDate(header.tanggal))),
                                         whole(header.iduser)}});
    batch << insertRowsStatement(QStringLiteral("produk_masuk_detail"),
                                 {"noprodukjadi", "kodebarang", "idrak", "jumlah", "hargajual", "hargapokok",
                                  "jumlahhari_expired", "tanggal_expired"},
                                 detail);
    batch << QStringLiteral("CALL sp_update_stok_produk(%1, '+')").arg(nomor);
    return batch;
}

QString IntakeDocument::save(const IntakeHeader &header, const QVector<IntakeLine> &lines)
{
    check(header, lines);
    return SaveDocument([&] { return saveBatch(header, lines); });
}

// ---- AdjustmentDocument --------------------------------------------------------------

void AdjustmentDocument::check(const AdjustmentHeader &header, const QVector<AdjustmentLine> &lines)
{
    const QString document = QStringLiteral("adjustment");
    requireLines(lines, document);
    if (!header.tanggal.isValid())
        throw EMessage(QStringLiteral("The adjustment has no date"));
    LineKeys keys(document);
    for (const AdjustmentLine &l : lines) {
        const QString what = keys.add(l.kodebarang, l.idrak);
        if (l.stokbaru < 0)
            throw EMessage(QStringLiteral("Counted stock of %1 must not be negative").arg(what));
        if (l.keterangan.trimmed().isEmpty())
            throw EMessage(QStringLiteral("The count of %1 has no reason").arg(what));
    }
}

DocumentBatch AdjustmentDocument::saveBatch(const AdjustmentHeader &header, const QVector<AdjustmentLine> &lines)
{
    const QString nomor = DocumentBatch::numberVariable();
    QVector<RackQuantity> racks;
    QStringList counted;
    QVector<SqlRow> stock;
    for (const AdjustmentLine &l : lines) {
        racks.append(RackQuantity{l.kodebarang, l.idrak, 0});
        counted << QStringLiteral("SELECT %1 AS kode, %2 AS idrak, %3 AS stokbaru, %4 AS keterangan, %5 AS catatan")
                       .arg(QuotedStr(l.kodebarang), whole(l.idrak), whole(l.stokbaru), QuotedStr(l.keterangan),
                            QuotedStr(l.catatan));
        stock.append(SqlRow{QuotedStr(l.kodebarang), whole(l.idrak), whole(l.stokbaru)});
    }
    DocumentBatch batch(QStringLiteral("penyesuaian"));
    batch.addBeforeNumber(StockGuard().lockStatement(racks));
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

// ---- PurchaseDocument -----------------------------------------------------------------

double PurchaseDocument::total(const QVector<PurchaseLine> &lines)
{
    double sum = 0;
    for (const PurchaseLine &l : lines)
        sum += l.subtotal();
    return sum;
}

void PurchaseDocument::check(const PurchaseHeader &header, const QVector<PurchaseLine> &lines)
{
    const QString document = QStringLiteral("purchase");
    if (header.idsupplier <= 0)
        throw EMessage(QStringLiteral("The purchase has no supplier"));
    if (header.idkas <= 0)
        throw EMessage(QStringLiteral("The purchase has no cash account"));
    requireLines(lines, document);
    if (!header.tanggal.isValid())
        throw EMessage(QStringLiteral("The purchase has no date"));
    LineKeys keys(document);
    for (const PurchaseLine &l : lines) {
        const QString what = keys.add(l.kodebarangmentah, l.idrak);
        if (l.jumlah < 1)
            throw EMessage(QStringLiteral("Quantity of %1 must be at least 1").arg(what));
        if (l.hargabeli < 0)
            throw EMessage(QStringLiteral("Price of %1 must not be negative").arg(what));
    }
}

DocumentBatch PurchaseDocument::saveBatch(const PurchaseHeader &header, const QVector<PurchaseLine> &lines)
{
    const QString nomor = DocumentBatch::numberVariable();
    const double sum = total(lines);
    QVector<RackQuantity> moves;
    QVector<SqlRow> detail;
    for (const PurchaseLine &l : lines) {
        moves.append(RackQuantity{l.kodebarangmentah, l.idrak, l.jumlah});
        detail.append(SqlRow{nomor, QuotedStr(l.kodebarangmentah), whole(l.idrak), whole(l.jumlah), num(l.hargabeli)});
    }
    DocumentBatch batch(QStringLiteral("pembelian"));
    batch.addBeforeNumber(
        StockGuard(QStringLiteral("barang_mentah_stok"), QStringLiteral("kodebarangmentah")).lockStatement(moves));
    batch << insertRowsStatement(QStringLiteral("pembelian"),
                                 {"nofaktur", "tanggal", "nobukti", "iduser", "catatan", "total", "idkas", "idsupplier"},
                                 {SqlRow{nomor, QuotedStr(SqlDate(header.tanggal)), QuotedStr(header.nobukti),
                                         whole(header.iduser), QuotedStr(header.catatan), num(sum),
                                         whole(header.idkas), whole(header.idsupplier)}});
    batch << insertRowsStatement(QStringLiteral("pembelian_detail"),
                                 {"nofaktur", "kodebarangmentah", "idrak", "jumlah", "hargabeli"}, detail);
    batch << QStringLiteral("CALL sp_update_stok_beli(%1, '+')").arg(nomor);
    // The money leaves the account in the same transaction as the goods arrive.
    batch << QStringLiteral("CALL sp_update_saldo_kas(%1, %2, '-')").arg(whole(header.idkas), num(sum));
    return batch;
}

QString PurchaseDocument::save(const PurchaseHeader &header, const QVector<PurchaseLine> &lines)
{
    check(header, lines);
    return SaveDocument([&] { return saveBatch(header, lines); });
}

} // namespace Kandira
