/*
 * Builds the main window's home page: a grid of clickable HomePanel frames, each a bold caption
 * over a rich-text body, kept in m_panels under their object names. showFigures stores the
 * figures, shows only the panels the scope allows and writes HTML tables into the bodies; with
 * sales allowed it also draws the two charts, whose code is loaded from the charts module on first
 * use. A panel click or key emits panelClicked with the panel's name, and the refresh button
 * forwards to refreshRequested.
 */
#include "HomePage.h"

#include "FormatSettings.h"
#include "ProgramIcons.h"
#include "ProgramModules.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kandira {

namespace {

QString money(double value) { return QStringLiteral("Rp ") + formatAmount(value); }

QString sales(const HomeFigures::Sales &s)
{
    // One line per Sales: the count of notes, the net amount and the part booked into cash, joined
    // by middle dots.
    return QStringLiteral("%1 nota &middot; %2 &middot; kas %3").arg(QString::number(s.count), money(s.net), money(s.cash));
}

// Rows of a table; an empty list says so in a line.
QString table(const QStringList &rows, const QString &empty)
{
    // The empty message shows in italics in place of a table.
    if (rows.isEmpty())
        return QStringLiteral("<i>%1</i>").arg(empty);
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">") + rows.join(QString())
        + QStringLiteral("</table>");
}

QString row(const QStringList &cells)
{
    QString text = QStringLiteral("<tr>");
    // The first cell is a label and stays left; every later cell is a figure and is right aligned.
    for (int i = 0; i < cells.size(); ++i)
        text += (i == 0 ? QStringLiteral("<td>%1</td>") : QStringLiteral("<td align=\"right\">%1</td>"))
                    .arg(cells[i]);
    return text + QStringLiteral("</tr>");
}

} // namespace

HomePanel::HomePanel(const QString &name, const QString &title, QWidget *parent) : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setCursor(Qt::PointingHandCursor);
    // Tab focus lets the keyboard reach the panel, so keyPressEvent can open it as a click does.
    setFocusPolicy(Qt::TabFocus);
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(title, this);
    QFont bold = caption->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    caption->setFont(bold);
    layout->addWidget(caption);
    m_body = new QLabel(this);
    // The body is named after its panel plus "Isi", e.g. a panel named X gets XIsi.
    m_body->setObjectName(name + QStringLiteral("Isi"));
    m_body->setTextFormat(Qt::RichText);
    m_body->setWordWrap(true);
    m_body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(m_body, 1);
}

void HomePanel::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left release still inside the panel counts, so pressing and dragging off cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

void HomePanel::keyPressEvent(QKeyEvent *event)
{
    // These keys count as a click and are not passed on to QFrame.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

HomePage::HomePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlBeranda"));
    m_grid = new QGridLayout(this);
    auto *refresh = new QToolButton(this);
    refresh->setObjectName(QStringLiteral("btnSegarkan"));
    refresh->setText(QStringLiteral("Segarkan [F5]"));
    refresh->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    refresh->setIcon(ProgramIcon(QStringLiteral("view-refresh"), palette().color(QPalette::ButtonText)));
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, &HomePage::refreshRequested);
    m_grid->addWidget(refresh, 3, 2, Qt::AlignRight);
    // Three columns of equal stretch; Sales and Last30Days span two of them, and the refresh
    // button sits alone in row 3, right aligned. Row 2 takes the spare height, for the charts.
    addPanel(Sales, QStringLiteral("Penjualan Hari Ini"), 0, 0, 2);
    addPanel(Cash, QStringLiteral("Saldo Kas"), 0, 2);
    addPanel(LowStock, QStringLiteral("Stok di Bawah Minimum"), 1, 0);
    addPanel(Expiring, QStringLiteral("Kedaluwarsa Hari Ini dan Besok"), 1, 1);
    addPanel(Resellers, QStringLiteral("Barang dan Piutang Reseller"), 1, 2);
    addPanel(Last30Days, QStringLiteral("Penjualan 30 Hari Terakhir"), 2, 0, 2);
    addPanel(TopThisWeek, QStringLiteral("10 Produk Terlaris Minggu Ini"), 2, 2);
    m_grid->setRowStretch(2, 1);
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnStretch(c, 1);
}

