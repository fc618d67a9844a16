// "Setting Perusahaan": the company row (inserted once, edited afterwards)
// and the logo, checked when chosen and stored scaled as images/logo.jpg.

#include "DMUnit.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "SettingPerusahaanUnit.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

using namespace Kandira;
using namespace Kandira::Test;

// Each test gets a new temporary folder and data module and starts with no company row. The
// database is created once for the whole class.
class TestCompany : public QObject {
    Q_OBJECT

    FreshDatabase *m_db = nullptr;
    // Created in init and deleted in cleanup. It holds the settings file and the pictures the
    // tests choose.
    QTemporaryDir *m_folder = nullptr;

    // Writes a solid image of the given size. Passing "PNG" with a name ending in .jpg gives a
    // file whose name claims JPEG but whose content is not.
    QString picture(const QString &name, const QSize &size, const char *format = "JPEG")
    {
        const QString path = m_folder->filePath(name);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        image.save(path, format);
        return path;
    }
    // Returns null when the form is not found or not shown, so the callers' QVERIFY(f) catches a
    // window that did not open.
    TfrmSettingPerusahaan *open()
    {
        ShowSettingPerusahaan();
        auto *f = findForm<TfrmSettingPerusahaan>(QStringLiteral("frmSettingPerusahaan"));
        return f && f->isVisible() ? f : nullptr;
    }
    // One string for the whole table: the count, then the max of each column. With one row the max
    // is that row's value. With no row concat_ws skips the NULLs and the result is just "0".
    QString row() { return scalar(QStringLiteral("select concat_ws('|', count(*), max(nama), max(kota), max(pathlogo)) from perusahaan")).toString(); }

private slots:
    void initTestCase() { m_db = new FreshDatabase; }
    void cleanupTestCase() { delete m_db; }
    void init()
    {
        m_folder = new QTemporaryDir;
        // The data module reads its settings from the folder it is given, so the file pointing at
        // the fresh database must exist before TDM is constructed.
        QFile ini(m_folder->filePath(TDM::settingsFileName()));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(settingsFileText(m_db->name()));
        ini.close();
        DM = new TDM(nullptr, m_folder->path());
        // Emptying the table makes each test's first save take the insert path.
        exec(QStringLiteral("delete from perusahaan"));
        // Cleared so texts() holds only messages shown during this test.
        recorder().clear();
    }
    void cleanup()
    {
        // Child forms are closed and their deferred deletions run before DM goes, so no form
        // outlives the data module. The folder is deleted last.
        CloseChildForms(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete DM;
        delete m_folder;
    }

    void scaledSize_data()
    {
        QTest::addColumn<QSize>("original");
        QTest::addColumn<QSize>("stored");
        // The longer side becomes 145 and the other scales by the same factor. 400x300 gives 145
        // by 108.75, stored as 109.
        QTest::newRow("wide") << QSize(400, 300) << QSize(145, 109);
        // 100x300 gives 48.33 by 145, stored as 48.
        QTest::newRow("tall") << QSize(100, 300) << QSize(48, 145);
        // Smaller pictures are enlarged too: 50x40 gives exactly 145 by 116.
        QTest::newRow("small, enlarged") << QSize(50, 40) << QSize(145, 116);
        // 290x145 gives 145 by exactly 72.5. Rounding half to even stores 72, not 73.
        QTest::newRow("half to even") << QSize(290, 145) << QSize(145, 72);
        QTest::newRow("square") << QSize(600, 600) << QSize(145, 145);
    }
    void scaledSize()
    {
        QFETCH(QSize, original);
        QFETCH(QSize, stored);
        // The static computation first, then the same size through the window's real save.
        QCOMPARE(TfrmSettingPerusahaan::scaledLogoSize(original), stored);
        // And through the window, as the file it writes.
        TfrmSettingPerusahaan *f = open();
        QVERIFY(f);
        // The next file chooser returns this path without showing a dialog.
        recorder().answerNextFile(picture(QStringLiteral("logo in.jpg"), original));
        QTest::mouseClick(f->img1, Qt::LeftButton);
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Data telah tersimpan.")});
        // The written logo is read back, and its pixel size must equal the computed one.
        QCOMPARE(QImage(TfrmSettingPerusahaan::logoPath()).size(), stored);
    }

    // The first save inserts the row, later ones edit it; a save without a
    // new picture keeps the logo, a file that is no JPEG is refused at once.
    void saves()
    {
        TfrmSettingPerusahaan *f = open();
        QVERIFY(f);
        QTest::keyClicks(f->edtnama, QStringLiteral("Toko Roti Kandira"));
        QTest::keyClicks(f->edtkota, QStringLiteral("Bandung"));
        recorder().answerNextFile(picture(QStringLiteral("a.jpg"), QSize(400, 300)));
        QTest::mouseClick(f->img1, Qt::LeftButton);
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
        // The first save inserts the row, and the logo path is stored relative to the program as
        // images/logo.jpg.
        QCOMPARE(row(), QStringLiteral("1|Toko Roti Kandira|Bandung|images/logo.jpg"));
        // The first logo's bytes are kept to prove later that a save without a new picture leaves
        // the file untouched.
        const QByteArray logo = [] { QFile l(TfrmSettingPerusahaan::logoPath()); l.open(QIODevice::ReadOnly); return l.readAll(); }();
        QVERIFY(!logo.isEmpty());

        // Reopening loads the saved row and shows the stored logo.
        f = open();
        QVERIFY(f);
        QCOMPARE(f->edtnama->text(), QStringLiteral("Toko Roti Kandira"));
        QVERIFY(!f->img1->pixmap().isNull());
        // Selecting all first makes the typed city replace the old one rather than append to it.
        f->edtkota->selectAll();
        QTest::keyClicks(f->edtkota, QStringLiteral("Garut"));
        recorder().clear();
        // Only one file answer is queued. The first click gets the disguised PNG and is refused.
        // The second gets no answer and counts as cancelled.
        recorder().answerNextFile(picture(QStringLiteral("not a picture.jpg"), QSize(10, 10), "PNG"));
        QTest::mouseClick(f->img1, Qt::LeftButton); // refused at once
        QTest::mouseClick(f->img1, Qt::LeftButton); // chooser cancelled
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
        // Two messages: the refusal of the picture and the confirmation of the save.
        QCOMPARE(recorder().texts().size(), 2);
        QVERIFY2(recorder().texts().first().contains(QStringLiteral("is not a JPEG picture")), qPrintable(recorder().texts().first()));
        QCOMPARE(row(), QStringLiteral("1|Toko Roti Kandira|Garut|images/logo.jpg"));
        QFile l(TfrmSettingPerusahaan::logoPath());
        QVERIFY(l.open(QIODevice::ReadOnly));
        // Byte for byte the first logo, so the refused picture was never written.
        QCOMPARE(l.readAll(), logo);
    }

    // A refused post stores neither the row nor the new logo.
    void refusedSaveKeepsTheOldLogo()
    {
        TfrmSettingPerusahaan *f = open();
        QVERIFY(f);
        recorder().answerNextFile(picture(QStringLiteral("b.jpg"), QSize(50, 40)));
        QTest::mouseClick(f->img1, Qt::LeftButton);
        // The name is set straight on the query, bypassing the edit, so that the post itself
        // fails.
        f->qryPerusahaan->setValue(QStringLiteral("nama"), QString(51, QLatin1Char('x'))); // too long for the column
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
        // After a refused post the window stays open.
        QVERIFY(f->isVisible());
        // "0" means the table still has no row.
        QCOMPARE(row(), QStringLiteral("0"));
        QVERIFY(!QFileInfo::exists(TfrmSettingPerusahaan::logoPath()));
        // The logo's folder holds no files at all, hidden ones included, so the refused save
        // leaves nothing behind.
        QCOMPARE(QDir(QFileInfo(TfrmSettingPerusahaan::logoPath()).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

KANDIRA_TEST_MAIN(TestCompany)
#include "tst_company.moc"
