// The Debian package as a shop installs it: what it holds and needs, and
// the program unpacked from it (dpkg-deb -x into a scratch root) with HOME
// and XDG_* in a scratch folder: where it finds setting.ini and the report
// templates, and where it writes them.

#include "AppPaths.h"
#include "DMUnit.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "ProgramModules.h"
#include "ReportViewer.h"
#include "TestSupport.h"
#include "USetDB.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// exitCode stays -1 when the process did not finish in time or did not exit normally; output holds
// stdout and stderr merged together.
struct Run {
    int exitCode = -1;
    QString output;
};

// Stdin comes from the null device, so a program that asks for input reads end-of-file instead of
// hanging. The wait is capped at 120000 ms (two minutes). On a timeout or a crash the exit code is
// reported as -1, and whatever output arrived is still returned.
Run run(const QString &program, const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, args);
    const bool finished = p.waitForFinished(120000);
    return {finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are made first, so deep scratch paths such as home/.local/share/kandira/report
// work on a fresh home. A failed QVERIFY here returns only from this helper: the failure is
// recorded, but the caller goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The control field `name` of the package.
QString field(const QString &name)
{
    // dpkg-deb -f prints the field's value followed by a newline, which trimmed() drops; a field
    // the package lacks gives an empty string.
    return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), QStringLiteral(KANDIRA_PACKAGE), name}).output.trimmed();
}

// Lists only regular files that match the pattern (for example "*.sql"), sorted by name.
QStringList filesIn(const QString &folder, const QString &pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

} // namespace

// The whole package is unpacked once in initTestCase, and every test runs against that one tree.
// init() resets the scratch home and the settings and report locations before each test, and
// cleanup() tears down the data module and any windows after it.
class TestPackage : public QObject {
    Q_OBJECT

    QTemporaryDir m_scratch;
    // Created in initTestCase after the scratch environment is in place; deleted in
    // cleanupTestCase.
    FreshDatabase *m_db = nullptr;
    // Filled from the dpkg-deb -c listing. The key is the path with its leading "." removed, and
    // the value is permissions plus owner, for example "-rwxr-xr-x root/root"; directories are
    // included.
    QMap<QString, QString> m_modes; // path in the package -> its mode and owner

    QString root() const { return m_scratch.filePath(QStringLiteral("root")); }
    QString home() const { return m_scratch.filePath(QStringLiteral("home")); }
    // The unpacked /usr/bin; initTestCase also hands it to AppPaths as the in-process program
    // folder.
    QString programFolder() const { return root() + QStringLiteral("/usr/bin"); }
    QString installedReport() const { return root() + QStringLiteral("/usr/share/kandira/report"); }
    QString userConfig() const { return home() + QStringLiteral("/.config/kandira/setting.ini"); }
    QString sharedConfig() const { return root() + QStringLiteral("/etc/xdg/kandira/setting.ini"); }
    QString userData() const { return home() + QStringLiteral("/.local/share/kandira"); }

