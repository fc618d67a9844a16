#include "DMUnit.h"

#include "AppPaths.h"
#include "ExportJob.h"
#include "FormatSettings.h"
#include "GlobalUnit.h"
#include "IniFile.h"
#include "ReceiptPrinter.h"
#include "UserAction.h"
#include "UserPrompt.h"

#include <QDir>

namespace Kandira {

TDM *DM = nullptr;
QDateTime ServerDate = zeroDateTime();
QDateTime ServerTime = zeroDateTime();
std::function<void()> TDM::showDatabaseSettings;

TDM::TDM(QObject *parent, const QString &settingsFolder, Connect when)
    : QObject(parent), m_settingsFolder(settingsFolder)
{
    m_dataFolder = settingsFolder.isEmpty() ? AppPaths::dataFolder() : settingsFolder;
    AppPaths::logLocations(settingsPath());
    tmrWaktu.setInterval(1000);
    connect(&tmrWaktu, &QTimer::timeout, this, guarded(this, &TDM::tmrWaktuTimer));
    // The settings window that start-up may open already works with this module.
    if (!DM)
        DM = this;
    DataModuleCreate(when);
}

TDM::~TDM()
{
    if (DM == this)
        DM = nullptr;
    qry1.close();
    zsp.close();
    cnDB.close();
    cnDB = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName());
}

QString TDM::settingsPath() const
{
    return m_settingsFolder.isEmpty() ? AppPaths::settingsFile() : QDir(m_settingsFolder).filePath(settingsFileName());
}

void TDM::DataModuleCreate(Connect when)
{
    ApplyLocaleSettings();
    setExportSettingsFile(settingsPath());
    if (when == Connect::Now)
        connectToDatabase();
}

// The database driver (and the client and encryption libraries it loads)
// comes with the first connection, not with the window's first frame.
void TDM::prepareConnection()
{
    if (cnDB.isValid())
        return;
    cnDB = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName());
    setSharedConnection(cnDB);
}

void TDM::connectToDatabase()
{
    m_connectionTried = true;
    prepareConnection();
    IniFile ini(settingsPath());
    if (!ini.exists()) {
        prompt().message(MsgIcon::Warning, QStringLiteral("File Setting did not exist."), MsgButtons::Ok);
        if (showDatabaseSettings)
            showDatabaseSettings();
        return;
    }
    const QString section = QStringLiteral("database");
    server = ini.readString(section, QStringLiteral("server"));
    username = ini.readString(section, QStringLiteral("username"));
    password = InvertChars(ini.readString(section, QStringLiteral("password")));
    databasename = ini.readString(section, QStringLiteral("databasename"));
    port = ini.readInteger(section, QStringLiteral("port"), 3306);
    setWorkstationPrinter(ReceiptPrinter::read(ini));
    try {
        ConnectDB(cnDB, server, username, password, databasename, port);
    } catch (const EAbort &) {
        return; // ConnectDB has shown why; the program starts without a connection
    }
    auto clock = OpenQuery(QStringLiteral("select current_time,current_date"));
    ServerTime = QDateTime(zeroDateTime().date(), clock->valueAt(0, 0).toTime());
    ServerDate = QDateTime(clock->valueAt(0, 1).toDate(), QTime(0, 0));
    tmrWaktu.start();
}

// A running server clock: the stored time moves on by a second per tick.
void TDM::tmrWaktuTimer() { ServerTime = ServerTime.addSecs(1); }

} // namespace Kandira
