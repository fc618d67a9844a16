/*
 * Runs the employee-instalment window. The upper group records one payment from an employee into a
 * cash account. The lower grid lists the instalments dated within a chosen period. qryPiutang
 * feeds the employee combo and the read-only balance field, and qryHistory feeds the grid through
 * a DataSource. Choosing an employee stores its key in m_shownKaryawan, and showPiutang looks that
 * key up in qryPiutang's rows. A save hands an AngsuranDoc to Angsuran::add, then refresh reads
 * the lookups again before clearInputs empties the fields. ShowTransAngsuran runs refresh and
 * clearInputs before the dialog is shown modally.
 */
#include "AngsuranTagihanUnit.h"

#include "CurrentUser.h"
#include "FormatSettings.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QTabWidget>

namespace Kandira {

TfrmTransAngsuran::TfrmTransAngsuran(QWidget *parent) : TfrmTransaksi(parent)
{
    setWindowTitle(QStringLiteral("Transaksi Angsuran"));
    resize(640, 560);
    // Panel1 is hidden, and every widget of this window goes into Panel2.
    Panel1->setVisible(false);

    qryPiutang = new Query(this);
    qryPiutang->setObjectName(QStringLiteral("qryPiutang"));
    // The left join lists every receivable account even when it has no employee row, in which case
    // nama is null. Ordering by nama and then idkaryawan keeps the order fixed when two employees
    // share a name.
    qryPiutang->setSql(QStringLiteral("select r.idkaryawan, r.saldo_awal, r.saldo_piutang, k.nama "
                                      "from rek_piutang_karyawan r left join karyawan k on k.idkaryawan = r.idkaryawan "
                                      "order by k.nama, r.idkaryawan"));
    qryHistory = new Query(this);
    qryHistory->setObjectName(QStringLiteral("qryHistory"));
    // The upper bound is the day after tglakhir and excludes it, so a tanggal with a time of day
    // still falls inside its own day. With tglawal equal to tglakhir the grid shows every
    // instalment of that one day. The left joins keep an instalment whose kas or user row is
    // missing.
    qryHistory->setSql(QStringLiteral("select a.*, k.kas, u.uname from angsuran_karyawan a "
                                      "left join kas k on k.idkas = a.idkas left join `user` u on u.iduser = a.iduser "
                                      "where (a.tanggal>=:tglawal) and (a.tanggal<:tglakhir + interval 1 day) "
                                      "order by a.tanggal, a.noangsuran"));

    auto *panelLayout = new QVBoxLayout(Panel2);
    auto *heading = new QLabel(QStringLiteral("Angsuran Piutang"), Panel2);
    heading->setObjectName(QStringLiteral("lblJudul"));
    QFont big = heading->font();
    big.setPointSize(12);
    big.setBold(true);
    heading->setFont(big);
    panelLayout->addWidget(heading);
    auto *pages = new QTabWidget(Panel2);
    pages->setObjectName(QStringLiteral("pgcAngsuran"));
    auto *page = new QWidget;
    pages->addTab(page, QStringLiteral("Angsuran Karyawan"));
    panelLayout->addWidget(pages);
    auto *pageLayout = new QVBoxLayout(page);

    auto *input = new QGroupBox(QStringLiteral("Input Angsuran"), page);
    input->setObjectName(QStringLiteral("grpInput"));
    auto *form = new QFormLayout(input);
    edTanggal = new DateEdit;
    edTanggal->setObjectName(QStringLiteral("edTanggal"));
    cbbKaryawan = new DbLookupCombo;
    cbbKaryawan->setObjectName(QStringLiteral("cbbKaryawan"));
    // KasLookup owns the account combo and its balance label. cbbKas is kept as a direct pointer
    // to that combo so the check in btnSimpanClick can point at it.
    kas = new KasLookup(input, QStringLiteral("cbbKas"));
    cbbKas = kas->combo;
    edBayar = new MoneyEdit;
    edBayar->setObjectName(QStringLiteral("edBayar"));
    edBayar->setColumn(QStringLiteral("angsuran_karyawan"), QStringLiteral("nominal_bayar"));
    edCatatan = new QLineEdit;
    edCatatan->setObjectName(QStringLiteral("edCatatan"));
    edCatatan->setMaxLength(50);
    edPiutang = new QLineEdit;
    edPiutang->setObjectName(QStringLiteral("edPiutang"));
    edPiutang->setReadOnly(true);
    edPiutang->setAlignment(Qt::AlignRight);
    edPiutang->setFocusPolicy(Qt::NoFocus);
    form->addRow(QStringLiteral("Tanggal :"), edTanggal);
    form->addRow(QStringLiteral("Nama karyawan :"), cbbKaryawan);
    form->addRow(QStringLiteral("Alokasi Kas :"), kas->row());
    // The form row holds KasLookup's container widget, not the combo, so the label that
    // QFormLayout created for the row gets the combo as its buddy here. addRow with a string
    // creates a QLabel, which is why this cast holds.
    qobject_cast<QLabel *>(form->labelForField(kas->row()))->setBuddy(cbbKas);
    form->addRow(QStringLiteral("Jumlah Bayar :"), edBayar);
    form->addRow(QStringLiteral("Keterangan :"), edCatatan);
    form->addRow(QStringLiteral("Saldo Piutang"), edPiutang);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSave = new QPushButton(QStringLiteral("Save"), input);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    // Push buttons in a QDialog are auto-default, so Enter in any field would press Save. Turning
    // that off keeps Enter from saving a half-filled instalment.
    btnSave->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), input);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);
    pageLayout->addWidget(input);

    auto *history = new QGroupBox(QStringLiteral("Transaksi Angsuran"), page);
    history->setObjectName(QStringLiteral("grpHistory"));
    auto *historyLayout = new QVBoxLayout(history);
    auto *period = new QHBoxLayout;
    tglawal = new DateEdit(history);
    tglawal->setObjectName(QStringLiteral("tglawal"));
    tglakhir = new DateEdit(history);
    tglakhir->setObjectName(QStringLiteral("tglakhir"));
    auto *lblAwal = new QLabel(QStringLiteral("Tanggal : "), history);
    lblAwal->setBuddy(tglawal);
    auto *lblAkhir = new QLabel(QStringLiteral("- "), history);
    lblAkhir->setBuddy(tglakhir);
    btnTampilkan = new QPushButton(QStringLiteral("Tampilkan"), history);
    btnTampilkan->setObjectName(QStringLiteral("btnTampilkan"));
    btnTampilkan->setAutoDefault(false);
    period->addWidget(lblAwal);
    period->addWidget(tglawal);
    period->addWidget(lblAkhir);
    period->addWidget(tglakhir);
    period->addWidget(btnTampilkan);
    period->addStretch();
    historyLayout->addLayout(period);
    auto *dsHistory = new DataSource(this);
    dsHistory->setDataSet(qryHistory);
    GridDetail = new DbGrid(history);
    GridDetail->setObjectName(QStringLiteral("GridDetail"));
    GridDetail->setDataSource(dsHistory);
    // noangsuran through kas get real widths. idkaryawan, idkas, iduser and uname get width 0 and
    // false in the fifth place.
    GridDetail->setColumns({{QStringLiteral("noangsuran"), QString(), 90},
                            {QStringLiteral("tanggal"), QString(), 80},
                            {QStringLiteral("keterangan"), QString(), 170},
                            {QStringLiteral("nominal_bayar"), QString(), 110, QStringLiteral(",0")},
                            {QStringLiteral("kas"), QString(), 100},
                            {QStringLiteral("idkaryawan"), QString(), 0, QString(), false},
                            {QStringLiteral("idkas"), QString(), 0, QString(), false},
                            {QStringLiteral("iduser"), QString(), 0, QString(), false},
                            {QStringLiteral("uname"), QString(), 0, QString(), false}});
    historyLayout->addWidget(GridDetail);
    pageLayout->addWidget(history, 1);

    connect(btnSave, &QPushButton::clicked, this, guarded([this] { save(); }));
    connect(btnCancel, &QPushButton::clicked, this, guarded(this, &QDialog::reject));
    connect(btnTampilkan, &QPushButton::clicked, this, guarded(this, &TfrmTransAngsuran::Tampilkan));
    // A null key is ignored, as when clearInputs empties the combo. The last chosen employee
    // therefore stays in m_shownKaryawan, and its balance stays on screen after a save. Both index
    // changes and typed text are followed because the combo can be edited.
    auto follow = [this] {
        const QVariant key = cbbKaryawan->keyValue();
        if (!key.isNull()) {
            m_shownKaryawan = key;
            showPiutang();
        }
    };
    connect(cbbKaryawan, &QComboBox::currentIndexChanged, this, follow);
    connect(cbbKaryawan, &QComboBox::editTextChanged, this, follow);
}

