// The main window and the login: start logged out, log in with the rights of
// the operator, log out, exit.

#include "DMUnit.h"
#include "DaftarUnit.h"
#include "FormatSettings.h"
#include "GlobalUnit.h"
#include "GudangUnit.h"
#include "LoginUnit.h"
#include "MenuUtamaUnit.h"
#include "HomePage.h"
#include "TestSupport.h"

#include <QFile>
#include <QDateEdit>
#include <QLabel>
#include <QSqlQuery>
#include <QTextDocument>
#include <QTimer>
#include <QPointer>
#include <QTemporaryDir>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

const QStringList kAlwaysOn = {"act_Login", "act_About", "act_SettingDB"};

// The digest of a password whose characters all fit Latin-1.
QString md5(const QString &text) { return md5Hex(text.toLatin1()); }

// Adds an operator with the given rights (menu names granted with status 1).
int addUser(const QString &uname, const QString &digest, const QString &nama, const QStringList &granted,
            const QStringList &refused = {})
{
    // The operator is inserted active and not superadmin. Tests that need an inactive one update
    // aktif afterwards.
    exec(QStringLiteral("insert into `user` (uname, pwd, nama, superadmin, aktif) values (%1, %2, %3, 0, 1)")
             .arg(QuotedStr(uname), QuotedStr(digest), QuotedStr(nama)));
    // The new operator's id is read back as the highest iduser, since rows are added one at a
    // time.
    const int id = scalar(QStringLiteral("select max(iduser) from `user`")).toInt();
    // Each menu name becomes a user_hakakses row with status 1 for its idmenu. A name missing from
    // user_mainmenu selects no row and grants nothing.
    for (const QString &m : granted)
        exec(QStringLiteral("insert into user_hakakses select %1, idmenu, 1 from user_mainmenu where menuname=%2").arg(id).arg(QuotedStr(m)));
    // Status 0 rows let a test check that an explicit refusal keeps the button off.
    for (const QString &m : refused)
        exec(QStringLiteral("insert into user_hakakses select %1, idmenu, 0 from user_mainmenu where menuname=%2").arg(id).arg(QuotedStr(m)));
    return id;
}

} // namespace

// init builds a fresh database, data module and shown main window for every test, and cleanup
// removes them in reverse order.
class TestMainWindow : public QObject {
    Q_OBJECT

    FreshDatabase *m_db = nullptr;
    QTemporaryDir m_folder;
    TfrmMenuUtama *m_main = nullptr;

    // The names of the enabled actions that sit on a visible button.
    QStringList enabledButtons() const
    {
        QStringList names;
        // Both lists of actions are searched together. The result is sorted, so comparisons do not
        // depend on button order.
        for (QAction *a : m_main->actlstn + m_main->act_setting)
            if (a->isEnabled())
                names << a->objectName();
        names.sort();
        return names;
    }

    // Logs in through the dialog; returns the texts shown. The dialog is left
    // with Cancel when the login is refused.
    QStringList login(const QString &uname, const QString &password, QString *focusName = nullptr)
    {
        // Cleared first, so the returned texts are only those this login produced.
        recorder().clear();
        // The dialog is modal, so its handling is queued with onNextModal before the click that
        // opens it. The handler then types the credentials and presses OK.
        onNextModal([=](QWidget *dlg) {
            auto *f = qobject_cast<TfrmLogin *>(dlg);
            QVERIFY(f);
            QTest::keyClicks(f->edtUsername, uname);
            typeText(f->edtPassword, password);
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
            // Still visible after OK means the login was refused. The focus is read before Cancel
            // closes the dialog.
            if (f->isVisible()) {
                // The dialog's own focus: right even before the window is active.
                if (focusName && f->focusWidget())
                    *focusName = f->focusWidget()->objectName();
                QTest::mouseClick(f->btnBatal, Qt::LeftButton);
            }
        });
        QTest::mouseClick(m_main->button(QStringLiteral("btnLogin")), Qt::LeftButton);
        return recorder().texts();
    }

    // The text of the home page's sales panel, plain.
    QString salesText() const
    {
        // The panel body is HTML. Converting it to plain text lets tests look for phrases such as
        // "2 nota" with contains.
        QLabel *body = m_main->homePage()->panel(QString::fromLatin1(HomePage::Sales))->body();
        QTextDocument doc;
        doc.setHtml(body->text());
        return doc.toPlainText().replace(QChar(0xB7), QLatin1Char('.'));
    }