HomePanel *HomePage::addPanel(const char *name, const QString &title, int row, int column, int columnSpan)
{
    auto *p = new HomePanel(QString::fromLatin1(name), title, this);
    m_grid->addWidget(p, row, column, 1, columnSpan);
    // Every later lookup goes through this name, so showFigures and the chart code rely on each
    // panel being added here.
    m_panels.insert(p->objectName(), p);
    // p is captured so the signal carries which panel was clicked.
    connect(p, &HomePanel::clicked, this, [this, p] { emit panelClicked(p->objectName()); });
    return p;
}

void HomePage::showFigures(const HomeFigures &figures)
{
    m_figures = figures;
    const HomeScope &s = figures.scope;
    // Panels the scope does not allow are hidden, yet still filled below.
    for (const char *name : {Sales, Last30Days, TopThisWeek})
        m_panels.value(QString::fromLatin1(name))->setVisible(s.sales);
    m_panels.value(QString::fromLatin1(Cash))->setVisible(s.cash);
    m_panels.value(QString::fromLatin1(LowStock))->setVisible(s.stock);
    m_panels.value(QString::fromLatin1(Expiring))->setVisible(s.stock);
    m_panels.value(QString::fromLatin1(Resellers))->setVisible(s.resellers);
    showSales();
    showLists();
    if (s.sales)
        showCharts();
}

void HomePage::showSales()
{
    const HomeFigures &f = m_figures;
    QStringList rows;
    // The two total rows come first, so this table is never empty and needs no empty message.
    rows << row({QStringLiteral("<b>Hari ini</b>"), QStringLiteral("<b>%1</b>").arg(sales(f.today))});
    rows << row({QStringLiteral("Hari yang sama minggu lalu"), sales(f.lastWeek)});
    for (const HomeFigures::CashierSales &c : f.cashiers)
        rows << row({c.cashier.toHtmlEscaped(), sales(c.today)});
    m_panels.value(QString::fromLatin1(Sales))->body()->setText(table(rows, QString()));
}

void HomePage::showLists()
{
    const HomeFigures &f = m_figures;
    QStringList rows;
    for (const HomeFigures::CashBalance &b : f.balances)
        rows << row({b.kas.toHtmlEscaped(), money(b.saldo)});
    m_panels.value(QString::fromLatin1(Cash))->body()->setText(table(rows, QStringLiteral("Belum ada kas.")));

    rows.clear();
    for (const HomeFigures::LowStock &l : f.lowStock)
        rows << row({QStringLiteral("%1 %2").arg(l.kodebarang.toHtmlEscaped(), l.namabarang.toHtmlEscaped()),
                     QStringLiteral("%1 / min %2").arg(QString::number(l.stok), QString::number(l.stokmin))});
    m_panels.value(QString::fromLatin1(LowStock))->body()->setText(table(rows, QStringLiteral("Semua stok cukup.")));

    rows.clear();
    for (const HomeFigures::Expiring &e : f.expiring)
        rows << row({QStringLiteral("%1: %2 %3").arg(e.rak.toHtmlEscaped(), e.kodebarang.toHtmlEscaped(),
                                                     e.namabarang.toHtmlEscaped()),
                     QStringLiteral("%1 &middot; %2")
                         .arg(QString::number(e.jumlah),
                              e.expired == f.scope.today ? QStringLiteral("hari ini") : QStringLiteral("besok"))});
    m_panels.value(QString::fromLatin1(Expiring))->body()->setText(
        table(rows, QStringLiteral("Tidak ada yang kedaluwarsa hari ini atau besok.")));

    rows.clear();
    for (const HomeFigures::Reseller &r : f.resellers)
        rows << row({r.nama.toHtmlEscaped(), QStringLiteral("%1 pcs &middot; %2").arg(QString::number(r.dibawa), money(r.nilai)),
                     QStringLiteral("piutang %1").arg(money(r.piutang))});
    m_panels.value(QString::fromLatin1(Resellers))->body()->setText(
        table(rows, QStringLiteral("Tidak ada barang atau piutang di reseller.")));

    // The 30-day panel has no text of its own; its body returns only to say why a chart is
    // missing.
    m_panels.value(QString::fromLatin1(Last30Days))->body()->hide();
    rows.clear();
    for (const HomeFigures::TopProduct &t : f.topThisWeek)
        rows << row({QStringLiteral("%1 %2").arg(t.kodebarang.toHtmlEscaped(), t.namabarang.toHtmlEscaped()),
                     QString::number(t.jumlah)});
    QLabel *noSales = m_panels.value(QString::fromLatin1(TopThisWeek))->body();
    noSales->setText(QStringLiteral("<i>Belum ada penjualan minggu ini.</i>"));
    // The top-ten body carries only the no-sales message, visible when the week has none;
    // otherwise the chart shows the products.
    noSales->setVisible(f.topThisWeek.isEmpty());
}

