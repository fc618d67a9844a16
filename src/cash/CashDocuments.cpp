#include "CashDocuments.h"

#include "GlobalUnit.h"
#include "SqlBatch.h"

#include <QtMath>

namespace Kandira {

const QString MsgDocumentChanged = QStringLiteral(
    "Data ini sudah diubah atau dihapus di komputer lain.\n"
    "Tidak ada yang diubah; tampilkan daftar lagi dan periksa.");
const QString MsgKasTidakCukup = QStringLiteral("Jumlah uang kas tidak mencukupi untuk transaksi!");
const QString MsgDiskonMelebihiHarga = QStringLiteral("Diskon tidak boleh melebihi Harga!");
const QString MsgDiskonKurangDariNol = QStringLiteral("Diskon tidak boleh kurang dari 0!");

namespace {

// The session variable that carries a new document number from sp_kode to
// the statements after it, all in one request.
const QString NumberVar = QStringLiteral("@kandira_nomor");

QString bq(const QString &name) { return QLatin1Char('`') + name + QLatin1Char('`'); }
QString text(const QString &v) { return QuotedStr(v); }
QString date(const QDate &d) { return QuotedStr(SqlDate(d)); }
QString id(int v) { return QString::number(v); }
QString amount(double v) { return SqlNumber(v); }

QString columnList(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &f : fields)
        quoted << bq(f);
    return quoted.join(QLatin1Char(','));
}

QString insertSql(const QString &table, const QStringList &fields, const QStringList &literals)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(bq(table), columnList(fields), literals.join(QLatin1Char(',')));
}

QString updateSql(const QString &table, const QStringList &fields, const QStringList &literals,
                  const QString &keyField, const QString &key)
{
    QStringList sets;
    for (int i = 0; i < fields.size(); ++i)
        sets << bq(fields[i]) + QLatin1Char('=') + literals[i];
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3=%4").arg(bq(table), sets.join(QLatin1Char(',')), bq(keyField), text(key));
}

QString deleteSql(const QString &table, const QString &keyField, const QString &key)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2=%3").arg(bq(table), bq(keyField), text(key));
}

// Signed balance moves, always through the server routines.
QString kasMove(int idkas, double value, char sign)
{
    return QStringLiteral("CALL sp_update_saldo_kas(%1,%2,'%3')").arg(id(idkas), amount(value), QChar::fromLatin1(sign));
}
QString piutangMove(int idkaryawan, double value, char sign)
{
    return QStringLiteral("CALL sp_update_piutang_karyawan(%1,%2,'%3')")
        .arg(id(idkaryawan), amount(value), QChar::fromLatin1(sign));
}

// Amounts are DECIMAL(19,4): equal when they agree to four places.
bool sameAmount(double a, double b) { return qRound64(a * 10000.0) == qRound64(b * 10000.0); }

// A check the window makes first; here it keeps bad values out of the data
// whoever calls.
void require(bool ok, const QString &caption)
{
    if (!ok)
        throw EDocumentRefused(caption + QStringLiteral(" must be filled."));
}

// Numbers the document with sp_kode, runs `statements` (which name the
// number as NumberVar) in the same request and returns the number.
QString storeNew(const QString &kind, const QStringList &statements)
{
    QString number;
    RunInTransaction([&] {
        SqlBatch batch;
        batch << QStringLiteral("CALL sp_kode(%1,%2)").arg(text(kind), NumberVar);
        for (const QString &s : statements)
            batch << s;
        batch << QStringLiteral("SELECT ") + NumberVar;
        const QVector<BatchResult> results = batch.exec();
        for (auto it = results.crbegin(); it != results.crend(); ++it) {
            if (it->isSelect) {
                number = it->value(0, it->fields.value(0)).toString();
                break;
            }
        }
        if (number.isEmpty())
            throw EMessage(QStringLiteral("sp_kode gave no number for ") + kind);
    });
    return number;
}

// Reads the stored document under a lock, checks that it is still the one
// the caller read, and runs the statements that `work` builds from the
// stored values: reversals undo what is stored, never what a form remembers.
template <class Doc, class FromRow, class Work>
void reviseStored(const QString &table, const QString &keyField, const QStringList &fields, const QString &key,
                  const Doc &asRead, FromRow fromRow, Work work)
{
    if (key.isEmpty())
        throw EDocumentRefused(MsgDocumentChanged);
    RunInTransaction([&] {
        SqlBatch lock;
        lock << QStringLiteral("SELECT %1 FROM %2 WHERE %3=%4 FOR UPDATE")
                    .arg(columnList(fields), bq(table), bq(keyField), text(key));
        const BatchResult stored = lock.exec().value(0);
        if (stored.rows.isEmpty())
            throw EDocumentRefused(MsgDocumentChanged);
        const Doc current = fromRow(stored);
        if (current != asRead)
            throw EDocumentRefused(MsgDocumentChanged);
        SqlBatch write;
        for (const QString &s : work(current))
            write << s;
        write.exec();
    });
}

