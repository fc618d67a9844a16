#pragma once
// "Setting Database": the program's connection settings (tested on a
// connection of their own, stored in setting.ini), and backup and restore of
// the database with the MariaDB tools, their messages shown as they arrive.

#include "uExpMod.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace Kandira {

class TfrmSetDB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetDB(QWidget *parent = nullptr);

    QLineEdit *EdServer;
    QLineEdit *EdPort;
    QLineEdit *EdUsername;
    QLineEdit *EdPassword;
    QComboBox *EdDatabase;
    QPushButton *BitTest;
    QPushButton *BitSetting;
    QLineEdit *edLokasiMysqlDump;
    QPushButton *BitLokMysqlDump;
    QLineEdit *edLokasiBackup;
    QPushButton *BitLokBackup;
    QPushButton *BitBackup;
    QLineEdit *EdLokasiMysql;
    QPushButton *BitLokMysql;
    QLineEdit *EdLokasiRestore;
    QPushButton *BitLokRes;
    QPushButton *BitRestore;
    QPlainTextEdit *Memo2;
    QProgressBar *pbProgress;
    QLabel *lblProgress;
    QAction *act_Test;
    QAction *act_Setting;
    QAction *act_Backup;
    QAction *act_Restore;

    // Clears the status and the file locations; the tools default to the PATH's.
    void resetLocations();
    bool isBusy() const { return m_busy; }
    // Where the copy taken before each restore goes.
    QString safetyFolder() const;

    // Observers of the tools (tests watch the processes through it).
    std::function<void(qint64 pid)> onToolStarted;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void FormShow();
    void lockInputs(bool locked);
    void act_TestExecute();
    void act_SettingExecute();
    void act_BackupExecute();
    void act_RestoreExecute();
    void saveSettings();
    ServerLogin typedSettings(bool withDatabase) const;
    ServerLogin currentSettings() const;
    bool targetsSavedAccount() const;
    void forgetSavedPasswordElsewhere();
    void requireStorable(const ServerLogin &s);
    void fillDatabaseList(const ServerLogin &s);
    void requireSuperAdmin();
    void setBusy(bool busy);
    ToolObserver observer(bool sizeKnown);
    void OnRead(const QString &text);

    QList<QGroupBox *> m_groups;
    bool m_busy = false;
    bool m_editing = false;
    // EdPassword still holds the saved password, not one typed here.
    bool m_showsSavedPassword = false;
};

// Shows the window modally; it is hidden on closing and reused.
void ShowSetDB();

} // namespace Kandira
