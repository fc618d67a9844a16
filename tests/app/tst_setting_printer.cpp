// "Setting Printer": the workstation's receipt printer, saved in setting.ini
// beside the connection and read again at start; "Test print" and "Test
// drawer" on a printer the test starts.

#include "DMUnit.h"
#include "IniFile.h"
#include "Messages.h"
#include "PrintJob.h"
#include "ReceiptPrinterSupport.h"
#include "SettingPrinterUnit.h"
#include "TestSupport.h"

#include <QFile>
#include <QFormLayout>
#include <QLabel>

using namespace Kandira;
using namespace Kandira::Test;

// Each test gets a new temporary folder with its own setting.ini, a data module rebuilt from that
// folder, and a new form. The database is created once for the whole case and shared by every
// test.
class TestSettingPrinter : public QObject {
    Q_OBJECT

    std::unique_ptr<FreshDatabase> m_db;
    // This is replaced in every init. The previous folder is dropped then, and QTemporaryDir
    // removes it together with the setting.ini written there.
    std::unique_ptr<QTemporaryDir> m_folder;
    // A QPointer reads null once the form is destroyed, so the delete in cleanup has nothing to do
    // if the form is already gone.
    QPointer<TfrmSettingPrinter> m_form;

    QString iniPath() const { return m_folder->filePath(TDM::settingsFileName()); }
    // Deleting the global data module and building a new one from the temporary folder stands for
    // quitting and starting the program again. The new TDM reads setting.ini from that folder.
    void restartProgram()
    {
        delete DM;
        DM = new TDM(nullptr, m_folder->path());
    }
    void chooseNetworkPrinter(quint16 port)
    {
        // The kind is chosen by its item data rather than by its index, so the order of items in
        // the combo does not change what is picked.
        m_form->cbbJenis->setCurrentIndex(m_form->cbbJenis->findData(int(ReceiptPrinter::Kind::Network)));
        m_form->edtHost->setText(QStringLiteral("127.0.0.1"));
        m_form->spnPort->setValue(port);
    }

private slots:
    // One database serves every test. Each test points a fresh setting.ini at it through the
    // database name.
    void initTestCase() { m_db = std::make_unique<FreshDatabase>(); }
    void cleanupTestCase()
    {
        delete DM;
        m_db.reset();
    }
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        // The settings file must exist before restartProgram, because the data module reads it
        // when it is built. The recorder is cleared last so that start-up messages do not count in
        // the test.
        writeSettingFile(m_folder->path(), m_db->name());
        restartProgram();
        m_form = new TfrmSettingPrinter;
        m_form->show();
        recorder().clear();
    }
    void cleanup()
    {
        delete m_form;
        // Waiting after the form is gone lets a print started in the background finish before the
        // next test. Resetting to a default ReceiptPrinter stops a kind saved here from leaking
        // into a test that expects System.
        WaitForReceiptPrinter();
        setWorkstationPrinter(ReceiptPrinter());
    }

    void everyInputHasItsLabel()
    {
        auto *form = m_form->findChild<QFormLayout *>();
        QVERIFY(form);
        // Each row must have a QLabel whose buddy is that row's field widget, so a mnemonic on the
        // label moves focus to the input.
        for (int row = 0; row < form->rowCount(); ++row) {
            auto *label = qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)->widget());
            QVERIFY(label);
            QCOMPARE(label->buddy(), form->itemAt(row, QFormLayout::FieldRole)->widget());
        }
        // A new workstation prints through the preview: the ESC/POS inputs wait.
        QCOMPARE(m_form->cbbJenis->currentData().toInt(), int(ReceiptPrinter::Kind::System));
        QVERIFY(!m_form->btnTestPrint->isEnabled());
        QVERIFY(!m_form->edtHost->isEnabled());
    }

    // Saved beside the connection, in use at once and after a restart.
    void savedInSettingIni()
    {
        m_form->cbbJenis->setCurrentIndex(m_form->cbbJenis->findData(int(ReceiptPrinter::Kind::Serial)));
        QVERIFY(m_form->edtPerangkat->isEnabled() && m_form->cbbBaud->isEnabled() && !m_form->edtHost->isEnabled());
        m_form->edtPerangkat->setText(QStringLiteral("/dev/ttyUSB0"));
        m_form->cbbBaud->setCurrentText(QStringLiteral("19200"));
        m_form->cbbKertas->setCurrentIndex(0);
        m_form->cbbPotong->setCurrentIndex(0);
        m_form->cbbPinLaci->setCurrentIndex(1);
        QTest::mouseClick(m_form->btnSimpan, Qt::LeftButton);
        QCOMPARE(recorder().texts(), QStringList{MsgSaved});
        QCOMPARE(workstationPrinter().kind, ReceiptPrinter::Kind::Serial);

        // The file is read straight from disk to prove the save wrote it, not just the in-memory
        // printer.
        const IniFile ini(iniPath());
        QCOMPARE(ini.readString(QStringLiteral("printer"), QStringLiteral("device")), QStringLiteral("/dev/ttyUSB0"));
        // The database section must survive the save, so saving the printer keeps the rest of
        // setting.ini.
        QCOMPARE(ini.readString(QStringLiteral("database"), QStringLiteral("databasename")), m_db->name());
        // Clearing the printer held in memory first means every value checked after the restart
        // can only have come from setting.ini.
        setWorkstationPrinter(ReceiptPrinter());
        restartProgram();
        QVERIFY(DM->cnDB.isOpen());
        const ReceiptPrinter p = workstationPrinter();
        QCOMPARE(p.kind, ReceiptPrinter::Kind::Serial);
        QCOMPARE(p.baudRate, 19200);
        // Index 0 of cbbKertas gives 384 dots, index 0 of cbbPotong gives Cut::None, and index 1
        // of cbbPinLaci gives Pin5.
        QCOMPARE(p.paperDots, 384);
        QCOMPARE(p.cut, EscPos::Cut::None);
        QCOMPARE(p.drawerPin, EscPos::DrawerPin::Pin5);
    }

    // The buttons try the printer as the inputs describe it, saved or not.
    void testButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<int>("pulses");
        // A print sends a picture and no drawer pulse. A drawer test sends exactly one pulse and
        // no picture.
        QTest::newRow("Test print") << "btnTestPrint" << true << 0;
        QTest::newRow("Test drawer") << "btnTestDrawer" << false << 1;
    }
    void testButtons()
    {
        QFETCH(QString, button);
        QFETCH(bool, picture);
        QFETCH(int, pulses);
        FakeNetworkPrinter printer;
        // The fake printer's port goes only into the form's inputs and is never saved. The buttons
        // must therefore act on the unsaved values.
        chooseNetworkPrinter(printer.port());
        m_form->cbbKertas->setCurrentIndex(0);
        QTest::mouseClick(m_form->findChild<QPushButton *>(button), Qt::LeftButton);
        // The job runs in the background. Waiting before taking the received bytes makes sure the
        // whole job has arrived.
        WaitForReceiptPrinter();
        const DecodedReceipt d = DecodeEscPos(printer.takeReceived());
        // A successful test shows no message at all.
        QCOMPARE(recorder().texts(), QStringList());
        QCOMPARE(!d.image.isNull(), picture);
        if (picture)
            QCOMPARE(d.image.width(), 384);
        QCOMPARE(d.pulses.size(), pulses);
        QCOMPARE(workstationPrinter().kind, ReceiptPrinter::Kind::System); // nothing saved
    }

    void testWithoutHostWarns()
    {
        chooseNetworkPrinter(9100);
        m_form->edtHost->clear();
        QTest::mouseClick(m_form->btnTestPrint, Qt::LeftButton);
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Host must be filled.")});
        // An empty host is caught before any job starts, so the printer is never left busy.
        QVERIFY(!ReceiptPrinterBusy());
    }
};

KANDIRA_TEST_MAIN(TestSettingPrinter)
#include "tst_setting_printer.moc"