    // A sale of today by the operator `iduser` (made when missing).
    void saleToday(int iduser, double net)
    {
        // `insert ignore` keeps an existing operator with that id and otherwise makes one named
        // from it, so iduser 105 becomes 'u105'.
        exec(QStringLiteral("insert ignore into `user` (iduser, uname, pwd, nama) values (%1, 'u%1', '', 'U')").arg(iduser));
        // The nota number is JL followed by the operator id, e.g. JL105. now() makes the sale
        // today's.
        exec(QStringLiteral("insert into penjualan (nonotajual, tanggal, iduser, jumlahbayar, total_bersih) "
                            "values (concat('JL', %1), now(), %1, %2, %2)").arg(iduser).arg(net));
    }

    void logout(bool answerYes)
    {
        recorder().clear();
        // The answer is queued before the click, because the confirmation is shown modally during
        // it.
        recorder().answerNext(answerYes ? MsgAnswer::Yes : MsgAnswer::No);
        QTest::mouseClick(m_main->button(QStringLiteral("btnLogout")), Qt::LeftButton);
        // The confirmation must be the only message the logout shows.
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Are you sure you want to logout?")});
    }

    // The row's button, with only its own right granted, opens the window of that caption.
    void opensFromMenu()
    {
        QFETCH(QString, button);
        QFETCH(QString, action);
        QFETCH(QString, caption);
        // Only this row's action is granted, so the button can open nothing else.
        addUser(QStringLiteral("a"), md5("a"), QStringLiteral("Ani"), {action});
        login(QStringLiteral("a"), QStringLiteral("a"));
        QString opened;
        // A modal window is caught here, its title recorded, and closed with Escape.
        onNextModal([&](QWidget *w) {
            opened = w->windowTitle();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QTest::mouseClick(m_main->button(button), Qt::LeftButton);
        // Nothing modal appeared, so the queued handler is cancelled before it can catch a later
        // dialog. The window is then sought among the visible top-level windows.
        if (opened.isEmpty()) { // shown modeless
            cancelModalActions();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == caption)
                    opened = caption;
            // Answering yes to the logout must also close the modeless window.
            logout(true); // and logging out closes it
            for (QWidget *w : QApplication::topLevelWidgets())
                QVERIFY(!(w->isVisible() && w->windowTitle() == caption));
        }
        QCOMPARE(opened, caption);
    }

private slots:
    void init()
    {
        m_db = new FreshDatabase;
        // The settings file must point at this test's database before the data module is created.
        writeSettingFile(m_folder.path(), m_db->name());
        recorder().clear();
        DM = new TDM(nullptr, m_folder.path());
        QVERIFY(DM->cnDB.isOpen());
        m_main = new TfrmMenuUtama;
        m_main->show();
    }
    void cleanup()
    {
        // Pending modal handlers are dropped, and Ok is queued for the exit question that closing
        // the main window asks.
        cancelModalActions();
        recorder().answerNext(MsgAnswer::Ok);
        m_main->close();
        delete m_main;
        delete DM;
        delete m_db;
        // Runs the deletions that closing and logging out posted, before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void startsLoggedOut()
    {
        QCOMPARE(m_main->windowTitle(), QStringLiteral("Aplikasi Kandira - Main Menu"));
        // Logged out, only login, about and database settings are enabled.
        QCOMPARE(enabledButtons(), QStringList({"act_About", "act_Login", "act_SettingDB"}));
        // Seven pages, with the first one open.
        QCOMPARE(m_main->AdvOfficePager1->count(), 7);
        QCOMPARE(m_main->AdvOfficePager1->currentIndex(), 0);
        // Every report of the "Laporan" page has its button, disabled until a right grants it.
        QWidget *laporan = m_main->AdvOfficePager1->widget(4);
        // Page index 4 is "Laporan", the report page.
        QCOMPARE(m_main->AdvOfficePager1->itemText(4), QStringLiteral("Laporan"));
        // Thirteen report buttons, found by name. Lookup by name yields the button even before its
        // page has been opened.
        for (const char *name : {"btnLapStokProduk", "btnLaporan", "AdvToolBarMenuButton4", "AdvToolBarMenuButton5",
                                 "btnLapPenyesuaianStok", "btnLapProdukMasuk", "btnLapPembelianBahan", "btnLapKasirToko",
                                 "btnLapReseller", "btnLapKasKeluar", "btnLapKasMasuk", "btnLapMutasiKas",
                                 "btnLapTotalTransaksi"}) {
            QToolButton *b = m_main->button(QString::fromLatin1(name));
            QVERIFY2(b && b->isVisibleTo(laporan) && !b->isEnabled(), name);
        }
        // The server's date, with the long English month name.
        const QDate today = scalar(QStringLiteral("select current_date")).toDate();
        // The server's date, not the client's, formatted with the long month name.
        QCOMPARE(m_main->statusText(0), formatDate(QStringLiteral("dd MMMM yyyy"), today));
        // Both labels end right after the colon while nobody is logged in.
        QCOMPARE(m_main->statusText(2), QStringLiteral("Id User : "));
        QCOMPARE(m_main->statusText(3), QStringLiteral("Login : "));
    }

    // Icons are looked up when their page is first opened, so every button
    // of a page shows one once the page is open.
    void everyPageShowsItsIcons()
    {
        for (int page = 0; page < m_main->AdvOfficePager1->count(); ++page) {
            // Opening a page builds its buttons. Only then is each button expected to carry an
            // icon.
            m_main->AdvOfficePager1->setCurrentIndex(page);
            for (QToolButton *b : m_main->AdvOfficePager1->widget(page)->findChildren<QToolButton *>())
                QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
        }
    }

    // A page's buttons are made when it is first opened (the first page's
    // at once); a button asked for by name is there whatever its page.
    void buildsAPageWhenFirstOpened()
    {
        QToolBox *pager = m_main->AdvOfficePager1;
        // The first page's buttons exist at once, while page 4's are absent until it is opened.
        QVERIFY(!pager->widget(0)->findChildren<QToolButton *>().isEmpty());
        QVERIFY(pager->widget(4)->findChildren<QToolButton *>().isEmpty());
        pager->setCurrentIndex(4);
        // Opening page 4 builds its 14 buttons. That is one more than the thirteen checked in
        // startsLoggedOut.
        QCOMPARE(pager->widget(4)->findChildren<QToolButton *>().size(), 14);
        QVERIFY(pager->widget(6)->findChildren<QToolButton *>().isEmpty());
        // The About button sits on a page never opened here, yet lookup by name still finds it.
        QVERIFY(m_main->button(QStringLiteral("AdvToolBarMenuButton17")));
    }

    void opensWithoutAConnection()
    {
        // Ok answers the exit question when closing the window made by init.
        recorder().answerNext(MsgAnswer::Ok);
        m_main->close();
        delete m_main;
        delete DM;
        QFile ini(m_folder.filePath(QStringLiteral("setting.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The settings file is overwritten to point at port 1 on the local machine, so the next
        // connection attempt fails.
        ini.write("[database]\r\nserver=127.0.0.1\r\nport=1\r\n"); // nothing listens there
        ini.close();
        // The server date and time are reset, so the status bar shows what it shows with no server
        // answer.
        ServerDate = ServerTime = zeroDateTime();
        recorder().clear();

        DM = new TDM(nullptr, m_folder.path());
        m_main = new TfrmMenuUtama;
        m_main->show();
        QVERIFY(m_main->isVisible());
        const auto shown = recorder().shown();
        // Two messages: the connection error, then an error for the rights that could not be read.
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].text.startsWith(QLatin1String("Terjadi kesalahan\n")));
        QCOMPARE(shown[1].icon, MsgIcon::Error); // the rights could not be read
        // The zeroed date is shown as 30 December 1899 and the time as midnight.
        QCOMPARE(m_main->statusText(0), QStringLiteral("30 December 1899"));
        QCOMPARE(m_main->statusText(1), QStringLiteral("00:00:00"));
        // Without a connection, the same three actions as when logged out are enabled.
        QCOMPARE(enabledButtons(), QStringList({"act_About", "act_Login", "act_SettingDB"}));
    }

    void loginChecks_data()
    {
        QTest::addColumn<QString>("storedDigest");
        QTest::addColumn<QString>("typedUser");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("aktif");
        const QString digest = md5(QStringLiteral("Roti#2024"));
        // The user name matches in any case, while the password must match exactly.
        QTest::newRow("right") << digest << "kasir1" << "Roti#2024" << "" << "" << 1;
        QTest::newRow("user name in other case") << digest << "KASIR1" << "Roti#2024" << "" << "" << 1;
        QTest::newRow("wrong user") << digest << "kasir9" << "Roti#2024" << "Username wrong." << "edtUsername" << 1;
        QTest::newRow("wrong password") << digest << "kasir1" << "roti" << "Password wrong." << "edtPassword" << 1;
        QTest::newRow("password in other case") << digest << "kasir1" << "roti#2024" << "Password wrong." << "edtPassword" << 1;
        // The stored digest is compared as it is stored, so an upper-case hex digest refuses the
        // right password.
        QTest::newRow("upper-case stored digest") << digest.toUpper() << "kasir1" << "Roti#2024" << "Password wrong." << "edtPassword" << 1;
        // An empty password logs in only when the stored digest is that of empty text.
        QTest::newRow("empty password stored") << md5(QString()) << "kasir1" << "" << "" << "" << 1;
        QTest::newRow("empty password, other stored") << digest << "kasir1" << "" << "Password wrong." << "edtPassword" << 1;
        // An inactive operator gets the inactive message only with the right password. A wrong
        // password is reported first.
        QTest::newRow("inactive") << digest << "kasir1" << "Roti#2024" << MsgInactiveOperator << "edtUsername" << 0;
        QTest::newRow("inactive, wrong password") << digest << "kasir1" << "roti" << "Password wrong." << "edtPassword" << 0;
        // A Latin-1 password is digested over its Latin-1 bytes, as before;
        // any other over its UTF-8 bytes, not over one '?' per character.
        QTest::newRow("Latin-1 password, digest stored earlier") << md5(QStringLiteral("Crème brûlée")) << "kasir1"
                                                                 << "Crème brûlée" << "" << "" << 1;
        // Cyrillic letters do not fit Latin-1, so the md5 helper cannot be used. This digest is
        // taken over the UTF-8 bytes.
        const QString cyrillic = md5Hex(QStringLiteral("Пароль").toUtf8());
        QTest::newRow("Cyrillic password") << cyrillic << "kasir1" << "Пароль" << "" << "" << 1;
        // A different password of the same length must fail. Reducing each character to '?' would
        // make all six-letter Cyrillic passwords match.
        QTest::newRow("another Cyrillic password of one length")
            << cyrillic << "kasir1" << "Секрет" << "Password wrong." << "edtPassword" << 1;
        // The stored digest is of six question marks, as many as the Arabic password has letters.
        // It must not match.
        QTest::newRow("Arabic password against question marks")
            << md5(QStringLiteral("??????")) << "kasir1" << "كلمةسر" << "Password wrong." << "edtPassword" << 1;
    }
    void loginChecks()
    {
        QFETCH(QString, storedDigest);
        QFETCH(QString, typedUser);
        QFETCH(QString, typedPassword);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(int, aktif);
        const int id = addUser(QStringLiteral("kasir1"), storedDigest, QStringLiteral("Siti Rahma"), {"act_Gudang"});
        // addUser always inserts active operators, so aktif is set from the row here.
        exec(QStringLiteral("update `user` set aktif=%1 where iduser=%2").arg(aktif).arg(id));
        QString focused;
        const QStringList shown = login(typedUser, typedPassword, &focused);
        if (message.isEmpty()) {
            QCOMPARE(shown, QStringList());
            // On success the current user, the status bar and the buttons all follow the operator.
            QCOMPARE(CurrentUser.iduser, id);
            QCOMPARE(CurrentUser.nama, QStringLiteral("Siti Rahma"));
            QCOMPARE(m_main->statusText(2), QStringLiteral("Id User : %1").arg(id));
            QCOMPARE(m_main->statusText(3), QStringLiteral("Login : Siti Rahma"));
            // Logging in swaps act_Login for act_Logout and adds the granted act_Gudang.
            QCOMPARE(enabledButtons(), QStringList({"act_About", "act_Gudang", "act_Logout", "act_SettingDB"}));
        } else {
            QCOMPARE(shown, QStringList{message});
            QCOMPARE(focused, focus);
            // A refused login leaves no current user.
            QCOMPARE(CurrentUser.iduser, 0);
            QCOMPARE(enabledButtons(), QStringList({"act_About", "act_Login", "act_SettingDB"}));
        }
    }

    void rightsFollowTheOperator()
    {
        addUser(QStringLiteral("a"), md5("a"), QStringLiteral("Ani"), {"act_Gudang", "act_Kas", "act_LapKasMasuk"});
        // The second operator has act_Kas explicitly refused with status 0.
        addUser(QStringLiteral("b"), md5("b"), QStringLiteral("Budi"), {"act_Pelanggan"}, {"act_Kas"});
        // The third operator has no rights at all.
        addUser(QStringLiteral("c"), md5("c"), QStringLiteral("Citra"), {});

        login(QStringLiteral("a"), QStringLiteral("a"));
        // Only the first operator's three granted actions are added to the always-on ones.
        QCOMPARE(enabledButtons(), QStringList({"act_About", "act_Gudang", "act_Kas", "act_LapKasMasuk", "act_Logout", "act_SettingDB"}));
        logout(true);
        // Logging out withdraws every right and brings back the login button.
        QCOMPARE(enabledButtons(), QStringList({"act_About", "act_Login", "act_SettingDB"}));
        QCOMPARE(CurrentUser.iduser, 0);

        login(QStringLiteral("b"), QStringLiteral("b"));
        // The refused act_Kas stays off even though the first operator had it.
        QCOMPARE(enabledButtons(), QStringList({"act_About", "act_Logout", "act_Pelanggan", "act_SettingDB"}));
        logout(true);

        login(QStringLiteral("c"), QStringLiteral("c"));
        // With no rights, only logout joins the always-on actions.
        QCOMPARE(enabledButtons(), QStringList({"act_About", "act_Logout", "act_SettingDB"}));
        QCOMPARE(m_main->statusText(3), QStringLiteral("Login : Citra"));
    }

    void logoutAnsweredNoChangesNothing()
    {
        const int id = addUser(QStringLiteral("a"), md5("a"), QStringLiteral("Ani"), {"act_Gudang"});
        login(QStringLiteral("a"), QStringLiteral("a"));
        // A list window is opened directly. QPointer turns null once the window is deleted.
        QPointer<TfrmDaftar> list = findOrCreateForm<TfrmDataGudang>(QStringLiteral("frmDataGudang"));
        list->show();
        // Answering no leaves the window, the operator and the rights as they were.
        logout(false);
        QVERIFY(list && list->isVisible());
        QCOMPARE(CurrentUser.iduser, id);
        QVERIFY(m_main->action(QStringLiteral("act_Gudang"))->isEnabled());

        logout(true);
        // The window's deletion is deferred, so posted deletions are run before checking the
        // pointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!list);
        QVERIFY(m_main->isVisible());
    }

    void exitAsksFirst()
    {
        recorder().clear();
        // Cancel on the exit question must keep the window. close() then returns false.
        recorder().answerNext(MsgAnswer::Cancel);
        QVERIFY(!m_main->close());
        QVERIFY(m_main->isVisible());
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Are you sure you want to exit?")});
        // Ok lets the close go through.
        recorder().answerNext(MsgAnswer::Ok);
        QVERIFY(m_main->close());
    }

    void menuOpensTheMasterLists_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        // Each row gives the button's object name, the only action granted and the title of the
        // window it must open.
        QTest::newRow("Karyawan") << "btnKaryawan" << "act_Karyawan" << "Daftar Karyawan";
        QTest::newRow("Pelanggan") << "btnPelanggan" << "act_Pelanggan" << "Daftar Pelanggan";
        QTest::newRow("Supplier") << "btnSupplier" << "act_Supplier" << "Daftar Supplier";
        QTest::newRow("Rak") << "btnRak" << "act_Rak" << "Daftar Rak";
        QTest::newRow("Toko/Gudang") << "btnGudang" << "act_Gudang" << "Daftar Toko/Gudang";
        QTest::newRow("Jabatan") << "btnJabatan" << "act_Jabatan" << "Daftar Jabatan";
        QTest::newRow("Departemen") << "btnDepartement" << "act_Departement" << "Daftar Departemen";
        QTest::newRow("Biaya") << "btnBiaya" << "act_Biaya" << "Daftar Biaya";
        QTest::newRow("Kas") << "btnKas" << "act_Kas" << "Daftar Kas";
        QTest::newRow("Termin") << "btnTermin" << "act_Termin" << "Daftar Termin";
        // Rows marked modeless open a window that the modal handler never sees.
        QTest::newRow("Kategori (modeless)") << "btnTypeBarang" << "act_TypeBarang" << "Daftar Kategori";
        QTest::newRow("Operator") << "btnOperator" << "act_Operator" << "Daftar Operator";
        QTest::newRow("Change Password") << "btnGantiPassword" << "act_GantiPassword" << "Ganti Password";
        QTest::newRow("Setting Database") << "btnSettingDatabase" << "act_SettingDB" << "Setting Database";
        QTest::newRow("Setting Printer") << "btnSettingPrinter" << "act_SettingPrinter" << "Setting Printer";
        QTest::newRow("Setting Company (modeless)") << "AdvToolBarMenuButton15" << "act_SettingPerusahaan" << "Setting Perusahaan";
        QTest::newRow("Kas Masuk") << "btnKasMasuk" << "act_KasMasuk" << "Daftar Kas Masuk";
        QTest::newRow("Kas Keluar") << "btnKasKeluar" << "act_KasKeluar" << "Daftar Kas Keluar";
        QTest::newRow("Mutasi Kas") << "btnMutasiKas" << "act_MutasiKas" << "Transaksi Mutasi Kas";
        QTest::newRow("Angsuran") << "btnAngsuran" << "act_Angsuran" << "Transaksi Angsuran";
        QTest::newRow("Daftar Produk") << "btnStokBarang" << "act_StokBarang" << "Daftar Produk";
        QTest::newRow("Daftar Bahan") << "btnStokBahanBaku" << "act_StokBahanBaku" << "Daftar Bahan Baku";
        QTest::newRow("User Kasir") << "AdvToolBarMenuButton2" << "act_UserKasir" << "Daftar Kasir";
    }
    void menuOpensTheMasterLists() { opensFromMenu(); }

    void menuOpensTheReports_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        // Report rows work like the master-list rows: one right, one button, one window title.
        QTest::newRow("Kasir Toko") << "btnLapKasirToko" << "act_LapKasirToko" << "Laporan Penjualan Toko";
        QTest::newRow("Reseller") << "btnLapReseller" << "act_LapReseller" << "Laporan Reseller";
        QTest::newRow("Kas Keluar") << "btnLapKasKeluar" << "act_LapKasKeluar" << "Laporan Kas Keluar";
        QTest::newRow("Kas Masuk") << "btnLapKasMasuk" << "act_LapKasMasuk" << "Laporan Kas Masuk";
        QTest::newRow("Total Transaksi") << "btnLapTotalTransaksi" << "act_LapTotalTransaksi" << "Laporan Total Transaksi";
        QTest::newRow("Stok Produk") << "btnLapStokProduk" << "act_LapStokProduk" << "Laporan Stok Produk";
        QTest::newRow("Stok Bahan") << "btnLaporan" << "act_LapStokBahan" << "Laporan Stok Bahan";
        QTest::newRow("Mutasi Kas") << "AdvToolBarMenuButton4" << "act_LapMutasiKas" << "Laporan Mutasi Kas";
        QTest::newRow("Angsuran") << "AdvToolBarMenuButton5" << "act_LapAngsuran" << "Laporan Angsuran";
        QTest::newRow("Penyesuaian Stok") << "btnLapPenyesuaianStok" << "act_LapPenyesuaianStok" << "Laporan Penyesuaian Stok";
        QTest::newRow("Produk Masuk") << "btnLapProdukMasuk" << "act_LapProdukMasuk" << "Laporan Produk Masuk";
        QTest::newRow("Pembelian Bahan") << "btnLapPembelianBahan" << "act_LapPembelianBahan" << "Laporan Pembelian Bahan";
        QTest::newRow("Shift Toko") << "btnLapMutasiKas" << "act_LapShiftToko" << "Laporan Shift Toko";
        QTest::newRow("Harian Produksi") << "btnLapHarianProduksi" << "act_LapHarianProduksi" << "Laporan Harian Produksi";
    }
    void menuOpensTheReports() { opensFromMenu(); }

    void aboutOpensBeforeLogin()
    {
        QString caption, text;
        onNextModal([&](QWidget *dlg) {
            caption = dlg->windowTitle();
            QTest::keyClick(dlg, Qt::Key_Escape);
        });
        // The About button opens its dialog with nobody logged in.
        QTest::mouseClick(m_main->button(QStringLiteral("AdvToolBarMenuButton17")), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Tentang Program"));
    }

    // The platform shows the caption as it is: the program sets no display
    // name that it would append ("... - Main Menu — Aplikasi Kandira").
    void titleNamesTheProgramOnce()
    {
        QCOMPARE(m_main->windowTitle(), QStringLiteral("Aplikasi Kandira - Main Menu"));
        // The application name is switched to a probe for a moment. A display name equal to the
        // probe shows that none is set on its own, since Qt then falls back to the application
        // name. The name is restored right after.
        const QString name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("probe"));
        const QString display = QGuiApplication::applicationDisplayName();
        QCoreApplication::setApplicationName(name);
        QCOMPARE(display, QStringLiteral("probe"));
    }

    // Every caption fits its button in one line, and every button has a
    // picture of its own (each report too).
    void buttonsShowWholeCaptionsAndTheirOwnPictures()
    {
        // Maps the raw pixels of each 32x32 icon to the first button using them. A second button
        // with identical pixels fails and names both.
        QHash<QByteArray, QString> seen;
        for (int page = 0; page < m_main->AdvOfficePager1->count(); ++page) {
            m_main->AdvOfficePager1->setCurrentIndex(page);
            for (QToolButton *b : m_main->AdvOfficePager1->widget(page)->findChildren<QToolButton *>()) {
                // Buttons hidden on their page are skipped.
                if (!b->isVisibleTo(m_main->AdvOfficePager1->widget(page)))
                    continue;
                const int textWidth = b->fontMetrics().horizontalAdvance(b->text());
                // The caption must leave at least 8 pixels of the button's width free.
                QVERIFY2(textWidth <= b->width() - 8, qPrintable(b->text()));
                QImage picture = b->icon().pixmap(32, 32).toImage();
                const QByteArray key(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes());
                QVERIFY2(!seen.contains(key), qPrintable(b->objectName() + " like " + seen.value(key)));
                seen.insert(key, b->objectName());
            }
        }
    }

    // The home page comes with the login, shows what the rights allow, and
    // leaves with the logout.
    void homePageFollowsTheRights_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QStringList>("panels");
        QTest::addColumn<QString>("sales"); // the first line of the sales panel
        // With report rights the sales panel counts both of today's sales, "2 nota", the other
        // till's included.
        QTest::newRow("owner") << QStringList{"act_LapKasirToko", "act_Kas", "act_StokBarang", "act_Reseller"}
                               << QStringList{"pnlKas", "pnlKedaluwarsa", "pnlPenjualan", "pnlPenjualan30Hari",
                                              "pnlReseller", "pnlStokMinimum", "pnlTerlarisMingguIni"}
                               << "2 nota";
        // Without report rights the cashier sees only their own till's sale, "1 nota".
        QTest::newRow("cashier without reports: the own till") << QStringList{"act_KasirToko"}
                               << QStringList{"pnlPenjualan", "pnlPenjualan30Hari", "pnlTerlarisMingguIni"}
                               << "1 nota";
        // The stock keeper has no sales panel, and the empty string skips the sales check.
        QTest::newRow("stock keeper") << QStringList{"act_StokBarang"}
                                      << QStringList{"pnlKedaluwarsa", "pnlStokMinimum"} << "";
    }
    void homePageFollowsTheRights()
    {
        QFETCH(QStringList, rights);
        QFETCH(QStringList, panels);
        QFETCH(QString, sales);
        const int id = addUser(QStringLiteral("a"), md5("a"), QStringLiteral("Ani"), rights);
        // One sale of 20000 by the operator and one of 30000 by an operator 100 ids higher, made
        // on the spot.
        saleToday(id, 20000);
        saleToday(id + 100, 30000); // another till's
        // No home page exists before login.
        QVERIFY(!m_main->homePage());
        login(QStringLiteral("a"), QStringLiteral("a"));
        HomePage *home = m_main->homePage();
        QVERIFY(home && home->isVisible());
        QStringList shown;
        for (HomePanel *p : home->findChildren<HomePanel *>())
            if (p->isVisible())
                shown << p->objectName();
        shown.sort();
        QCOMPARE(shown, panels);
        if (!sales.isEmpty())
            QVERIFY2(salesText().contains(sales), qPrintable(salesText()));
        logout(true);
        // The home page is hidden again after the logout.
        QVERIFY(!home->isVisible());
    }

