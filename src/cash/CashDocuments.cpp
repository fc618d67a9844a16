/*
 * Turns each cash document into SQL statements and writes them together with the balance changes
 * they imply. CashTable ties a table to its key and to the column order that the kmValues,
 * kkValues and mkValues lists and the instalment insert must follow. New documents go through
 * SaveDocument as a DocumentBatch whose header takes the batch's number. Edits and removals go
 * through StoredDocument::revise, whose lambda receives the stored row and returns statements in a
 * fixed order: undo the stored balance moves, change or delete the rows, then apply the new moves.
 * Balances change only through kasMove and piutangMove.
 */
#include "CashDocuments.h"

#include "DocumentSave.h"
#include "SqlText.h"
#include "StoredDocument.h"

#include <QtMath>

namespace Kandira {

const QString MsgDocumentChanged = QStringLiteral(
    "Data ini sudah diubah atau dihapus di komputer lain.\n"
    "Tidak ada yang diubah; tampilkan daftar lagi dan periksa.");
const QString MsgKasTidakCukup = QStringLiteral("Jumlah uang kas tidak mencukupi untuk transaksi!");
const QString MsgDiskonMelebihiHarga = QStringLiteral("Diskon tidak boleh melebihi Harga!");
const QString MsgDiskonKurangDariNol = QStringLiteral("Diskon tidak boleh kurang dari 0!");

namespace {

// Formats a date as a quoted SQL date literal, used for every tanggal column.
QString day(const QDate &d) { return QuotedStr(SqlDate(d)); }

// Signed balance moves, always through the server routines.
QString kasMove(int idkas, double value, char sign)
{
    // Callers always pass a positive amount and put the direction in the sign. '+' raises the
    // account and '-' lowers it.
    return QStringLiteral("CALL sp_update_saldo_kas(%1,%2,'%3')").arg(SqlWhole(idkas), SqlNumber(value), QChar::fromLatin1(sign));
}
QString piutangMove(int idkaryawan, double value, char sign)
{
    return QStringLiteral("CALL sp_update_piutang_karyawan(%1,%2,'%3')")
        .arg(SqlWhole(idkaryawan), SqlNumber(value), QChar::fromLatin1(sign));
}

// Amounts are DECIMAL(19,4): equal when they agree to four places.
bool sameAmount(double a, double b) { return qRound64(a * 10000.0) == qRound64(b * 10000.0); }

// A check the window makes first; here it keeps bad values out of the data
// whoever calls.
void require(bool ok, const QString &caption)
{
    // The caption is always followed by the fixed " must be filled.". The throw comes before any
    // statement is built, so nothing reaches the database.
    if (!ok)
        throw EDocumentRefused(caption + QStringLiteral(" must be filled."));
}

// One of the cash tables: its header's key and the columns a document has.
struct CashTable {
    QString table;
    QString keyField;
    QStringList fields; // without the key

    // The key comes first, matching insert, which puts the batch number first among the values.
    QStringList withKey() const { return QStringList{keyField} + fields; }

