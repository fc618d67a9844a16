/*
 * Implements the main window. It has a header, a toolbox pager of menu pages beside a background
 * picture (later the home page), and a status bar showing date, time, user and server. Every menu
 * action is created disabled from one table at start-up, while each page's groups and buttons are
 * built only when that page is first opened. Logging in and out switches the actions and swaps the
 * picture for the home page. The home page reloads its figures on F5, on a timer, and when the
 * window is activated again. A click on a panel is passed through the matching menu action, so the
 * same rights decide what opens.
 */
#include "MenuUtamaUnit.h"

#include "AboutUnit.h"
#include "AngsuranTagihanUnit.h"
#include "BahanBakuUnit.h"
#include "BarangUnit.h"
#include "BiayaUnit.h"
#include "CashDrawer.h"
#include "DepartementUnit.h"
#include "DMUnit.h"
#include "FormatSettings.h"
#include "FormHelpers.h"
#include "GantiPasswordUnit.h"
#include "GlobalUnit.h"
#include "GudangUnit.h"
#include "HomePage.h"
#include "JabatanUnit.h"
#include "KaryawanUnit.h"
#include "KasirUnit.h"
#include "KasKeluarDataUnit.h"
#include "KasMasukDataUnit.h"
#include "KasUnit.h"
#include "KategoriBarangUnit.h"
#include "KlienUnit.h"
#include "LaporanAngsuranUnit.h"
#include "LaporanHarianProduksiUnit.h"
#include "LaporanKasKeluarUnit.h"
#include "LaporanKasMasukUnit.h"
#include "LaporanMutasiKasUnit.h"
#include "LaporanPembelianBahanUnit.h"
#include "LaporanPenjualanTokoUnit.h"
#include "LaporanPenyesuaianStokUnit.h"
#include "LaporanProdukMasukUnit.h"
#include "LaporanResellerUnit.h"
#include "LaporanShiftTokoUnit.h"
#include "LaporanStokBahanUnit.h"
#include "LaporanStokProdukUnit.h"
#include "LaporanTotalTransaksiUnit.h"
#include "LoginUnit.h"
#include "LokasiUnit.h"
#include "ProgramIcons.h"
#include "MutasiKasDataUnit.h"
#include "OperatorUnit.h"
#include "PembelianBahanUnit.h"
#include "PenjualanKasirUnit.h"
#include "PenyesuaianStokUnit.h"
#include "ProdukMasukUnit.h"
#include "ResellerUnit.h"
#include "SettingPerusahaanUnit.h"
#include "SettingPrinterUnit.h"
#include "SupplierUnit.h"
#include "TerminUnit.h"
#include "UserAction.h"
#include "UserPrompt.h"
#include "USetDB.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShortcut>
#include <QTimer>
#include <QStyle>
#include <QVBoxLayout>

