/*
 * Builds, once per report job, the values a mustache template is rendered over, and renders text
 * with them. The constructor copies the dataset and settles the rows' print order, bringing
 * grouped rows together with their group's sums and counts. It fills a top-level map with the
 * first row's values, column totals, company fields, logo, print time and the caller's parameters,
 * and collects every name a template may use. Row maps are built only inside render(), for the
 * requested print positions and only for the columns the text names. rowValue() skips the maps and
 * reads one form of one column straight from the dataset.
 */
#include "ReportContext.h"

#include "FormatSettings.h"

#include <mstch/mstch.hpp>

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

namespace Kandira {

namespace {

using Kind = ReportData::Kind;

std::string s(const QString &text) { return text.toStdString(); }

bool isNumeric(Kind k) { return k == Kind::Integer || k == Kind::Decimal; }

// A value under its name and its name's lower case (templates are written in
// lower case; the server may spell a column "Kas").
void put(mstch::map &m, const QString &name, const QString &suffix, const QString &value)
{
    // Example: name "Kas" with suffix "_rp" is stored as both "Kas_rp" and "kas_rp"; a name
    // already in lower case is stored once.
    m[s(name + suffix)] = s(value);
    const QString lower = name.toLower();
    if (lower != name)
        m[s(lower + suffix)] = s(value);
}

// The forms a value is offered in, by the suffix of their names: "col",
// "col_raw", and "col_rp" for numbers, "col_date" and "col_time" for dates.
QStringList valueSuffixes(Kind kind)
{
    // Every kind gets the display form and "_raw"; Time and Text get nothing more.
    QStringList suffixes{QString(), QStringLiteral("_raw")};
    if (isNumeric(kind))
        suffixes << QStringLiteral("_rp");
    if (kind == Kind::DateTime || kind == Kind::Date)
        suffixes << QStringLiteral("_date") << QStringLiteral("_time");
    return suffixes;
}

// A value in the form one of valueSuffixes() names.
QString valueForm(const QVariant &value, Kind kind, const QString &suffix)
{
    if (suffix.isEmpty())
        return ReportData::display(value, kind);
    if (suffix == QLatin1String("_raw"))
        return ReportData::raw(value, kind);
    // The display and raw forms handle null themselves; every other form is empty for a null
    // value.
    if (value.isNull())
        return QString();
    if (suffix == QLatin1String("_rp"))
        return formatCurrency(value.toDouble());
    // Only date forms reach this point: "_rp" returned above, and valueSuffixes() offers "_date"
    // and "_time" only to Date and DateTime.
    const QDateTime dt = value.toDateTime();
    if (suffix == QLatin1String("_date"))
        return formatDate(QStringLiteral("dd-MM-yyyy"), dt.date());
    // A Date column has no time of day, so its "_time" form is empty.
    return kind == Kind::Date ? QString() : dt.time().toString(QStringLiteral("HH:mm"));
}

void putValue(mstch::map &m, const QString &name, const QVariant &value, Kind kind)
{
    for (const QString &suffix : valueSuffixes(kind))
        put(m, name, suffix, valueForm(value, kind, suffix));
    // For sections shown only when there is something to show (a discount, a line).
    const bool present = !value.isNull() && (isNumeric(kind) ? value.toDouble() != 0 : !value.toString().isEmpty());
    m[s(QStringLiteral("has_") + name)] = present;
    m[s(QStringLiteral("has_") + name.toLower())] = present;
}

void addNames(QSet<QString> &names, const QString &name, Kind kind)
{
    // Must list the same keys putValue() writes, since knownNames() returns the set built from
    // these.
    for (const QString &suffix : valueSuffixes(kind))
        names << name + suffix << name.toLower() + suffix;
    names << QStringLiteral("has_") + name << QStringLiteral("has_") + name.toLower();
}

Kind kindOfValue(const QVariant &v) { return ReportData::kindOf(v.metaType().id()); }

} // namespace

struct ReportContext::Impl {
    ReportData data;
    mstch::map top;
    // Holds dataset row indices, in print order. Every "position" elsewhere is an index into this
    // vector.
    QVector<int> order;      // print order of the rows
    int groupColumn = -1;
    QVector<int> numeric;    // numeric columns
    // Sums of each group, by the group's first position in `order`.
    QHash<int, QVector<double>> groupSums;
    QHash<int, int> groupCounts;
    // Indexed by print position and filled only when the report is grouped.
    QVector<int> groupFirst; // position of each row's group's first row
    QSet<QString> names;

