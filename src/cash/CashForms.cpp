/*
 * Supplies parts shared by the cash windows. TfrmDataKasPeriode is a list window whose query is
 * filtered by a date period. Tampilkan binds the two dates and opens or refreshes the list, and
 * Bersihkan closes it. Each add, edit or delete goes through showEntry or removeCurrent and then
 * reads the list again for the period last asked for. KasLookup pairs an account combo with a
 * label showing the chosen account's saldo from its own query. addInputGroup builds the input area
 * of an entry window, and saveAndConfirm wraps a save with its refusal warning and confirmation.
 */
#include "CashForms.h"

#include "CashDocuments.h"
#include "FormatSettings.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "UserAction.h"

#include "UserPrompt.h"

#include <QHBoxLayout>
#include <QTabWidget>

namespace Kandira {

TfrmDataKasPeriode::TfrmDataKasPeriode(const PeriodListSetup &setup, QWidget *parent) : TfrmDaftar(parent)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    resize(760, 480);
    qryDaftar->setSql(setup.sql);
    qryDaftar->setUpdateTable(QString(), setup.keyField);
    dbgDaftar->setColumns(setup.columns);

    grpPeriode = new QGroupBox(setup.periodCaption, this);
    grpPeriode->setObjectName(QStringLiteral("grpPeriode"));
    auto *row = new QHBoxLayout(grpPeriode);
    xtglawal = new DateEdit(grpPeriode);
    xtglawal->setObjectName(QStringLiteral("xtglawal"));
    xtglakhir = new DateEdit(grpPeriode);
    xtglakhir->setObjectName(QStringLiteral("xtglakhir"));
    auto *lblAwal = new QLabel(QStringLiteral("Tanggal : "), grpPeriode);
    lblAwal->setBuddy(xtglawal);
    auto *lblAkhir = new QLabel(QStringLiteral("s/d"), grpPeriode);
    lblAkhir->setBuddy(xtglakhir);
    btnTampilkan = new QPushButton(QStringLiteral("Tampilkan"), grpPeriode);
    btnTampilkan->setObjectName(QStringLiteral("btnTampilkan"));
    btnTampilkan->setAutoDefault(false);
    btnBersihkan = new QPushButton(QStringLiteral("Bersihkan"), grpPeriode);
    btnBersihkan->setObjectName(QStringLiteral("btnBersihkan"));
    btnBersihkan->setAutoDefault(false);
    row->addWidget(lblAwal);
    row->addWidget(xtglawal);
    row->addWidget(lblAkhir);
    row->addWidget(xtglakhir);
    row->addWidget(btnTampilkan);
    row->addWidget(btnBersihkan);
    row->addStretch();
    // Index 0 puts the period group above whatever the list window has already laid out.
    mainLayout()->insertWidget(0, grpPeriode);
    connect(btnTampilkan, &QPushButton::clicked, this, guarded(this, &TfrmDataKasPeriode::Tampilkan));
    connect(btnBersihkan, &QPushButton::clicked, this, guarded(this, &TfrmDataKasPeriode::Bersihkan));
    // listChanged follows both row moves and the list being closed.
    connect(qryDaftar, &Query::currentChanged, this, guarded([this] { listChanged(); }));
    connect(qryDaftar, &Query::closed, this, guarded([this] { listChanged(); }));
    // The window starts with today's dates and the list closed, and nothing is read until
    // Tampilkan.
    Bersihkan();
}

// The cast is unchecked and relies on the layout that TfrmDaftar set being a QVBoxLayout.
QVBoxLayout *TfrmDataKasPeriode::mainLayout() const { return static_cast<QVBoxLayout *>(layout()); }

void TfrmDataKasPeriode::Tampilkan()
{
    // These names must match :xtglawal and :xtglakhir in setup.sql.
    qryDaftar->setParam(QStringLiteral("xtglawal"), SqlDate(xtglawal->date()));
    qryDaftar->setParam(QStringLiteral("xtglakhir"), SqlDate(xtglakhir->date()));
    if (qryDaftar->isOpen())
        qryDaftar->refresh();
    else
        qryDaftar->open();
    listChanged();
}

void TfrmDataKasPeriode::Bersihkan()
{
    xtglawal->setDate(QDate::currentDate());
    xtglakhir->setDate(QDate::currentDate());
    // Because the list is closed rather than emptied, reread leaves it closed until Tampilkan runs
    // again.
    qryDaftar->close();
    listChanged();
}

void TfrmDataKasPeriode::reread()
{
    // The period shown stays as it was asked for.
    if (qryDaftar->isOpen())
        qryDaftar->refresh();
    listChanged();
}

