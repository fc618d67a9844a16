// The home page's two charts, built as a module (ProgramModules.h): Qt
// Charts, with the OpenGL libraries it links, is loaded when the page first
// shows sales, so that starting the program does not pay for it.
#include "HomeFigures.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QValueAxis>

#include <algorithm>

using Kandira::HomeFigures;

namespace {

// An empty chart, for drawing again with each refresh of the figures.
QChart *cleared(QWidget *view)
{
    QChart *chart = static_cast<QChartView *>(view)->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    return chart;
}

} // namespace

extern "C" Q_DECL_EXPORT QWidget *kandira_new_chart_view(const QString &name)
{
    auto *view = new QChartView(new QChart);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(180);
    view->chart()->legend()->hide();
    view->chart()->setMargins(QMargins(2, 2, 2, 2));
    return view;
}

extern "C" Q_DECL_EXPORT void kandira_show_last_30_days(QWidget *view, const HomeFigures &f)
{
    QChart *daily = cleared(view);
    auto *net = new QBarSet(QStringLiteral("Netto"));
    QStringList days;
    double highest = 0;
    for (const HomeFigures::DaySales &d : f.last30Days) {
        *net << d.net;
        days << d.day.toString(QStringLiteral("dd"));
        highest = std::max(highest, d.net);
    }
    auto *series = new QBarSeries;
    series->append(net);
    daily->addSeries(series);
    auto *dayAxis = new QBarCategoryAxis;
    dayAxis->append(days);
    QFont small = dayAxis->labelsFont();
    small.setPointSize(7);
    dayAxis->setLabelsFont(small);
    dayAxis->setLabelsAngle(-90);
    daily->addAxis(dayAxis, Qt::AlignBottom);
    series->attachAxis(dayAxis);
    auto *amountAxis = new QValueAxis;
    amountAxis->setRange(0, highest > 0 ? highest * 1.1 : 1);
    amountAxis->setLabelFormat(QStringLiteral("%.0f"));
    amountAxis->applyNiceNumbers();
    daily->addAxis(amountAxis, Qt::AlignLeft);
    series->attachAxis(amountAxis);
}

extern "C" Q_DECL_EXPORT void kandira_show_top_this_week(QWidget *view, const HomeFigures &f)
{
    QChart *top = cleared(view);
    auto *sold = new QBarSet(QStringLiteral("Terjual"));
    QStringList names;
    int most = 0;
    // The best seller on top: a horizontal bar chart draws its first category lowest.
    for (auto it = f.topThisWeek.crbegin(); it != f.topThisWeek.crend(); ++it) {
        *sold << it->jumlah;
        names << (it->namabarang.isEmpty() ? it->kodebarang : it->namabarang);
        most = std::max(most, it->jumlah);
    }
    auto *bars = new QHorizontalBarSeries;
    bars->append(sold);
    top->addSeries(bars);
    auto *nameAxis = new QBarCategoryAxis;
    nameAxis->append(names);
    top->addAxis(nameAxis, Qt::AlignLeft);
    bars->attachAxis(nameAxis);
    auto *countAxis = new QValueAxis;
    countAxis->setRange(0, most > 0 ? most : 1);
    countAxis->setLabelFormat(QStringLiteral("%d"));
    top->addAxis(countAxis, Qt::AlignBottom);
    bars->attachAxis(countAxis);
}