    // A row's values; with `wanted`, only the columns whose names it holds
    // (a page of a long report fills only what its row band shows).
    mstch::map row(int position, const QSet<QString> *wanted = nullptr) const
    {
        // `position` is a print position, mapped here to the dataset row.
        const int r = order.at(position);
        mstch::map m;
        const QStringList columns = data.columns();
        // `wanted` holds lower-case names, so the column's lower case is what is looked up.
        for (int c = 0; c < columns.size(); ++c)
            if (!wanted || wanted->contains(columns.at(c).toLower()))
                putValue(m, columns.at(c), data.value(r, c), data.columnKind(c));
        // "no" is the 1-based print position, not the dataset row.
        m["no"] = s(QString::number(position + 1));
        if (groupColumn >= 0) {
            const QVariant g = data.value(r, groupColumn);
            // Grouped rows sit next to each other in `order`, so comparing a row with its
            // neighbours marks a group's first and last row.
            const bool start = position == 0 || data.value(order.at(position - 1), groupColumn) != g;
            const bool end = position == order.size() - 1 || data.value(order.at(position + 1), groupColumn) != g;
            m["group"] = s(ReportData::display(g, data.columnKind(groupColumn)));
            m["group_start"] = start;
            m["group_end"] = end;
            // Example: group values A, B, A in the data give order 0, 2, 1 and groupFirst 0, 0, 2;
            // both A rows read the sums stored under key 0.
            const int first = groupFirst.at(position);
            m["group_count"] = s(QString::number(groupCounts.value(first)));
            const QVector<double> sums = groupSums.value(first);
            // Group sums are added to every row whatever `wanted` holds.
            for (int i = 0; i < numeric.size(); ++i) {
                const int c = numeric.at(i);
                const QString name = QStringLiteral("group_sum_") + data.columns().at(c);
                put(m, name, QString(), ReportData::display(sums.value(i), data.columnKind(c)));
                put(m, name, QStringLiteral("_rp"), formatCurrency(sums.value(i)));
                put(m, name, QStringLiteral("_raw"), ReportData::raw(sums.value(i), data.columnKind(c)));
            }
        }
        return m;
    }
};

ReportContext::ReportContext(const ReportJob &job) : d(std::make_unique<Impl>())
{
    const ReportData &data = job.data;
    d->data = data;
    for (int c = 0; c < data.columnCount(); ++c)
        if (isNumeric(data.columnKind(c)))
            d->numeric << c;

    // Print order: grouped rows keep their order inside a group, groups come
    // in the order they first appear.
    const QString groupBy = TemplateMeta(job.templateText, QStringLiteral("group-by"));
    // A group-by that names no column leaves the report ungrouped.
    d->groupColumn = groupBy.isEmpty() ? -1 : data.columnIndex(groupBy);
    d->order.reserve(data.rowCount());
    if (d->groupColumn < 0) {
        for (int r = 0; r < data.rowCount(); ++r)
            d->order << r;
    } else {
        QVector<QVariant> groups;
        QHash<QString, QVector<int>> members;
        for (int r = 0; r < data.rowCount(); ++r) {
            const QVariant g = data.value(r, d->groupColumn);
            // Groups are keyed by the value's text, with null values under one key of their own,
            // so values with equal text share a group.
            const QString key = g.isNull() ? QStringLiteral("\x01null") : g.toString();
            if (!members.contains(key))
                groups << g;
            members[key] << r;
        }
        // Groups follow the order in which they first appear; inside a group, rows keep their
        // dataset order.
        for (const QVariant &g : groups) {
            const QVector<int> rows = members.value(g.isNull() ? QStringLiteral("\x01null") : g.toString());
            const int first = d->order.size();
            QVector<double> sums(d->numeric.size(), 0.0);
            for (int r : rows) {
                for (int i = 0; i < d->numeric.size(); ++i)
                    sums[i] += data.value(r, d->numeric.at(i)).toDouble();
                d->order << r;
                d->groupFirst << first;
            }
            // Keyed by the group's first print position, which row() finds through groupFirst.
            d->groupSums.insert(first, sums);
            d->groupCounts.insert(first, rows.size());
        }
    }

    mstch::map &top = d->top;
    if (data.rowCount() > 0)
        top = d->row(0);
    // Top-level names that only make sense per row stay out of the header.
    top.erase("no");
    for (int c = 0; c < data.columnCount(); ++c)
        addNames(d->names, data.columns().at(c), data.columnKind(c));

    // Sums of the numeric columns.
    QVector<double> sums(d->numeric.size(), 0.0);
    // Null values convert to 0 and add nothing.
    for (int r = 0; r < data.rowCount(); ++r)
        for (int i = 0; i < d->numeric.size(); ++i)
            sums[i] += data.value(r, d->numeric.at(i)).toDouble();
    for (int i = 0; i < d->numeric.size(); ++i) {
        const int c = d->numeric.at(i);
        // Example: column "Total" gives "sum_Total" and "sum_total", each with its "_rp" and
        // "_raw" forms.
        const QString name = QStringLiteral("sum_") + data.columns().at(c);
        put(top, name, QString(), ReportData::display(sums.at(i), data.columnKind(c)));
        put(top, name, QStringLiteral("_rp"), formatCurrency(sums.at(i)));
        put(top, name, QStringLiteral("_raw"), ReportData::raw(sums.at(i), data.columnKind(c)));
        addNames(d->names, name, Kind::Decimal);
        if (d->groupColumn >= 0)
            addNames(d->names, QStringLiteral("group_sum_") + data.columns().at(c), Kind::Decimal);
    }
    top["count"] = s(QString::number(data.rowCount()));

    // The company record and the logo.
    static const QStringList companyFields{QStringLiteral("nama"), QStringLiteral("direktur"), QStringLiteral("alamat"),
                                           QStringLiteral("kota"), QStringLiteral("provinsi"), QStringLiteral("negara"),
                                           QStringLiteral("telp"), QStringLiteral("fax")};
    bool hasCompany = false;
    for (const QString &f : companyFields) {
        const QString v = job.company.value(f).toString().trimmed();
        top[s(QStringLiteral("company_") + f)] = s(v);
        d->names << QStringLiteral("company_") + f;
        // has_company is true when any one trimmed field is not empty.
        hasCompany = hasCompany || !v.isEmpty();
    }
    top["has_company"] = hasCompany;
    top["has_logo"] = !job.logoPath.isEmpty();
    top["logo"] = s(job.logoPath.isEmpty() ? QString() : QUrl::fromLocalFile(job.logoPath).toString());
    // Taken when the context is built, so every page of one report shows the same time.
    top["printed"] = s(formatDateTime(QStringLiteral("dd-MM-yyyy HH:mm"), QDateTime::currentDateTime()));
    top["dataset"] = s(job.datasetName);
    top["template"] = s(job.templateName);

    // The caller's parameters; names the template declares but the caller
    // did not give are empty (a section over them is skipped).
    const QVariantMap params = data.params();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        putValue(top, it.key(), it.value(), kindOfValue(it.value()));
    // Example: content "dari, sampai" declares "dari" and "sampai"; whitespace and commas both
    // separate names.
    const QStringList declared = TemplateMeta(job.templateText, QStringLiteral("params")).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    for (const QString &p : declared) {
        if (!params.contains(p))
            putValue(top, p, QVariant(), Kind::Text);
        // Declared names are listed with the date forms, and "_rp" is added by hand, because their
        // kind is unknown until the caller gives them.
        addNames(d->names, p, Kind::DateTime);
        d->names << p + QStringLiteral("_rp");
    }
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        addNames(d->names, it.key(), kindOfValue(it.value()));

    d->names << QStringLiteral("rows") << QStringLiteral("no") << QStringLiteral("count") << QStringLiteral("has_company")
             << QStringLiteral("has_logo") << QStringLiteral("logo") << QStringLiteral("printed")
             << QStringLiteral("dataset") << QStringLiteral("template");
    if (d->groupColumn >= 0)
        d->names << QStringLiteral("group") << QStringLiteral("group_start") << QStringLiteral("group_end")
                 << QStringLiteral("group_count");
}

ReportContext::~ReportContext() = default;

int ReportContext::rowCount() const { return d->order.size(); }

QSet<QString> ReportContext::knownNames() const { return d->names; }

QString ReportContext::render(const QString &text, int start, int count) const
{
    const int total = d->order.size();
    // Clamped: with 100 rows, start 90 and count 20 render positions 90 to 99. A negative count
    // means up to the last row.
    start = qBound(0, start, total);
    const int end = count < 0 ? total : qMin(total, start + count);
    // The columns the text names (any of a column's forms, "has_col" included).
    QSet<QString> wanted;
    // Each tag is reduced to the column it comes from, so using any form of a column asks for that
    // column.
    for (QString name : TemplateTagNames(text)) {
        if (name.startsWith(QLatin1String("has_")))
            name = name.mid(4);
        for (const char *suffix : {"_raw", "_rp", "_date", "_time"})
            if (name.endsWith(QLatin1String(suffix)) && d->data.columnIndex(name) < 0)
                name.chop(int(qstrlen(suffix)));
        wanted << name.toLower();
    }
    mstch::array rows;
    rows.reserve(end - start);
    for (int p = start; p < end; ++p)
        rows.push_back(d->row(p, &wanted));
    // A copy of the top-level map, so each call adds its own "rows" without changing the stored
    // one.
    mstch::map ctx = d->top;
    ctx["rows"] = std::move(rows);
    return QString::fromStdString(mstch::render(s(text), ctx));
}

ReportContext::RowValue ReportContext::rowValue(const QString &name) const
{
    if (name == QLatin1String("no"))
        return [](int position) { return QString::number(position + 1); };
    // A name a row offers in more than one way (a column "x_raw" beside "x")
    // is left to the template engine, which settles it as it always has.
    const Impl *impl = d.get();
    const QStringList columns = impl->data.columns();
    RowValue found;
    int matches = 0;
    // Every column and form whose name equals `name` (as written or in lower case) is counted.
    // Example: with columns "harga" and "harga_rp", the name "harga_rp" matches twice, and the
    // result is empty.
    for (int c = 0; c < columns.size(); ++c) {
        const Kind kind = impl->data.columnKind(c);
        for (const QString &suffix : valueSuffixes(kind)) {
            if (name != columns.at(c) + suffix && name != columns.at(c).toLower() + suffix)
                continue;
            ++matches;
            // The function keeps a pointer into this context, so it must not be called after the
            // context is destroyed.
            found = [impl, c, kind, suffix](int position) {
                return valueForm(impl->data.value(impl->order.at(position), c), kind, suffix);
            };
        }
    }
    // With grouping on, any name starting with "group" is left to render().
    const bool groupName = impl->groupColumn >= 0 && name.startsWith(QLatin1String("group"));
    return matches == 1 && !groupName ? found : RowValue();
}

QString TemplateMeta(const QString &templateText, const QString &name)
{
    // Matches only a name attribute before a content attribute, both in double quotes,
    // case-insensitively; the first such tag wins. Example: <meta name="group-by" content=" kota
    // "> gives "kota".
    const QRegularExpression meta(QStringLiteral("<meta\\s+name\\s*=\\s*\"%1\"\\s+content\\s*=\\s*\"([^\"]*)\"")
                                      .arg(QRegularExpression::escape(name)),
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = meta.match(templateText);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

QStringList TemplateTagNames(const QString &templateText)
{
    // Captures the name of plain, triple, section, inverted, closing and unescaped tags. Comments,
    // partials and delimiter changes (a name starting with !, > or =) are not taken.
    static const QRegularExpression tag(QStringLiteral("\\{\\{\\{?\\s*([#^/&]?)\\s*([^}!>=\\s][^}\\s]*)\\s*\\}?\\}\\}"));
    QStringList out;
    auto it = tag.globalMatch(templateText);
    while (it.hasNext()) {
        const QString name = it.next().captured(2);
        // "." is left out, and each name is listed once, in order of first appearance.
        if (name != QLatin1String(".") && !out.contains(name))
            out << name;
    }
    return out;
}

} // namespace Kandira
