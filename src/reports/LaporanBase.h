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
    Query *qryKas = nullptr;
    Query *qryJabatan = nullptr;
    Query *qryKaryawan = nullptr;

    // Fills the dataset and hands it to the engine: the preview, or the
    // workbench in design mode. Returns false when nothing was shown.
    bool RunLaporan(ReportMode mode);

    // What the inputs say now.
    ReportInput input() const;

protected:
    void btnSimpanClick() override;
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void employeesOfPosition();
    Query *newQuery(const QString &name, const QString &sql);

    LaporanSetup m_setup;
};

// Show procedure of every report unit: the open window of that name or a
// new one, shown modally.
template <class T>
void ShowLaporan(const QString &objectName)
{
    findOrCreateForm<T>(objectName)->exec();
}

} // namespace Kandira
