/*
 * Builds the list window's widgets and wires them together. The Add, Edit and Delete actions are
 * created first, and the buttons and pop-up menu entries then fire them, so each handler runs the
 * same from either place. A title click on the grid reaches dbgDaftarTitleClick, which flips the
 * shared direction flag and sorts the query. The protected helpers are for derived lists:
 * offerDetail and loadRowsInBackground are opt-in setups, currentKeyEmpty reports a missing
 * current key, standardDelete wraps a removal with a confirmation and error messages, and
 * showDetailView shows an add/edit dialog for reading only.
 */
#include "DaftarUnit.h"

#include "ProgramIcons.h"
#include "ExportAction.h"
#include "GlobalUnit.h"
#include "TambahUnit.h"
#include "UserAction.h"
#include "UserPrompt.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

namespace Kandira {

TfrmDaftar::TfrmDaftar(QWidget *parent) : TForm(parent)
{
    resize(662, 431);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    dsDaftar = new DataSource(this);
    dsDaftar->setObjectName(QStringLiteral("dsDaftar"));
    qryDaftar = new Query(this);
    qryDaftar->setObjectName(QStringLiteral("qryDaftar"));
    dsDaftar->setDataSet(qryDaftar);

    // The tab widget holds a single page and its tab bar is hidden, so it only frames the grid;
    // NoFocus keeps it out of the focus chain.
    pgcDaftar = new QTabWidget(this);
    pgcDaftar->setObjectName(QStringLiteral("pgcDaftar"));
    pgcDaftar->setFocusPolicy(Qt::NoFocus);
    pgcDaftar->setDocumentMode(true);
    tsDaftar = new QWidget;
    tsDaftar->setObjectName(QStringLiteral("tsDaftar"));
    pgcDaftar->addTab(tsDaftar, QString());
    pgcDaftar->tabBar()->setVisible(false);
    dbgDaftar = new DbGrid(tsDaftar);
    dbgDaftar->setObjectName(QStringLiteral("dbgDaftar"));
    dbgDaftar->setDataSource(dsDaftar);
    auto *pageLayout = new QVBoxLayout(tsDaftar);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(dbgDaftar);
    layout->addWidget(pgcDaftar, 1);

    auto makeAction = [this](const QString &name, const QString &caption, const char *icon) {
        auto *a = new QAction(ProgramIcon(QLatin1String(icon), this), caption, this);
        a->setObjectName(name);
        return a;
    };
    _Tambah = makeAction(QStringLiteral("_Tambah"), QStringLiteral("Tambah"), "list-add");
    _Ubah = makeAction(QStringLiteral("_Ubah"), QStringLiteral("Ubah"), "document-edit");
    _Hapus = makeAction(QStringLiteral("_Hapus"), QStringLiteral("Hapus"), "edit-delete");
    // _Detail has no icon and reaches the pop-up menu only through offerDetail, which appends it
    // after the separator and the export entry.
    _Detail = new QAction(QStringLiteral("Tampilkan Detail"), this);
    _Detail->setObjectName(QStringLiteral("_Detail"));
    connect(_Tambah, &QAction::triggered, this, guarded([this] { _TambahExecute(); }));
    connect(_Ubah, &QAction::triggered, this, guarded([this] { _UbahExecute(); }));
    connect(_Hapus, &QAction::triggered, this, guarded([this] { _HapusExecute(); }));
    connect(_Detail, &QAction::triggered, this, guarded([this] { _DetailExecute(); }));

    pnlButton = new QWidget(this);
    pnlButton->setObjectName(QStringLiteral("pnlButton"));
    pnlButton->setFixedHeight(41);
    auto *buttons = new QHBoxLayout(pnlButton);
    // A button triggers its action and follows the action's enabled state from then on, so
    // disabling _Ubah also disables btnUbah; setAutoDefault(false) keeps a focused button from
    // becoming the default button.
    auto makeButton = [this](const QString &name, const QString &caption, QAction *action) {
        auto *b = new QPushButton(action->icon(), caption, pnlButton);
        b->setObjectName(name);
        b->setFixedSize(75, 25);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, b, &QPushButton::setEnabled);
        return b;
    };
    btnTambah = makeButton(QStringLiteral("btnTambah"), QStringLiteral("Add"), _Tambah);
    btnUbah = makeButton(QStringLiteral("btnUbah"), QStringLiteral("Edit"), _Ubah);
    btnHapus = makeButton(QStringLiteral("btnHapus"), QStringLiteral("Delete"), _Hapus);
    buttons->addWidget(btnTambah);
    buttons->addWidget(btnUbah);
    buttons->addWidget(btnHapus);
    _Export = new ExportAction(this, [this] {
        qryDaftar->waitForRows(); // the whole list, not the rows in so far
        return gridExport(focusedGrid(this, dbgDaftar));
    });
    QAbstractButton *btnExport = _Export->makeButton(pnlButton);
    btnExport->setFixedSize(75, 25);
    buttons->addWidget(btnExport);
    buttons->addStretch();
    layout->addWidget(pnlButton);