    StoredDocument stored(const QString &key) const
    {
        // Whenever StoredDocument calls this lambda, the operation stops with an EDocumentRefused
        // carrying MsgDocumentChanged.
        return StoredDocument(table, keyField, key, [] { throw EDocumentRefused(MsgDocumentChanged); });
    }
    // The new document's header, numbered by its batch.
    QString insert(const QStringList &values) const
    {
        // values must follow fields in order. The key column receives
        // DocumentBatch::numberVariable() instead of a literal, so later statements of the same
        // batch, such as the cash-out lines, can reuse that number.
        return insertStatement(table, withKey(), QStringList{DocumentBatch::numberVariable()} + values, false);
    }
    QString update(const QString &key, const QStringList &values) const
    {
        // Every non-key column is overwritten, so the values must carry all of them, not only the
        // edited ones.
        return updateStatement(table, fields, values, {keyField}, {QuotedStr(key)}, false);
    }
    QString remove(const QString &key) const { return deleteStatement(table, {keyField}, {QuotedStr(key)}, false); }
};

template <class Doc, class FromRow>
bool loadStored(const CashTable &t, const QString &key, FromRow fromRow, Doc &doc)
{
    // The fromRow functions read only the first row. An empty result leaves doc untouched and
    // returns false.
    const BatchResult r = t.stored(key).read(t.withKey());
    if (r.rows.isEmpty())
        return false;
    doc = fromRow(r);
    return true;
}

// Each helper reads the named column of row 0 and converts it. A null value becomes 0, an empty
// string or an invalid date.
QString s(const BatchResult &r, const char *f) { return r.value(0, QString::fromLatin1(f)).toString(); }
int i(const BatchResult &r, const char *f) { return r.value(0, QString::fromLatin1(f)).toInt(); }
double d(const BatchResult &r, const char *f) { return r.value(0, QString::fromLatin1(f)).toDouble(); }
QDate dt(const BatchResult &r, const char *f) { return r.value(0, QString::fromLatin1(f)).toDate(); }

// ---- pemasukan ---------------------------------------------------------------

const CashTable Km{QStringLiteral("pemasukan"), QStringLiteral("nokwitansi"),
                   {"tanggal", "noreferensi", "terimadari", "untukpembayaran", "idkas", "jumlahnominal", "catatan",
                    "iduser"}};

QStringList kmValues(const KasMasukDoc &doc)
{
    // The order matches Km.fields exactly, from tanggal through iduser.
    return {day(doc.tanggal), QuotedStr(doc.noreferensi), QuotedStr(doc.terimadari), QuotedStr(doc.untukpembayaran),
            SqlWhole(doc.idkas), SqlNumber(doc.jumlahnominal), QuotedStr(doc.catatan), SqlWhole(doc.iduser)};
}

KasMasukDoc kmFromRow(const BatchResult &r)
{
    KasMasukDoc doc;
    doc.nokwitansi = s(r, "nokwitansi");
    doc.tanggal = dt(r, "tanggal");
    doc.noreferensi = s(r, "noreferensi");
    doc.terimadari = s(r, "terimadari");
    doc.untukpembayaran = s(r, "untukpembayaran");
    doc.idkas = i(r, "idkas");
    doc.jumlahnominal = d(r, "jumlahnominal");
    doc.catatan = s(r, "catatan");
    doc.iduser = i(r, "iduser");
    return doc;
}

void kmCheck(const KasMasukDoc &doc)
{
    // The amount must be above zero because the direction of a balance move comes from the sign
    // argument, never from the amount.
    require(doc.idkas > 0, QStringLiteral("Alokasi Kas"));
    require(doc.jumlahnominal > 0, QStringLiteral("Jumlah Nominal"));
}

// ---- pengeluaran -------------------------------------------------------------

const CashTable Kk{QStringLiteral("pengeluaran"), QStringLiteral("nobukti"),
                   {"nonota", "namatransaksi", "tanggal", "idbiaya", "idkas", "iduser", "catatan", "jumlahbiaya"}};
const QString KkLinesTable = QStringLiteral("pengeluaran_detail");

QStringList kkValues(const KasKeluarDoc &doc)
{
    return {QuotedStr(doc.nonota), QuotedStr(doc.namatransaksi), day(doc.tanggal), SqlWhole(doc.idbiaya),
            SqlWhole(doc.idkas), SqlWhole(doc.iduser), QuotedStr(doc.catatan), SqlNumber(doc.jumlahbiaya)};
}

KasKeluarDoc kkFromRow(const BatchResult &r)
{
    KasKeluarDoc doc;
    doc.nobukti = s(r, "nobukti");
    doc.nonota = s(r, "nonota");
    doc.namatransaksi = s(r, "namatransaksi");
    doc.tanggal = dt(r, "tanggal");
    doc.idbiaya = i(r, "idbiaya");
    doc.idkas = i(r, "idkas");
    doc.iduser = i(r, "iduser");
    doc.catatan = s(r, "catatan");
    doc.jumlahbiaya = d(r, "jumlahbiaya");
    return doc;
}

// The voucher as it is stored: with lines its amount is their total, and
// no line's discount takes its subtotal below zero or adds to it.
KasKeluarDoc kkWithLines(KasKeluarDoc doc, const QVector<KasKeluarLine> &lines)
{
    // Discounts are per unit and are checked against the price. A harga of 10000 with
    // discount_item 10000 is allowed and gives subtotal 0, while a discount_item of 10001 is
    // refused.
    for (const KasKeluarLine &l : lines) {
        if (l.discount_item < 0)
            throw EDocumentRefused(MsgDiskonKurangDariNol);
        if (l.discount_item > l.harga)
            throw EDocumentRefused(MsgDiskonMelebihiHarga);
    }
    // When there are lines, the caller's jumlahbiaya is replaced by their total. For example,
    // lines of harga 10000, discount 2500, jumlah 3 and harga 5000, discount 0, jumlah 2 give
    // 22500 + 10000 = 32500. Without lines, the caller's amount stands.
    if (!lines.isEmpty())
        doc.jumlahbiaya = totalOfLines(lines);
    require(!doc.nonota.trimmed().isEmpty(), QStringLiteral("Nomor Bukti"));
    require(!doc.namatransaksi.trimmed().isEmpty(), QStringLiteral("Nama Transaksi"));
    require(doc.idbiaya > 0, QStringLiteral("Jenis Biaya"));
    require(doc.idkas > 0, QStringLiteral("Alokasi Kas Keluar"));
    // This is checked after the total, so lines that sum to zero are refused as well.
    require(doc.jumlahbiaya > 0, QStringLiteral("Jumlah Biaya"));
    return doc;
}

// The lines in one statement; `number` is a literal or the batch's number.
QString kkLinesSql(const QString &number, const QVector<KasKeluarLine> &lines)
{
    // This is called only with non-empty lines, because add and edit both test for that first.
    QVector<SqlRow> rows;
    for (const KasKeluarLine &l : lines)
        rows << SqlRow{number, SqlWhole(l.nomor_item), QuotedStr(l.nama_item), SqlNumber(l.jumlah), SqlNumber(l.harga),
                       SqlNumber(l.discount_item)};
    return insertRowsStatement(KkLinesTable,
                               {"nobukti", "nomor_item", "nama_item", "jumlah", "harga", "discount_item"}, rows);
}

QString kkRemoveLines(const QString &nobukti)
{
    // Deletes every line of the voucher. edit runs this even when the new voucher has no lines.
    return deleteStatement(KkLinesTable, {Kk.keyField}, {QuotedStr(nobukti)}, false);
}

// ---- mutasi_kas --------------------------------------------------------------

const CashTable Mk{QStringLiteral("mutasi_kas"), QStringLiteral("nonota"),
                   {"tanggal", "namatransaksi", "idkas_sumber", "idkas_tujuan", "jumlahnominal", "iduser"}};

QStringList mkValues(const MutasiKasDoc &doc)
{
    return {day(doc.tanggal), QuotedStr(doc.namatransaksi), SqlWhole(doc.idkas_sumber), SqlWhole(doc.idkas_tujuan),
            SqlNumber(doc.jumlahnominal), SqlWhole(doc.iduser)};
}

MutasiKasDoc mkFromRow(const BatchResult &r)
{
    MutasiKasDoc doc;
    doc.nonota = s(r, "nonota");
    doc.tanggal = dt(r, "tanggal");
    doc.namatransaksi = s(r, "namatransaksi");
    doc.idkas_sumber = i(r, "idkas_sumber");
    doc.idkas_tujuan = i(r, "idkas_tujuan");
    doc.jumlahnominal = d(r, "jumlahnominal");
    doc.iduser = i(r, "iduser");
    return doc;
}

void mkCheck(const MutasiKasDoc &doc)
{
    require(!doc.namatransaksi.trimmed().isEmpty(), QStringLiteral("Nama Transaksi"));
    require(doc.idkas_sumber > 0, QStringLiteral("Kas Sumber"));
    require(doc.idkas_tujuan > 0, QStringLiteral("Kas Tujuan"));
    require(doc.jumlahnominal > 0, QStringLiteral("Jumlah Nominal"));
    require(doc.idkas_sumber != doc.idkas_tujuan, QStringLiteral("Kas Sumber and Kas Tujuan must be different,"));
}

QStringList mkMoves(const MutasiKasDoc &doc, bool reverse)
{
    // A forward transfer of 500 from kas 1 to kas 2 lowers kas 1 and raises kas 2 by 500. The
    // reverse swaps both signs, which undoes exactly that.
    return {kasMove(doc.idkas_sumber, doc.jumlahnominal, reverse ? '+' : '-'),
            kasMove(doc.idkas_tujuan, doc.jumlahnominal, reverse ? '-' : '+')};
}

// ---- angsuran_karyawan -------------------------------------------------------

const CashTable Ak{QStringLiteral("angsuran_karyawan"), QStringLiteral("noangsuran"),
                   {"idkaryawan", "tanggal", "nominal_bayar", "keterangan", "idkas", "iduser"}};

} // namespace

// ---- Cash in -----------------------------------------------------------------

bool KasMasukDoc::operator==(const KasMasukDoc &o) const
{
    // Amounts compare through sameAmount, so a value read back from DECIMAL(19,4) matches one held
    // as a double. For example, 100.00004 and 100.0 both round to 1000000 and are equal, while
    // 100.0001 gives 1000001 and differs. All other members must be exactly equal.
    return nokwitansi == o.nokwitansi && tanggal == o.tanggal && noreferensi == o.noreferensi
        && terimadari == o.terimadari && untukpembayaran == o.untukpembayaran && idkas == o.idkas
        && sameAmount(jumlahnominal, o.jumlahnominal) && catatan == o.catatan && iduser == o.iduser;
}

QString KasMasuk::add(const KasMasukDoc &doc)
{
    // The check runs before SaveDocument, so a refused receipt builds no batch.
    kmCheck(doc);
    return SaveDocument([&] {
        // The header comes first so its number exists in the batch, then the account is raised by
        // the same amount.
        return DocumentBatch(QStringLiteral("pemasukan")) << Km.insert(kmValues(doc))
                                                          << kasMove(doc.idkas, doc.jumlahnominal, '+');
    });
}

void KasMasuk::edit(const KasMasukDoc &asRead, const KasMasukDoc &changed)
{
    kmCheck(changed);
    // The lambda works from stored, the row as read inside revise, not from asRead. The stored
    // amount leaves the stored account before the changed amount enters the changed one. Moving a
    // receipt from kas 1 with 100 to kas 2 with 120 therefore gives kas 1 -100 and kas 2 +120.
    Km.stored(asRead.nokwitansi).revise(Km.withKey(), asRead, kmFromRow, [&](const KasMasukDoc &stored) {
        return QStringList{kasMove(stored.idkas, stored.jumlahnominal, '-'),
                           Km.update(stored.nokwitansi, kmValues(changed)),
                           kasMove(changed.idkas, changed.jumlahnominal, '+')};
    });
}

void KasMasuk::remove(const KasMasukDoc &asRead)
{
    Km.stored(asRead.nokwitansi).revise(Km.withKey(), asRead, kmFromRow, [&](const KasMasukDoc &stored) {
        // The receipt's raise is undone before its row is deleted.
        return QStringList{kasMove(stored.idkas, stored.jumlahnominal, '-'), Km.remove(stored.nokwitansi)};
    });
}

bool KasMasuk::load(const QString &nokwitansi, KasMasukDoc &doc)
{
    return loadStored(Km, nokwitansi, kmFromRow, doc);
}

// ---- Cash out ----------------------------------------------------------------

double totalOfLines(const QVector<KasKeluarLine> &lines)
{
    // An empty vector gives 0, which kkWithLines never uses because it takes the total only when
    // lines exist.
    double total = 0;
    for (const KasKeluarLine &l : lines)
        total += l.subtotal();
    return total;
}

bool KasKeluarDoc::operator==(const KasKeluarDoc &o) const
{
    return nobukti == o.nobukti && nonota == o.nonota && tanggal == o.tanggal && namatransaksi == o.namatransaksi
        && idbiaya == o.idbiaya && idkas == o.idkas && iduser == o.iduser && catatan == o.catatan
        && sameAmount(jumlahbiaya, o.jumlahbiaya);
}

QString KasKeluar::add(const KasKeluarDoc &voucher, const QVector<KasKeluarLine> &lines)
{
    // Validation and the line total happen before the transaction, so refused input never reaches
    // the FOR UPDATE.
    const KasKeluarDoc doc = kkWithLines(voucher, lines);
    QString number;
    RunInTransaction([&] {
        // The balance as it stands now, held until the voucher is in.
        SqlBatch balance;
        // FOR UPDATE holds the account row inside RunInTransaction until the voucher and its
        // kasMove are written. Another cash-out on the same account waits, then sees the lowered
        // saldo.
        balance << QStringLiteral("SELECT saldo FROM kas WHERE idkas=%1 FOR UPDATE").arg(SqlWhole(doc.idkas));
        const BatchResult r = balance.exec().value(0);
        // No row means no account with this idkas exists, which is reported as an unfilled
        // account.
        if (r.rows.isEmpty())
            throw EDocumentRefused(QStringLiteral("Alokasi Kas Keluar must be filled."));
        const double saldo = r.rows[0][0].toDouble();
        // An amount equal to the balance within four places is allowed. With saldo 100000, a
        // voucher of 100000.00003 passes and 100000.5 is refused.
        if (doc.jumlahbiaya > saldo && !sameAmount(doc.jumlahbiaya, saldo))
            throw EDocumentRefused(MsgKasTidakCukup);
        number = SaveDocument([&] {
            DocumentBatch batch(QStringLiteral("pengeluaran"));
            batch << Kk.insert(kkValues(doc));
            // The lines use the batch's number variable because the voucher's number is not known
            // yet.
            if (!lines.isEmpty())
                batch << kkLinesSql(DocumentBatch::numberVariable(), lines);
            batch << kasMove(doc.idkas, doc.jumlahbiaya, '-');
            return batch;
        });
    });
    return number;
}

void KasKeluar::edit(const KasKeluarDoc &asRead, const KasKeluarDoc &voucher, const QVector<KasKeluarLine> &lines)
{
    // kkWithLines runs before revise, so bad lines refuse the edit before the stored voucher is
    // read.
    const KasKeluarDoc changed = kkWithLines(voucher, lines);
    Kk.stored(asRead.nobukti).revise(Kk.withKey(), asRead, kkFromRow, [&](const KasKeluarDoc &stored) {
        // The steps run in order: refund the stored amount to the stored account, drop all old
        // lines, rewrite the header, insert the new lines under the existing number as a quoted
        // literal, then charge the changed account. Unlike add, no saldo is checked.
        QStringList statements{kasMove(stored.idkas, stored.jumlahbiaya, '+'), kkRemoveLines(stored.nobukti),
                               Kk.update(stored.nobukti, kkValues(changed))};
        if (!lines.isEmpty())
            statements << kkLinesSql(QuotedStr(stored.nobukti), lines);
        statements << kasMove(changed.idkas, changed.jumlahbiaya, '-');
        return statements;
    });
}

void KasKeluar::remove(const KasKeluarDoc &asRead)
{
    Kk.stored(asRead.nobukti).revise(Kk.withKey(), asRead, kkFromRow, [&](const KasKeluarDoc &stored) {
        // The refund comes first, then the lines, then the header they refer to by nobukti.
        return QStringList{kasMove(stored.idkas, stored.jumlahbiaya, '+'), kkRemoveLines(stored.nobukti),
                           Kk.remove(stored.nobukti)};
    });
}

bool KasKeluar::load(const QString &nobukti, KasKeluarDoc &doc, QVector<KasKeluarLine> *lines)
{
    // When the voucher is missing, lines is left untouched.
    if (!loadStored(Kk, nobukti, kkFromRow, doc))
        return false;
    if (lines) {
        // lines is cleared only after the voucher is found, so earlier content never mixes with
        // the rows read here.
        lines->clear();
        SqlBatch read;
        read << QStringLiteral("SELECT nomor_item,nama_item,jumlah,harga,discount_item FROM pengeluaran_detail "
                               "WHERE nobukti=%1 ORDER BY nomor_item")
                    .arg(QuotedStr(nobukti));
        const BatchResult r = read.exec().value(0);
        for (const auto &row : r.rows)
            lines->append({row[0].toInt(), row[1].toString(), row[2].toDouble(), row[3].toDouble(), row[4].toDouble()});
    }
    return true;
}

// ---- Transfer ----------------------------------------------------------------

bool MutasiKasDoc::operator==(const MutasiKasDoc &o) const
{
    return nonota == o.nonota && tanggal == o.tanggal && namatransaksi == o.namatransaksi
        && idkas_sumber == o.idkas_sumber && idkas_tujuan == o.idkas_tujuan
        && sameAmount(jumlahnominal, o.jumlahnominal) && iduser == o.iduser;
}

QString MutasiKas::add(const MutasiKasDoc &doc)
{
    // mkCheck refuses a source equal to the target before any batch is built.
    mkCheck(doc);
    return SaveDocument([&] {
        DocumentBatch batch(QStringLiteral("mutasi_kas"));
        batch << Mk.insert(mkValues(doc));
        // The source is lowered and the target raised after the header. No saldo is read, so the
        // source may go below zero.
        for (const QString &move : mkMoves(doc, false))
            batch << move;
        return batch;
    });
}

void MutasiKas::edit(const MutasiKasDoc &asRead, const MutasiKasDoc &changed)
{
    mkCheck(changed);
    Mk.stored(asRead.nonota).revise(Mk.withKey(), asRead, mkFromRow, [&](const MutasiKasDoc &stored) {
        // Both old moves are reversed before the update and both new ones applied after it.
        // Changing only the amount from 500 to 700 leaves the source 200 lower and the target 200
        // higher overall.
        return mkMoves(stored, true) + QStringList{Mk.update(stored.nonota, mkValues(changed))}
            + mkMoves(changed, false);
    });
}

void MutasiKas::remove(const MutasiKasDoc &asRead)
{
    Mk.stored(asRead.nonota).revise(Mk.withKey(), asRead, mkFromRow, [&](const MutasiKasDoc &stored) {
        // The transfer is reversed on both accounts before its row is deleted.
        return mkMoves(stored, true) + QStringList{Mk.remove(stored.nonota)};
    });
}

bool MutasiKas::load(const QString &nonota, MutasiKasDoc &doc)
{
    return loadStored(Mk, nonota, mkFromRow, doc);
}

// ---- Employee instalment -----------------------------------------------------

QString Angsuran::add(const AngsuranDoc &doc)
{
    // These are the same four rules the window checks, applied again here for every caller.
    require(doc.idkaryawan > 0, QStringLiteral("Karyawan"));
    require(doc.idkas > 0, QStringLiteral("Alokasi Kas"));
    require(doc.nominal_bayar > 0, QStringLiteral("Jumlah Bayar"));
    require(!doc.keterangan.trimmed().isEmpty(), QStringLiteral("Keterangan"));
    return SaveDocument([&] {
        return DocumentBatch(QStringLiteral("angsuran"))
            << Ak.insert({SqlWhole(doc.idkaryawan), day(doc.tanggal), SqlNumber(doc.nominal_bayar),
                          QuotedStr(doc.keterangan), SqlWhole(doc.idkas), SqlWhole(doc.iduser)})
            << kasMove(doc.idkas, doc.nominal_bayar, '+') << piutangMove(doc.idkaryawan, doc.nominal_bayar, '-');
    });
}

} // namespace Kandira
