#pragma once
// "Aplikasi Kandira - Main Menu": the main window. A vertical pager of
// pages with titled groups of large buttons, one action per menu entry;
// the actions follow the operator's rights, the status bar shows the
// server's date and time and who is logged in.

#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBox>
#include <QToolButton>

namespace Kandira {

class TfrmMenuUtama : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMenuUtama(QWidget *parent = nullptr);
    ~TfrmMenuUtama() override;

    QLabel *AdvSmoothLabel1;
    QToolBox *AdvOfficePager1;
    QLabel *imgBg;
    QStatusBar *statMain;
    QList<QAction *> actlstn;   // the menu actions
    QList<QAction *> act_setting;

    QAction *action(const QString &name) const;
    QToolButton *button(const QString &name) const;
    QGroupBox *group(const QString &name) const;
    // Text of status panel 0..3.
    QString statusText(int panel) const;

    void SetLoginState(bool loggedIn);
    // The server's date and time in the status bar, as last read.
    void ShowServerClock();

signals:
    // The operator confirmed the exit: the program ends, whatever else is open.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Entry;
    void buildMenu();
    void FormCreate();
    void FormShow();
    void connectHandlers();
    QAction *makeAction(const Entry &e);
    void loadPageIcons(int page);

    QList<QLabel *> m_panels;
    bool m_shown = false;
    QHash<int, QIcon> m_icons; // loaded so far, by QStyle::StandardPixmap
};

extern TfrmMenuUtama *frmMenuUtama;

} // namespace Kandira