template <class Doc, class FromRow>
bool loadStored(const QString &table, const QString &keyField, const QStringList &fields, const QString &key,
                FromRow fromRow, Doc &doc)
{
    SqlBatch read;
    read << QStringLiteral("SELECT %1 FROM %2 WHERE %3=%4").arg(columnList(fields), bq(table), bq(keyField), text(key));
    const BatchResult r = read.exec().value(0);
    if (r.rows.isEmpty())
        return false;
    doc = fromRow(r);
    return true;
}

QString s(const BatchResult &r, const char *f) { return r.value(0, QString::fromLatin1(f)).toString(); }
int i(const BatchResult &r, const char *f) { return r.value(0, QString::fromLatin1(f)).toInt(); }
double d(const BatchResult &r, const char *f) { return r.value(0, QString::fromLatin1(f)).toDouble(); }
QDate dt(const BatchResult &r, const char *f) { return r.value(0, QString::fromLatin1(f)).toDate(); }

// ---- pemasukan ---------------------------------------------------------------

const QString KmTable = QStringLiteral("pemasukan");
const QString KmKey = QStringLiteral("nokwitansi");
const QStringList KmFields = {"tanggal", "noreferensi", "terimadari", "untukpembayaran", "idkas",
                              "jumlahnominal", "catatan", "iduser"};

QStringList kmValues(const KasMasukDoc &doc)
{
    return {date(doc.tanggal), text(doc.noreferensi), text(doc.terimadari), text(doc.untukpembayaran),
            id(doc.idkas), amount(doc.jumlahnominal), text(doc.catatan), id(doc.iduser)};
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
    require(doc.idkas > 0, QStringLiteral("Alokasi Kas"));
    require(doc.jumlahnominal > 0, QStringLiteral("Jumlah Nominal"));
}

// ---- pengeluaran -------------------------------------------------------------

const QString KkTable = QStringLiteral("pengeluaran");
const QString KkKey = QStringLiteral("nobukti");
const QStringList KkFields = {"nonota", "namatransaksi", "tanggal", "idbiaya", "idkas", "iduser", "catatan",
                              "jumlahbiaya"};

QStringList kkValues(const KasKeluarDoc &doc)
{
    return {text(doc.nonota), text(doc.namatransaksi), date(doc.tanggal), id(doc.idbiaya), id(doc.idkas),
            id(doc.iduser), text(doc.catatan), amount(doc.jumlahbiaya)};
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
    for (const KasKeluarLine &l : lines) {
        if (l.discount_item < 0)
            throw EDocumentRefused(MsgDiskonKurangDariNol);
        if (l.discount_item > l.harga)
            throw EDocumentRefused(MsgDiskonMelebihiHarga);
    }
    if (!lines.isEmpty())
        doc.jumlahbiaya = totalOfLines(lines);
    require(!doc.nonota.trimmed().isEmpty(), QStringLiteral("Nomor Bukti"));
    require(!doc.namatransaksi.trimmed().isEmpty(), QStringLiteral("Nama Transaksi"));
    require(doc.idbiaya > 0, QStringLiteral("Jenis Biaya"));
    require(doc.idkas > 0, QStringLiteral("Alokasi Kas Keluar"));
    require(doc.jumlahbiaya > 0, QStringLiteral("Jumlah Biaya"));
    return doc;
}

// The lines in one statement; `number` is a literal or NumberVar.
QString kkLinesSql(const QString &number, const QVector<KasKeluarLine> &lines)
{
    QStringList rows;
    for (const KasKeluarLine &l : lines)
        rows << QStringLiteral("(%1,%2,%3,%4,%5,%6)")
                    .arg(number, id(l.nomor_item), text(l.nama_item), amount(l.jumlah), amount(l.harga),
                         amount(l.discount_item));
    return QStringLiteral("INSERT INTO `pengeluaran_detail` "
                          "(`nobukti`,`nomor_item`,`nama_item`,`jumlah`,`harga`,`discount_item`) VALUES ")
        + rows.join(QLatin1Char(','));
}

