/*
 * Shows the employees of one position (jabatan) and, for the selected employee, their reseller
 * stock, goods-out notes and deposits within two date ranges. btnOK opens the employee list. Each
 * change of current employee reaches employeeChanged, which re-reads the right side only when the
 * id differs from m_shownKaryawan. Adding, detailing and deleting notes go through the base list's
 * actions, while deposits use their own buttons. Each of these re-reads the affected stock and
 * list afterwards, keeping the selected row where it is still listed.
 */
#include "ResellerUnit.h"

#include "ProgramIcons.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "GoodsOutDocument.h"
#include "ReportData.h"
#include "ReportEngine.h"
#include "ReportStatements.h"
#include "SetoranDocument.h"
#include "SetoranResellerUnit.h"
#include "TambahTransaksiResellerUnit.h"
#include "UserAction.h"
#include "UserPrompt.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace Kandira {

namespace {

// Bold 9-point Tahoma, used for every section title on the window.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setFont(QFont(QStringLiteral("Tahoma"), 9, QFont::Bold));
    return l;
}

// autoDefault is turned off so a focused button does not become the default button that Enter
// presses in the dialog.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// A period's documents of one employee: the day filter written so the
// (idkaryawan, tanggal) index serves it, both days included.
QString periodOf(const QString &select)
{
    // The upper bound is "before the next day", so rows on the last day count whatever their time.
    // For example, tgl_akhir D includes everything before D+1 at midnight.
    return select + QStringLiteral(" where (a.idkaryawan=:idkaryawan) and (a.tanggal>=:tgl_awal)"
                                   " and (a.tanggal<date_add(:tgl_akhir, interval 1 day))");
}

} // namespace

