#pragma once
// The statements behind the "Laporan" page: one SELECT (or CALL) per report,
// built from plain values, so the windows, the tests and the benchmark run
// exactly the same text. Every report sorts by date and document number.

#include <QDate>
#include <QString>

namespace Kandira {

// What a report window hands to its statement.
struct ReportInput {
    QDate awal;          // first day of the period (or the one day)
    QDate akhir;         // last day of the period, included
    int idkas = 0;       // cash reports
    int idkaryawan = 0;  // reseller report
    int idgudang = 0;    // daily production: one shop or warehouse (0: all)
    int idrak = 0;       // daily production: one rack (0: every rack of the shop)
};

// `column` within the period, both days included, written so that the
// server can use an index on the column (a cast to date would hide it).
QString PeriodFilter(const QString &column, const QDate &awal, const QDate &akhir);

// What the till booked into the cash account for a sale: what stayed in the
// drawer, never more than the net total and never less than nothing.
QString SaleBookedCash(const QString &alias);

QString LapPenjualanTokoSql(const ReportInput &in);
QString LapResellerSql(const ReportInput &in);
QString LapKasKeluarSql(const ReportInput &in);
QString LapKasMasukSql(const ReportInput &in);
QString LapTotalTransaksiSql(const ReportInput &in);

QString LapStokProdukSql(const ReportInput &in);
QString LapStokBahanSql(const ReportInput &in);
QString LapMutasiKasSql(const ReportInput &in);
QString LapAngsuranSql(const ReportInput &in);
QString LapPenyesuaianStokSql(const ReportInput &in);
QString LapProdukMasukSql(const ReportInput &in);
QString LapPembelianBahanSql(const ReportInput &in);
QString LapShiftTokoSql(const ReportInput &in);
// The bakery's day per product on the chosen racks: opening stock, taken in,
// sold at the till, handed to resellers, adjusted at a count, closing stock;
// beside them what the resellers sold and brought back stale that day.
QString LapHarianProduksiSql(const ReportInput &in);

} // namespace Kandira
