/*
 * Shows the operator list with a rights panel beside it, on top of TfrmDaftar's list query, grid
 * and buttons. The inherited grid is hidden and replaced by an operator grid on the same data
 * source, and a change-password button is added. Each tick and the Check All box go straight to
 * OperatorAdmin instead of editing query rows. The affected query is then refreshed, so the grid
 * shows what the database holds, also after a refusal. followOperator keeps qryHakAkses on the
 * operator current in qryDaftar, and Add, Edit and Delete call it again afterwards.
 * ShowDataOperator reuses one form and refreshes it on each call.
 */
#include "OperatorUnit.h"

#include "ProgramIcons.h"
#include "FormHelpers.h"
#include "GantiPasswordUnit.h"
#include "GlobalUnit.h"
#include "LoginUnit.h"
#include "OperatorAdmin.h"
#include "TambahOperatorUnit.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace Kandira {

namespace {

// A refusal of the rules or of the database becomes its message; the action ends.
template <class Change>
void refusalsAsMessages(Change change)
{
    try {
        change();
    } catch (const EOperatorRefused &e) {
        WarnAndAbort(e.text());
    } catch (const EDatabaseError &e) {
        RaiseDBError(e);
    }
}

} // namespace

TfrmDataOperator::TfrmDataOperator(QWidget *parent) : TfrmDaftar(parent)
{
    setObjectName(QStringLiteral("frmDataOperator"));
    setWindowTitle(QStringLiteral("Daftar Operator"));
    resize(974, 560);
    // Title clicks do not sort, so the list keeps the iduser order the SQL gives it.
    setTitleClickSorts(false);

    // One request for the list: the employee comes by join.
    qryDaftar->setSql(QStringLiteral("select a.*, b.nik, b.nama as namakaryawan from user a"
                                     " left join karyawan b on b.idkaryawan=a.idkaryawan order by a.iduser"));
    qryDaftar->setUpdateTable(QStringLiteral("user"), QStringLiteral("iduser"));
    qryHakAkses = new Query(this);
    qryHakAkses->setObjectName(QStringLiteral("qryHakAkses"));
    qryHakAkses->setSql(QStringLiteral("select a.iduser, a.idmenu, a.status, b.menuname, b.caption"
                                       " from user_hakakses a join user_mainmenu b on b.idmenu=a.idmenu"
                                       " where (a.iduser=:iduser) order by a.idmenu asc;"));
    qryHakAkses->setUpdateTable(QStringLiteral("user_hakakses"), QStringLiteral("idmenu"), false);
    dsHakAkses = new DataSource(this);
    dsHakAkses->setObjectName(QStringLiteral("dsHakAkses"));
    dsHakAkses->setDataSet(qryHakAkses);

    // The inherited grid only gives way here; DBAdvGrid2 shows the same dsDaftar, so the rights
    // panel can sit beside it.
    dbgDaftar->setVisible(false);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    DBAdvGrid2 = new DbGrid(tsDaftar);
    DBAdvGrid2->setObjectName(QStringLiteral("DBAdvGrid2"));
    DBAdvGrid2->setDataSource(dsDaftar);
    DBAdvGrid2->setColumns({{QStringLiteral("uname"), QStringLiteral("User Name"), 81},
                            {QStringLiteral("nama"), QStringLiteral("Operator"), 157},
                            {QStringLiteral("nik"), QStringLiteral("NIK"), 107},
                            {QStringLiteral("namakaryawan"), QStringLiteral("Nama Karyawan"), 174},
                            {QStringLiteral("superadmin"), QStringLiteral("Super Admin"), 88, {}, true, true},
                            {QStringLiteral("aktif"), QStringLiteral("Aktif"), 45, {}, true, true}});
    // With the operator grid fixed at this width, the rights panel added with stretch 1 takes
    // whatever width is left.
    DBAdvGrid2->setFixedWidth(697);
    body->addWidget(DBAdvGrid2);

    pnlDtl = new QWidget(tsDaftar);
    pnlDtl->setObjectName(QStringLiteral("pnlDtl"));
    auto *detail = new QVBoxLayout(pnlDtl);
    detail->setContentsMargins(0, 0, 0, 0);
    auto *header = new QFrame(pnlDtl);
    header->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *headerRow = new QHBoxLayout(header);
    auto *title = new QLabel(QStringLiteral("Access Level"), header);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    CheckBox1 = new QCheckBox(QStringLiteral("Check All"), header);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    headerRow->addWidget(title);
    headerRow->addStretch();
    headerRow->addWidget(CheckBox1);
    detail->addWidget(header);
    DBAdvGrid1 = new DbGrid(pnlDtl);
    DBAdvGrid1->setObjectName(QStringLiteral("DBAdvGrid1"));
    DBAdvGrid1->setDataSource(dsHakAkses);
    DBAdvGrid1->setColumns({{QStringLiteral("caption"), QStringLiteral("Nama Menu"), 171},
                            {QStringLiteral("status"), QStringLiteral("Akses"), 45, {}, true, true}});
    detail->addWidget(DBAdvGrid1, 1);
    body->addWidget(pnlDtl, 1);
    tsDaftar->layout()->addItem(body);

    _GantiPassword = new QAction(ProgramIcon(QStringLiteral("system-lock-screen"), this), QStringLiteral("Ganti Password"), this);
    _GantiPassword->setObjectName(QStringLiteral("_GantiPassword"));
    btnGantiPassword = new QPushButton(_GantiPassword->icon(), QStringLiteral("Change Password"), pnlButton);
    btnGantiPassword->setObjectName(QStringLiteral("btnGantiPassword"));
    btnGantiPassword->setAutoDefault(false);
    // pnlButton's layout is cast to QHBoxLayout so the button can be inserted at index 3 among the
    // inherited buttons.
    static_cast<QHBoxLayout *>(pnlButton->layout())->insertWidget(3, btnGantiPassword);
    // The button only triggers the action, so a click and the action itself share the one guarded
    // handler.
    connect(btnGantiPassword, &QPushButton::clicked, _GantiPassword, &QAction::trigger);
    connect(_GantiPassword, &QAction::triggered, this, guarded([this] { _GantiPasswordExecute(); }));

    connect(qryDaftar, &Query::currentChanged, this, guarded([this] { followOperator(); }));
    connect(DBAdvGrid2, &DbGrid::checkToggled, this, guarded(this, &TfrmDataOperator::operatorTicked));
    connect(DBAdvGrid1, &DbGrid::checkToggled, this,
            guarded([this](int row, const QString &, bool checked) { rightTicked(row, checked); }));
    connect(CheckBox1, &QCheckBox::clicked, this, guarded(this, &TfrmDataOperator::CheckBox1Click));
    // "Check All" shows whether every right of the operator is granted.
    connect(qryHakAkses, &Query::rowsReset, this, guarded([this] {
        // An empty rights list leaves Check All unticked; otherwise the loop stops at the first
        // status that is not 1. For statuses 1, 1, 0 it ends false after the third row.
        bool all = qryHakAkses->rowCount() > 0;
        const int status = qryHakAkses->fieldIndex(QStringLiteral("status"));
        for (int row = 0; all && row < qryHakAkses->rowCount(); ++row)
            all = qryHakAkses->valueAt(row, status).toInt() == 1;
        CheckBox1->setChecked(all);
    }));
    DBAdvGrid2->setFocus();
}

