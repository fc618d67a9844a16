#pragma once
// The home page in the main window's free area: the day's figures of the
// shop in panels and two charts. Each panel names what it opens when
// clicked; the main window decides what that is and what the operator may
// see (HomeScope).

#include "HomeFigures.h"

#include <QFrame>
#include <QHash>

class QGridLayout;
class QLabel;

namespace Kandira {

// One panel: a title and its figures; a click anywhere on it asks to open
// the matching list or report.
class HomePanel : public QFrame {
    Q_OBJECT
public:
    HomePanel(const QString &name, const QString &title, QWidget *parent);
    QLabel *body() const { return m_body; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_body;
};

class HomePage : public QWidget {
    Q_OBJECT
public:
    // The panels, by object name.
    static constexpr const char *Sales = "pnlPenjualan";
    static constexpr const char *Cash = "pnlKas";
    static constexpr const char *LowStock = "pnlStokMinimum";
    static constexpr const char *Expiring = "pnlKedaluwarsa";
    static constexpr const char *Resellers = "pnlReseller";
    static constexpr const char *Last30Days = "pnlPenjualan30Hari";
    static constexpr const char *TopThisWeek = "pnlTerlarisMingguIni";

    explicit HomePage(QWidget *parent = nullptr);

    // Shows `figures`; a panel the scope leaves out is hidden.
    void showFigures(const HomeFigures &figures);
    const HomeFigures &figures() const { return m_figures; }
    HomePanel *panel(const QString &name) const { return m_panels.value(name); }

signals:
    void panelClicked(const QString &name);
    void refreshRequested();

private:
    HomePanel *addPanel(const char *name, const QString &title, int row, int column, int columnSpan = 1);
    bool createCharts(QString *error);
    void showSales();
    void showLists();
    void showCharts();

    QGridLayout *m_grid;
    QHash<QString, HomePanel *> m_panels;
    HomeFigures m_figures;
    QWidget *m_dailyChart = nullptr;
    QWidget *m_topChart = nullptr;
};

} // namespace Kandira