// Builds the layout and the queries; the data itself is loaded by RefreshForm and later by the
// employee selection.
TfrmDataReseller::TfrmDataReseller(QWidget *parent) : TfrmDaftar(parent)
{
    setWindowTitle(QStringLiteral("Daftar Reseller"));
    resize(1100, 640);
    // The documents have buttons of their own on each page.
    pnlButton->hide();

    qryJabatan = new Query(this);
    qryJabatan->setObjectName(QStringLiteral("qryJabatan"));
    qryJabatan->setSql(QStringLiteral("select * from jabatan order by jabatan;"));
    // The employee list opens only for the position chosen in edtJabatan, through the :idjabatan
    // parameter.
    qryDaftar->setSql(QStringLiteral("select * from karyawan where idjabatan=:idjabatan order by nama;"));
    qryDaftar->setUpdateTable(QStringLiteral("karyawan"), QStringLiteral("idkaryawan"));
    qryStokReseller = new Query(this);
    qryStokReseller->setObjectName(QStringLiteral("qryStokReseller"));
    // Only batches with non-zero stock are listed, in the same order the delete locks them.
    qryStokReseller->setSql(QStringLiteral(
        "select a.*, b.namabarang from reseller_stok a join barang b on b.kodebarang=a.kodebarang"
        " where (a.idkaryawan=:idkaryawan) and (a.stok<>0) order by a.kodebarang, a.expired_tanggal, a.hargajual;"));
    qryTrans = new Query(this);
    qryTrans->setObjectName(QStringLiteral("qryTrans"));
    qryTrans->setSql(periodOf(QStringLiteral("select a.* from reseller a")) + QStringLiteral(" order by a.tanggal, a.nonotareseller;"));
    qryTrans->setUpdateTable(QStringLiteral("reseller"), QStringLiteral("nonotareseller"), false);
    qrySetoran = new Query(this);
    qrySetoran->setObjectName(QStringLiteral("qrySetoran"));
    qrySetoran->setSql(periodOf(QStringLiteral("select a.*, b.kas from reseller_setoran a left join kas b on b.idkas=a.idkas"))
                       + QStringLiteral(" order by a.tanggal, a.nonotasetoran;"));
    qrySetoran->setUpdateTable(QStringLiteral("reseller_setoran"), QStringLiteral("nonotasetoran"), false);

    // The employee panel on the left, the stock and the documents on the right.
    auto *page = qobject_cast<QVBoxLayout *>(tsDaftar->layout());
    // The base class's grid is taken out of its page and placed in the splitter's left column.
    page->removeWidget(dbgDaftar);
    auto *split = new QSplitter(Qt::Horizontal, tsDaftar);
    page->addWidget(split);

    auto *left = new QWidget(split);
    auto *leftColumn = new QVBoxLayout(left);
    auto *positionRow = new QHBoxLayout;
    edtJabatan = new DbLookupCombo(left);
    edtJabatan->setObjectName(QStringLiteral("edtJabatan"));
    edtJabatan->setLookup(qryJabatan, QStringLiteral("idjabatan"), QStringLiteral("jabatan"));
    auto *jabatanLabel = new QLabel(QStringLiteral("Jabatan"), left);
    jabatanLabel->setBuddy(edtJabatan);
    btnOK = button(QStringLiteral("btnOK"), QString(), left);
    btnOK->setIcon(ProgramIcon(QStringLiteral("go-next"), this));
    btnOK->setToolTip(QStringLiteral("Tampilkan karyawan"));
    btnOK->setAccessibleName(QStringLiteral("Tampilkan karyawan"));
    btnOK->setFixedWidth(28);
    positionRow->addWidget(jabatanLabel);
    positionRow->addWidget(edtJabatan, 1);
    positionRow->addWidget(btnOK);
    leftColumn->addLayout(positionRow);
    auto *employeesLabel = heading(QStringLiteral("Informasi Karyawan Reseller"), left);
    employeesLabel->setBuddy(dbgDaftar);
    leftColumn->addWidget(employeesLabel);
    dbgDaftar->setParent(left);
    dbgDaftar->setColumns({{QStringLiteral("nama"), QStringLiteral("Nama"), 160},
                           {QStringLiteral("nik"), QStringLiteral("NIK"), 70},
                           {QStringLiteral("idkaryawan"), QString(), 0, QString(), false}});
    leftColumn->addWidget(dbgDaftar, 1);

    auto *right = new QWidget(split);
    auto *rightColumn = new QVBoxLayout(right);
    auto *stockSource = new DataSource(this);
    stockSource->setDataSet(qryStokReseller);
    DBAdvGrid1 = new DbGrid(right);
    DBAdvGrid1->setObjectName(QStringLiteral("DBAdvGrid1"));
    DBAdvGrid1->setDataSource(stockSource);
    DBAdvGrid1->setColumns({{QStringLiteral("kodebarang"), QStringLiteral("Kode Barang"), 90},
                            {QStringLiteral("namabarang"), QStringLiteral("Nama Barang"), 220},
                            {QStringLiteral("expired_tanggal"), QStringLiteral("Expired Date"), 95},
                            {QStringLiteral("stok"), QStringLiteral("Stok"), 60, QStringLiteral(",0")},
                            {QStringLiteral("hargajual"), QStringLiteral("Harga Jual"), 90, QStringLiteral(",0")}});
    auto *stockLabel = heading(QStringLiteral("Stok Persediaan Produk pada Reseller"), right);
    stockLabel->setBuddy(DBAdvGrid1);
    rightColumn->addWidget(stockLabel);
    rightColumn->addWidget(DBAdvGrid1, 2);
    rightColumn->addWidget(heading(QStringLiteral("Daftar Transaksi Reseller"), right));

    pgcTransaksi = new QTabWidget(right);
    pgcTransaksi->setObjectName(QStringLiteral("pgcTransaksi"));
    auto *transSource = new DataSource(this);
    transSource->setDataSet(qryTrans);
    auto *depositSource = new DataSource(this);
    depositSource->setDataSet(qrySetoran);
    // buildPage fills the date edits, buttons and grid members through its reference parameters.
    tsPengambilan = buildPage(QStringLiteral("Transaksi Pengambilan Produk"), tgl_awal, tgl_akhir,
                              btnTampilkanPengambilan, btnTambahPengambilan, btnHapusPengambilan, btnPrintPengambilan,
                              DBAdvGrid2, transSource, QStringLiteral("Pengambilan"));
    tsPengambilan->setObjectName(QStringLiteral("tsPengambilan"));
    DBAdvGrid2->setObjectName(QStringLiteral("DBAdvGrid2"));
    DBAdvGrid2->setColumns({{QStringLiteral("nonotareseller"), QStringLiteral("Nota Reseller"), 110},
                            {QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 90},
                            {QStringLiteral("total"), QStringLiteral("Total"), 110, QStringLiteral(",0")}});
    tsSetoran = buildPage(QStringLiteral("Transaksi Setoran Penjualan"), tglawal_setoran, tglakhir_setoran,
                          btnTampilkanSetoran, btnTambahSetoran, btnHapusSetoran, btnPrintSetoran, DBAdvGrid3,
                          depositSource, QStringLiteral("Setoran"));
    tsSetoran->setObjectName(QStringLiteral("tsSetoran"));
    DBAdvGrid3->setObjectName(QStringLiteral("DBAdvGrid3"));
    DBAdvGrid3->setColumns({{QStringLiteral("nonotasetoran"), QStringLiteral("Nota Setoran"), 100},
                            {QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 85},
                            {QStringLiteral("total_penjualan"), QStringLiteral("Total Penjualan"), 100, QStringLiteral(",0")},
                            {QStringLiteral("komisi_nominal"), QStringLiteral("Komisi Reseller"), 95, QStringLiteral(",0")},
                            {QStringLiteral("biaya_transport"), QStringLiteral("Biaya Transport"), 95, QStringLiteral(",0")},
                            {QStringLiteral("total_setoran"), QStringLiteral("Total Setoran"), 95, QStringLiteral(",0")},
                            {QStringLiteral("total_bayar"), QStringLiteral("Total Bayar"), 95, QStringLiteral(",0")},
                            {QStringLiteral("hutang_bayar"), QStringLiteral("Hutang Bayar"), 95, QStringLiteral(",0")},
                            {QStringLiteral("kas"), QStringLiteral("Kas"), 90}});
    pgcTransaksi->addTab(tsPengambilan, QStringLiteral("Pengambilan Produk"));
    pgcTransaksi->addTab(tsSetoran, QStringLiteral("Setoran Penjualan"));
    rightColumn->addWidget(pgcTransaksi, 3);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    split->setSizes({270, 830});

    // The goods-out page runs the list's own actions; its grid has their menu.
    _Tambah->setText(QStringLiteral("Tambah Pengambilan"));
    _Hapus->setText(QStringLiteral("Hapus Pengambilan"));
    _Detail->setText(QStringLiteral("Detail Pengambilan"));
    // The buttons trigger the same actions as the grid's context menu, so both run _TambahExecute
    // and _HapusExecute.
    connect(btnTambahPengambilan, &QPushButton::clicked, _Tambah, &QAction::trigger);
    connect(btnHapusPengambilan, &QPushButton::clicked, _Hapus, &QAction::trigger);
    DBAdvGrid2->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBAdvGrid2->addActions({_Tambah, _Hapus, _Detail});
    DBAdvGrid2->setObjectName(QStringLiteral("DBAdvGrid2"));
    // The employee grid keeps no pop-up menu of the base's add / edit / delete.
    dbgDaftar->setContextMenuPolicy(Qt::NoContextMenu);

    connect(btnOK, &QPushButton::clicked, this, guarded([this] { listEmployees(); }));
    connect(btnTampilkanPengambilan, &QPushButton::clicked, this, guarded([this] {
        // No list is opened until an employee is selected; the check gets edtJabatan as its focus
        // widget.
        requireEmployee(edtJabatan, QStringLiteral("Nama Karyawan"));
        refreshGoodsOut();
    }));
    connect(btnTampilkanSetoran, &QPushButton::clicked, this, guarded([this] {
        requireEmployee(edtJabatan, QStringLiteral("Nama Karyawan"));
        refreshDeposits();
    }));
    connect(btnPrintPengambilan, &QPushButton::clicked, this, guarded([this] { printReport(false); }));
    connect(btnPrintSetoran, &QPushButton::clicked, this, guarded([this] { printReport(true); }));
    connect(btnTambahSetoran, &QPushButton::clicked, this, guarded([this] { addDeposit(); }));
    connect(btnHapusSetoran, &QPushButton::clicked, this, guarded([this] { deleteDeposit(); }));

    // Both signals go to employeeChanged, whose m_shownKaryawan guard keeps repeated signals from
    // re-reading the same employee.
    connect(qryDaftar, &Query::currentChanged, this, guarded([this] { employeeChanged(); }));
    connect(qryDaftar, &Query::closed, this, guarded([this] { employeeChanged(); }));
    // Each grid sorts its own query by the clicked title, with one shared direction switch.
    for (DbGrid *g : {DBAdvGrid1, DBAdvGrid2, DBAdvGrid3})
        connect(g, &DbGrid::titleClicked, this, guarded([this, g](const QString &field) { sortBy(g, field); }));

    setTabOrder(edtJabatan, btnOK);
    setTabOrder(btnOK, dbgDaftar);
    edtJabatan->setFocus();
}

