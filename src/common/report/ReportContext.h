#pragma once
// What a template is rendered over (see ReportEngine.h for the names) and
// the mustache rendering itself. Rows are turned into template values only
// when a page needs them, so a long report's first page costs no more than
// a short one's.

#include "ReportEngine.h"

#include <QSet>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

namespace Kandira {

class ReportContext {
public:
    explicit ReportContext(const ReportJob &job);
    ~ReportContext();
    ReportContext(const ReportContext &) = delete;
    ReportContext &operator=(const ReportContext &) = delete;

    int rowCount() const;
    // Renders `text` over the top-level values; its `rows` section sees rows
    // [start, start + count) in print order (grouped when the template groups).
    QString render(const QString &text, int start = 0, int count = -1) const;
    // Every name a template may use with this dataset.
    QSet<QString> knownNames() const;

    // The text {{name}} shows in the row at a print position, before HTML
    // escaping, taken straight from the dataset (a long report's pages fill
    // their cells this way); empty when `name` is not one of the row's own
    // values, which leaves it to render().
    using RowValue = std::function<QString(int position)>;
    RowValue rowValue(const QString &name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A template's <meta name="..." content="..."> value, or "".
QString TemplateMeta(const QString &templateText, const QString &name);
// The names the tags of a template refer to ({{name}}, {{#name}}, ...).
QStringList TemplateTagNames(const QString &templateText);

} // namespace Kandira