    pmDaftar = new QMenu(this);
    pmDaftar->setObjectName(QStringLiteral("pmDaftar"));
    // Menu entries are separate actions that copy the icon and caption once and forward their
    // trigger, so each command still runs through the one handler behind its action.
    auto addEntry = [this](const QString &name, QAction *action) {
        QAction *entry = pmDaftar->addAction(action->icon(), action->text());
        entry->setObjectName(name);
        connect(entry, &QAction::triggered, action, &QAction::trigger);
        return entry;
    };
    mnuTambah = addEntry(QStringLiteral("mnuTambah"), _Tambah);
    mnuUbah = addEntry(QStringLiteral("mnuUbah"), _Ubah);
    mnuHapus = addEntry(QStringLiteral("mnuHapus"), _Hapus);
    pmDaftar->addSeparator();
    mnuExport = addEntry(QStringLiteral("mnuExport"), _Export);
    dbgDaftar->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is in viewport coordinates, hence the viewport's mapToGlobal to open
    // the menu under the pointer.
    connect(dbgDaftar, &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint &pos) { pmDaftar->popup(dbgDaftar->viewport()->mapToGlobal(pos)); }));
    connect(dbgDaftar, &DbGrid::titleClicked, this, guarded(this, &TfrmDaftar::dbgDaftarTitleClick));

    dbgDaftar->setFocus();
}

void TfrmDaftar::offerDetail() { pmDaftar->addAction(_Detail); }

void TfrmDaftar::loadRowsInBackground()
{
    qryDaftar->setLoadsInBackground(true);
    // The reader's own connection failed: the rows are read here, where a
    // lost connection is dealt with and the user told.
    connect(qryDaftar, &Query::loadFailed, this, guarded([this] {
        // This one read runs in the foreground; the scope guard switches background loading back
        // on whether refresh returns or throws.
        qryDaftar->setLoadsInBackground(false);
        const auto restore = qScopeGuard([this] { qryDaftar->setLoadsInBackground(true); });
        qryDaftar->refresh();
    }));
}

void TfrmDaftar::dbgDaftarTitleClick(const QString &field)
{
    // Half a list is not sorted, and the direction stays as it was.
    if (!m_titleClickSorts || qryDaftar->isLoading())
        return;
    // The direction flips before the sort: the flag starts false, so the first click sorts
    // ascending and the next click, on any column, descending.
    const bool ascending = toggleSortDirection();
    qryDaftar->sort(field, ascending);
}

bool TfrmDaftar::currentKeyEmpty() const
{
    // No rows, or no current row (recNo below 0), counts as empty; otherwise the key field's text
    // decides, so a NULL key is empty too.
    if (qryDaftar->isEmpty() || qryDaftar->recNo() < 0)
        return true;
    return qryDaftar->value(qryDaftar->keyField()).toString().isEmpty();
}

void TfrmDaftar::standardDelete(const std::function<void()> &remove, const QString &opening)
{
    // Any answer but OK returns before `remove` runs.
    if (prompt().message(MsgIcon::Question, MsgConfirmDelete, MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    try {
        remove();
    } catch (const EDatabaseError &e) {
        switch (e.errorCode()) {
        case 1062: WarnAndAbort(MsgDataExists);
        case 1451: WarnAndAbort(MsgDataUsed);
        default: WarnAndAbort(ErrorCodeText(e, opening));
        }
    }
}

void TfrmDaftar::showDetailView(TfrmTambah *dialog)
{
    // Staying on top while modeless keeps the dialog in view as the list is used; the disabled
    // pnlData and hidden btnOK leave nothing to edit or store.
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog->pnlData->setEnabled(false);
    dialog->btnOK->setVisible(false);
    dialog->setModal(false);
    // Without a screen, a 1366 by 768 area is assumed. The dialog goes to the right edge, 40
    // pixels above the bottom: on 1920 by 1080, a 600 by 400 dialog lands at (1320, 640).
    const QRect screenArea = screen() ? screen()->geometry() : QRect(0, 0, 1366, 768);
    dialog->move(screenArea.width() - dialog->width(), screenArea.height() - dialog->height() - 40);
    dialog->markPlaced();
    dialog->show();
}

bool TfrmDaftar::formKeyDown(QKeyEvent *key, QWidget *)
{
    // Escape closes the window and Enter moves the focus on through focusNext; true marks the key
    // as handled, and any other key is left to the default handling.
    switch (key->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNext(false);
        return true;
    default:
        return false;
    }
}

} // namespace Kandira
