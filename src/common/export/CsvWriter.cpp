/*
 * Writes an export as UTF-8 CSV. begin() opens the file and writes the byte-order mark and the
 * title line. Each writeRow() formats its cells by their column's kind and appends a line to an
 * in-memory buffer, which is written to the file once it passes 1 MiB. finish() writes whatever is
 * left and closes the file. Failures to open, write or flush throw std::runtime_error.
 */
#include "TableWriter.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <stdexcept>

namespace Kandira {

QString formulaSafe(const QString &text)
{
    if (text.isEmpty())
        return text;
    // A cell starting with =, +, -, @, tab or carriage return gets a leading apostrophe so a
    // spreadsheet shows it as text instead of evaluating it; "=SUM(A1)" becomes "'=SUM(A1)".
    switch (text.at(0).unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return QLatin1Char('\'') + text;
    default:
        return text;
    }
}

namespace {

// Spreadsheets of any language read ISO dates; the number's decimal mark
// follows the shop's choice because that is what differs between them.
class CsvWriter : public TableWriter {
public:
    CsvWriter(const QString &path, const CsvOptions &options) : m_file(path), m_options(options) {}

    void begin(const ExportHeading &, const QVector<ExportColumn> &columns) override
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(m_file.errorString().toStdString());
        m_columns = columns;
        // The UTF-8 byte-order mark lets spreadsheets recognise the encoding.
        m_buffer.append("\xEF\xBB\xBF");
        QStringList titles;
        for (const ExportColumn &c : columns)
            titles << field(c.title);
        endLine(titles);
    }

    void writeRow(const QVector<QVariant> &row) override
    {
        QStringList fields;
        fields.reserve(row.size());
        // Cells pair with columns by position, in the order the columns were given to begin().
        for (int c = 0; c < row.size(); ++c)
            fields << cell(m_columns.at(c), row.at(c));
        endLine(fields);
    }

    void finish() override
    {
        flush(0);
        if (!m_file.flush())
            throw std::runtime_error(m_file.errorString().toStdString());
        m_file.close();
    }

private:
    QString cell(const ExportColumn &column, const QVariant &value) const
    {
        // NULL and invalid values give an empty field whatever the column's kind.
        if (value.isNull() || !value.isValid())
            return QString();
        switch (column.kind) {
        case ExportKind::Number:
            return number(value);
        case ExportKind::Date:
            return value.toDate().toString(Qt::ISODate);
        case ExportKind::DateTime:
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case ExportKind::Time:
            return value.toTime().toString(QStringLiteral("HH:mm:ss"));
        case ExportKind::Text:
            break;
        }
        return field(formulaSafe(value.toString()));
    }

    QString number(const QVariant &value) const
    {
        QString text;
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            text = value.toString();
            break;
        default:
            // Uses the shortest text that reads back as the same number, with no grouping. For
            // example, 1234.5 gives "1234.5", which becomes "1234,5" with decimal mark ','.
            // field() then quotes it if ',' is also the separator.
            text = QLocale::c().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        }
        text.replace(QLatin1Char('.'), m_options.decimalMark);
        return field(text);
    }

    QString field(const QString &text) const
    {
        // A field is quoted only when it holds the separator, a double quote or a line break, and
        // any quotes inside are doubled; a"b;c with separator ';' gives "a""b;c".
        const bool quote = text.contains(m_options.separator) || text.contains(QLatin1Char('"'))
                           || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
        if (!quote)
            return text;
        QString quoted = text;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    }

    void endLine(const QStringList &fields)
    {
        m_buffer.append(fields.join(m_options.separator).toUtf8());
        m_buffer.append("\r\n");
        flush(1 << 20);
    }

    void flush(int above)
    {
        // Writes only when the buffer is larger than `above`; finish() passes 0 so whatever is
        // left gets written.
        if (m_buffer.size() <= above)
            return;
        if (m_file.write(m_buffer) != m_buffer.size())
            throw std::runtime_error(m_file.errorString().toStdString());
        m_buffer.clear();
    }

    QFile m_file;
    CsvOptions m_options;
    QVector<ExportColumn> m_columns;
    QByteArray m_buffer;
};

} // namespace

std::unique_ptr<TableWriter> makeCsvWriter(const QString &path, const CsvOptions &options)
{
    return std::make_unique<CsvWriter>(path, options);
}

} // namespace Kandira