    // HOME and XDG_* as the unpacked program sees them; this process too.
    QProcessEnvironment scratchEnvironment() const
    {
        // Starts from the real environment so PATH and the like survive. The XDG config and data
        // dirs point into the scratch root, so the machine-wide file resolves to
        // root/etc/xdg/kandira/setting.ini, matching sharedConfig().
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), root() + QStringLiteral("/etc/xdg"));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), root() + QStringLiteral("/usr/share"));
        return env;
    }

    // "program" gives the portable copy beside the binary, "user" the one under the scratch home,
    // and any other word the machine-wide file.
    QString settingsPlace(const QString &place) const
    {
        if (place == QLatin1String("program"))
            return programFolder() + QStringLiteral("/setting.ini");
        return place == QLatin1String("user") ? userConfig() : sharedConfig();
    }
    // For example, "user" gives home/.local/share/kandira/report/NotaJualToko.html and "installed"
    // gives root/usr/share/kandira/report/NotaJualToko.html; any other word falls back to the
    // report folder beside the program.
    QString templatePlace(const QString &place) const
    {
        const QString name = QStringLiteral("/NotaJualToko.html");
        if (place == QLatin1String("user"))
            return userData() + QStringLiteral("/report") + name;
        return (place == QLatin1String("installed") ? installedReport() : programFolder() + QStringLiteral("/report")) + name;
    }

    // The unpacked program's choices, as it reports them at start-up.
    QStringList startUnpackedProgram()
    {
        // The offscreen platform removes the need for a display. The logging rule turns on the
        // kandira.paths info messages, and forcing stderr makes them arrive on the merged channel
        // read below.
        QProcessEnvironment env = scratchEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kandira.paths.info=true"));
        env.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(programFolder() + QStringLiteral("/kandira"), QStringList());
        QByteArray out;
        // It goes on to a message box and waits there: read up to the last choice.
        while (!out.contains("data folder:") && p.waitForReadyRead(60000))
            out += p.readAll();
        // The program never exits by itself here, so it is killed, and waitForFinished reaps it
        // before the next test.
        p.kill();
        p.waitForFinished();
        QStringList choices;
        const QString prefix = QStringLiteral("kandira.paths: ");
        // Only lines with the category prefix are kept, with the prefix stripped and their order
        // preserved, so the caller can compare the whole sequence.
        for (const QString &line : QString::fromUtf8(out).split(QLatin1Char('\n')))
            if (line.startsWith(prefix))
                choices << line.mid(prefix.size());
        return choices;
    }