void TfrmDataOperator::openQueries()
{
    // Whether the list was refreshed or newly opened, followOperator then moves the rights to the
    // current row.
    if (qryDaftar->isOpen())
        qryDaftar->refresh();
    else
        qryDaftar->open();
    followOperator();
}

int TfrmDataOperator::selectedId() const
{
    // A negative recNo means there is no current row; the resulting 0 is what callers treat as
    // "nothing selected".
    return qryDaftar->recNo() < 0 ? 0 : qryDaftar->value(QStringLiteral("iduser")).toInt();
}

// The rights grid shows the selected operator's rights.
void TfrmDataOperator::followOperator()
{
    // While the list row is being edited, the rights grid stays as it is.
    if (!qryDaftar->isOpen() || qryDaftar->isEditing())
        return;
    const int id = selectedId();
    // For the same operator the open query is only refreshed. A different operator, or an empty
    // rights list, reopens it with the new iduser parameter.
    if (qryHakAkses->isOpen() && qryHakAkses->rowCount() > 0
        && qryHakAkses->valueAt(0, qryHakAkses->fieldIndex(QStringLiteral("iduser"))).toInt() == id) {
        qryHakAkses->refresh();
        return;
    }
    qryHakAkses->close();
    qryHakAkses->setParam(QStringLiteral("iduser"), id);
    qryHakAkses->open();
}

