/*
 * Builds every report window from a LaporanSetup. The constructor creates only the inputs and
 * lookup queries that setup.inputs asks for; the other date, combo and query members stay null,
 * and later methods either test them or use them only in the input kind that creates them. Each
 * time the window is shown, FormShow sets the dates, rereads the lookups and refills the dependent
 * employee or rack lookup from its owner's choice. RunLaporan reads the inputs, builds the dataset
 * from the setup's statement, adds the named values of that input kind and hands it to RunReport:
 * a preview from Print, design mode from Ctrl+Shift+F12.
 */
#include "LaporanBase.h"

#include "FormHelpers.h"
#include "ReportData.h"
#include "UserAction.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>

namespace Kandira {

// m_setup is a copy kept for the window's life: RunLaporan uses its statement, inputs and
// templateName on every run.
TfrmLaporan::TfrmLaporan(const LaporanSetup &setup, QWidget *parent) : TfrmTransaksi(parent), m_setup(setup)
{
    setWindowTitle(setup.caption);
    // The inherited save button serves as Print; its click reaches btnSimpanClick below.
    btnSimpan->setText(QStringLiteral("Print"));

    auto *form = new QFormLayout(Panel2);
    auto addDate = [&](const QString &name, const QString &label) {
        auto *edit = new DateEdit(Panel2);
        edit->setObjectName(name);
        form->addRow(label, edit); // the row's label becomes the input's buddy
        return edit;
    };
    auto addLookup = [&](const QString &name, const QString &label) {
        auto *combo = new DbLookupCombo(Panel2);
        combo->setObjectName(name);
        form->addRow(label, combo);
        return combo;
    };

    using Inputs = LaporanSetup::Inputs;
    // Each input kind creates only its own widgets and queries.
    switch (setup.inputs) {
    case Inputs::None: {
        // With nothing to choose, the setup's note fills the form instead.
        auto *note = new QLabel(setup.note, Panel2);
        note->setObjectName(QStringLiteral("lblKeterangan"));
        note->setWordWrap(true);
        form->addRow(note);
        break;
    }
    case Inputs::Period:
    case Inputs::PeriodAndCash:
        // Both period kinds get two dates; only PeriodAndCash adds the cash query and lookup.
        edtTglAwal = addDate(QStringLiteral("edtTglAwal"), QStringLiteral("Tanggal Awal"));
        edtTglAkhir = addDate(QStringLiteral("edtTglAkhir"), QStringLiteral("Tanggal Akhir"));
        if (setup.inputs == Inputs::PeriodAndCash) {
            qryKas = newQuery(QStringLiteral("qryKas"), QStringLiteral("select * from kas;"));
            cbbKas = addLookup(QStringLiteral("cbbKas"), QStringLiteral("Nama kas"));
        }
        break;
    case Inputs::DayAndEmployee:
        // One day only: edtTglAkhir stays null, so input() copies this date into akhir too.
        edtTglAwal = addDate(QStringLiteral("edtTglAwal"), QStringLiteral("Tanggal :"));
        qryJabatan = newQuery(QStringLiteral("qryJabatan"), QStringLiteral("select * from jabatan;"));
        // The :idjabatan parameter is set from the chosen position by rowsOfChoice before each
        // read.
        qryKaryawan = newQuery(QStringLiteral("qryKaryawan"),
                               QStringLiteral("select * from karyawan where idjabatan=:idjabatan;"));
        cbbJabatan = addLookup(QStringLiteral("cbbJabatan"), QStringLiteral("Nama Jabatan :"));
        cbbKaryawan = addLookup(QStringLiteral("cbbKaryawan"), QStringLiteral("Nama karyawan :"));
        // Only the employees of the chosen position are offered.
        connect(cbbJabatan, &QComboBox::currentIndexChanged, this, guarded([this] { employeesOfPosition(); }));
        connect(cbbJabatan, &QComboBox::editTextChanged, this, guarded([this] { employeesOfPosition(); }));
        break;
    case Inputs::DayAndRack:
        edtTglAwal = addDate(QStringLiteral("edtTglAwal"), QStringLiteral("Tanggal"));
        // Shops and warehouses are listed by asalgudang; :idgudang limits the racks to the chosen
        // one.
        qryGudang = newQuery(QStringLiteral("qryGudang"), QStringLiteral("select * from gudang order by asalgudang;"));
        qryRak = newQuery(QStringLiteral("qryRak"),
                          QStringLiteral("select * from rak where idgudang=:idgudang order by nama;"));
        cbbGudang = addLookup(QStringLiteral("cbbGudang"), QStringLiteral("Toko/Gudang"));
        cbbRak = addLookup(QStringLiteral("cbbRak"), QStringLiteral("Rak"));
        connect(cbbGudang, &QComboBox::currentIndexChanged, this, guarded([this] { racksOfShop(); }));
        connect(cbbGudang, &QComboBox::editTextChanged, this, guarded([this] { racksOfShop(); }));
        break;
    }
}

// The window owns the query; only its statement is set here, and it is not opened.
Query *TfrmLaporan::newQuery(const QString &name, const QString &sql)
{
    auto *q = new Query(this);
    q->setObjectName(name);
    q->setSql(sql);
    return q;
}

// Runs at every opening, including a reused window's, after the base class's own handling.
void TfrmLaporan::showEvent(QShowEvent *event)
{
    TfrmTransaksi::showEvent(event);
    FormShow();
}

void TfrmLaporan::FormShow()
{
    // Without a preset, both dates start at today.
    if (edtTglAwal)
        edtTglAwal->setDate(m_presetAwal.isValid() ? m_presetAwal : QDate::currentDate());
    if (edtTglAkhir)
        edtTglAkhir->setDate(m_presetAkhir.isValid() ? m_presetAkhir : QDate::currentDate());
    // A preset holds for one opening: after presetPeriod(a, b), the first showing shows a to b and
    // the next shows today again.
    m_presetAwal = m_presetAkhir = QDate();
    // The lookups are read afresh at every opening: accounts, positions and
    // employees added meanwhile can be chosen.
    if (cbbKas)
        cbbKas->setLookup(qryKas, QStringLiteral("idkas"), QStringLiteral("kas"));
    if (cbbJabatan) {
        cbbJabatan->setLookup(qryJabatan, QStringLiteral("idjabatan"), QStringLiteral("jabatan"));
        // Employees are refilled after the position is reread; racks below follow the same order.
        employeesOfPosition();
    }
    if (cbbGudang) {
        cbbGudang->setLookup(qryGudang, QStringLiteral("idgudang"), QStringLiteral("asalgudang"));
        racksOfShop();
    }
}

// The rows of `lookup` that belong to the row chosen in `owner`: a choice
// that is not made offers nothing (a NULL key matches no row).
void TfrmLaporan::rowsOfChoice(DbLookupCombo *owner, const QString &ownerKey, DbLookupCombo *lookup, Query *query,
                               const QString &key, const QString &shown)
{
    if (!lookup || !query)
        return;
    // Closed first so the lookup reads the query afresh with the new owner key.
    query->close();
    query->setParam(ownerKey, owner->keyValue());
    lookup->setLookup(query, key, shown);
}

void TfrmLaporan::employeesOfPosition()
{
    rowsOfChoice(cbbJabatan, QStringLiteral("idjabatan"), cbbKaryawan, qryKaryawan, QStringLiteral("idkaryawan"),
                 QStringLiteral("nama"));
}

void TfrmLaporan::racksOfShop()
{
    rowsOfChoice(cbbGudang, QStringLiteral("idgudang"), cbbRak, qryRak, QStringLiteral("idrak"), QStringLiteral("nama"));
}

// Only stores the dates; FormShow applies them at the next show, so this must come before exec().
void TfrmLaporan::presetPeriod(const QDate &awal, const QDate &akhir)
{
    m_presetAwal = awal;
    m_presetAkhir = akhir;
}

ReportInput TfrmLaporan::input() const
{
    // Missing inputs keep ReportInput's defaults; akhir falls back to awal when there is no end
    // date.
    ReportInput in;
    if (edtTglAwal)
        in.awal = edtTglAwal->date();
    in.akhir = edtTglAkhir ? edtTglAkhir->date() : in.awal;
    // An unchosen lookup has a null key, which toInt turns into 0; e.g. no rack chosen gives idrak
    // 0.
    if (cbbKas)
        in.idkas = cbbKas->keyValue().toInt();
    if (cbbKaryawan)
        in.idkaryawan = cbbKaryawan->keyValue().toInt();
    if (cbbGudang)
        in.idgudang = cbbGudang->keyValue().toInt();
    if (cbbRak)
        in.idrak = cbbRak->keyValue().toInt();
    return in;
}

bool TfrmLaporan::RunLaporan(ReportMode mode)
{
    // Design mode needs an account as much as printing does: without one the
    // statement would have nothing to select by.
    if (cbbKas)
        RequireFilled(cbbKas, QStringLiteral("Nama Kas"), cbbKas->keyValue().isNull());
    // The reseller report runs only for a chosen employee.
    if (cbbKaryawan && cbbKaryawan->keyValue().isNull())
        return false;

    const ReportInput in = input();
    ReportData data = ReportData::fromSql(m_setup.statement(in));
    switch (m_setup.inputs) {
    case LaporanSetup::Inputs::None:
        break;
    case LaporanSetup::Inputs::DayAndEmployee:
        data.setParam(QStringLiteral("tanggal"), in.awal);
        data.setParam(QStringLiteral("karyawan"), cbbKaryawan->currentText());
        break;
    case LaporanSetup::Inputs::DayAndRack:
        data.setParam(QStringLiteral("tanggal"), in.awal);
        // A key of 0 means nothing was chosen, i.e. all shops or racks, so Semua is passed instead
        // of the combo's text.
        data.setParam(QStringLiteral("gudang"), in.idgudang ? cbbGudang->currentText() : QStringLiteral("Semua"));
        data.setParam(QStringLiteral("rak"), in.idrak ? cbbRak->currentText() : QStringLiteral("Semua"));
        break;
    case LaporanSetup::Inputs::Period:
    case LaporanSetup::Inputs::PeriodAndCash:
        data.setParam(QStringLiteral("tanggal_awal"), in.awal);
        data.setParam(QStringLiteral("tanggal_akhir"), in.akhir);
        break;
    }
    return RunReport(m_setup.templateName, QStringLiteral("Laporan"), data, mode);
}

void TfrmLaporan::btnSimpanClick() { RunLaporan(ReportMode::Preview); }

bool TfrmLaporan::formKeyDown(QKeyEvent *key, QWidget *focused)
{
    // The base class's keys come first; Ctrl+Shift+F12 is taken only with exactly those modifiers,
    // so Ctrl+Alt+Shift+F12 passes through.
    if (TfrmTransaksi::formKeyDown(key, focused))
        return true;
    if (key->key() == Qt::Key_F12 && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        RunLaporan(ReportMode::Design);
        return true;
    }
    return false;
}

} // namespace Kandira