// The suffix decides the object names. For example, "Setoran" gives tglawal_setoran and
// btnTampilkanSetoran, while any other suffix gives tgl_awal for the start date.
QWidget *TfrmDataReseller::buildPage(const QString &headingText, DateEdit *&from, DateEdit *&to, QPushButton *&show,
                                     QPushButton *&add, QPushButton *&remove, QPushButton *&print, DbGrid *&grid,
                                     DataSource *source, const QString &suffix)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->addWidget(heading(headingText, page));
    auto *row = new QHBoxLayout;
    from = new DateEdit(page);
    to = new DateEdit(page);
    from->setObjectName(suffix == QLatin1String("Setoran") ? QStringLiteral("tglawal_setoran") : QStringLiteral("tgl_awal"));
    to->setObjectName(suffix == QLatin1String("Setoran") ? QStringLiteral("tglakhir_setoran") : QStringLiteral("tgl_akhir"));
    auto *fromLabel = new QLabel(QStringLiteral("Tanggal : "), page);
    fromLabel->setBuddy(from);
    auto *toLabel = new QLabel(QStringLiteral("- "), page);
    toLabel->setBuddy(to);
    show = button(QStringLiteral("btnTampilkan") + suffix, QStringLiteral("Tampilkan"), page);
    add = button(QStringLiteral("btnTambah") + suffix, QStringLiteral("Tambah"), page);
    remove = button(QStringLiteral("btnHapus") + suffix, QStringLiteral("Hapus"), page);
    print = button(QStringLiteral("btnPrint") + suffix, QStringLiteral("Print"), page);
    row->addWidget(fromLabel);
    row->addWidget(from);
    row->addWidget(toLabel);
    row->addWidget(to);
    for (QPushButton *b : {show, add, remove, print})
        row->addWidget(b);
    row->addStretch();
    column->addLayout(row);
    grid = new DbGrid(page);
    grid->setDataSource(source);
    column->addWidget(grid, 1);
    return page;
}

