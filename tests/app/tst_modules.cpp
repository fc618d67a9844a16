// The parts of the program loaded on first use (the spreadsheet writer, the
// printers' network and serial lines, the home page's charts, the report's
// printer dialog): found beside
// the program, and when one is missing, a message that names it where the
// part would have been used, and the program goes on.

#include "AppPaths.h"
#include "ExportJob.h"
#include "HomePage.h"
#include "PrinterTransport.h"
#include "ProgramModules.h"
#include "ReportViewer.h"
#include "TestSupport.h"

#include <QLabel>
#include <QTemporaryDir>

using namespace Kandira;
using namespace Kandira::Test;

class TestModules : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // What the user reads after using the part `use`: the export's error,
    // the printer's failure, the text of the home page's chart panel, or the
    // message or kind of window that printing a report brings.
    QString use(const QString &part)
    {
        if (part == QLatin1String("report printer")) {
            ReportPreviewWindow window(ReportJob::prepare(QStringLiteral("NoSuchReport"), QStringLiteral("Laporan"), ReportData(),
                                                          ReportMode::Preview));
            QString opened;
            onNextModal([&](QWidget *w) {
                opened = QString::fromLatin1(w->metaObject()->className());
                qobject_cast<QDialog *>(w)->reject();
            });
            recorder().clear();
            window.printReport();
            cancelModalActions();
            return recorder().texts().value(0, opened);
        }
        if (part == QLatin1String("spreadsheet")) {
            ExportRequest request;
            request.target = m_dir.filePath(QStringLiteral("daftar.xlsx"));
            request.source = std::make_shared<SnapshotSource>(QVector<ExportColumn>{exportColumnFor(QStringLiteral("Kode"), QMetaType::QString)}, 1,
                                                              [](int, int) { return QVariant(QStringLiteral("B01")); });
            return runExport(request).error;
        }
        if (part == QLatin1String("home page")) {
            HomePage page;
            HomeFigures figures;
            figures.scope.sales = true;
            page.showFigures(figures);
            QLabel *body = page.panel(QString::fromLatin1(HomePage::Last30Days))->body();
            const bool chartShown = page.findChild<QWidget *>(QStringLiteral("chtPenjualan30Hari"));
            return body->isVisibleTo(&page) || !chartShown ? body->text() : QString();
        }
        ReceiptPrinter printer;
        printer.kind = part == QLatin1String("network printer") ? ReceiptPrinter::Kind::Network : ReceiptPrinter::Kind::Serial;
        printer.host = QStringLiteral("127.0.0.1");
        printer.port = 1; // nothing listens there
        printer.device = m_dir.filePath(QStringLiteral("ttyUSB9"));
        return TransmitToPrinter(printer, "\x1b@");
    }

private slots:
    void cleanup() { AppPaths::setProgramFolder(QString()); }

    void missingModuleIsNamed_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("message"); // how the text starts when the module is missing
        const QStringList parts{"spreadsheet", "network printer", "serial printer", "home page", "report printer"};
        const QStringList messages{"Penulis XLSX tidak dapat dipakai: modul ", "tidak dapat dipakai: modul ",
                                   "tidak dapat dipakai: modul ", "<i>Grafik tidak dapat ditampilkan: modul ",
                                   "The report could not be printed:\nmodul "};
        for (int i = 0; i < parts.size(); ++i) {
            QTest::newRow(qPrintable(parts[i] + QStringLiteral(", found"))) << parts[i] << true << messages[i];
            QTest::newRow(qPrintable(parts[i] + QStringLiteral(", missing"))) << parts[i] << false << messages[i];
        }
    }
    void missingModuleIsNamed()
    {
        QFETCH(QString, part);
        QFETCH(bool, installed);
        QFETCH(QString, message);
        if (!installed)
            AppPaths::setProgramFolder(m_dir.filePath(QStringLiteral("bin"))); // no modules beside it
        const QString text = use(part);
        if (part == QLatin1String("report printer") && installed)
            QCOMPARE(text, QStringLiteral("QPrintDialog"));
        QVERIFY2(text.startsWith(message) == !installed, qPrintable(text));
        QVERIFY2(text.contains(ProgramModules::folder() + QStringLiteral("/libkandira_")) == !installed, qPrintable(text));
    }
};

KANDIRA_TEST_MAIN(TestModules)
#include "tst_modules.moc"