namespace Kandira {

// Set by the constructor and cleared by the destructor only while it still points at that window.
TfrmMenuUtama *frmMenuUtama = nullptr;

// One button of the menu: where it sits, its action and what it looks like.
struct TfrmMenuUtama::Entry {
    // Names a page of kPages. buildPage finds the entries by the page's item text, so this must
    // match one of those names exactly.
    const char *page;
    const char *group;       // object name of the group
    const char *groupTitle;
    const char *button;
    const char *action;
    const char *caption;
    const char *icon;        // a picture of the program's own set (ProgramIcons.h)
};

namespace {

// Gives the order of the pager's pages. An entry is only ever built if its page name appears here.
const char *const kPages[] = {"File", "Master", "Produk", "Transaksi", "Laporan", "Setting", "Help"};

// Property of an action whose icon has not been loaded yet.
const char *const kPendingIcon = "kandiraPendingIcon";

} // namespace

// The order of the steps below matters: m_body, the status panels and imgBg must exist before the
// menu and the timer are set up. FormCreate runs last because it uses act_Login and imgBg.
TfrmMenuUtama::TfrmMenuUtama(QWidget *parent) : QMainWindow(parent)
{
    frmMenuUtama = this;
    setMainWindow(this);
    setObjectName(QStringLiteral("frmMenuUtama"));
    setWindowTitle(QStringLiteral("Aplikasi Kandira - Main Menu"));
    setMinimumSize(1024, 754);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setStyleSheet(QStringLiteral("QMainWindow { background: white; }"));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    AdvSmoothLabel1 = new QLabel(QStringLiteral("APLIKASI KANDIRA"), central);
    AdvSmoothLabel1->setObjectName(QStringLiteral("AdvSmoothLabel1"));
    AdvSmoothLabel1->setFixedHeight(50);
    QFont header(QStringLiteral("Tahoma"), 20);
    header.setBold(true);
    AdvSmoothLabel1->setFont(header);
    AdvSmoothLabel1->setStyleSheet(QStringLiteral(
        "QLabel { padding-left: 12px; color: white;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #404040, stop:1 white); }"));
    auto *shadow = new QGraphicsDropShadowEffect(AdvSmoothLabel1);
    shadow->setOffset(3, 3);
    shadow->setBlurRadius(2);
    AdvSmoothLabel1->setGraphicsEffect(shadow);
    layout->addWidget(AdvSmoothLabel1);

    // Kept in a member so showHomePage can later add the home page beside the pager.
    auto *body = m_body = new QHBoxLayout;
    body->setSpacing(0);
    AdvOfficePager1 = new QToolBox(central);
    AdvOfficePager1->setObjectName(QStringLiteral("AdvOfficePager1"));
    AdvOfficePager1->setFixedWidth(265);
    body->addWidget(AdvOfficePager1);
    imgBg = new QLabel(central);
    imgBg->setObjectName(QStringLiteral("imgBg"));
    imgBg->setAlignment(Qt::AlignCenter);
    body->addWidget(imgBg, 1);
    layout->addLayout(body, 1);
    setCentralWidget(central);

    statMain = new QStatusBar(this);
    statMain->setObjectName(QStringLiteral("statMain"));
    statMain->setSizeGripEnabled(false);
    // Panels by index: 0 shows the server date, 1 the server time, 2 the user id and 3 the login
    // name (see ShowServerClock and SetLoginState).
    for (int width : {100, 100, 150, 50}) {
        auto *panel = new QLabel(statMain);
        panel->setMinimumWidth(width);
        statMain->addWidget(panel);
        m_panels << panel;
    }
    // With several servers in the settings the program moves on by itself
    // when one goes away: say which one it is on.
    lblServer = new QLabel(statMain);
    lblServer->setObjectName(QStringLiteral("lblServer"));
    statMain->addPermanentWidget(lblServer);
    connect(&sessionEvents(), &SessionEvents::sessionRestored, this, [this] { showServer(); });
    setStatusBar(statMain);

    buildMenu();
    connectHandlers();
    setUpHomeRefresh();
    FormCreate();
}

TfrmMenuUtama::~TfrmMenuUtama()
{
    // Only resets the pointers while they still refer to this window, so a registration made by
    // another window is left in place.
    if (frmMenuUtama == this)
        frmMenuUtama = nullptr;
    if (mainWindow() == this)
        setMainWindow(nullptr);
}

// The object name is what action(), EnableAction and the "menuname" column of the rights tables
// match against, case included.
QAction *TfrmMenuUtama::makeAction(const Entry &e)
{
    auto *a = new QAction(QString::fromLatin1(e.caption), this);
    // Its icon comes when its page is first shown (loadPageIcons).
    a->setProperty(kPendingIcon, QString::fromLatin1(e.icon));
    a->setObjectName(QString::fromLatin1(e.action));
    a->setProperty("category", QString::fromLatin1(e.page));
    a->setEnabled(false);
    return a;
}

void TfrmMenuUtama::buildMenu()
{
    // The table is static because m_pageEntries keeps pointers into it, and those are used long
    // after buildMenu returns, when pages are opened.
    static const Entry entries[] = {
        {"File", "AdvToolBar1", "Access User Level", "btnGantiPassword", "act_GantiPassword", "Change Password", "system-lock-screen"},
        {"File", "AdvToolBar1", "Access User Level", "btnOperator", "act_Operator", "Operator", "system-users"},
        {"File", "AdvToolBar1", "Access User Level", "AdvToolBarMenuButton2", "act_UserKasir", "User Kasir", "multiple"},
        {"File", "AdvToolBar1", "Access User Level", "btnKaryawan", "act_Karyawan", "Karyawan", "address-book-new"},
        {"File", "AdvToolBar2", "Login User", "btnLogin", "act_Login", "Login", "system-switch-user"},
        {"File", "AdvToolBar2", "Login User", "btnLogout", "act_Logout", "Logout", "system-log-out"},
        {"Master", "AdvToolBar3", "", "btnPelanggan", "act_Pelanggan", "Pelanggan", "call-start"},
        {"Master", "AdvToolBar3", "", "btnSupplier", "act_Supplier", "Supplier", "document-import"},
        {"Master", "AdvToolBar3", "", "btnRak", "act_Rak", "Rak", "view-list-icons"},
        {"Master", "AdvToolBar3", "", "btnGudang", "act_Gudang", "Toko/Gudang", "object-order-front"},
        {"Master", "AdvToolBar3", "", "btnJabatan", "act_Jabatan", "Jabatan", "view-list-tree"},
        {"Master", "AdvToolBar3", "", "btnDepartement", "act_Departement", "Departemen", "view-group"},
        {"Master", "AdvToolBar3", "", "btnTypeBarang", "act_TypeBarang", "Kategori", "bookmark-new"},
        {"Master", "AdvToolBar3", "", "btnBiaya", "act_Biaya", "Biaya", "bookmarks"},
        {"Master", "AdvToolBar3", "", "btnKas", "act_Kas", "Kas", "donate"},
        {"Master", "AdvToolBar3", "", "btnTermin", "act_Termin", "Termin", "view-calendar-holiday"},
        {"Produk", "AdvToolBar4", "Produk dan Bahan", "btnStokBarang", "act_StokBarang", "Daftar Produk", "view-list-details"},
        {"Produk", "AdvToolBar4", "Produk dan Bahan", "btnStokBahanBaku", "act_StokBahanBaku", "Daftar Bahan", "view-list-text"},
        {"Produk", "AdvToolBar5", "Stok Produk", "btnPenyesuaianStok", "act_PenyesuaianStok", "Penyesuaian  Stok", "document-edit"},
        {"Produk", "AdvToolBar5", "Stok Produk", "AdvToolBarMenuButton3", "act_ProdukMasuk", "Produk Masuk", "archive-insert"},
        {"Produk", "AdvToolBar5", "Stok Produk", "btnBahanMasuk", "act_PembelianBahan", "Pembelian Bahan", "document-new"},
        {"Transaksi", "AdvToolBar6", "Kas Harian", "btnKasKeluar", "act_KasKeluar", "Kas Keluar", "go-up"},
        {"Transaksi", "AdvToolBar6", "Kas Harian", "btnKasMasuk", "act_KasMasuk", "Kas Masuk", "go-down"},
        {"Transaksi", "AdvToolBar6", "Kas Harian", "btnMutasiKas", "act_MutasiKas", "Mutasi Kas", "go-jump"},
        {"Transaksi", "AdvToolBar6", "Kas Harian", "btnAngsuran", "act_Angsuran", "Angsuran", "appointment-new"},
        {"Transaksi", "AdvToolBar7", "Penjualan", "AdvToolBarMenuButton1", "act_KasirToko", "Kasir Toko", "view-barcode-qr"},
        {"Transaksi", "AdvToolBar7", "Penjualan", "btnReseller", "act_Reseller", "Reseller", "mail-send"},
        {"Transaksi", "AdvToolBar7", "Penjualan", "btnBukaLaci", "act_BukaLaciKas", "Buka Laci", "media-eject"},
        {"Laporan", "AdvToolBar11", "Laporan Produk dan Bahan", "btnLapStokProduk", "act_LapStokProduk", "Stok Produk", "view-preview"},
        {"Laporan", "AdvToolBar11", "Laporan Produk dan Bahan", "btnLaporan", "act_LapStokBahan", "Stok Bahan", "document-preview"},
        {"Laporan", "AdvToolBar11", "Laporan Produk dan Bahan", "AdvToolBarMenuButton4", "act_LapMutasiKas", "Mutasi Kas", "media-playlist-shuffle"},
        {"Laporan", "AdvToolBar11", "Laporan Produk dan Bahan", "AdvToolBarMenuButton5", "act_LapAngsuran", "Angsuran", "percent"},
        {"Laporan", "AdvToolBar12", "Laporan Stok Produk", "btnLapPenyesuaianStok", "act_LapPenyesuaianStok", "Penyesuaian Stok", "document-properties"},
        {"Laporan", "AdvToolBar12", "Laporan Stok Produk", "btnLapProdukMasuk", "act_LapProdukMasuk", "Produk Masuk", "archive-extract"},
        {"Laporan", "AdvToolBar12", "Laporan Stok Produk", "btnLapHarianProduksi", "act_LapHarianProduksi", "Harian Produksi", "media-playlist-repeat"},
        {"Laporan", "AdvToolBar12", "Laporan Stok Produk", "btnLapPembelianBahan", "act_LapPembelianBahan", "Pembelian Bahan", "document-print"},
        {"Laporan", "AdvToolBar8", "Laporan Penjualan", "btnLapKasirToko", "act_LapKasirToko", "Kasir Toko", "view-sort"},
        {"Laporan", "AdvToolBar8", "Laporan Penjualan", "btnLapReseller", "act_LapReseller", "Reseller", "mail-forwarded-replied"},
        {"Laporan", "AdvToolBar9", "Laporan Kas Harian", "btnLapKasKeluar", "act_LapKasKeluar", "Kas Keluar", "arrow-up-double"},
        {"Laporan", "AdvToolBar9", "Laporan Kas Harian", "btnLapKasMasuk", "act_LapKasMasuk", "Kas Masuk", "arrow-down-double"},
        {"Laporan", "AdvToolBar9", "Laporan Kas Harian", "btnLapMutasiKas", "act_LapShiftToko", "Shift Toko", "go-next-skip"},
        {"Laporan", "AdvToolBar9", "Laporan Kas Harian", "btnLapTotalTransaksi", "act_LapTotalTransaksi", "Total Transaksi", "zoom-fit-page"},
        {"Setting", "AdvToolBar10", "Company", "AdvToolBarMenuButton15", "act_SettingPerusahaan", "Setting Company", "configure"},
        {"Setting", "AdvToolBar13", "Database", "btnSettingDatabase", "act_SettingDB", "Setting Database", "folder-sync"},
        {"Setting", "AdvToolBar15", "Printer", "btnSettingPrinter", "act_SettingPrinter", "Setting Printer", "document-print-direct"},
        {"Help", "AdvToolBar14", "Help", "AdvToolBarMenuButton17", "act_About", "About", "help-whatsthis"},
    };

    // Each page starts empty, with a top-aligned layout that will hold its groups.
    for (const char *page : kPages) {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("AdvOfficePage") + QString::fromLatin1(page));
        auto *l = new QVBoxLayout(w);
        l->setAlignment(Qt::AlignTop);
        AdvOfficePager1->addItem(w, QString::fromLatin1(page));
    }
    for (const Entry &e : entries) {
        QAction *a = makeAction(e);
        (QLatin1String(e.action) == QLatin1String("act_SettingDB") ? act_setting : actlstn) << a;
        // Remembers the entry for buildPage; no button exists yet.
        m_pageEntries[QString::fromLatin1(e.page)] << &e;
    }
    // Two more actions, without a button and without a handler.
    for (const auto &[name, caption] : {std::pair{"act_HistoryProgram", "History Program"}, std::pair{"act_UserLog", "User Log"}}) {
        auto *a = new QAction(QString::fromLatin1(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(false); // they open nothing
        actlstn << a;
    }
    // Always available, even before login.
    for (const char *name : {"act_Login", "act_About", "act_SettingDB"})
        action(QString::fromLatin1(name))->setEnabled(true);
    // The page that is already current when this connection is made does not trigger it, so the
    // explicit call below builds that first page.
    connect(AdvOfficePager1, &QToolBox::currentChanged, this, guarded(this, &TfrmMenuUtama::buildPage));
    buildPage(AdvOfficePager1->currentIndex());
}

// The buttons and their pictures cost most of this window's start-up time
// when all pages made them at once; so a page gets its groups and buttons
// (the actions exist from the start) when it is first opened.
void TfrmMenuUtama::buildPage(int page)
{
    const QString name = AdvOfficePager1->itemText(page);
    // take() removes the page's entries, so a second call for the same page returns at once. This
    // is what lets buildAllPages run any number of times.
    const QList<const Entry *> entries = m_pageEntries.take(name);
    if (entries.isEmpty())
        return;
    auto *pageLayout = static_cast<QVBoxLayout *>(AdvOfficePager1->widget(page)->layout());
    for (const Entry *e : entries) {
        // Groups are created on first use in table order, so a page's groups appear in the order
        // their first entries are listed.
        QGroupBox *box = AdvOfficePager1->widget(page)->findChild<QGroupBox *>(QString::fromLatin1(e->group));
        if (!box) {
            box = new QGroupBox(QString::fromLatin1(e->groupTitle));
            box->setObjectName(QString::fromLatin1(e->group));
            auto *grid = new QGridLayout(box);
            grid->setContentsMargins(2, 2, 2, 2);
            grid->setSpacing(0);
            pageLayout->addWidget(box);
        }
        auto *grid = static_cast<QGridLayout *>(box->layout());
        auto *b = new QToolButton(box);
        b->setObjectName(QString::fromLatin1(e->button));
        // The button follows its action's text, icon and enabled state, so enabling an action also
        // enables its button.
        b->setDefaultAction(action(QString::fromLatin1(e->action)));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        placeMenuButton(grid, b);
    }
    // Runs after the buttons exist, because icons are found through the page's buttons.
    loadPageIcons(page);
}

void TfrmMenuUtama::buildAllPages()
{
    for (int page = 0; page < AdvOfficePager1->count(); ++page)
        buildPage(page);
}

// Two buttons a row in the pager's width leave room for the longest caption
// ("Penyesuaian  Stok", "Setting Database") in one line.
void TfrmMenuUtama::placeMenuButton(QGridLayout *grid, QToolButton *b)
{
    constexpr int columns = 2;
    b->setIconSize(QSize(32, 32));
    b->setFixedSize(118, 64);
    b->setAutoRaise(true);
    // The count before adding gives the position. For example, the third button has n = 2, so it
    // goes to row 1, column 0.
    const int n = grid->count();
    grid->addWidget(b, n / columns, n % columns);
}

void TfrmMenuUtama::loadPageIcons(int page)
{
    QWidget *pageWidget = AdvOfficePager1->widget(page);
    if (!pageWidget)
        return;
    for (QToolButton *b : pageWidget->findChildren<QToolButton *>()) {
        QAction *a = b->defaultAction();
        // Only actions still carrying the pending property get an icon. Clearing the property
        // below means each icon is drawn once.
        if (!a || !a->property(kPendingIcon).isValid())
            continue;
        a->setIcon(ProgramIcon(a->property(kPendingIcon).toString(), palette().color(QPalette::ButtonText)));
        a->setProperty(kPendingIcon, QVariant());
    }
}

void TfrmMenuUtama::connectHandlers()
{
    // The named action must exist, because action() returns nullptr for an unknown name.
    auto on = [this](const char *name, auto handler) {
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    };
    // A successful login has already enabled the granted actions in checkMENU; SetLoginState then
    // toggles Login and Logout and shows the home page.
    on("act_Login", [this] { SetLoginState(ShowLogin()); });
    on("act_Logout", [this] {
        if (AskYesNo(QStringLiteral("Are you sure you want to logout?")))
            SetLoginState(false);
    });
    on("act_About", [] { ShowAbout(); });
    // Each window's action is connected here as the window exists.
    on("act_Operator", [] { ShowDataOperator(); });
    on("act_GantiPassword", [] { ShowGantiPassword(CurrentUser.iduser); });
    on("act_SettingDB", [] { ShowSetDB(); });
    on("act_SettingPerusahaan", [] { ShowSettingPerusahaan(); });
    on("act_SettingPrinter", guarded([] { ShowSettingPrinter(); }));
    on("act_BukaLaciKas", guarded([] { OpenCashDrawerOnRequest(); }));
    on("act_Karyawan", [] { ShowDataKaryawan(); });
    on("act_Pelanggan", [] { ShowDataKlien(); });
    on("act_Supplier", [] { ShowDataSupplier(); });
    on("act_Rak", [] { ShowDataLokasi(); });
    on("act_Gudang", [] { ShowDataGudang(); });
    on("act_Jabatan", [] { ShowDataJabatan(); });
    on("act_Departement", [] { ShowDataDepartement(); });
    on("act_TypeBarang", [] { ShowDataKategoriBarang(); });
    on("act_Biaya", [] { ShowDataBiaya(); });
    on("act_Kas", [] { ShowDataKas(); });
    on("act_Termin", [] { ShowDataTermin(); });
    on("act_KasirToko", [] { ShowPenjualanKasir(); });
    on("act_Reseller", [] { ShowDataReseller(); });
    on("act_ProdukMasuk", [] { ShowProdukMasuk(); });
    on("act_PenyesuaianStok", [] { ShowPenyesuaianStok(); });
    on("act_PembelianBahan", [] { ShowPembelianBahan(); });
    on("act_KasMasuk", [] { ShowDataKasMasuk(); });
    on("act_KasKeluar", [] { ShowDataKasKeluar(); });
    on("act_MutasiKas", [] { ShowDataMutasiKas(); });
    on("act_Angsuran", [] { ShowTransAngsuran(); });
    on("act_LapKasirToko", [] { ShowLapPenjualanToko(); });
    on("act_LapReseller", [] { ShowLapReseller(); });
    on("act_LapKasKeluar", [] { ShowLapKasKeluar(); });
    on("act_LapKasMasuk", [] { ShowLapKasMasuk(); });
    on("act_LapTotalTransaksi", [] { ShowLapTotalTransaksi(); });
    on("act_LapStokProduk", [] { ShowLapStokProduk(); });
    on("act_LapStokBahan", [] { ShowLapStokBahan(); });
    on("act_LapMutasiKas", [] { ShowLapMutasiKas(); });
    on("act_LapAngsuran", [] { ShowLapAngsuran(); });
    on("act_LapPenyesuaianStok", [] { ShowLapPenyesuaianStok(); });
    on("act_LapProdukMasuk", [] { ShowLapProdukMasuk(); });
    on("act_LapPembelianBahan", [] { ShowLapPembelianBahan(); });
    on("act_LapShiftToko", [] { ShowLapShiftToko(); });
    on("act_LapHarianProduksi", [] { ShowLapHarianProduksi(); });
    on("act_StokBarang", [] { ShowDataBarang(); });
    on("act_StokBahanBaku", [] { ShowDataBahan(); });
    on("act_UserKasir", [] { ShowDataKasir(); });
}

// Searches recursively by exact object name and returns nullptr when nothing matches.
QAction *TfrmMenuUtama::action(const QString &name) const { return findChild<QAction *>(name); }
// A button or group asked for by name may sit on a page not opened yet.
QToolButton *TfrmMenuUtama::button(const QString &name)
{
    // Builds every page first, including its buttons and icons, so a button on a page not yet
    // opened can still be found.
    buildAllPages();
    return findChild<QToolButton *>(name);
}

QGroupBox *TfrmMenuUtama::group(const QString &name)
{
    buildAllPages();
    return findChild<QGroupBox *>(name);
}
// value() yields nullptr for an index outside 0 to 3, so such an index returns an empty string.
QString TfrmMenuUtama::statusText(int panel) const { return m_panels.value(panel) ? m_panels[panel]->text() : QString(); }

void TfrmMenuUtama::FormCreate()
{
    action(QStringLiteral("act_Login"))->setEnabled(true);
    // The background picture is optional and is looked for next to the executable; if it is
    // missing, imgBg stays empty.
    const QString bg = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("images/bg.bmp"));
    if (QFileInfo::exists(bg))
        imgBg->setPixmap(QPixmap(bg));
    move(0, 0);
    AdvOfficePager1->setCurrentIndex(0);
}

void TfrmMenuUtama::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FormShow runs only on the first show; later shows, such as after a restore, skip it.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmMenuUtama::FormShow()
{
    ShowServerClock();
    // Before the program has tried its connection (it does once this window
    // is on the screen, then sets the login state) the menu stays as built:
    // every action off but Login, About and Setting Database.
    if (DM && DM->connectionTried())
        SetLoginState(false);
}

void TfrmMenuUtama::ShowServerClock()
{
    // Formats ServerDate and ServerTime as they are at the time of this call.
    m_panels[0]->setText(formatDateTime(QStringLiteral("dd MMMM yyyy"), ServerDate));
    m_panels[1]->setText(formatDateTime(QStringLiteral("HH:mm:ss"), ServerTime));
    showServer();
}

void TfrmMenuUtama::showServer()
{
    const QString server = currentServer();
    // An empty server name leaves the label blank instead of showing "Server : ".
    lblServer->setText(server.isEmpty() ? QString() : QStringLiteral("Server : ") + server);
}

void TfrmMenuUtama::SetLoginState(bool loggedIn)
{
    // On logout every child form is closed before the rights are removed.
    if (!loggedIn)
        CloseChildForms(this);
    action(QStringLiteral("act_Login"))->setEnabled(!loggedIn);
    action(QStringLiteral("act_Logout"))->setEnabled(loggedIn);
    // Called before the early return, so on login the home page reads rights that checkMENU has
    // already applied.
    showHomePage(loggedIn);
    if (loggedIn) {
        m_panels[2]->setText(QStringLiteral("Id User : ") + QString::number(CurrentUser.iduser));
        m_panels[3]->setText(QStringLiteral("Login : ") + CurrentUser.nama);
        return;
    }
    // Every action named in user_mainmenu is switched off, whatever rights the previous user had.
    Query &qry1 = DM->qry1;
    qry1.close();
    qry1.setSql(QStringLiteral("select * from user_mainmenu"));
    qry1.open();
    for (int row = 0; row < qry1.rowCount(); ++row)
        TfrmLogin::EnableAction(this, qry1.valueAt(row, qry1.fieldIndex(QStringLiteral("menuname"))).toString(), false);
    qry1.close();
    // Turned on again after the loop, which may have switched it off if user_mainmenu names it.
    action(QStringLiteral("act_Login"))->setEnabled(true);
    CurrentUser = TUser();
    m_panels[2]->setText(QStringLiteral("Id User : "));
    m_panels[3]->setText(QStringLiteral("Login : "));
}

void TfrmMenuUtama::closeEvent(QCloseEvent *event)
{
    // Any answer other than Ok keeps the window open, and closed() is then not emitted.
    if (prompt().message(MsgIcon::Question, QStringLiteral("Are you sure you want to exit?"), MsgButtons::OkCancel)
        != MsgAnswer::Ok) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

// ---- the home page ---------------------------------------------------------

namespace {

// How often the home page reads its figures again while the program is left alone.
constexpr int kHomeRefreshMinutes = 3;

} // namespace

void TfrmMenuUtama::setUpHomeRefresh()
{
    // WindowShortcut makes F5 work only while this window is the active one.
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, guarded([this] { refreshHomePage(); }));
    m_homeTimer = new QTimer(this);
    m_homeTimer->setObjectName(QStringLiteral("tmrBeranda"));
    // 3 × 60 × 1000 = 180000 ms. The timer is only started by showHomePage on login and is stopped
    // on logout.
    m_homeTimer->setInterval(kHomeRefreshMinutes * 60 * 1000);
    connect(m_homeTimer, &QTimer::timeout, this, guarded([this] {
        // Only while the owner is not working in another window.
        if (!QApplication::activeModalWidget())
            refreshHomePage();
    }));
}

// The page and its charts are built at the first login, not at start-up.
void TfrmMenuUtama::showHomePage(bool loggedIn)
{
    // On logout the home page is hidden but kept, and the background picture comes back.
    if (!loggedIn) {
        m_homeTimer->stop();
        if (m_home)
            m_home->hide();
        imgBg->show();
        return;
    }
    if (!m_home) {
        m_home = new HomePage(centralWidget());
        // Stretch 1 lets the home page take the space beside the pager that imgBg used, while
        // imgBg is hidden.
        m_body->addWidget(m_home, 1);
        connect(m_home, &HomePage::panelClicked, this, guarded([this](const QString &panel) { openFromHomePage(panel); }));
        connect(m_home, &HomePage::refreshRequested, this, guarded([this] { refreshHomePage(); }));
    }
    imgBg->hide();
    m_home->show();
    m_homeTimer->start();
    refreshHomePage();
}

bool TfrmMenuUtama::allowed(const char *name) const
{
    QAction *a = action(QString::fromLatin1(name));
    // An action that does not exist counts as not allowed.
    return a && a->isEnabled();
}

// What the operator's rights let the page show: the whole shop's sales only
// with a sales report right, otherwise the own till's.
HomeScope TfrmMenuUtama::homeScope() const
{
    // For example, an operator with only act_KasirToko gets salesOfAll false and sales true, so
    // only their own till's figures are shown.
    HomeScope s;
    s.today = QDate::currentDate();
    s.iduser = CurrentUser.iduser;
    s.salesOfAll = allowed("act_LapKasirToko") || allowed("act_LapShiftToko") || allowed("act_LapTotalTransaksi");
    s.sales = s.salesOfAll || allowed("act_KasirToko");
    s.cash = allowed("act_Kas") || allowed("act_LapKasMasuk") || allowed("act_LapKasKeluar");
    s.stock = allowed("act_StokBarang") || allowed("act_LapStokProduk") || allowed("act_LapHarianProduksi");
    s.resellers = allowed("act_Reseller") || allowed("act_LapReseller");
    return s;
}

void TfrmMenuUtama::refreshHomePage()
{
    // The page is never read while it is hidden, which covers the time before login and after
    // logout.
    if (!m_home || !m_home->isVisible())
        return;
    m_home->showFigures(ReadHomeFigures(homeScope()));
    m_homeReadSinceLeft = true;
}

// Coming back to the main window from another reads the figures again,
// unless they were read meanwhile (the login fills the page before its
// dialog closes).
bool TfrmMenuUtama::event(QEvent *event)
{
    // Each time the window loses focus the flag is cleared, so the next activation reads the
    // figures again, unless a refresh in between has set the flag.
    if (event->type() == QEvent::WindowDeactivate)
        m_homeReadSinceLeft = false;
    else if (event->type() == QEvent::WindowActivate && !m_homeReadSinceLeft)
        runUserAction([this] { refreshHomePage(); });
    return QMainWindow::event(event);
}

// A panel opens the list or report it sums up, with its period set, through
// the menu's own action (so the same right decides).
void TfrmMenuUtama::openFromHomePage(const QString &panel)
{
    const QDate today = QDate::currentDate();
    // Triggers the first allowed action in the list and does nothing when none is allowed.
    auto open = [this](std::initializer_list<const char *> actions) {
        for (const char *name : actions)
            if (allowed(name)) {
                action(QString::fromLatin1(name))->trigger();
                return;
            }
    };
    if (panel == QLatin1String(HomePage::Last30Days) && allowed("act_LapKasirToko"))
        ShowLapPenjualanToko(today.addDays(-29), today);
    else if (panel == QLatin1String(HomePage::TopThisWeek) && allowed("act_LapKasirToko"))
        ShowLapPenjualanToko(today.addDays(1 - today.dayOfWeek()), today);
    else if (panel == QLatin1String(HomePage::Sales))
        open({"act_LapKasirToko", "act_LapShiftToko"});
    else if (panel == QLatin1String(HomePage::Cash))
        open({"act_Kas", "act_LapKasMasuk"});
    else if (panel == QLatin1String(HomePage::LowStock))
        open({"act_LapStokProduk", "act_StokBarang"});
    else if (panel == QLatin1String(HomePage::Expiring))
        open({"act_LapHarianProduksi", "act_StokBarang"});
    else if (panel == QLatin1String(HomePage::Resellers))
        open({"act_Reseller", "act_LapReseller"});
    // The figures are read again after the panel's window has been opened.
    refreshHomePage();
}

} // namespace Kandira
