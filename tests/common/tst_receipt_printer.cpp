// The receipt printer: a sale's receipt laid out at the printer's width,
// sent to a printer the test starts (a network listener, a file standing in
// for the USB device, a pseudo terminal for the serial line), read back and
// decoded; printers that are away, too slow or not writable; the settings
// kept in setting.ini.

#include "EscPos.h"
#include "GlobalUnit.h"
#include "PrintJob.h"
#include "PrinterTransport.h"
#include "ReceiptImage.h"
#include "ReceiptPrinterSupport.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// One cash sale, JL0000007: 2 × 18000 + 1 × 32000 = 68000, paid with 100000, 32000 back. The
// penjualan and penjualan_detail inserts give values by position, so they follow those tables'
// column order.
const char *const kShop = R"SQL(
insert into perusahaan (nama, alamat, kota, telp) values ('Roti Kandira', 'Jl. Melati 3', 'Bogor', '0251-777');
insert into `user` (iduser, uname, pwd, nama) values (1, 'kasir1', '', 'Kasir Satu');
insert into kas (idkas, kas, saldoawal) values (1, 'Kas Toko', 0);
insert into pelanggan (idpelanggan, noktp, nama, alamat) values (1, '1', 'Umum', 'Bogor');
insert into termin (idtermin, termin, hari, bulan, tahun) values (1, 'Tunai', 0, 0, 0);
insert into gudang (idgudang, asalgudang) values (1, 'Toko');
insert into rak (idrak, idgudang, nama) values (1, 1, 'Rak A');
insert into barang (kodebarang, namabarang, satuan, hargajual) values ('B01', 'Roti Sobek Keju', 'pcs', 18000),
  ('B02', 'Bolu Gulung', 'pcs', 32000);
insert into penjualan values ('JL0000007', '2026-03-05 09:15:00', 1, 1, 1, 1, 68000, 100000, 32000, 0, 0,
  '2026-03-05', 1, 68000);
insert into penjualan_detail values ('JL0000007', 'B01', 2, 18000, 0, 0, 1), ('JL0000007', 'B02', 1, 32000, 0, 0, 1);
)SQL";

// One row per detail line, joined to the sale, item, user, cash account, terms and customer.
// subtotal is (hargajual - discountitem_nominal) * jumlahitem, e.g. (18000 - 0) × 2 = 36000 for
// B01.
ReportData receiptData()
{
    return ReportData::fromSql(QStringLiteral(
        "select p.*, k.kas as Kas, t.termin, pl.nama as pelanggan, d.*, u.uname, "
        "(d.hargajual - d.discountitem_nominal) * d.jumlahitem as subtotal, b.namabarang from penjualan p "
        "join penjualan_detail d on d.nonotajual = p.nonotajual join barang b on b.kodebarang = d.kodebarang "
        "join `user` u on u.iduser = p.iduser join kas k on k.idkas = p.idkas join termin t on t.idtermin = p.idtermin "
        "join pelanggan pl on pl.idpelanggan = p.idpelanggan where p.nonotajual = 'JL0000007'"));
}

// The NotaJualToko job in Preview mode. Tests render it to a picture directly rather than running
// the report.
ReportJob receiptJob() { return ReportJob::prepare(QStringLiteral("NotaJualToko"), QStringLiteral("Nota"), receiptData(), ReportMode::Preview); }

// Gives an empty array when the file cannot be opened.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The same path goes into both device and queue, and the host is always loopback. One helper
// therefore sets up every printer kind; the port matters only for the network kind.
ReceiptPrinter printerOn(ReceiptPrinter::Kind kind, const QString &where, int port = 9100)
{
    ReceiptPrinter p;
    p.kind = kind;
    p.host = QStringLiteral("127.0.0.1");
    p.port = port;
    p.device = where;
    p.queue = where;
    return p;
}

} // namespace

// One database and one temporary directory serve all slots. The workstation printer set by some
// slots is put back to a default ReceiptPrinter in cleanupTestCase.
class TestReceiptPrinter : public QObject {
    Q_OBJECT