    // A sale saved at another till shows after F5, on coming back to the
    // main window, and at the idle refresh.
    void homePageRefreshesAfterASaleElsewhere_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("F5") << "F5";
        QTest::newRow("back to the main window") << "activate";
        QTest::newRow("left alone") << "timer";
        QTest::newRow("Segarkan button") << "button";
    }
    void homePageRefreshesAfterASaleElsewhere()
    {
        QFETCH(QString, how);
        addUser(QStringLiteral("a"), md5("a"), QStringLiteral("Ani"), {"act_LapKasirToko"});
        login(QStringLiteral("a"), QStringLiteral("a"));
        // The operator starts with no sales today.
        QVERIFY2(salesText().contains(QStringLiteral("0 nota")), qPrintable(salesText()));
        QVERIFY(m_main->homeRefreshTimer()->isActive());
        // The refresh runs at least every five minutes, i.e. an interval of at most 300000 ms.
        QVERIFY(m_main->homeRefreshTimer()->interval() <= 5 * 60 * 1000);
        // The main window is made active again after the login dialog has closed.
        QVERIFY(reactivate(m_main)); // the login dialog has closed
        {
            // The sale is stored through a second connection, as another till would. The braces
            // end the query and the handle before removeDatabase, which expects no copy of the
            // connection to remain.
            QSqlDatabase other = openExtraConnection(QStringLiteral("till2"), m_db->name());
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("insert into `user` (iduser, uname, pwd, nama) values (77, 'k2', '', 'Kasir 2')")));
            QVERIFY(q.exec(QStringLiteral("insert into penjualan (nonotajual, tanggal, iduser, jumlahbayar, total_bersih) "
                                          "values ('JL0000077', now(), 77, 25000, 25000)")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("till2"));
        // Until something refreshes the page, the new sale is not counted.
        QVERIFY(salesText().contains(QStringLiteral("0 nota")));
        if (how == QLatin1String("F5")) {
            QVERIFY(reactivate(m_main));
            // F5 is sent to the main window, which has to be active to receive it.
            QTest::keyClick(m_main, Qt::Key_F5);
        } else if (how == QLatin1String("activate")) {
            // Leaving and returning are simulated by sending the two window events directly.
            QEvent away(QEvent::WindowDeactivate), back(QEvent::WindowActivate);
            QCoreApplication::sendEvent(m_main, &away);
            QCoreApplication::sendEvent(m_main, &back);
        } else if (how == QLatin1String("button")) {
            QTest::mouseClick(m_main->homePage()->findChild<QToolButton *>(QStringLiteral("btnSegarkan")), Qt::LeftButton);
        } else {
            // The timer's timeout is fired directly instead of waiting for the interval.
            QVERIFY(QMetaObject::invokeMethod(m_main->homeRefreshTimer(), "timeout"));
        }
        // Each way of refreshing must pick up the other till's sale.
        QVERIFY2(salesText().contains(QStringLiteral("1 nota")), qPrintable(salesText()));
    }

    // The chart of thirty days opens the sales report over those days.
    void chartPanelOpensTheSalesReportOverItsDays()
    {
        addUser(QStringLiteral("a"), md5("a"), QStringLiteral("Ani"), {"act_LapKasirToko"});
        login(QStringLiteral("a"), QStringLiteral("a"));
        QString caption;
        QDate from, to;
        // The report dialog is modal. Its title and date range are read before it is closed.
        onNextModal([&](QWidget *w) {
            caption = w->windowTitle();
            from = w->findChild<QDateEdit *>(QStringLiteral("edtTglAwal"))->date();
            to = w->findChild<QDateEdit *>(QStringLiteral("edtTglAkhir"))->date();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        HomePanel *chart = m_main->homePage()->panel(QString::fromLatin1(HomePage::Last30Days));
        QTest::mouseClick(chart, Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Laporan Penjualan Toko"));
        // Thirty days counted inclusively: from 29 days before today up to today, by the client's
        // clock.
        QCOMPARE(from, QDate::currentDate().addDays(-29));
        QCOMPARE(to, QDate::currentDate());
    }
};

KANDIRA_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