private slots:
    void initTestCase()
    {
        // KANDIRA_PACKAGE is the path of the built .deb, fixed at compile time.
        QVERIFY2(QFileInfo::exists(QStringLiteral(KANDIRA_PACKAGE)), "cpack -G DEB in the build folder makes it");
        // Unpacks into the scratch root; if that fails, the tool's output becomes the failure
        // message.
        const Run unpacked = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), QStringLiteral(KANDIRA_PACKAGE), root()});
        QVERIFY2(unpacked.exitCode == 0, qPrintable(unpacked.output));
        const Run listing = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), QStringLiteral(KANDIRA_PACKAGE)});
        for (const QString &line : listing.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // A listing line reads permissions, owner/group, size, date, time and path. Column 0
            // and column 1 give the mode, and the last column gives the path.
            const QStringList cols = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            m_modes.insert(cols.last().mid(1), cols.at(0) + QLatin1Char(' ') + cols.at(1)); // "./usr/..." -> "/usr/..."
        }
        // The test process takes the same HOME and XDG_* values as the unpacked program, so
        // in-process calls to AppPaths, ReportJob and TDM resolve the same scratch locations.
        const QProcessEnvironment env = scratchEnvironment();
        for (const QString &key : env.keys())
            qputenv(qPrintable(key), env.value(key).toLocal8Bit());
        // Makes the in-process library treat the unpacked /usr/bin as its own folder;
        // cleanupTestCase clears this again.
        AppPaths::setProgramFolder(programFolder());
        m_db = new FreshDatabase;
    }
    void cleanupTestCase()
    {
        AppPaths::setProgramFolder(QString());
        delete m_db;
    }
    void init()
    {
        // Each test starts with no user files, no machine-wide or portable settings and no report
        // folder beside the program. The installed templates unpacked from the package stay in
        // place.
        QDir(home()).removeRecursively();
        QFile::remove(sharedConfig());
        QFile::remove(settingsPlace(QStringLiteral("program")));
        QDir(programFolder() + QStringLiteral("/report")).removeRecursively();
        // Recorded messages are cleared so that recorder().texts().last() sees only this test's
        // messages.
        recorder().clear();
    }
    void cleanup()
    {
        // Windows are closed and their deferred deletions delivered before the data module is
        // deleted. DM is nulled and the settings hook reset, so the next test constructs its own
        // TDM from scratch.
        cancelModalActions();
        CloseChildForms(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete DM;
        DM = nullptr;
        TDM::showDatabaseSettings = nullptr;
    }

    void contents_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mode");
        // Executables must be 0755 and data files 0644, both owned by root/root.
        const QString program = QStringLiteral("-rwxr-xr-x root/root"), data = QStringLiteral("-rw-r--r-- root/root");
        QTest::newRow("program") << "/usr/bin/kandira" << program;
        QTest::newRow("database command") << "/usr/bin/kandira-db" << program;
        QTest::newRow("apply.sh") << "/usr/share/kandira/db/apply.sh" << program;
        QTest::newRow("first operator") << "/usr/share/kandira/db/first-operator.sh" << program;
        QTest::newRow("desktop entry") << "/usr/share/applications/kandira.desktop" << data;
        QTest::newRow("metainfo") << "/usr/share/metainfo/kandira.metainfo.xml" << data;
        QTest::newRow("scalable icon") << "/usr/share/icons/hicolor/scalable/apps/kandira.svg" << data;
        QTest::newRow("48 px icon") << "/usr/share/icons/hicolor/48x48/apps/kandira.png" << data;
        QTest::newRow("256 px icon") << "/usr/share/icons/hicolor/256x256/apps/kandira.png" << data;
        QTest::newRow("copyright") << "/usr/share/doc/kandira/copyright" << data;
        QTest::newRow("changelog") << "/usr/share/doc/kandira/changelog.gz" << data;
        QTest::newRow("manual") << "/usr/share/man/man1/kandira.1.gz" << data;
        QTest::newRow("manual of kandira-db") << "/usr/share/man/man1/kandira-db.1.gz" << data;
        // Rows come from the source tree, so every .sql script and every file in report/ must be
        // shipped; each row is named after its file.
        const QString source = QStringLiteral(KANDIRA_SOURCE_DIR);
        for (const QString &script : filesIn(source + QStringLiteral("/db"), QStringLiteral("*.sql")))
            QTest::newRow(qPrintable(script)) << QStringLiteral("/usr/share/kandira/db/") + script << data;
        for (const QString &report : filesIn(source + QStringLiteral("/report"), QStringLiteral("*")))
            QTest::newRow(qPrintable(report)) << QStringLiteral("/usr/share/kandira/report/") + report << data;
        // The module folder ProgramModules resolves lies under the scratch root, so cutting that
        // prefix off gives its path inside the package.
        const QString modules = ProgramModules::folder().mid(root().size());
        for (const char *module : {"xlsx", "ports", "charts", "print"})
            QTest::newRow(module) << QStringLiteral("%1/libkandira_%2.so").arg(modules, QLatin1String(module)) << data;
    }
    void contents()
    {
        QFETCH(QString, path);
        QFETCH(QString, mode);
        // value() returns an empty string for a path the package lacks, so a missing file fails as
        // "" against the expected mode.
        QCOMPARE(m_modes.value(path), mode);
    }

    // The parts loaded on first use are found beside the installed program,
    // with every library they need.
    void modulesLoad_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("function");
        QTest::newRow("spreadsheet writer") << "xlsx" << "kandira_new_xlsx_writer";
        QTest::newRow("network printer") << "ports" << "kandira_send_to_network";
        QTest::newRow("serial printer") << "ports" << "kandira_send_to_serial";
        QTest::newRow("home page charts") << "charts" << "kandira_new_chart_view";
        QTest::newRow("report printer") << "print" << "kandira_print_pages";
    }
    void modulesLoad()
    {
        QFETCH(QString, module);
        QFETCH(QString, function);
        // Guards against loading an installed copy from the system instead of the one unpacked
        // from the package.
        QVERIFY(ProgramModules::folder().startsWith(root() + QLatin1Char('/')));
        QString error;
        // Loading the module and resolving the named symbol in it; on failure the loader's error
        // text is shown.
        QVERIFY2(ProgramModules::function(qPrintable(module), qPrintable(function), &error), qPrintable(error));
    }

    void holdsNoTestsOrBenchmarks()
    {
        QStringList strays;
        for (auto it = m_modes.cbegin(); it != m_modes.cend(); ++it) {
            // An entry is a stray if its path looks like a test, benchmark or icon-render tool, or
            // if anything in the package, directories included, is not owned by root/root.
            // Comparing against an empty list prints every stray.
            const bool buildTool = it.key().contains(QLatin1String("tst_")) || it.key().contains(QLatin1String("bench"))
                || it.key().contains(QLatin1String("render_icon"));
            if (buildTool || !it.value().endsWith(QLatin1String(" root/root")))
                strays << it.key() + QLatin1Char(' ') + it.value();
        }
        QCOMPARE(strays, QStringList());
    }

    void control_data()
    {
        QTest::addColumn<QString>("name");
        // Matched against the field's comma-separated entries, each with any version constraint
        // dropped.
        QTest::addColumn<QString>("needs"); // one entry the field holds
        QTest::newRow("version") << "Version" << KANDIRA_VERSION;
        QTest::newRow("architecture") << "Architecture" << "amd64";
        QTest::newRow("linked Qt") << "Depends" << "libqt6widgets6";
        QTest::newRow("C++ library") << "Depends" << "libstdc++6";
        QTest::newRow("MariaDB driver plugin") << "Depends" << "libqt6sql6-mysql";
        QTest::newRow("SVG plugins") << "Depends" << "libqt6svg6";
        QTest::newRow("spreadsheet module") << "Depends" << "libxlsxwriter4";
        QTest::newRow("printer module") << "Depends" << "libqt6serialport6";
        QTest::newRow("charts module") << "Depends" << "libqt6charts6";
        QTest::newRow("backups") << "Recommends" << "mariadb-client";
    }
    void control()
    {
        QFETCH(QString, name);
        QFETCH(QString, needs);
        QStringList entries;
        for (const QString &entry : field(name).split(QLatin1Char(',')))
            entries << entry.trimmed().section(QLatin1Char(' '), 0, 0);
        QVERIFY2(entries.contains(needs), qPrintable(entries.join(QStringLiteral(", "))));
    }

    // The menu entry validates and starts the packaged program with its icon.
    void desktopEntry()
    {
        const QString entry = root() + QStringLiteral("/usr/share/applications/kandira.desktop");
        // desktop-file-validate prints nothing and exits 0 for a valid entry; the output is
        // compared first so any warnings appear in the failure.
        const Run validate = run(QStringLiteral("desktop-file-validate"), {entry});
        QCOMPARE(validate.output, QString());
        QCOMPARE(validate.exitCode, 0);
        const QString text = QString::fromUtf8(readAll(entry));
        // The surrounding newlines make sure these are whole lines of the file.
        QVERIFY(text.contains(QStringLiteral("\nExec=kandira\n")));
        QVERIFY(text.contains(QStringLiteral("\nIcon=kandira\n")));
        QVERIFY(readAll(root() + QStringLiteral("/usr/share/metainfo/kandira.metainfo.xml"))
                    .contains("<launchable type=\"desktop-id\">kandira.desktop</launchable>"));
    }

    void findsItsSettings_data()
    {
        // Each row names the places that hold a setting.ini; chosen is the one the program must
        // pick.
        QTest::addColumn<QStringList>("present"); // program, user, shared
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("portable");
        QTest::newRow("none: the user's, to be made") << QStringList() << "user" << false;
        QTest::newRow("the machine's") << QStringList{"shared"} << "shared" << false;
        QTest::newRow("the user's before the machine's") << QStringList{"user", "shared"} << "user" << false;
        QTest::newRow("a portable copy first") << QStringList{"program", "user", "shared"} << "program" << true;
    }
    void findsItsSettings()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, chosen);
        QFETCH(bool, portable);
        for (const QString &place : present)
            writeFile(settingsPlace(place), "[database]\r\nserver=127.0.0.1\r\nport=1\r\n");
        // With no file anywhere, the program names the user's path and marks it as not yet
        // created.
        const QString missing = present.isEmpty() ? QStringLiteral(" (not there yet)") : QString();
        // The expected start-up report: the chosen settings file, the three template folders in
        // search order (user, installed, beside the program), then the data folder. The data
        // folder is the program folder only when the portable copy exists.
        const QStringList expected{
            QStringLiteral("settings file: ") + settingsPlace(chosen) + missing,
            QStringLiteral("report folder: ") + userData() + QStringLiteral("/report"),
            QStringLiteral("report folder: ") + installedReport(),
            QStringLiteral("report folder: ") + programFolder() + QStringLiteral("/report"),
            QStringLiteral("data folder: ") + (portable ? programFolder() : userData()),
        };
        QCOMPARE(startUnpackedProgram(), expected);
    }

    void findsTemplates_data()
    {
        QTest::addColumn<QStringList>("present"); // user, installed, program
        QTest::addColumn<QString>("chosen");
        QTest::newRow("the user's copy first") << QStringList{"user", "installed", "program"} << "user";
        QTest::newRow("the installed one next") << QStringList{"installed", "program"} << "installed";
        QTest::newRow("beside the program last") << QStringList{"program"} << "program";
    }
    void findsTemplates()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, chosen);
        // The packaged template is moved aside so that each row decides whether an installed copy
        // exists; it is moved back after prepare().
        const QString installed = templatePlace(QStringLiteral("installed"));
        const QString packaged = installed + QStringLiteral(".packaged");
        QVERIFY(QFile::rename(installed, packaged));
        for (const QString &place : present) {
            if (place == QLatin1String("installed"))
                QVERIFY(QFile::copy(packaged, installed));
            else
                writeFile(templatePlace(place), "<p>" + place.toUtf8() + "</p>");
        }
        const ReportJob job = ReportJob::prepare(QStringLiteral("NotaJualToko"), QStringLiteral("Nota"), ReportData(), ReportMode::Preview);
        // The installed copy is removed only if this row made one. The rename back needs the
        // target gone, since QFile::rename does not overwrite.
        QVERIFY(QFile::remove(installed) || !present.contains(QStringLiteral("installed")));
        QVERIFY(QFile::rename(packaged, installed));
        QCOMPARE(job.templatePath, templatePlace(chosen));
        // The text must be the bytes of the chosen file, which proves the job read that file and
        // not just reported its path.
        QCOMPARE(job.templateText.toUtf8(), readAll(templatePlace(chosen)));
        // A template was found in every row, so the built-in default layout must not be used.
        QVERIFY(!job.defaultLayout);
    }

    // The workbench keeps the installed template as the package left it and
    // saves the change as the user's copy, which is found first from then on.
    void workbenchSavesIntoTheUsersFolder()
    {
        const QString installed = templatePlace(QStringLiteral("installed"));
        // The installed bytes are read before the save so the check after it can prove they were
        // left untouched.
        const QByteArray packaged = readAll(installed);
        ReportWorkbenchWindow window(ReportJob::prepare(QStringLiteral("NotaJualToko"), QStringLiteral("Nota"),
                                                        ReportData(), ReportMode::Design));
        // Replaces the whole template text with a one-line page.
        window.editor()->selectAll();
        window.editor()->insertPlainText(QStringLiteral("<p>{{nonotajual}}</p>"));
        QVERIFY(window.save());
        const QString copy = templatePlace(QStringLiteral("user"));
        QCOMPARE(readAll(copy), QByteArray("<p>{{nonotajual}}</p>"));
        QCOMPARE(readAll(installed), packaged);
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblStatus"))->text(), QStringLiteral("Saved in %1.").arg(copy));
        // After the save, the lookup finds the user's copy first.
        QCOMPARE(ReportTemplatePath(QStringLiteral("NotaJualToko")), copy);
    }

    // A missing template: the default layout, saved as the user's copy.
    void missingTemplateIsSavedAsTheUsersCopy()
    {
        // No template exists anywhere, so the job falls back to the default layout and targets the
        // path in the user's report folder where a save would go.
        const ReportJob job = ReportJob::prepare(QStringLiteral("NoSuchReport"), QStringLiteral("Laporan"), ReportData(), ReportMode::Design);
        QVERIFY(job.defaultLayout);
        QCOMPARE(job.templatePath, userData() + QStringLiteral("/report/NoSuchReport.html"));
    }

    // Without settings, or with only the machine's, the settings window
    // writes the user's setting.ini, readable by the user alone.
    void settingsWindowWritesTheUsersFile_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::newRow("first start") << false;
        QTest::newRow("over the machine's") << true;
    }
    void settingsWindowWritesTheUsersFile()
    {
        QFETCH(bool, shared);
        // Only in the shared row is there a machine-wide setting.ini, holding the test database
        // name.
        if (shared)
            writeSettingFile(QFileInfo(sharedConfig()).absolutePath(), m_db->name());
        const QByteArray sharedBefore = readAll(sharedConfig());
        TDM::showDatabaseSettings = [] { ShowSetDB(); };
        // The handler answers the next modal window; without settings that window is the database
        // settings dialog, expected to open during the TDM construction below.
        if (!shared)
            onNextModal([&](QWidget *w) { saveTestServerSettings(qobject_cast<TfrmSetDB *>(w), m_db->name()); });
        DM = new TDM;
        // With a machine-wide file, that file is in use; otherwise the user's path is used.
        QCOMPARE(DM->settingsPath(), shared ? sharedConfig() : userConfig());
        if (shared) {
            // With the machine's settings, TDM opened no dialog, so the settings window is opened
            // and saved here.
            TfrmSetDB window;
            window.resetLocations();
            window.show();
            saveTestServerSettings(&window, m_db->name());
        }
        QCOMPARE(recorder().texts().last(), MsgSaved);
        QCOMPARE(IniFile(userConfig()).readString(QStringLiteral("database"), QStringLiteral("databasename")), m_db->name());
        // The mask 0x7077 keeps the owner, group and other bits and drops the bits for the current
        // user. Equality therefore requires owner read/write and nothing for group or others, i.e.
        // mode 0600.
        QCOMPARE(QFileInfo(userConfig()).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readAll(sharedConfig()), sharedBefore);
        QCOMPARE(DM->settingsPath(), userConfig()); // read from here on
        QCOMPARE(DM->dataFolder(), userData());
    }

    // Any window's setting saved over the machine's file makes the user's
    // copy of it, which is read from then on.
    void settingsOverTheMachinesFileGoToTheUsersCopy()
    {
        const QByteArray machine = "[database]\r\nserver=shop\r\n";
        writeFile(sharedConfig(), machine);
        // Only the machine's file exists, so settingsFile() resolves to it at this point.
        IniFile ini(AppPaths::settingsFile());
        ini.writeString(QStringLiteral("printer"), QStringLiteral("port"), QStringLiteral("/dev/usb/lp0"));
        QVERIFY(ini.save());
        // The user's copy holds the machine's content followed by the new [printer] section, in
        // the same CRLF form.
        QCOMPARE(readAll(userConfig()), machine + "[printer]\r\nport=/dev/usb/lp0\r\n");
        QCOMPARE(readAll(sharedConfig()), machine);
        QCOMPARE(AppPaths::settingsFile(), userConfig());
    }

    // kandira-db from the package builds a database and its first operator
    // once; a second run finds it up to date.
    void databaseCommand()
    {
        // The process id in the name keeps concurrent runs from colliding; the database is dropped
        // at the end.
        const QString name = QStringLiteral("kt_%1_package").arg(QCoreApplication::applicationPid());
        const QString command = programFolder() + QStringLiteral("/kandira-db");
        // Both runs use the same arguments; the second must find nothing left to do.
        const Run first = run(command, {clientConfig(), name});
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));
        QVERIFY2(first.output.contains(QStringLiteral("First operator: admin")), qPrintable(first.output));
        const Run again = run(command, {clientConfig(), name});
        QVERIFY2(again.exitCode == 0, qPrintable(again.output));
        QVERIFY2(again.output.contains(name + QStringLiteral(" is up to date")), qPrintable(again.output));
        QSqlDatabase conn = openExtraConnection(QStringLiteral("package"), name);
        QSqlQuery q(conn);
        // The fresh database should hold exactly one operator and one schema_version row per .sql
        // script in the source db folder.
        QVERIFY(q.exec(QStringLiteral("select (select count(*) from `user`), (select count(*) from schema_version)")) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toInt(), int(filesIn(QStringLiteral(KANDIRA_SOURCE_DIR "/db"), QStringLiteral("*.sql")).size()));
        QVERIFY(q.exec(QStringLiteral("drop database `%1`").arg(name)));
    }
};

KANDIRA_TEST_MAIN(TestPackage)
#include "tst_package.moc"