    FreshDatabase *m_db = nullptr;
    QSqlDatabase m_conn;
    // Holds the files, fifo and setting.ini used as device paths and settings by the slots.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        m_db = new FreshDatabase;
        m_conn = connectShared(m_db->name());
        execScript(kShop);
    }
    void cleanupTestCase()
    {
        // Resets the workstation printer to a default-constructed one before the database goes
        // away.
        setWorkstationPrinter(ReceiptPrinter());
        m_conn.close();
        delete m_db;
    }
    // Clears recorded messages and reports so each slot sees only its own.
    void init() { recorder().clear(); }

    // The bytes a printer receives give back the picture of the template
    // at its width, in bands of at most 128 rows, then the cut; the pulse
    // comes before the picture when the drawer opens.
    void receiptDecodesToTheTemplate_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<int>("dots");
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("pin");
        QTest::addColumn<bool>("drawer");
        QTest::addColumn<QString>("cutSeen");
        QTest::newRow("58 mm over the network, no cutter") << "network" << 384 << int(EscPos::Cut::None) << 2 << false << "none";
        QTest::newRow("80 mm on the USB device, drawer pin 5") << "usb" << 576 << int(EscPos::Cut::Partial) << 5 << true << "partial";
        QTest::newRow("80 mm over the network, full cut") << "network" << 576 << int(EscPos::Cut::Full) << 2 << true << "full";
        QTest::newRow("58 mm on a serial line") << "serial" << 384 << int(EscPos::Cut::Partial) << 2 << true << "partial";
    }
    void receiptDecodesToTheTemplate()
    {
        QFETCH(QString, transport);
        QFETCH(int, dots);
        QFETCH(int, cut);
        QFETCH(int, pin);
        QFETCH(bool, drawer);
        QFETCH(QString, cutSeen);

        // The network listener is made for every row but read only by network rows.
        FakeNetworkPrinter network;
        const QString usb = m_dir.filePath(QStringLiteral("lp0"));
        // The lp0 file is removed and recreated empty so the bytes read back come from this job
        // alone.
        QFile::remove(usb);
        QFile(usb).open(QIODevice::WriteOnly);
        int master = -1, slave = -1;
        char serialName[128] = {};
        ReceiptPrinter p;
        if (transport == QLatin1String("network")) {
            p = printerOn(ReceiptPrinter::Kind::Network, QString(), network.port());
        } else if (transport == QLatin1String("usb")) {
            p = printerOn(ReceiptPrinter::Kind::UsbDevice, usb);
        } else {
            // The slave's name becomes the printer's serial device; the test reads the job from
            // the master side.
            QVERIFY(openpty(&master, &slave, serialName, nullptr, nullptr) == 0);
            p = printerOn(ReceiptPrinter::Kind::Serial, QString::fromLocal8Bit(serialName));
            p.baudRate = 115200;
        }
        p.paperDots = dots;
        p.cut = EscPos::Cut(cut);
        p.drawerPin = EscPos::DrawerPin(pin);

        // Rendered at the paper's dot width. The same picture is the reference the decoded image
        // is compared with.
        const QImage rendered = RenderReceiptImage(receiptJob(), dots);
        // The send does not wait for the job. Its end is found through ReceiptPrinterBusy() or
        // WaitForReceiptPrinter().
        SendToReceiptPrinter(p, ReceiptBytes(rendered, p, drawer));
        QByteArray bytes;
        if (transport == QLatin1String("serial")) {
            // The line's far end: read while the job goes out.
            fcntl(master, F_SETFL, O_NONBLOCK);
            while (ReceiptPrinterBusy()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                char buffer[4096];
                for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
                    bytes.append(buffer, int(n));
            }
            // A last drain after the job is done picks up bytes written after the final read in
            // the loop.
            char buffer[4096];
            for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
                bytes.append(buffer, int(n));
            ::close(slave);
            ::close(master);
        } else {
            WaitForReceiptPrinter();
            bytes = transport == QLatin1String("network") ? network.takeReceived() : fileBytes(usb);
        }
        // A successful print raises no message at all.
        QCOMPARE(recorder().texts(), QStringList());

        const DecodedReceipt d = DecodeEscPos(bytes);
        QVERIFY(d.reset);
        QCOMPARE(d.unknown, QByteArray());
        QCOMPARE(d.image.width(), dots);
        QCOMPARE(d.image.height(), rendered.height());
        // Bands of at most 128 rows give ceil(height / 128) bands; a picture 300 rows high gives
        // 3.
        QCOMPARE(d.bandRows.size(), (rendered.height() + 127) / 128);
        for (int rows : d.bandRows)
            QVERIFY(rows <= 128);
        QCOMPARE(differingPixels(d.image, EscPos::toMonochrome(rendered)), 0);
        QCOMPARE(d.cut, cutSeen);
        QCOMPARE(d.pulses.size(), drawer ? 1 : 0);
        if (drawer) {
            QVERIFY(d.pulseBeforeImage);
            QCOMPARE(d.pulses.first().pin, pin);
            // No pulse timing is set on p, so 50 ms on and 500 ms off come from ReceiptPrinter's
            // own values.
            QCOMPARE(d.pulses.first().onMs, 50);
            QCOMPARE(d.pulses.first().offMs, 500);
        }
        // Each decoded picture is written out by width, e.g. kandira-receipt-384.png, for viewing
        // by eye.
        d.image.save(QStringLiteral("/tmp/kandira-receipt-%1.png").arg(dots));
    }

    // The picture is the template: ink where the template writes, and the
    // 58 mm picture is a narrower layout, not the 80 mm one cut off.
    void receiptImageHasTheTemplatesText()
    {
        const QImage narrow = EscPos::toMonochrome(RenderReceiptImage(receiptJob(), 384));
        const QImage wide = EscPos::toMonochrome(RenderReceiptImage(receiptJob(), 576));
        // The narrow layout is at least as tall as the wide one.
        QVERIFY(narrow.height() > 200);
        QVERIFY(narrow.height() >= wide.height());
        // Counts dark pixels (gray below 128) in columns [from, to) over the full height.
        auto inkInColumns = [](const QImage &img, int from, int to) {
            int ink = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = from; x < to; ++x)
                    ink += qGray(img.pixel(x, y)) < 128;
            return ink;
        };
        QVERIFY(inkInColumns(narrow, 300, 384) > 0);  // right-aligned prices reach the edge
        QVERIFY(inkInColumns(wide, 480, 576) > 0);
    }

    // A roll template goes to a thermal printer; the system printer and
    // paper by the page keep the preview.
    void whichDocumentsGoToTheReceiptPrinter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<bool>("printed");
        QTest::newRow("receipt, system printer") << int(ReceiptPrinter::Kind::System) << "NotaJualToko" << false;
        QTest::newRow("receipt, thermal") << int(ReceiptPrinter::Kind::UsbDevice) << "NotaJualToko" << true;
        QTest::newRow("goods-out note on a roll, thermal") << int(ReceiptPrinter::Kind::UsbDevice) << "NotaReseller" << true;
        // A thermal printer is set, but this template stays in the preview.
        QTest::newRow("deposit note on A5, thermal") << int(ReceiptPrinter::Kind::UsbDevice) << "NotaSetoran" << false;
    }
    void whichDocumentsGoToTheReceiptPrinter()
    {
        QFETCH(int, kind);
        QFETCH(QString, templateName);
        QFETCH(bool, printed);
        const QString usb = m_dir.filePath(QStringLiteral("lp1"));
        QFile::remove(usb);
        QFile(usb).open(QIODevice::WriteOnly);
        // The lp1 path is the device for the thermal rows; the System row receives it too.
        setWorkstationPrinter(printerOn(ReceiptPrinter::Kind(kind), usb));
        QVERIFY(RunReport(templateName, QStringLiteral("Nota"), receiptData(), ReportMode::Preview, CashDrawer::Open));
        WaitForReceiptPrinter();
        // Reset at once so no later slot prints through this printer.
        setWorkstationPrinter(ReceiptPrinter());
        const DecodedReceipt d = DecodeEscPos(fileBytes(usb));
        // A report is recorded only when the document went to the preview.
        QCOMPARE(recorder().reports().size(), printed ? 0 : 1);
        QCOMPARE(d.image.isNull(), !printed);
        // The drawer opens on a thermal printer even when the document goes to the preview.
        QCOMPARE(d.pulses.size(), kind == int(ReceiptPrinter::Kind::System) ? 0 : 1);
        QCOMPARE(recorder().texts(), QStringList());
    }

    // One message names the printer and says why; nothing waits for it.
    void failureNamesThePrinter_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("reason");
        QTest::newRow("network printer away") << "away" << "tidak dapat dihubungi";
        QTest::newRow("USB printer unplugged") << "unplugged" << "tidak ditemukan";
        QTest::newRow("device not writable") << "directory" << "tidak dapat dibuka";
        QTest::newRow("printer stops taking data") << "stalled" << "tidak menjawab dalam 0.5 detik";
        QTest::newRow("no such print queue") << "queue" << "tidak menerima pekerjaan";
    }
    void failureNamesThePrinter()
    {
        QFETCH(QString, situation);
        QFETCH(QString, reason);
        ReceiptPrinter p;
        int reader = -1;
        if (situation == QLatin1String("away")) {
            // The server is destroyed at the end of this block, so its port has no listener when
            // the send connects.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            p = printerOn(ReceiptPrinter::Kind::Network, QString(), closed.serverPort());
        } else if (situation == QLatin1String("unplugged")) {
            // The usb directory was never created, so the device path does not exist.
            p = printerOn(ReceiptPrinter::Kind::UsbDevice, m_dir.filePath(QStringLiteral("usb/lp9")));
        } else if (situation == QLatin1String("directory")) {
            // The path exists but is a directory, not a device that can be opened for writing.
            p = printerOn(ReceiptPrinter::Kind::UsbDevice, m_dir.path());
        } else if (situation == QLatin1String("stalled")) {
            // A pipe whose reader never reads: the printer's buffer is full.
            const QString fifo = m_dir.filePath(QStringLiteral("stalled"));
            QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
            // The reader is opened first, without blocking, so the fifo has a reader when the
            // printer opens it. It is never read from.
            reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(reader >= 0);
            // The pipe is cut to 4096 bytes so the receipt fills it quickly and the writer waits.
            fcntl(reader, F_SETPIPE_SZ, 4096);
            p = printerOn(ReceiptPrinter::Kind::UsbDevice, fifo);
            // 500 ms appears in the message as "0.5 detik".
            p.timeoutMs = 500;
        } else {
            p = printerOn(ReceiptPrinter::Kind::CupsQueue, QStringLiteral("kandira-no-such-queue"));
        }
        SendToReceiptPrinter(p, ReceiptBytes(RenderReceiptImage(receiptJob(), 576), p, true));
        WaitForReceiptPrinter();
        // The reader stays open until the job has ended, so the pipe stays full rather than losing
        // its reader.
        if (reader >= 0)
            ::close(reader);
        QCOMPARE(recorder().texts().size(), 1);
        // The one message starts "Printer nota", then the printer's display name, then the reason
        // from the data row.
        QVERIFY2(recorder().lastText().startsWith(QStringLiteral("Printer nota %1 %2").arg(p.displayName(), reason)),
                 qPrintable(recorder().lastText()));
        QCOMPARE(recorder().shown().first().icon, MsgIcon::Warning);
    }

    // A device the user may not open says which group to join.
    void deniedDeviceNamesItsGroup()
    {
        const QString device = m_dir.filePath(QStringLiteral("lp-denied"));
        QFile(device).open(QIODevice::WriteOnly);
        // EACCES is passed in directly. The text must name the group that owns the file, as
        // QFileInfo reports it.
        const QString text = DeviceOpenError(device, EACCES);
        QVERIFY2(text.contains(QStringLiteral("grup \"%1\"").arg(QFileInfo(device).group())), qPrintable(text));
    }

    // The printer is kept in setting.ini beside the connection, which survives.
    void settingsRoundTrip()
    {
        const QString path = m_dir.filePath(QStringLiteral("setting.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(settingsFileText(QStringLiteral("kandira")));
        f.close();
        ReceiptPrinter p = printerOn(ReceiptPrinter::Kind::Serial, QStringLiteral("/dev/ttyUSB0"));
        p.baudRate = 19200;
        p.paperDots = 384;
        p.cut = EscPos::Cut::None;
        p.drawerPin = EscPos::DrawerPin::Pin5;
        p.pulseOnMs = 100;
        p.pulseOffMs = 200;
        {
            IniFile ini(path);
            // The printer is written and saved inside this block, so the reading IniFile below
            // opens the saved file.
            p.write(ini);
            QVERIFY(ini.save());
        }
        const IniFile ini(path);
        const ReceiptPrinter back = ReceiptPrinter::read(ini);
        QCOMPARE(back.kind, p.kind);
        QCOMPARE(back.device, p.device);
        QCOMPARE(back.baudRate, 19200);
        QCOMPARE(back.paperDots, 384);
        QCOMPARE(back.cut, EscPos::Cut::None);
        QCOMPARE(back.drawerPin, EscPos::DrawerPin::Pin5);
        QCOMPARE(back.pulseOnMs, 100);
        QCOMPARE(back.pulseOffMs, 200);
        QCOMPARE(ini.readString(QStringLiteral("database"), QStringLiteral("databasename")), QStringLiteral("kandira"));
        // Without a [printer] section: the system printer, as before.
        QCOMPARE(ReceiptPrinter::read(IniFile(m_dir.filePath(QStringLiteral("none.ini")))).kind, ReceiptPrinter::Kind::System);
    }
};

KANDIRA_TEST_MAIN(TestReceiptPrinter)
#include "tst_receipt_printer.moc"