// A key that is not a number gives 0, as QVariant::toInt does.
int TfrmDataReseller::idjabatan() const { return edtJabatan->keyValue().toInt(); }

// Returns 0 when the list is closed, empty or has no current row; callers treat 0 or less as no
// employee.
int TfrmDataReseller::idkaryawan() const
{
    if (!qryDaftar->isOpen() || qryDaftar->isEmpty() || qryDaftar->recNo() < 0)
        return 0;
    return qryDaftar->value(QStringLiteral("idkaryawan")).toInt();
}

QString TfrmDataReseller::namaKaryawan() const
{
    return idkaryawan() > 0 ? qryDaftar->text(QStringLiteral("nama")) : QString();
}

// The empty string stands for no current note, which deleteDocument and printReport check for.
QString TfrmDataReseller::currentNota() const
{
    if (!qryTrans->isOpen() || qryTrans->isEmpty() || qryTrans->recNo() < 0)
        return QString();
    return qryTrans->text(QStringLiteral("nonotareseller"));
}

QString TfrmDataReseller::currentSetoran() const
{
    if (!qrySetoran->isOpen() || qrySetoran->isEmpty() || qrySetoran->recNo() < 0)
        return QString();
    return qrySetoran->text(QStringLiteral("nonotasetoran"));
}