// The charts come from their module (HomeCharts.cpp), loaded and built only
// when the page first shows sales, so that the program's start does not pay
// for them. Without the module the two panels say why they have no chart.
namespace {
using ChartFunction = void (*)(QWidget *view, const HomeFigures &figures);
// Looks up an exported function of the charts module by name; a null result, checked by
// showCharts, means failure, with the reason in error.
ChartFunction chartFunction(const char *symbol, QString *error)
{
    return ProgramModules::resolve<ChartFunction>("charts", symbol, error);
}
} // namespace

bool HomePage::createCharts(QString *error)
{
    // The views are made once and reused; each later show call clears and redraws their charts.
    if (m_dailyChart)
        return true;
    using NewView = QWidget *(*)(const QString &name);
    const auto newView = ProgramModules::resolve<NewView>("charts", "kandira_new_chart_view", error);
    if (!newView)
        return false;
    auto makeView = [this, newView](const char *panel, const QString &name) {
        QWidget *view = newView(name);
        // A click on the chart is a click on its panel.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        HomePanel *p = m_panels.value(QString::fromLatin1(panel));
        auto *layout = static_cast<QVBoxLayout *>(p->layout());
        // The body gives up its stretch so the chart takes the panel's spare height.
        layout->setStretchFactor(p->body(), 0);
        layout->addWidget(view, 1);
        return view;
    };
    m_dailyChart = makeView(Last30Days, QStringLiteral("chtPenjualan30Hari"));
    m_topChart = makeView(TopThisWeek, QStringLiteral("chtTerlaris"));
    return true;
}

void HomePage::showCharts()
{
    QString error;
    const ChartFunction showLast30Days = chartFunction("kandira_show_last_30_days", &error);
    const ChartFunction showTopThisWeek = chartFunction("kandira_show_top_this_week", &error);
    // Any failure, of either symbol or of the views, turns both chart panels into a message with
    // error's text, shown again after showLists hid or set those bodies.
    if (!showLast30Days || !showTopThisWeek || !createCharts(&error)) {
        for (const char *name : {Last30Days, TopThisWeek}) {
            QLabel *body = m_panels.value(QString::fromLatin1(name))->body();
            body->setText(QStringLiteral("<i>Grafik tidak dapat ditampilkan: %1</i>").arg(error.toHtmlEscaped()));
            body->show();
        }
        return;
    }
    // Both functions draw from m_figures, the copy kept by showFigures.
    showLast30Days(m_dailyChart, m_figures);
    showTopThisWeek(m_topChart, m_figures);
}

} // namespace Kandira