// ---- mutasi_kas --------------------------------------------------------------

const QString MkTable = QStringLiteral("mutasi_kas");
const QString MkKey = QStringLiteral("nonota");
const QStringList MkFields = {"tanggal", "namatransaksi", "idkas_sumber", "idkas_tujuan", "jumlahnominal", "iduser"};

QStringList mkValues(const MutasiKasDoc &doc)
{
    return {date(doc.tanggal), text(doc.namatransaksi), id(doc.idkas_sumber), id(doc.idkas_tujuan),
            amount(doc.jumlahnominal), id(doc.iduser)};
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
    return {kasMove(doc.idkas_sumber, doc.jumlahnominal, reverse ? '+' : '-'),
            kasMove(doc.idkas_tujuan, doc.jumlahnominal, reverse ? '-' : '+')};
}

} // namespace

// ---- Cash in -----------------------------------------------------------------

bool KasMasukDoc::operator==(const KasMasukDoc &o) const
{
    return nokwitansi == o.nokwitansi && tanggal == o.tanggal && noreferensi == o.noreferensi
        && terimadari == o.terimadari && untukpembayaran == o.untukpembayaran && idkas == o.idkas
        && sameAmount(jumlahnominal, o.jumlahnominal) && catatan == o.catatan && iduser == o.iduser;
}

QString KasMasuk::add(const KasMasukDoc &doc)
{
    kmCheck(doc);
    return storeNew(QStringLiteral("pemasukan"),
                    {insertSql(KmTable, QStringList{KmKey} + KmFields, QStringList{NumberVar} + kmValues(doc)),
                     kasMove(doc.idkas, doc.jumlahnominal, '+')});
}

void KasMasuk::edit(const KasMasukDoc &asRead, const KasMasukDoc &changed)
{
    kmCheck(changed);
    reviseStored(KmTable, KmKey, QStringList{KmKey} + KmFields, asRead.nokwitansi, asRead, kmFromRow,
                 [&](const KasMasukDoc &stored) {
                     return QStringList{kasMove(stored.idkas, stored.jumlahnominal, '-'),
                                        updateSql(KmTable, KmFields, kmValues(changed), KmKey, stored.nokwitansi),
                                        kasMove(changed.idkas, changed.jumlahnominal, '+')};
                 });
}

void KasMasuk::remove(const KasMasukDoc &asRead)
{
    reviseStored(KmTable, KmKey, QStringList{KmKey} + KmFields, asRead.nokwitansi, asRead, kmFromRow,
                 [&](const KasMasukDoc &stored) {
                     return QStringList{kasMove(stored.idkas, stored.jumlahnominal, '-'),
                                        deleteSql(KmTable, KmKey, stored.nokwitansi)};
                 });
}

bool KasMasuk::load(const QString &nokwitansi, KasMasukDoc &doc)
{
    return loadStored(KmTable, KmKey, QStringList{KmKey} + KmFields, nokwitansi, kmFromRow, doc);
}

// ---- Cash out ----------------------------------------------------------------

double totalOfLines(const QVector<KasKeluarLine> &lines)
{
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
    const KasKeluarDoc doc = kkWithLines(voucher, lines);
    QString number;
    RunInTransaction([&] {
        // The balance as it stands now, held until the voucher is in.
        SqlBatch balance;
        balance << QStringLiteral("SELECT saldo FROM kas WHERE idkas=%1 FOR UPDATE").arg(id(doc.idkas));
        const BatchResult r = balance.exec().value(0);
        if (r.rows.isEmpty())
            throw EDocumentRefused(QStringLiteral("Alokasi Kas Keluar must be filled."));
        const double saldo = r.rows[0][0].toDouble();
        if (doc.jumlahbiaya > saldo && !sameAmount(doc.jumlahbiaya, saldo))
            throw EDocumentRefused(MsgKasTidakCukup);
        QStringList statements{insertSql(KkTable, QStringList{KkKey} + KkFields, QStringList{NumberVar} + kkValues(doc))};
        if (!lines.isEmpty())
            statements << kkLinesSql(NumberVar, lines);
        statements << kasMove(doc.idkas, doc.jumlahbiaya, '-');
        number = storeNew(QStringLiteral("pengeluaran"), statements);
    });
    return number;
}

