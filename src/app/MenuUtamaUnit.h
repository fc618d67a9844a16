#pragma once
// "Aplikasi Kandira - Main Menu": the main window. A vertical pager of
// pages with titled groups of large buttons, one action per menu entry;
// the actions follow the operator's rights, the status bar shows the
// server's date and time and who is logged in.

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBox>
#include <QToolButton>

class QHBoxLayout;
class QTimer;

namespace Kandira {

class HomePage;
struct HomeScope;

class TfrmMenuUtama : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMenuUtama(QWidget *parent = nullptr);
    ~TfrmMenuUtama() override;

    QLabel *AdvSmoothLabel1;
    QToolBox *AdvOfficePager1;
    QLabel *imgBg;
    QStatusBar *statMain;
    QLabel *lblServer; // the database server the program works on
    QList<QAction *> actlstn;   // the menu actions
    QList<QAction *> act_setting;

    QAction *action(const QString &name) const;
    QToolButton *button(const QString &name);
    QGroupBox *group(const QString &name);
    // Text of status panel 0..3.
    QString statusText(int panel) const;

    void SetLoginState(bool loggedIn);
    // The server's date and time in the status bar, as last read.
    void ShowServerClock();

    // The home page in the free area (null until the first login shows it),
    // and what refreshes it while nobody touches the program.
    HomePage *homePage() const { return m_home; }
    QTimer *homeRefreshTimer() const { return m_homeTimer; }
    void refreshHomePage();

signals:
    // The operator confirmed the exit: the program ends, whatever else is open.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Entry;
    void buildMenu();
    void FormCreate();
    void FormShow();
    void connectHandlers();
    QAction *makeAction(const Entry &e);
    void buildPage(int page);
    void buildAllPages();
    void loadPageIcons(int page);
    static void placeMenuButton(QGridLayout *grid, QToolButton *b);

    void setUpHomeRefresh();
    void showHomePage(bool loggedIn);
    HomeScope homeScope() const;
    void openFromHomePage(const QString &panel);
    bool allowed(const char *action) const;

    void showServer();

    QHash<QString, QList<const Entry *>> m_pageEntries; // the buttons of pages not opened yet
    QList<QLabel *> m_panels;
    QHBoxLayout *m_body = nullptr;
    HomePage *m_home = nullptr;
    QTimer *m_homeTimer = nullptr;
    bool m_homeReadSinceLeft = false; // read since the main window was last left for another
    bool m_shown = false;
};

extern TfrmMenuUtama *frmMenuUtama;

} // namespace Kandira