// Opens the positions the first time and re-reads them afterwards. It also goes back to the
// goods-out tab and sets all four dates to today.
void TfrmDataReseller::RefreshForm()
{
    if (qryJabatan->isOpen())
        qryJabatan->refresh();
    else
        qryJabatan->open();
    edtJabatan->reload();
    pgcTransaksi->setCurrentIndex(0);
    const QDate today = QDate::currentDate();
    for (DateEdit *d : {tgl_awal, tgl_akhir, tglawal_setoran, tglakhir_setoran})
        d->setDate(today);
}

void TfrmDataReseller::listEmployees()
{
    // With no position chosen the employee list is left as it is.
    if (edtJabatan->text().isEmpty() || edtJabatan->keyValue().isNull())
        return;
    qryDaftar->setParam(QStringLiteral("idjabatan"), edtJabatan->keyValue());
    // Reset so that the employeeChanged call below sees a change and re-reads the right side, even
    // when the same employee ends up current again.
    m_shownKaryawan = -1;
    qryDaftar->close();
    qryDaftar->open();
    employeeChanged();
}

// Everything on the right belongs to one employee: another employee (or
// none) re-reads the stock and both lists.
void TfrmDataReseller::employeeChanged()
{
    const int id = idkaryawan();
    if (id == m_shownKaryawan)
        return;
    m_shownKaryawan = id;
    // With no employee, all three right-hand queries close and nothing from the previous employee
    // stays on screen.
    if (id <= 0) {
        qryStokReseller->close();
        qryTrans->close();
        qrySetoran->close();
        return;
    }
    refreshStock();
    refreshGoodsOut();
    refreshDeposits();
}

void TfrmDataReseller::refreshStock()
{
    // Closed first so that, with no employee, the grid is left empty rather than showing the
    // previous rows.
    qryStokReseller->close();
    if (idkaryawan() <= 0)
        return;
    qryStokReseller->setParam(QStringLiteral("idkaryawan"), idkaryawan());
    qryStokReseller->open();
}

namespace {
void reopenPeriod(Query *q, int idkaryawan, const QDate &from, const QDate &to)
{
    // The key of the current row is read before closing, since closing loses the position.
    const QString keep = q->isOpen() && !q->isEmpty() && q->recNo() >= 0 ? q->text(q->keyField()) : QString();
    q->close();
    // With no employee the list stays closed.
    if (idkaryawan <= 0)
        return;
    q->setParam(QStringLiteral("idkaryawan"), idkaryawan);
    q->setParam(QStringLiteral("tgl_awal"), SqlDate(from));
    q->setParam(QStringLiteral("tgl_akhir"), SqlDate(to));
    q->open();
    // The row the user was on, when it is still listed.
    for (int r = 0; !keep.isEmpty() && r < q->rowCount(); ++r)
        if (q->valueAt(r, q->fieldIndex(q->keyField())).toString() == keep) {
            q->setRecNo(r);
            break;
        }
}
} // namespace

void TfrmDataReseller::refreshGoodsOut() { reopenPeriod(qryTrans, idkaryawan(), tgl_awal->date(), tgl_akhir->date()); }

void TfrmDataReseller::refreshDeposits()
{
    reopenPeriod(qrySetoran, idkaryawan(), tglawal_setoran->date(), tglakhir_setoran->date());
}

void TfrmDataReseller::requireEmployee(QWidget *focus, const QString &caption)
{
    // The last argument tells RequireFilled whether the employee is missing.
    RequireFilled(focus, caption, idkaryawan() <= 0);
}

void TfrmDataReseller::sortBy(DbGrid *grid, const QString &field)
{
    // One direction switch for every grid of the window.
    const bool ascending = toggleSortDirection();
    if (Query *q = grid->query(); q && q->isOpen())
        q->sort(field, ascending);
}

