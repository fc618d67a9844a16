#pragma once
// The four cash documents without any window: cash in (pemasukan), cash out
// with optional item lines (pengeluaran), transfers (mutasi_kas) and
// employee instalments (angsuran_karyawan).
//
// Each save, edit and delete runs in one transaction: number, document,
// lines and every balance change are written together or not at all. An edit
// or delete first reads the stored document under a lock and reverses what
// is stored; when that is no longer the document the caller read (gone, or
// changed by another workstation), it throws EDocumentRefused and changes
// nothing. Messages are the caller's business, after the call returns.

#include "Errors.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace Kandira {

// A save the data refuses: the text is for the user, nothing was written.
class EDocumentRefused : public EMessage {
public:
    using EMessage::EMessage;
};

// The document to be edited or deleted is gone or no longer as it was read.
extern const QString MsgDocumentChanged;
// A cash-out voucher above its account's balance.
extern const QString MsgKasTidakCukup;
// A cash-out line whose discount per unit is above its price (worded as the till's).
extern const QString MsgDiskonMelebihiHarga;
// A cash-out line whose discount is below zero.
extern const QString MsgDiskonKurangDariNol;

// ---- Cash in -----------------------------------------------------------------

struct KasMasukDoc {
    QString nokwitansi; // empty until saved
    QDate tanggal;
    QString noreferensi;
    QString terimadari;
    QString untukpembayaran;
    int idkas = 0;
    double jumlahnominal = 0;
    QString catatan;
    int iduser = 0;

    bool operator==(const KasMasukDoc &o) const;
    bool operator!=(const KasMasukDoc &o) const { return !(*this == o); }
};

class KasMasuk {
public:
    // Stores a new receipt and raises its account; returns its number.
    static QString add(const KasMasukDoc &doc);
    // `asRead` is the stored receipt as the caller read it; `changed` its new
    // values (the number is asRead's).
    static void edit(const KasMasukDoc &asRead, const KasMasukDoc &changed);
    static void remove(const KasMasukDoc &asRead);
    // The stored receipt; false when there is none.
    static bool load(const QString &nokwitansi, KasMasukDoc &doc);
};

// ---- Cash out ----------------------------------------------------------------

struct KasKeluarLine {
    int nomor_item = 0;
    QString nama_item;
    double jumlah = 0;
    double harga = 0;
    double discount_item = 0; // per unit

    // (harga - discount_item) x jumlah, as the line shows it.
    double subtotal() const { return (harga - discount_item) * jumlah; }
};

// The voucher amount of itemised lines: the sum of the subtotals shown.
double totalOfLines(const QVector<KasKeluarLine> &lines);

struct KasKeluarDoc {
    QString nobukti; // empty until saved
    QString nonota;
    QDate tanggal;
    QString namatransaksi;
    int idbiaya = 0;
    int idkas = 0;
    int iduser = 0;
    QString catatan;
    double jumlahbiaya = 0; // taken from the lines when there are any

    bool operator==(const KasKeluarDoc &o) const;
    bool operator!=(const KasKeluarDoc &o) const { return !(*this == o); }
};

class KasKeluar {
public:
    // Stores a new voucher with its lines and lowers its account; refuses
    // (MsgKasTidakCukup) an amount above the account's current balance.
    static QString add(const KasKeluarDoc &doc, const QVector<KasKeluarLine> &lines);
    // Replaces the voucher and its lines; no balance check, as for any edit.
    static void edit(const KasKeluarDoc &asRead, const KasKeluarDoc &changed, const QVector<KasKeluarLine> &lines);
    static void remove(const KasKeluarDoc &asRead);
    static bool load(const QString &nobukti, KasKeluarDoc &doc, QVector<KasKeluarLine> *lines = nullptr);
};

// ---- Transfer ----------------------------------------------------------------

struct MutasiKasDoc {
    QString nonota; // empty until saved
    QDate tanggal;
    QString namatransaksi;
    int idkas_sumber = 0;
    int idkas_tujuan = 0;
    double jumlahnominal = 0;
    int iduser = 0;

    bool operator==(const MutasiKasDoc &o) const;
    bool operator!=(const MutasiKasDoc &o) const { return !(*this == o); }
};

class MutasiKas {
public:
    // The source may go below zero; source and target must differ.
    static QString add(const MutasiKasDoc &doc);
    static void edit(const MutasiKasDoc &asRead, const MutasiKasDoc &changed);
    static void remove(const MutasiKasDoc &asRead);
    static bool load(const QString &nonota, MutasiKasDoc &doc);
};

// ---- Employee instalment -----------------------------------------------------

struct AngsuranDoc {
    QString noangsuran; // empty until saved
    int idkaryawan = 0;
    QDate tanggal;
    double nominal_bayar = 0;
    QString keterangan;
    int idkas = 0;
    int iduser = 0;
};

class Angsuran {
public:
    // Raises the account and lowers the employee's receivable, which may go
    // below zero; returns the instalment's number.
    static QString add(const AngsuranDoc &doc);
};

} // namespace Kandira