void TfrmDataOperator::operatorTicked(int row, const QString &field, bool checked)
{
    // The tick may come from any row, so that row is made current before its id is read.
    qryDaftar->setRecNo(row);
    const int id = selectedId();
    if (id == 0)
        return;
    try {
        // Refusals become warnings that end in EAbort, which is swallowed here so the refresh
        // below still runs.
        refusalsAsMessages([&] { OperatorAdmin::SetFlag(id, field, checked, CurrentUser.iduser); });
    } catch (const EAbort &) {
    }
    // The refresh runs after a refusal too, so the clicked tick goes back to the stored value.
    qryDaftar->refresh();
}

void TfrmDataOperator::rightTicked(int row, bool checked)
{
    qryHakAkses->setRecNo(row);
    const int id = selectedId();
    const int menu = qryHakAkses->value(QStringLiteral("idmenu")).toInt();
    // Menu id 0 means no rights row is current, and nothing is sent.
    if (id == 0 || menu == 0)
        return;
    try {
        refusalsAsMessages([&] { OperatorAdmin::SetRight(id, menu, checked); });
    } catch (const EAbort &) {
    }
    qryHakAkses->refresh();
}

void TfrmDataOperator::CheckBox1Click(bool checked)
{
    const int id = selectedId();
    if (id == 0)
        return;
    try {
        // One update for every right of the operator; the rowsReset handler then sets Check All
        // from what was stored.
        refusalsAsMessages([&] { OperatorAdmin::SetAllRights(id, checked); });
    } catch (const EAbort &) {
    }
    qryHakAkses->refresh();
}

void TfrmDataOperator::_TambahExecute()
{
    ShowTambahOperator(qryDaftar, true);
    // Run after the dialog so the rights grid matches whichever operator row is then current.
    followOperator();
}

void TfrmDataOperator::_UbahExecute()
{
    if (currentKeyEmpty())
        return;
    const int id = selectedId();
    if (ShowTambahOperator(qryDaftar, false) && id == CurrentUser.iduser) {
        // Later documents record the operator as he now stands.
        auto row = OpenQuery(QStringLiteral("select iduser, uname, pwd, nama from user where iduser=%1").arg(id));
        if (!row->isEmpty()) {
            CurrentUser.uname = row->text(QStringLiteral("uname"));
            CurrentUser.pwd = row->text(QStringLiteral("pwd"));
            CurrentUser.nama = row->text(QStringLiteral("nama"));
        }
    }
    followOperator();
}

void TfrmDataOperator::_HapusExecute()
{
    if (currentKeyEmpty())
        return;
    const int id = selectedId();
    // Only EOperatorRefused is turned into a warning here; other exceptions are left to
    // standardDelete.
    standardDelete([&] {
        try {
            OperatorAdmin::Delete(id, CurrentUser.iduser);
        } catch (const EOperatorRefused &e) {
            WarnAndAbort(e.text());
        }
    });
    // The list and rights are reloaded whether or not the delete went through.
    qryDaftar->refresh();
    followOperator();
}

void TfrmDataOperator::_GantiPasswordExecute()
{
    if (currentKeyEmpty())
        return;
    // The password dialog works on the selected operator's id, which need not be the logged-in
    // one.
    ShowGantiPassword(selectedId());
}

void ShowDataOperator()
{
    // One form is reused across calls. A call while it is already showing only refreshes the
    // queries, since exec runs only when the form is not visible.
    auto *f = findOrCreateForm<TfrmDataOperator>(QStringLiteral("frmDataOperator"));
    f->openQueries();
    if (!f->isVisible())
        f->exec();
}

} // namespace Kandira
