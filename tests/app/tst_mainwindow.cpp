// The main window and the login: start logged out, log in with the rights of
// the operator, log out, exit.

#include "DMUnit.h"
#include "DaftarUnit.h"
#include "FormatSettings.h"
#include "GlobalUnit.h"
#include "GudangUnit.h"
#include "LoginUnit.h"
#include "MenuUtamaUnit.h"
#include "TestSupport.h"

#include <QFile>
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
    exec(QStringLiteral("insert into `user` (uname, pwd, nama, superadmin, aktif) values (%1, %2, %3, 0, 1)")
             .arg(QuotedStr(uname), QuotedStr(digest), QuotedStr(nama)));
    const int id = scalar(QStringLiteral("select max(iduser) from `user`")).toInt();
    for (const QString &m : granted)
        exec(QStringLiteral("insert into user_hakakses select %1, idmenu, 1 from user_mainmenu where menuname=%2").arg(id).arg(QuotedStr(m)));
    for (const QString &m : refused)
        exec(QStringLiteral("insert into user_hakakses select %1, idmenu, 0 from user_mainmenu where menuname=%2").arg(id).arg(QuotedStr(m)));
    return id;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    FreshDatabase *m_db = nullptr;
    QTemporaryDir m_folder;
    TfrmMenuUtama *m_main = nullptr;

    // The names of the enabled actions that sit on a visible button.
    QStringList enabledButtons() const
    {
        QStringList names;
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
        recorder().clear();
        onNextModal([=](QWidget *dlg) {
            auto *f = qobject_cast<TfrmLogin *>(dlg);
            QVERIFY(f);
            QTest::keyClicks(f->edtUsername, uname);
            typeText(f->edtPassword, password);
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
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

    void logout(bool answerYes)
    {
        recorder().clear();
        recorder().answerNext(answerYes ? MsgAnswer::Yes : MsgAnswer::No);
        QTest::mouseClick(m_main->button(QStringLiteral("btnLogout")), Qt::LeftButton);
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Are you sure you want to logout?")});
    }

    // The row's button, with only its own right granted, opens the window of that caption.
    void opensFromMenu()
    {
        QFETCH(QString, button);
        QFETCH(QString, action);
        QFETCH(QString, caption);
        addUser(QStringLiteral("a"), md5("a"), QStringLiteral("Ani"), {action});
        login(QStringLiteral("a"), QStringLiteral("a"));
        QString opened;
        onNextModal([&](QWidget *w) {
            opened = w->windowTitle();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QTest::mouseClick(m_main->button(button), Qt::LeftButton);
        if (opened.isEmpty()) { // shown modeless
            cancelModalActions();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == caption)
                    opened = caption;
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
        writeSettingFile(m_folder.path(), m_db->name());
        recorder().clear();
        DM = new TDM(nullptr, m_folder.path());
        QVERIFY(DM->cnDB.isOpen());
        m_main = new TfrmMenuUtama;
        m_main->show();
    }
    void cleanup()
    {
        cancelModalActions();
        recorder().answerNext(MsgAnswer::Ok);
        m_main->close();
        delete m_main;
        delete DM;
        delete m_db;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void startsLoggedOut()
    {
        QCOMPARE(m_main->windowTitle(), QStringLiteral("Aplikasi Kandira - Main Menu"));
        QCOMPARE(enabledButtons(), QStringList({"act_About", "act_Login", "act_SettingDB"}));
        QCOMPARE(m_main->AdvOfficePager1->count(), 7);
        QCOMPARE(m_main->AdvOfficePager1->currentIndex(), 0);
        // Every report of the "Laporan" page has its button, disabled until a right grants it.
        QWidget *laporan = m_main->AdvOfficePager1->widget(4);
        QCOMPARE(m_main->AdvOfficePager1->itemText(4), QStringLiteral("Laporan"));
        for (const char *name : {"btnLapStokProduk", "btnLaporan", "AdvToolBarMenuButton4", "AdvToolBarMenuButton5",
                                 "btnLapPenyesuaianStok", "btnLapProdukMasuk", "btnLapPembelianBahan", "btnLapKasirToko",
                                 "btnLapReseller", "btnLapKasKeluar", "btnLapKasMasuk", "btnLapMutasiKas",
                                 "btnLapTotalTransaksi"}) {
            QToolButton *b = m_main->button(QString::fromLatin1(name));
            QVERIFY2(b && b->isVisibleTo(laporan) && !b->isEnabled(), name);
        }
        // The server's date, with the long English month name.
        const QDate today = scalar(QStringLiteral("select current_date")).toDate();
        QCOMPARE(m_main->statusText(0), formatDate(QStringLiteral("dd MMMM yyyy"), today));
        QCOMPARE(m_main->statusText(2), QStringLiteral("Id User : "));
        QCOMPARE(m_main->statusText(3), QStringLiteral("Login : "));
    }

    // Icons are looked up when their page is first opened, so every button
    // of a page shows one once the page is open.
    void everyPageShowsItsIcons()
    {
        for (int page = 0; page < m_main->AdvOfficePager1->count(); ++page) {
            m_main->AdvOfficePager1->setCurrentIndex(page);
            for (QToolButton *b : m_main->AdvOfficePager1->widget(page)->findChildren<QToolButton *>())
                QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
        }
    }

    void opensWithoutAConnection()
    {
        recorder().answerNext(MsgAnswer::Ok);
        m_main->close();
        delete m_main;
        delete DM;
        QFile ini(m_folder.filePath(QStringLiteral("setting.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[database]\r\nserver=127.0.0.1\r\nport=1\r\n"); // nothing listens there
        ini.close();
        ServerDate = ServerTime = zeroDateTime();
        recorder().clear();

        DM = new TDM(nullptr, m_folder.path());
        m_main = new TfrmMenuUtama;
        m_main->show();
        QVERIFY(m_main->isVisible());
        const auto shown = recorder().shown();
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].text.startsWith(QLatin1String("Terjadi kesalahan\n")));
        QCOMPARE(shown[1].icon, MsgIcon::Error); // the rights could not be read
        QCOMPARE(m_main->statusText(0), QStringLiteral("30 December 1899"));
        QCOMPARE(m_main->statusText(1), QStringLiteral("00:00:00"));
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
        QTest::newRow("right") << digest << "kasir1" << "Roti#2024" << "" << "" << 1;
        QTest::newRow("user name in other case") << digest << "KASIR1" << "Roti#2024" << "" << "" << 1;
        QTest::newRow("wrong user") << digest << "kasir9" << "Roti#2024" << "Username wrong." << "edtUsername" << 1;
        QTest::newRow("wrong password") << digest << "kasir1" << "roti" << "Password wrong." << "edtPassword" << 1;
        QTest::newRow("password in other case") << digest << "kasir1" << "roti#2024" << "Password wrong." << "edtPassword" << 1;
        QTest::newRow("upper-case stored digest") << digest.toUpper() << "kasir1" << "Roti#2024" << "Password wrong." << "edtPassword" << 1;
        QTest::newRow("empty password stored") << md5(QString()) << "kasir1" << "" << "" << "" << 1;
        QTest::newRow("empty password, other stored") << digest << "kasir1" << "" << "Password wrong." << "edtPassword" << 1;
        QTest::newRow("inactive") << digest << "kasir1" << "Roti#2024" << MsgInactiveOperator << "edtUsername" << 0;
        QTest::newRow("inactive, wrong password") << digest << "kasir1" << "roti" << "Password wrong." << "edtPassword" << 0;
        // A Latin-1 password is digested over its Latin-1 bytes, as before;
        // any other over its UTF-8 bytes, not over one '?' per character.
        QTest::newRow("Latin-1 password, digest stored earlier") << md5(QStringLiteral("Crème brûlée")) << "kasir1"
                                                                 << "Crème brûlée" << "" << "" << 1;
        const QString cyrillic = md5Hex(QStringLiteral("Пароль").toUtf8());
        QTest::newRow("Cyrillic password") << cyrillic << "kasir1" << "Пароль" << "" << "" << 1;
        QTest::newRow("another Cyrillic password of one length")
            << cyrillic << "kasir1" << "Секрет" << "Password wrong." << "edtPassword" << 1;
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
        exec(QStringLiteral("update `user` set aktif=%1 where iduser=%2").arg(aktif).arg(id));
        QString focused;
        const QStringList shown = login(typedUser, typedPassword, &focused);
        if (message.isEmpty()) {
            QCOMPARE(shown, QStringList());
            QCOMPARE(CurrentUser.iduser, id);
            QCOMPARE(CurrentUser.nama, QStringLiteral("Siti Rahma"));
            QCOMPARE(m_main->statusText(2), QStringLiteral("Id User : %1").arg(id));
            QCOMPARE(m_main->statusText(3), QStringLiteral("Login : Siti Rahma"));
            QCOMPARE(enabledButtons(), QStringList({"act_About", "act_Gudang", "act_Logout", "act_SettingDB"}));
        } else {
            QCOMPARE(shown, QStringList{message});
            QCOMPARE(focused, focus);
            QCOMPARE(CurrentUser.iduser, 0);
            QCOMPARE(enabledButtons(), QStringList({"act_About", "act_Login", "act_SettingDB"}));
        }
    }

    void rightsFollowTheOperator()
    {
        addUser(QStringLiteral("a"), md5("a"), QStringLiteral("Ani"), {"act_Gudang", "act_Kas", "act_LapKasMasuk"});
        addUser(QStringLiteral("b"), md5("b"), QStringLiteral("Budi"), {"act_Pelanggan"}, {"act_Kas"});
        addUser(QStringLiteral("c"), md5("c"), QStringLiteral("Citra"), {});

        login(QStringLiteral("a"), QStringLiteral("a"));
        QCOMPARE(enabledButtons(), QStringList({"act_About", "act_Gudang", "act_Kas", "act_LapKasMasuk", "act_Logout", "act_SettingDB"}));
        logout(true);
        QCOMPARE(enabledButtons(), QStringList({"act_About", "act_Login", "act_SettingDB"}));
        QCOMPARE(CurrentUser.iduser, 0);

        login(QStringLiteral("b"), QStringLiteral("b"));
        QCOMPARE(enabledButtons(), QStringList({"act_About", "act_Logout", "act_Pelanggan", "act_SettingDB"}));
        logout(true);

        login(QStringLiteral("c"), QStringLiteral("c"));
        QCOMPARE(enabledButtons(), QStringList({"act_About", "act_Logout", "act_SettingDB"}));
        QCOMPARE(m_main->statusText(3), QStringLiteral("Login : Citra"));
    }

    void logoutAnsweredNoChangesNothing()
    {
        const int id = addUser(QStringLiteral("a"), md5("a"), QStringLiteral("Ani"), {"act_Gudang"});
        login(QStringLiteral("a"), QStringLiteral("a"));
        QPointer<TfrmDaftar> list = findOrCreateForm<TfrmDataGudang>(QStringLiteral("frmDataGudang"));
        list->show();
        logout(false);
        QVERIFY(list && list->isVisible());
        QCOMPARE(CurrentUser.iduser, id);
        QVERIFY(m_main->action(QStringLiteral("act_Gudang"))->isEnabled());

        logout(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!list);
        QVERIFY(m_main->isVisible());
    }

    void exitAsksFirst()
    {
        recorder().clear();
        recorder().answerNext(MsgAnswer::Cancel);
        QVERIFY(!m_main->close());
        QVERIFY(m_main->isVisible());
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Are you sure you want to exit?")});
        recorder().answerNext(MsgAnswer::Ok);
        QVERIFY(m_main->close());
    }

    void menuOpensTheMasterLists_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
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
    }
    void menuOpensTheReports() { opensFromMenu(); }

    void aboutOpensBeforeLogin()
    {
        QString caption, text;
        onNextModal([&](QWidget *dlg) {
            caption = dlg->windowTitle();
            QTest::keyClick(dlg, Qt::Key_Escape);
        });
        QTest::mouseClick(m_main->button(QStringLiteral("AdvToolBarMenuButton17")), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Tentang Program"));
    }
};

KANDIRA_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