void KasKeluar::edit(const KasKeluarDoc &asRead, const KasKeluarDoc &voucher, const QVector<KasKeluarLine> &lines)
{
    const KasKeluarDoc changed = kkWithLines(voucher, lines);
    reviseStored(KkTable, KkKey, QStringList{KkKey} + KkFields, asRead.nobukti, asRead, kkFromRow,
                 [&](const KasKeluarDoc &stored) {
                     QStringList statements{kasMove(stored.idkas, stored.jumlahbiaya, '+'),
                                            deleteSql(QStringLiteral("pengeluaran_detail"), KkKey, stored.nobukti),
                                            updateSql(KkTable, KkFields, kkValues(changed), KkKey, stored.nobukti)};
                     if (!lines.isEmpty())
                         statements << kkLinesSql(text(stored.nobukti), lines);
                     statements << kasMove(changed.idkas, changed.jumlahbiaya, '-');
                     return statements;
                 });
}

void KasKeluar::remove(const KasKeluarDoc &asRead)
{
    reviseStored(KkTable, KkKey, QStringList{KkKey} + KkFields, asRead.nobukti, asRead, kkFromRow,
                 [&](const KasKeluarDoc &stored) {
                     return QStringList{kasMove(stored.idkas, stored.jumlahbiaya, '+'),
                                        deleteSql(QStringLiteral("pengeluaran_detail"), KkKey, stored.nobukti),
                                        deleteSql(KkTable, KkKey, stored.nobukti)};
                 });
}

bool KasKeluar::load(const QString &nobukti, KasKeluarDoc &doc, QVector<KasKeluarLine> *lines)
{
    if (!loadStored(KkTable, KkKey, QStringList{KkKey} + KkFields, nobukti, kkFromRow, doc))
        return false;
    if (lines) {
        lines->clear();
        SqlBatch read;
        read << QStringLiteral("SELECT nomor_item,nama_item,jumlah,harga,discount_item FROM pengeluaran_detail "
                               "WHERE nobukti=%1 ORDER BY nomor_item")
                    .arg(text(nobukti));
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
    mkCheck(doc);
    return storeNew(QStringLiteral("mutasi_kas"),
                    QStringList{insertSql(MkTable, QStringList{MkKey} + MkFields, QStringList{NumberVar} + mkValues(doc))}
                        + mkMoves(doc, false));
}

void MutasiKas::edit(const MutasiKasDoc &asRead, const MutasiKasDoc &changed)
{
    mkCheck(changed);
    reviseStored(MkTable, MkKey, QStringList{MkKey} + MkFields, asRead.nonota, asRead, mkFromRow,
                 [&](const MutasiKasDoc &stored) {
                     return mkMoves(stored, true)
                         + QStringList{updateSql(MkTable, MkFields, mkValues(changed), MkKey, stored.nonota)}
                         + mkMoves(changed, false);
                 });
}

void MutasiKas::remove(const MutasiKasDoc &asRead)
{
    reviseStored(MkTable, MkKey, QStringList{MkKey} + MkFields, asRead.nonota, asRead, mkFromRow,
                 [&](const MutasiKasDoc &stored) {
                     return mkMoves(stored, true) + QStringList{deleteSql(MkTable, MkKey, stored.nonota)};
                 });
}

bool MutasiKas::load(const QString &nonota, MutasiKasDoc &doc)
{
    return loadStored(MkTable, MkKey, QStringList{MkKey} + MkFields, nonota, mkFromRow, doc);
}

// ---- Employee instalment -----------------------------------------------------

QString Angsuran::add(const AngsuranDoc &doc)
{
    require(doc.idkaryawan > 0, QStringLiteral("Karyawan"));
    require(doc.idkas > 0, QStringLiteral("Alokasi Kas"));
    require(doc.nominal_bayar > 0, QStringLiteral("Jumlah Bayar"));
    require(!doc.keterangan.trimmed().isEmpty(), QStringLiteral("Keterangan"));
    return storeNew(QStringLiteral("angsuran"),
                    {insertSql(QStringLiteral("angsuran_karyawan"),
                               {"noangsuran", "idkaryawan", "tanggal", "nominal_bayar", "keterangan", "idkas", "iduser"},
                               {NumberVar, id(doc.idkaryawan), date(doc.tanggal), amount(doc.nominal_bayar),
                                text(doc.keterangan), id(doc.idkas), id(doc.iduser)}),
                     kasMove(doc.idkas, doc.nominal_bayar, '+'), piutangMove(doc.idkaryawan, doc.nominal_bayar, '-')});
}

} // namespace Kandira
