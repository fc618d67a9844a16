#pragma once
// TfrmLaporan: the small report window every entry of the "Laporan" page
// opens. A report is a declaration: its caption, the inputs it asks for, its
// statement and its template. "Print" shows the report in the preview;
// Ctrl+Shift+F12 opens the template workbench on the same data.

#include "DataControls.h"
#include "FormUnit.h"
#include "ReportEngine.h"
#include "ReportStatements.h"
#include "TransaksiUnit.h"

#include <functional>

class QLabel;

namespace Kandira {

struct LaporanSetup {
    enum class Inputs {
        None,           // the present state (stock): nothing to choose
        Period,         // Tanggal Awal, Tanggal Akhir
        PeriodAndCash,  // the period and one cash account
        DayAndEmployee, // one day, a position and one of its employees
        DayAndRack,     // one day, a shop or warehouse and one of its racks (both may stay empty: all)
    };
    QString caption;      // window caption
    QString templateName; // report/<templateName>.html
    Inputs inputs = Inputs::Period;
    std::function<QString(const ReportInput &)> statement;
    QString note{};       // a line telling what the report holds (reports without inputs)
};

class TfrmLaporan : public TfrmTransaksi {
    Q_OBJECT
public:
    explicit TfrmLaporan(const LaporanSetup &setup, QWidget *parent = nullptr);

    DateEdit *edtTglAwal = nullptr;
    DateEdit *edtTglAkhir = nullptr;
    DbLookupCombo *cbbKas = nullptr;
    DbLookupCombo *cbbJabatan = nullptr;
    DbLookupCombo *cbbKaryawan = nullptr;
    DbLookupCombo *cbbGudang = nullptr;
    DbLookupCombo *cbbRak = nullptr;
    Query *qryKas = nullptr;
    Query *qryJabatan = nullptr;
    Query *qryKaryawan = nullptr;
    Query *qryGudang = nullptr;
    Query *qryRak = nullptr;

    // Fills the dataset and hands it to the engine: the preview, or the
    // workbench in design mode. Returns false when nothing was shown.
    bool RunLaporan(ReportMode mode);

    // What the inputs say now.
    ReportInput input() const;

    // The period the next opening shows instead of today (a home page panel
    // opens the sales report over its own days).
    void presetPeriod(const QDate &awal, const QDate &akhir);

protected:
    void btnSimpanClick() override;
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void employeesOfPosition();
    void racksOfShop();
    void rowsOfChoice(DbLookupCombo *owner, const QString &ownerKey, DbLookupCombo *lookup, Query *query,
                      const QString &key, const QString &shown);
    Query *newQuery(const QString &name, const QString &sql);

    LaporanSetup m_setup;
    QDate m_presetAwal;
    QDate m_presetAkhir;
};

// Show procedure of every report unit: the open window of that name or a
// new one, shown modally.
template <class T>
void ShowLaporan(const QString &objectName)
{
    findOrCreateForm<T>(objectName)->exec();
}

// The same, opened over the period from `awal` to `akhir`.
template <class T>
void ShowLaporanForPeriod(const QString &objectName, const QDate &awal, const QDate &akhir)
{
    T *form = findOrCreateForm<T>(objectName);
    form->presetPeriod(awal, akhir);
    form->exec();
}

} // namespace Kandira