void TfrmTransAngsuran::refresh()
{
    // Resetting both period dates to today does not reopen qryHistory, so the grid keeps its rows
    // until Tampilkan runs.
    tglawal->setDate(QDate::currentDate());
    tglakhir->setDate(QDate::currentDate());
    cbbKaryawan->setLookup(qryPiutang, QStringLiteral("idkaryawan"), QStringLiteral("nama"));
    kas->reload();
    // This runs last so the balance is looked up in qryPiutang after setLookup has been given it,
    // for the employee still held in m_shownKaryawan.
    showPiutang();
}

void TfrmTransAngsuran::clearInputs()
{
    edTanggal->setDate(QDate::currentDate());
    cbbKaryawan->setKeyValue(QVariant());
    kas->clear();
    edBayar->setValue(0);
    edCatatan->clear();
}

void TfrmTransAngsuran::showPiutang()
{
    // This is a linear scan that compares ids as integers. With m_shownKaryawan 7 and a row whose
    // idkaryawan is 7 and saldo_piutang is 250000, the field shows formatAmount(250000). The loop
    // condition also stops at once when no employee has been chosen.
    const int keyColumn = qryPiutang->fieldIndex(QStringLiteral("idkaryawan"));
    const int saldoColumn = qryPiutang->fieldIndex(QStringLiteral("saldo_piutang"));
    for (int r = 0; !m_shownKaryawan.isNull() && r < qryPiutang->rowCount(); ++r) {
        if (qryPiutang->valueAt(r, keyColumn).toInt() == m_shownKaryawan.toInt()) {
            edPiutang->setText(formatAmount(qryPiutang->valueAt(r, saldoColumn).toDouble()));
            return;
        }
    }
    // This is reached when no employee has been chosen or none has a matching id.
    edPiutang->clear();
}

