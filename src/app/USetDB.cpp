/*
 * A database settings dialog. It shows the connection kept in DM, lets the user unlock and edit
 * it, tests a typed server and lists its databases, saves the settings and reconnects. It also
 * backs up or restores the configured database with external dump and client tools. The inputs
 * start locked: the Setting action unlocks them, and its second press saves. Backup and Restore
 * are enabled only while the inputs are locked, so they work on DM's saved connection. Tests and
 * checks use a throw-away connection from withSeparateConnection. setBusy disables the groups
 * while a tool runs, and closeEvent and reject refuse to close meanwhile.
 */
#include "USetDB.h"

#include "AppPaths.h"
#include "DMUnit.h"
#include "FormHelpers.h"
#include "FormUnit.h"
#include "GlobalUnit.h"
#include "IniFile.h"
#include "LoginUnit.h"
#include "OperatorAdmin.h"
#include "UserAction.h"
#include "UserPrompt.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyle>
#include <QUuid>
#include <QVBoxLayout>

namespace Kandira {

namespace {

// These are the Setting action's two captions: Setting while the inputs are locked and Simpan
// while they are being edited.
const QString kSetting = QStringLiteral("Setting");
const QString kSimpan = QStringLiteral("Simpan");

// A connection of its own, open only while `work` runs: testing settings
// never touches the program's connection.
void withSeparateConnection(const ServerLogin &s, const std::function<void(QSqlDatabase &)> &work)
{
    // A fresh UUID-based name keeps this connection apart from the program's connection and from
    // any earlier test.
    const QString name = QStringLiteral("DBKonek-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setPassword(s.password);
        db.setDatabaseName(s.database);
        // The five-second connect timeout makes an unreachable host fail quickly instead of
        // hanging the dialog.
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5"));
        const bool opened = db.open();
        const QSqlError err = db.lastError();
        // A failure to open and an exception from work take the same path: the connection is
        // closed, the handle dropped and the connection removed before the exception is rethrown.
        try {
            if (!opened)
                throw EDatabaseError(err.nativeErrorCode().toInt(),
                                     err.databaseText().isEmpty() ? err.text() : err.databaseText());
            work(db);
        } catch (...) {
            db.close();
            // removeDatabase expects no live QSqlDatabase handle. Here the handle is emptied
            // first; on the normal path the handle goes out of scope before removeDatabase is
            // called.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QStringList serverDatabases(QSqlDatabase &db)
{
    QSqlQuery q(db);
    // show databases lists only the databases the logged-in account can see.
    if (!q.exec(QStringLiteral("show databases")))
        throw EDatabaseError(q.lastError().nativeErrorCode().toInt(), q.lastError().databaseText());
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Bytes are shown in mebibytes with one decimal, for example 1572864 bytes gives "1.5 MB".
QString sizeText(qint64 bytes) { return QString::number(bytes / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB"); }

QPushButton *browseButton(QWidget *parent, const QString &name)
{
    auto *b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(name);
    b->setFixedWidth(30);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmSetDB::TfrmSetDB(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSetDB"));
    setWindowTitle(QStringLiteral("Setting Database"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(600, 499);
    auto *column = new QVBoxLayout(this);

    // Each handler runs through a QAction, so a button and its action share one enabled state and
    // caption.
    auto action = [this](const QString &name, const QString &caption, void (TfrmSetDB::*handler)()) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, guarded([this, handler] {
            // A problem the user can fix has been shown already.
            try {
                (this->*handler)();
            } catch (const EAbort &) {
            }
        }));
        return a;
    };
    act_Test = action(QStringLiteral("act_Test"), QStringLiteral("Test"), &TfrmSetDB::act_TestExecute);
    act_Setting = action(QStringLiteral("act_Setting"), kSetting, &TfrmSetDB::act_SettingExecute);
    act_Backup = action(QStringLiteral("act_Backup"), QStringLiteral("Backup"), &TfrmSetDB::act_BackupExecute);
    act_Restore = action(QStringLiteral("act_Restore"), QStringLiteral("Restore"), &TfrmSetDB::act_RestoreExecute);
    // Each button copies its action's text and enabled state whenever the action changes, so
    // lockInputs and the Setting caption reach the buttons too.
    auto button = [this](QWidget *parent, const QString &name, QAction *a) {
        auto *b = new QPushButton(a->text(), parent);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, b, guarded([a, b] {
            b->setText(a->text());
            b->setEnabled(a->isEnabled());
        }));
        return b;
    };
    // Groups made here are collected in m_groups, which is the list setBusy disables.
    auto group = [this, column](const QString &title) {
        auto *g = new QGroupBox(title, this);
        m_groups << g;
        column->addWidget(g);
        return g;
    };
    auto labelled = [](QGridLayout *grid, int row, const QString &text, QWidget *input, int span = 1) {
        auto *label = new QLabel(text, input->parentWidget());
        label->setBuddy(input);
        grid->addWidget(label, row, 0);
        grid->addWidget(input, row, 1, 1, span);
    };

    auto *gDatabase = group(QStringLiteral("Database"));
    auto *g1 = new QGridLayout(gDatabase);
    auto edit = [](QWidget *parent, const QString &name) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(name);
        return e;
    };
    EdServer = edit(gDatabase, QStringLiteral("EdServer"));
    EdPort = edit(gDatabase, QStringLiteral("EdPort"));
    // The validator keeps the port field to numbers within 1..65535 while typing; saveSettings
    // still checks the final value.
    EdPort->setValidator(new QIntValidator(1, 65535, EdPort));
    EdUsername = edit(gDatabase, QStringLiteral("EdUsername"));
    EdPassword = edit(gDatabase, QStringLiteral("EdPassword"));
    EdPassword->setEchoMode(QLineEdit::Password);
    // Once the user types in the password field, it no longer holds the saved password, so
    // forgetSavedPasswordElsewhere leaves it alone.
    connect(EdPassword, &QLineEdit::textEdited, this, guarded([this] { m_showsSavedPassword = false; }));
    // Any change to server, port or user may clear a password that was shown from the saved
    // settings.
    for (QLineEdit *target : {EdServer, EdPort, EdUsername})
        connect(target, &QLineEdit::textChanged, this, guarded(this, &TfrmSetDB::forgetSavedPasswordElsewhere));
    EdDatabase = new QComboBox(gDatabase);
    EdDatabase->setObjectName(QStringLiteral("EdDatabase"));
    EdDatabase->setEditable(true);
    // The combo is editable but NoInsert, so a typed database name is never added to the list.
    EdDatabase->setInsertPolicy(QComboBox::NoInsert);
    labelled(g1, 0, QStringLiteral("Server :"), EdServer);
    labelled(g1, 1, QStringLiteral("Port :"), EdPort);
    labelled(g1, 2, QStringLiteral("Username :"), EdUsername);
    labelled(g1, 3, QStringLiteral("Password :"), EdPassword);
    labelled(g1, 4, QStringLiteral("Database :"), EdDatabase);
    BitTest = button(gDatabase, QStringLiteral("BitTest"), act_Test);
    BitSetting = button(gDatabase, QStringLiteral("BitSetting"), act_Setting);
    g1->addWidget(BitTest, 3, 2);
    g1->addWidget(BitSetting, 4, 2);

    // Each location takes two grid rows: the label across row*2, and the input and browse button
    // on row*2+1. For example, row 1 puts its label on grid row 2 and its input on row 3. The
    // input is read-only, so a path comes only from the browse button or resetLocations.
    auto locationRow = [&](QGridLayout *grid, int row, const QString &text, QLineEdit *&input, const QString &name,
                           QPushButton *&browse, const QString &browseName, QWidget *parent) {
        input = edit(parent, name);
        input->setReadOnly(true);
        auto *label = new QLabel(text, parent);
        label->setBuddy(input);
        grid->addWidget(label, row * 2, 0, 1, 3);
        grid->addWidget(input, row * 2 + 1, 0, 1, 2);
        browse = browseButton(parent, browseName);
        grid->addWidget(browse, row * 2 + 1, 2);
    };
    auto *gBackup = group(QStringLiteral("Backup"));
    auto *g2 = new QGridLayout(gBackup);
    locationRow(g2, 0, QStringLiteral("Lokasi File Instalasi Database Mysqldump.exe :"), edLokasiMysqlDump,
                QStringLiteral("edLokasiMysqlDump"), BitLokMysqlDump, QStringLiteral("BitLokMysqlDump"), gBackup);
    locationRow(g2, 1, QStringLiteral("Lokasi File sql hasil Backup :"), edLokasiBackup, QStringLiteral("edLokasiBackup"),
                BitLokBackup, QStringLiteral("BitLokBackup"), gBackup);
    BitBackup = button(gBackup, QStringLiteral("BitBackup"), act_Backup);
    g2->addWidget(BitBackup, 3, 3);

    auto *gRestore = group(QStringLiteral("Restore"));
    auto *g3 = new QGridLayout(gRestore);
    locationRow(g3, 0, QStringLiteral("Lokasi File Instalasi Database Mysql.exe :"), EdLokasiMysql,
                QStringLiteral("EdLokasiMysql"), BitLokMysql, QStringLiteral("BitLokMysql"), gRestore);
    locationRow(g3, 1, QStringLiteral("Lokasi File sql yang akan Direstore :"), EdLokasiRestore,
                QStringLiteral("EdLokasiRestore"), BitLokRes, QStringLiteral("BitLokRes"), gRestore);
    BitRestore = button(gRestore, QStringLiteral("BitRestore"), act_Restore);
    g3->addWidget(BitRestore, 3, 3);

    auto *gStatus = new QGroupBox(QStringLiteral("Status"), this);
    // Stretch factor 1 gives the status area all the height left over by the three groups.
    column->addWidget(gStatus, 1);
    auto *g4 = new QVBoxLayout(gStatus);
    Memo2 = new QPlainTextEdit(gStatus);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setFont(QFont(QStringLiteral("Tahoma"), 9));
    Memo2->setStyleSheet(QStringLiteral("QPlainTextEdit { color: lime; background: black; }"));
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g4->addWidget(Memo2, 1);
    auto *progressRow = new QHBoxLayout;
    pbProgress = new QProgressBar(gStatus);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    // The bar counts in thousandths of the work. observer sets the range to 0..0 for a busy
    // indicator when the size is unknown.
    pbProgress->setRange(0, 1000);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(false);
    lblProgress = new QLabel(gStatus);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setMinimumWidth(180);
    progressRow->addWidget(pbProgress, 1);
    progressRow->addWidget(lblProgress);
    g4->addLayout(progressRow);

    // A save dialog proposes the current path; an open dialog starts in the current path's folder.
    // Cancelling returns an empty path and leaves the field as it was.
    auto choose = [this](QPushButton *b, QLineEdit *target, bool save, const QString &caption, const QString &filter) {
        connect(b, &QPushButton::clicked, this, guarded([=] {
            const QString path = save ? prompt().chooseSaveFile(caption, filter, target->text())
                                      : prompt().chooseOpenFile(caption, filter, QFileInfo(target->text()).path());
            if (!path.isEmpty())
                target->setText(path);
        }));
    };
    choose(BitLokMysqlDump, edLokasiMysqlDump, false, QStringLiteral("mariadb-dump"), QStringLiteral("Aplication (mariadb-dump mysqldump);;All files (*)"));
    choose(BitLokBackup, edLokasiBackup, true, QStringLiteral("Backup"), QStringLiteral("SQL (*.sql)"));
    choose(BitLokMysql, EdLokasiMysql, false, QStringLiteral("mariadb"), QStringLiteral("Aplication (mariadb mysql);;All files (*)"));
    choose(BitLokRes, EdLokasiRestore, false, QStringLiteral("Restore"), QStringLiteral("SQL (*.sql)"));
}

QString TfrmSetDB::safetyFolder() const
{
    // Safety copies made before a restore go into the backup subfolder of the data folder.
    return QDir(DM ? DM->dataFolder() : AppPaths::dataFolder()).filePath(QStringLiteral("backup"));
}

// ShowSetDB calls this on every opening. It clears the log and progress, looks up both tools again
// with FindTool, and empties both SQL paths.
void TfrmSetDB::resetLocations()
{
    Memo2->clear();
    pbProgress->setRange(0, 1000);
    pbProgress->setValue(0);
    lblProgress->clear();
    edLokasiMysqlDump->setText(FindTool({QStringLiteral("mariadb-dump"), QStringLiteral("mysqldump")}));
    EdLokasiMysql->setText(FindTool({QStringLiteral("mariadb"), QStringLiteral("mysql")}));
    edLokasiBackup->clear();
    EdLokasiRestore->clear();
}

void TfrmSetDB::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // When the main window is visible, the dialog is centred over it.
    if (QWidget *main = mainWindow(); main && main->isVisible()) {
        QRect frame = frameGeometry();
        frame.moveCenter(main->frameGeometry().center());
        move(frame.topLeft());
    }
    // The fields are reloaded from DM on every show, so edits left unsaved when the dialog closed
    // are lost.
    FormShow();
}

void TfrmSetDB::FormShow()
{
    m_editing = false;
    act_Setting->setText(kSetting);
    m_showsSavedPassword = false;
    if (DM) {
        EdServer->setText(DM->server);
        EdPort->setText(QString::number(DM->port));
        EdUsername->setText(DM->username);
        EdPassword->setText(DM->password);
        EdDatabase->setEditText(DM->databasename);
        // This flag is true only when the fields come from DM, and it is what lets
        // forgetSavedPasswordElsewhere clear the password.
        m_showsSavedPassword = true;
    }
    // The database list is fetched only when the program is already connected. A failure shows
    // only a message, and the dialog still opens.
    if (DM && DM->cnDB.isOpen()) {
        try {
            fillDatabaseList(currentSettings());
        } catch (const std::exception &) {
            prompt().message(MsgIcon::Information, QStringLiteral("Gagal membaca setting koneksi."), MsgButtons::Ok);
        }
    }
    lockInputs(true);
}

void TfrmSetDB::lockInputs(bool locked)
{
    for (QWidget *w : {static_cast<QWidget *>(EdServer), static_cast<QWidget *>(EdPort),
                       static_cast<QWidget *>(EdUsername), static_cast<QWidget *>(EdPassword),
                       static_cast<QWidget *>(EdDatabase)})
        w->setEnabled(!locked);
    // Test is available only while the inputs are unlocked, since it checks typed values.
    act_Test->setEnabled(!locked);
    // Backup and restore work on the saved connection, not on one half typed.
    act_Backup->setEnabled(locked);
    act_Restore->setEnabled(locked);
}

ServerLogin TfrmSetDB::typedSettings(bool withDatabase) const
{
    // A port field that is not a number gives 0. Without the database name, the test connects to
    // the server alone.
    return {EdServer->text(), EdPort->text().toInt(), EdUsername->text(), EdPassword->text(),
            withDatabase ? EdDatabase->currentText() : QString()};
}

ServerLogin TfrmSetDB::currentSettings() const
{
    // Without DM, every field is empty and the port is 0.
    if (!DM)
        return {};
    return {DM->server, DM->port, DM->username, DM->password, DM->databasename};
}

bool TfrmSetDB::targetsSavedAccount() const
{
    bool portOk = false;
    const int port = EdPort->text().toInt(&portOk);
    // All three must match DM for the saved password to stay. For example, changing the port from
    // 3306 to 3307 clears it.
    return DM && EdServer->text() == DM->server && portOk && port == DM->port && EdUsername->text() == DM->username;
}

// Whoever may open this window while logged out must not be able to send
// the saved password to a server or account of his choosing: once the
// server, port or user differ, the password has to be typed.
void TfrmSetDB::forgetSavedPasswordElsewhere()
{
    // Nothing is done when the password was typed by the user, or when server, port and user still
    // match the saved account.
    if (!m_showsSavedPassword || targetsSavedAccount())
        return;
    m_showsSavedPassword = false;
    EdPassword->clear();
}

// setting.ini holds 8-bit text; a value it would not give back as typed
// would leave the next start unable to connect.
void TfrmSetDB::requireStorable(const ServerLogin &s)
{
    // The password is stored in its InvertChars form. The check therefore runs on that form and
    // also requires that inverting it back gives exactly the typed password.
    const QString storedPassword = InvertChars(s.password);
    const struct {
        QWidget *input;
        QString caption;
        bool kept;
    } values[] = {
        {EdServer, QStringLiteral("Server"), IniFile::keepsValue(s.host)},
        {EdUsername, QStringLiteral("Username"), IniFile::keepsValue(s.user)},
        {EdPassword, QStringLiteral("Password"),
         IniFile::keepsValue(storedPassword) && InvertChars(storedPassword) == s.password},
        {EdDatabase, QStringLiteral("Database"), IniFile::keepsValue(s.database)},
    };
    // The first value that cannot be kept gets focus, and the action aborts. The port is not in
    // this list because saveSettings checks it first.
    for (const auto &v : values) {
        if (v.kept)
            continue;
        v.input->setFocus();
        WarnAndAbort(v.caption + QStringLiteral(" holds characters that setting.ini can not keep; nothing was saved."));
    }
}

void TfrmSetDB::fillDatabaseList(const ServerLogin &s)
{
    // The database name is dropped, so listing works even when the named database does not exist
    // on the server.
    ServerLogin serverOnly = s;
    serverOnly.database.clear();
    QStringList names;
    withSeparateConnection(serverOnly, [&](QSqlDatabase &db) { names = serverDatabases(db); });
    // The typed name is restored after the list is replaced, because clear would otherwise wipe
    // it.
    const QString typed = EdDatabase->currentText();
    EdDatabase->clear();
    EdDatabase->addItems(names);
    EdDatabase->setEditText(typed);
}

void TfrmSetDB::act_SettingExecute()
{
    // The first press unlocks the inputs and renames the action to Simpan; the second press saves.
    if (!m_editing) {
        m_editing = true;
        act_Setting->setText(kSimpan);
        lockInputs(false);
        EdServer->setFocus();
        return;
    }
    saveSettings();
}

void TfrmSetDB::saveSettings()
{
    bool portOk = false;
    const int port = EdPort->text().toInt(&portOk);
    // An empty field, "0" or "70000" all fail here before anything else is checked.
    if (!portOk || port < 1 || port > 65535) {
        EdPort->setFocus();
        WarnAndAbort(QStringLiteral("Port must be a number from 1 to 65535."));
    }
    const ServerLogin s = typedSettings(true);
    requireStorable(s);
    // The new settings must work before anything is written or replaced.
    try {
        // The connection is opened with the full settings, database included, and work does
        // nothing with it. Any failure aborts before the file is written.
        withSeparateConnection(s, [](QSqlDatabase &) {});
    } catch (const std::exception &e) {
        WarnAndAbort(ErrorCodeText(e));
    }
    // The file written is the one AppPaths::settingsSaveFile gives for the settings path in use.
    const QString path = AppPaths::settingsSaveFile(DM ? DM->settingsPath() : AppPaths::settingsFile());
    IniFile ini(path);
    const QString section = QStringLiteral("database");
    ini.writeString(section, QStringLiteral("server"), s.host);
    // The port is written as the typed text, and the password in its InvertChars form.
    ini.writeString(section, QStringLiteral("port"), EdPort->text());
    ini.writeString(section, QStringLiteral("username"), s.user);
    ini.writeString(section, QStringLiteral("password"), InvertChars(s.password));
    ini.writeString(section, QStringLiteral("databasename"), s.database);
    // A failed save aborts before DM or the program's connection changes.
    if (!ini.save())
        WarnAndAbort(QStringLiteral("The settings could not be saved in %1.").arg(QDir::toNativeSeparators(path)));
    if (DM) {
        // The program's own connection is reopened with the new settings before DM's fields take
        // them.
        DM->prepareConnection();
        ConnectDB(DM->cnDB, s.host, s.user, s.password, s.database, s.port);
        DM->server = s.host;
        DM->port = s.port;
        DM->username = s.user;
        DM->password = s.password;
        DM->databasename = s.database;
    }
    // The password field now shows the saved password, so later changes of server, port or user
    // will clear it.
    m_showsSavedPassword = true;
    m_editing = false;
    act_Setting->setText(kSetting);
    lockInputs(true);
    // The list refresh is only a convenience; its failure is ignored because the settings are
    // already saved.
    try {
        fillDatabaseList(s);
    } catch (const std::exception &) {
    }
    prompt().message(MsgIcon::Information, MsgSaved, MsgButtons::Ok);
}

void TfrmSetDB::act_TestExecute()
{
    try {
        // The test connects to the server only, and the databases it lists become the combo's
        // choices.
        fillDatabaseList(typedSettings(false));
    } catch (const std::exception &e) {
        WarnAndAbort(ErrorCodeText(e));
    }
    prompt().message(MsgIcon::Information, QStringLiteral("Database terkoneksi"), MsgButtons::Ok);
}

void TfrmSetDB::requireSuperAdmin()
{
    bool allowed = false;
    try {
        // Any failure while checking counts as not allowed.
        allowed = OperatorAdmin::IsActiveSuperAdmin(CurrentUser.iduser);
    } catch (const std::exception &) {
    }
    if (!allowed)
        WarnAndAbort(QStringLiteral("Backup and restore need a logged-in super admin."));
    if (!DM || !DM->cnDB.isOpen())
        WarnAndAbort(QStringLiteral("Database can not connected."));
}

void TfrmSetDB::setBusy(bool busy)
{
    m_busy = busy;
    // Only the Database, Backup and Restore groups are in m_groups, so the status log stays
    // readable while a tool runs.
    for (QGroupBox *g : std::as_const(m_groups))
        g->setEnabled(!busy);
    // Override cursors stack, so every setBusy(true) needs a matching setBusy(false) on every
    // path.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TfrmSetDB::OnRead(const QString &text)
{
    // Text is appended at the end, and the log scrolls to the bottom wherever the user had moved
    // the cursor.
    Memo2->moveCursor(QTextCursor::End);
    Memo2->insertPlainText(text);
    Memo2->verticalScrollBar()->setValue(Memo2->verticalScrollBar()->maximum());
}

ToolObserver TfrmSetDB::observer(bool sizeKnown)
{
    // The timer is shared, so every copy of the progress callback measures from the same start.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // With a known size the bar runs 0..1000; otherwise the 0..0 range shows a busy indicator
    // until the caller resets it.
    pbProgress->setRange(0, sizeKnown ? 1000 : 0);
    pbProgress->setValue(0);
    lblProgress->clear();
    ToolObserver o;
    o.message = [this](const QString &text) { OnRead(text); };
    o.progress = [this, clock](qint64 done, qint64 total) {
        const QString elapsed = QTime(0, 0).addMSecs(int(clock->elapsed())).toString(QStringLiteral("mm:ss"));
        // The bar shows done/total in thousandths. For example, 50 MB of 200 MB sets 250 and shows
        // "50.0 MB of 200.0 MB, 00:12". With no total, only the amount written and the time are
        // shown.
        if (total > 0) {
            pbProgress->setValue(int(done * 1000 / total));
            lblProgress->setText(sizeText(done) + QStringLiteral(" of ") + sizeText(total) + QStringLiteral(", ") + elapsed);
        } else {
            lblProgress->setText(sizeText(done) + QStringLiteral(" written, ") + elapsed);
        }
    };
    // The tool's process id is passed on only when an onToolStarted handler is set.
    o.started = [this](qint64 pid) {
        if (onToolStarted)
            onToolStarted(pid);
    };
    return o;
}

void TfrmSetDB::act_BackupExecute()
{
    RequireText(edLokasiMysqlDump, QStringLiteral("Lokasi File mysqldump"));
    RequireText(edLokasiBackup, QStringLiteral("Lokasi File sql"));
    requireSuperAdmin();
    Memo2->clear();
    setBusy(true);
    // The backup uses DM's saved connection, not the typed fields.
    const ToolOutcome outcome = BackupDatabase(edLokasiMysqlDump->text(), currentSettings(), edLokasiBackup->text(),
                                               observer(false));
    pbProgress->setRange(0, 1000);
    // After the run the bar returns to 0..1000 and is shown full on success or empty on failure.
    pbProgress->setValue(outcome.ok ? 1000 : 0);
    setBusy(false);
    if (!outcome.ok)
        WarnAndAbort(QStringLiteral("Backup Database failed...!!\r") + outcome.error
                     + QStringLiteral("\rThe file %1 was left as it was.").arg(edLokasiBackup->text()));
    prompt().message(MsgIcon::Information,
                     QStringLiteral("Backup Database finished...!!\rSaving to ") + edLokasiBackup->text(),
                     MsgButtons::Ok);
}

void TfrmSetDB::act_RestoreExecute()
{
    RequireText(EdLokasiMysql, QStringLiteral("Lokasi File mysql"));
    RequireText(EdLokasiRestore, QStringLiteral("Lokasi File sql"));
    requireSuperAdmin();
    const ServerLogin s = currentSettings();
    const QString source = EdLokasiRestore->text();
    QStringList named;
    QString error;
    // DatabasesNamedInDump fills named; if the dump cannot be read, its error text aborts the
    // restore.
    if (!DatabasesNamedInDump(source, named, error))
        WarnAndAbort(error);
    // A dump that names its database would go there, whatever the client is told.
    for (const QString &name : std::as_const(named))
        if (name != s.database)
            WarnAndAbort(QStringLiteral("%1 is a backup of the database \"%2\"; it can not be restored into \"%3\".")
                             .arg(source, name, s.database));
    // Any answer but Ok leaves without a message and changes nothing.
    if (prompt().message(MsgIcon::Question,
                         QStringLiteral("Restore %1 into the database \"%2\"? Its present data will be replaced.")
                             .arg(source, s.database),
                         MsgButtons::OkCancel)
        != MsgAnswer::Ok)
        return;

    Memo2->clear();
    // Like the copies in it, the folder is for the owner alone.
    if (!QFileInfo(safetyFolder()).isDir())
        QDir().mkdir(safetyFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The safety file is named <database>-before-restore-<yyyyMMdd-HHmmss>.sql, so each restore
    // gets its own copy.
    const QString safety = QDir(safetyFolder()).filePath(
        QStringLiteral("%1-before-restore-%2.sql").arg(s.database, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    setBusy(true);
    OnRead(QStringLiteral("Safety backup of %1 into %2\n").arg(s.database, safety));
    // The dump tool comes from its field, or is looked up again when that field is empty.
    const QString dumpTool = edLokasiMysqlDump->text().isEmpty()
        ? FindTool({QStringLiteral("mariadb-dump"), QStringLiteral("mysqldump")})
        : edLokasiMysqlDump->text();
    // The safety backup must succeed before anything is restored; a failure aborts with nothing
    // changed.
    const ToolOutcome before = BackupDatabase(dumpTool, s, safety, observer(false));
    if (!before.ok) {
        setBusy(false);
        WarnAndAbort(QStringLiteral("Restore Data cancelled: the safety backup into %1 failed (%2). Nothing was restored.")
                         .arg(safety, before.error));
    }
    // The restore runs with a known size, so the bar fills in thousandths of the file.
    const ToolOutcome outcome = RestoreDatabase(EdLokasiMysql->text(), s, source, observer(true));
    setBusy(false);
    // The program goes on with the database it is configured for.
    try {
        // The reconnect happens whether the restore succeeded or not. An abort from ConnectDB is
        // swallowed, so the restore's own outcome is still reported.
        DM->prepareConnection();
        ConnectDB(DM->cnDB, s.host, s.user, s.password, s.database, s.port);
    } catch (const EAbort &) {
    }
    if (!outcome.ok)
        WarnAndAbort(QStringLiteral("Restore Data failed...!!\r") + outcome.error
                     + QStringLiteral("\rThe database as it was before the restore is saved in ") + safety);
    prompt().message(MsgIcon::Information, QStringLiteral("Restore Data finished...!!\rLoading from ") + source,
                     MsgButtons::Ok);
}

void TfrmSetDB::closeEvent(QCloseEvent *event)
{
    // While a tool runs, closing the window is ignored, and reject below also ignores Escape.
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmSetDB::reject()
{
    if (!m_busy)
        QDialog::reject();
}

void ShowSetDB()
{
    // An existing dialog is reused by its object name. Its locations are reset on every opening,
    // and it runs modally.
    auto *f = findForm<TfrmSetDB>(QStringLiteral("frmSetDB"));
    if (!f)
        f = new TfrmSetDB;
    f->resetLocations();
    f->exec();
}

} // namespace Kandira
