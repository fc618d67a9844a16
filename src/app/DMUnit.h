#pragma once
// The data module: the program's one database connection and the shared
// pieces every window uses with it. Creating it applies the locale, reads
// setting.ini (beside the executable, the user's or the machine's) and
// connects.

#include "Md5.h"
#include "Query.h"
#include "ScriptProcessor.h"
#include "StoredProc.h"

#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <QTimer>

#include <functional>

namespace Kandira {

class TDM : public QObject {
    Q_OBJECT
public:
    // When the module reaches the database: as it is created, or when
    // connectToDatabase() is called (the program does so once its main
    // window is on the screen).
    enum class Connect { Now, Later };
    // Without `settingsFolder`, setting.ini is looked for where AppPaths says;
    // with one (a test), that folder holds the settings, images and backups.
    explicit TDM(QObject *parent = nullptr, const QString &settingsFolder = QString(), Connect when = Connect::Now);
    ~TDM() override;

    static QString connectionName() { return QStringLiteral("cnDB"); }
    static QString settingsFileName() { return QStringLiteral("setting.ini"); }

    // Opens the database settings window when setting.ini is missing; set by
    // the program once that window exists.
    static std::function<void()> showDatabaseSettings;

    QSqlDatabase cnDB;
    QTimer tmrWaktu;
    Md5Digest MD51;
    Query qry1{nullptr, QLatin1Char('^')};
    StoredProc zsp;
    ScriptProcessor zsqlProcessor1;

    // The connection settings as read from setting.ini.
    QString server;
    QString username;
    QString password;
    QString databasename;
    int port = 3306;

    // The settings file in use: once the user's own exists it comes before
    // the machine's (AppPaths::settingsFile).
    QString settingsPath() const;
    // The folder of images/ and backup/.
    QString dataFolder() const { return m_dataFolder; }

    // Reads setting.ini and connects; a missing file opens the database
    // settings, a failed connection has been shown when it returns.
    void connectToDatabase();
    // Makes cnDB (the program's one connection, not yet open) if it is not made yet.
    void prepareConnection();
    // connectToDatabase() has run (whether or not it connected).
    bool connectionTried() const { return m_connectionTried; }

private:
    void DataModuleCreate(Connect when);
    void tmrWaktuTimer();

    QString m_settingsFolder;
    QString m_dataFolder;
    bool m_connectionTried = false;
};

extern TDM *DM;
// The server's clock, read once right after connecting.
extern QDateTime ServerDate;
extern QDateTime ServerTime;

} // namespace Kandira