void TfrmTransAngsuran::Tampilkan()
{
    qryHistory->setParam(QStringLiteral("tglawal"), SqlDate(tglawal->date()));
    qryHistory->setParam(QStringLiteral("tglakhir"), SqlDate(tglakhir->date()));
    // An open query is refreshed with the new parameters. A closed one is opened, which happens
    // the first time Tampilkan runs.
    if (qryHistory->isOpen())
        qryHistory->refresh();
    else
        qryHistory->open();
}

void TfrmTransAngsuran::btnSimpanClick()
{
    // Each check names the widget, its caption and the condition under which the field counts as
    // empty. Angsuran::add applies the same four rules again before anything is written.
    RequireFilled(cbbKaryawan, QStringLiteral("Karyawan"), cbbKaryawan->keyValue().isNull());
    RequireFilled(cbbKas, QStringLiteral("Alokasi Kas"), kas->idkas() <= 0);
    RequireFilled(edBayar, QStringLiteral("Jumlah Bayar"), edBayar->value() <= 0);
    RequireText(edCatatan, QStringLiteral("Keterangan"));

    AngsuranDoc doc;
    doc.idkaryawan = cbbKaryawan->keyValue().toInt();
    doc.tanggal = edTanggal->date();
    doc.nominal_bayar = edBayar->value();
    doc.keterangan = edCatatan->text();
    doc.idkas = kas->idkas();
    // The paying user is the one logged in and is not chosen on the form.
    doc.iduser = CurrentUser.iduser;
    // doc is captured by reference and lives until saveAndConfirm returns. The number that
    // Angsuran::add returns is not kept.
    saveAndConfirm([&] { Angsuran::add(doc); });
    // refresh comes before clearInputs so the balance, read again after the save, is shown for the
    // employee still held. The inputs then return to today's date and empty values.
    refresh();
    clearInputs();
}

void ShowTransAngsuran()
{
    auto *f = findOrCreateForm<TfrmTransAngsuran>(QStringLiteral("frmTransAngsuran"));
    // If loading fails, the form is closed before the exception goes on, so exec is never reached.
    try {
        f->refresh();
        f->clearInputs();
    } catch (const std::exception &) {
        f->close();
        throw;
    }
    f->exec();
}

} // namespace Kandira