void TfrmDataKasPeriode::_TambahExecute()
{
    // true opens the entry for a new document. Reading afterwards shows a new row if it falls
    // inside the period.
    showEntry(true);
    reread();
}

void TfrmDataKasPeriode::_UbahExecute()
{
    // Editing nothing would move money with no document behind it.
    if (currentKeyEmpty())
        RequireFilled(dbgDaftar, QStringLiteral("Master Data"), true);
    showEntry(false);
    reread();
}

void TfrmDataKasPeriode::_HapusExecute()
{
    // With no row selected, delete does nothing and shows no message.
    if (currentKeyEmpty())
        return;
    QString refused;
    try {
        standardDelete([this] { removeCurrent(); });
    } catch (const EDocumentRefused &e) {
        refused = e.text();
    } catch (...) {
        reread();
        throw;
    }
    // Read again whatever happened, so the same row is never reversed twice.
    reread();
    if (!refused.isEmpty())
        WarnAndAbort(refused);
}

// ---- KasLookup ---------------------------------------------------------------

KasLookup::KasLookup(QWidget *owner, const QString &name, bool redWhenNotPositive)
    : QObject(owner), m_red(redWhenNotPositive)
{
    query = new Query(this);
    // All accounts are read on each reload, and showSaldo takes saldo from these rows, so the
    // balance shown is the one from the last reload.
    query->setSql(QStringLiteral("select * from kas;"));
    m_row = new QWidget(owner);
    auto *layout = new QHBoxLayout(m_row);
    layout->setContentsMargins(0, 0, 0, 0);
    combo = new DbLookupCombo(m_row);
    combo->setObjectName(name);
    saldoLabel = new QLabel(m_row);
    saldoLabel->setObjectName(QStringLiteral("lblSaldo_") + name);
    saldoLabel->setMinimumWidth(110);
    saldoLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(combo, 1);
    layout->addWidget(saldoLabel);
    // Focus given to the row, as buddy or by tabbing, goes to the combo.
    m_row->setFocusProxy(combo);
    connect(combo, &QComboBox::currentIndexChanged, this, guarded(this, &KasLookup::showSaldo));
    connect(combo, &QComboBox::editTextChanged, this, guarded(this, &KasLookup::showSaldo));
}

void KasLookup::reload()
{
    combo->setLookup(query, QStringLiteral("idkas"), QStringLiteral("kas"));
    showSaldo();
}

void KasLookup::clear()
{
    combo->setKeyValue(QVariant());
    showSaldo();
}

void KasLookup::select(int idkas)
{
    combo->setKeyValue(idkas);
    showSaldo();
}

void KasLookup::showSaldo()
{
    const QVariant key = combo->keyValue();
    if (key.isNull()) {
        saldoLabel->clear();
        return;
    }
    const int keyColumn = query->fieldIndex(QStringLiteral("idkas"));
    const int saldoColumn = query->fieldIndex(QStringLiteral("saldo"));
    for (int r = 0; r < query->rowCount(); ++r) {
        if (query->valueAt(r, keyColumn).toInt() == key.toInt()) {
            const double saldo = query->valueAt(r, saldoColumn).toDouble();
            saldoLabel->setText(formatAmount(saldo));
            if (m_red)
                saldoLabel->setStyleSheet(saldo > 0 ? QStringLiteral("color: black") : QStringLiteral("color: red"));
            return;
        }
    }
    // Reached when the key matches none of the loaded accounts.
    saldoLabel->clear();
}

// ---- Entry windows -------------------------------------------------------------

QFormLayout *addInputGroup(TfrmTransaksi *form, const QString &pageCaption, const QString &groupCaption)
{
    // Panel2 must not have a layout yet, because Qt refuses to set a second layout on a widget.
    // Call this once per window.
    auto *panelLayout = new QVBoxLayout(form->Panel2);
    QWidget *host = form->Panel2;
    // With an empty page caption, the group goes straight into Panel2. Otherwise it goes into the
    // single tab of a new tab widget.
    if (!pageCaption.isEmpty()) {
        auto *pages = new QTabWidget(form->Panel2);
        pages->setObjectName(QStringLiteral("pgcInput"));
        host = new QWidget;
        pages->addTab(host, pageCaption);
        panelLayout->addWidget(pages);
        panelLayout = new QVBoxLayout(host);
    }
    auto *group = new QGroupBox(groupCaption, host);
    group->setObjectName(QStringLiteral("grpInput"));
    panelLayout->addWidget(group);
    return new QFormLayout(group);
}

void saveAndConfirm(const std::function<void()> &save)
{
    try {
        save();
    } catch (const EDocumentRefused &e) {
        WarnAndAbort(e.text());
    }
    prompt().message(MsgIcon::Information, MsgSaved, MsgButtons::Ok);
}

} // namespace Kandira