void TfrmDataReseller::_TambahExecute()
{
    requireEmployee(edtJabatan, QStringLiteral("Karyawan"));
    // Opens the note-entry window for this employee; the stock and the list are re-read once it
    // returns.
    ShowTambahTransaksiReseller(idkaryawan(), namaKaryawan());
    // The list and the stock as the notes just saved left them.
    refreshStock();
    refreshGoodsOut();
}

void TfrmDataReseller::_DetailExecute()
{
    // Refused when no note is current.
    RequireFilled(DBAdvGrid2, QStringLiteral("Transaksi"), currentNota().isEmpty());
    try {
        ShowDetailTransaksiReseller(currentNota());
    } catch (const EAbort &) {
        refreshGoodsOut();
        throw;
    }
}

void TfrmDataReseller::deleteDocument(const QString &number, const std::function<void(const QString &)> &remove,
                                      const std::function<void()> &reread)
{
    // No current row (an empty list or none shown): nothing to delete.
    if (number.isEmpty())
        return;
    bool removed = false;
    // The refusal text from EResellerRefused is passed to WarnAndAbort. removed is set only after
    // remove returns without throwing.
    try {
        standardDelete([&] {
            try {
                remove(number);
            } catch (const EResellerRefused &e) {
                WarnAndAbort(e.text());
            }
            removed = true;
        });
    } catch (const EAbort &) {
        // Refused (gone, settled) or failed: the screen shows what is stored.
        reread();
        throw;
    }
    // When standardDelete does not run the deletion, no message is shown and nothing is re-read.
    if (!removed)
        return;
    prompt().message(MsgIcon::Information, MsgDeleted, MsgButtons::Ok);
    reread();
}

void TfrmDataReseller::_HapusExecute()
{
    // After a note is deleted, the notes are re-read and then the stock, since the delete returned
    // the goods to the racks.
    deleteDocument(currentNota(), &GoodsOutDocument::remove, [this] {
        refreshGoodsOut();
        refreshStock();
    });
}

void TfrmDataReseller::addDeposit()
{
    // The deposit window picks its own employee when none is chosen here.
    ShowSetoranReseller(idjabatan(), idkaryawan());
    // The stock and the deposits as the deposits just saved left them.
    refreshStock();
    refreshDeposits();
}

void TfrmDataReseller::deleteDeposit()
{
    // The deposit counterpart of _HapusExecute, sharing its refusal and re-read handling.
    deleteDocument(currentSetoran(), &DeleteSetoranReseller, [this] {
        refreshDeposits();
        refreshStock();
    });
}

void TfrmDataReseller::printReport(bool fromDeposits)
{
    requireEmployee(edtJabatan, QStringLiteral("Nama Karyawan"));
    // Printing needs a current row in the list of the chosen tab.
    Query *list = fromDeposits ? qrySetoran : qryTrans;
    const bool none = fromDeposits ? currentSetoran().isEmpty() : currentNota().isEmpty();
    RequireFilled(fromDeposits ? static_cast<QWidget *>(tglawal_setoran) : tgl_awal,
                  fromDeposits ? QStringLiteral("Tanggal Setoran") : QStringLiteral("Tanggal Order"), none);
    // The day of the selected document, for the whole employee.
    ReportInput in;
    // Both bounds are the selected document's day, so the report covers that one day for the whole
    // employee.
    in.awal = list->value(QStringLiteral("tanggal")).toDate();
    in.akhir = in.awal;
    in.idkaryawan = idkaryawan();
    ReportData data = ReportData::fromSql(LapResellerSql(in));
    data.setParam(QStringLiteral("tanggal"), in.awal);
    data.setParam(QStringLiteral("karyawan"), namaKaryawan());
    RunReport(QStringLiteral("LapReseller"), QStringLiteral("Laporan"), data);
}

void ShowDataReseller()
{
    // An existing form named frmDataReseller is reused; it is refreshed each time before being
    // shown modally.
    auto *form = findOrCreateForm<TfrmDataReseller>(QStringLiteral("frmDataReseller"));
    form->RefreshForm();
    form->exec();
}

} // namespace Kandira
