// The spreadsheet writer, built as a module (ProgramModules.h): libxlsxwriter
// and the encryption library it links are loaded with the first workbook.
#include "TableWriter.h"

#include <QDateTime>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace Kandira {

namespace {

// The Excel day count of a date (days since 1899-12-30) and time of day as a fraction.
double excelSerial(const QDate &date, const QTime &time = QTime(0, 0))
{
    // A time of day adds its fraction of a day: 12:00 gives 43200000 / 86400000 = 0.5.
    static const QDate excelEpoch(1899, 12, 30);
    return double(excelEpoch.daysTo(date)) + QTime(0, 0).msecsTo(time) / 86400000.0;
}

// A cell holds at most this many characters.
constexpr int MaxCellText = 32767;

// Rows are written in order (constant memory: each row leaves memory once
// the next begins), so the widths, the filter range and the further sheets
// are settled as the rows come; libxlsxwriter writes them out on close.
class XlsxWriter : public TableWriter {
public:
    // libxlsxwriter takes a C path, so the absolute path is kept as UTF-8 bytes for the workbook's
    // whole life.
    XlsxWriter(const QString &path, int rowsPerSheet) : m_path(QFileInfo(path).absoluteFilePath().toUtf8()), m_rowsPerSheet(rowsPerSheet) {}

    ~XlsxWriter() override
    {
        // An export that stopped half-way still frees the workbook; the
        // half-written file is the caller's to remove.
        if (m_workbook)
            workbook_close(m_workbook);
    }

    void begin(const ExportHeading &heading, const QVector<ExportColumn> &columns) override
    {
        // Zeroed options leave every other setting at the library's default; constant memory makes
        // each row final once a later row is started, which is why rows must arrive in order.
        lxw_workbook_options options;
        std::memset(&options, 0, sizeof options);
        options.constant_memory = LXW_TRUE;
        m_workbook = workbook_new_opt(m_path.constData(), &options);
        if (!m_workbook)
            throw std::runtime_error("the workbook could not be created");
        m_heading = heading;
        m_columns = columns;
        // Each column starts as wide as its title; cells can only widen it.
        m_widths.fill(0, columns.size());
        for (int c = 0; c < columns.size(); ++c)
            noteWidth(c, columns.at(c).title.size());
        makeFormats();
        addSheet();
    }

    void writeRow(const QVector<QVariant> &row) override
    {
        // m_row also counts the heading, blank and title rows, so rowsPerSheet limits a sheet's
        // rows in all, not only its data rows.
        if (m_row >= m_rowsPerSheet)
            addSheet();
        for (int c = 0; c < row.size(); ++c)
            writeCell(c, m_columns.at(c), row.at(c));
        ++m_row;
    }

    void finish() override
    {
        closeSheet();
        // Widths are set on every sheet at the end, once the widest cell across all sheets is
        // known: two characters of margin, capped at 60, so a widest cell of 12 gives 14.
        for (lxw_worksheet *sheet : m_sheets)
            for (int c = 0; c < m_widths.size(); ++c)
                worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(m_widths.at(c) + 2, 60), nullptr);
        // m_workbook is cleared before closing so the destructor never closes it again, even when
        // workbook_close fails and this throws.
        lxw_workbook *workbook = m_workbook;
        m_workbook = nullptr;
        const lxw_error error = workbook_close(workbook);
        if (error != LXW_NO_ERROR)
            throw std::runtime_error(lxw_strerror(error));
    }

private:
    void makeFormats()
    {
        m_bold = workbook_add_format(m_workbook);
        format_set_bold(m_bold);
        m_titleFormat = workbook_add_format(m_workbook);
        format_set_bold(m_titleFormat);
        format_set_font_size(m_titleFormat, 14);
        m_date = numberFormat("dd-mm-yyyy");
        m_dateTime = numberFormat("dd-mm-yyyy hh:mm:ss");
        m_time = numberFormat("hh:mm:ss");
        m_grouped = numberFormat("#,##0");
        m_groupedDecimals = numberFormat("#,##0.00");
    }

    lxw_format *numberFormat(const char *pattern)
    {
        lxw_format *f = workbook_add_format(m_workbook);
        format_set_num_format(f, pattern);
        return f;
    }

    void addSheet()
    {
        // The previous sheet gets its filter before a new one takes over.
        closeSheet();
        // Sheets are named Data, Data 2, Data 3 and so on.
        const QByteArray name = m_sheets.isEmpty() ? QByteArray("Data") : QByteArray("Data ") + QByteArray::number(m_sheets.size() + 1);
        lxw_worksheet *sheet = workbook_add_worksheet(m_workbook, name.constData());
        m_sheets << sheet;
        m_row = 0;
        // The first heading line uses the large bold format, the others none.
        for (int i = 0; i < m_heading.lines.size(); ++i)
            worksheet_write_string(sheet, lxw_row_t(m_row++), 0, m_heading.lines.at(i).toUtf8().constData(),
                                   i == 0 ? m_titleFormat : nullptr);
        if (!m_heading.lines.isEmpty())
            ++m_row; // a blank line between the heading and the table
        m_titleRow = m_row;
        for (int c = 0; c < m_columns.size(); ++c)
            worksheet_write_string(sheet, lxw_row_t(m_row), lxw_col_t(c), m_columns.at(c).title.toUtf8().constData(), m_bold);
        // Freezing below the title row keeps the titles in view while scrolling.
        worksheet_freeze_panes(sheet, lxw_row_t(m_row + 1), 0);
        ++m_row;
    }

    // The title row filters the rows under it.
    void closeSheet()
    {
        // Without sheets or columns there is no range to filter.
        if (m_sheets.isEmpty() || m_columns.isEmpty())
            return;
        // The range runs from the title row to the last written row; with no data rows it is the
        // title row alone.
        worksheet_autofilter(m_sheets.last(), lxw_row_t(m_titleRow), 0, lxw_row_t(std::max(m_row - 1, m_titleRow)),
                             lxw_col_t(m_columns.size() - 1));
    }

    void writeCell(int c, const ExportColumn &column, const QVariant &value)
    {
        // Null values leave the cell empty and do not widen the column.
        if (value.isNull() || !value.isValid())
            return;
        lxw_worksheet *sheet = m_sheets.last();
        const lxw_row_t row = lxw_row_t(m_row);
        const lxw_col_t col = lxw_col_t(c);
        switch (column.kind) {
        case ExportKind::Number: {
            const double number = value.toDouble();
            // Any positive decimals count picks the two-decimal grouped pattern; ungrouped numbers
            // are written without a format.
            worksheet_write_number(sheet, row, col, number, column.grouped ? (column.decimals > 0 ? m_groupedDecimals : m_grouped) : nullptr);
            noteWidth(c, numberWidth(number, column));
            return;
        }
        case ExportKind::Date:
            // Dates and times are written as numbers with a display format so the spreadsheet can
            // sort and compute with them; the widths noted are the lengths of those patterns.
            worksheet_write_number(sheet, row, col, excelSerial(value.toDate()), m_date);
            noteWidth(c, 10);
            return;
        case ExportKind::DateTime: {
            const QDateTime dt = value.toDateTime();
            worksheet_write_number(sheet, row, col, excelSerial(dt.date(), dt.time()), m_dateTime);
            noteWidth(c, 19);
            return;
        }
        case ExportKind::Time:
            // A time alone is its day fraction on day zero.
            worksheet_write_number(sheet, row, col, excelSerial(QDate(1899, 12, 30), value.toTime()), m_time);
            noteWidth(c, 8);
            return;
        case ExportKind::Text:
            break;
        }
        QString text = value.toString();
        // An empty text leaves the cell empty.
        if (text.isEmpty())
            return;
        // The limit counts QString units; a longer text loses its end.
        if (text.size() > MaxCellText)
            text.truncate(MaxCellText);
        worksheet_write_string(sheet, row, col, text.toUtf8().constData(), nullptr);
        noteWidth(c, text.size());
    }

    static int numberWidth(double number, const ExportColumn &column)
    {
        // Digits before the mark: 1234567.5 gives int(6.09) + 1 = 7; grouping adds (7 - 1) / 3 = 2
        // separators and two decimals add 3, so 12, the length of 1,234,567.50.
        const int digits = number == 0 ? 1 : int(std::log10(std::fabs(number))) + 1;
        int width = digits + (number < 0 ? 1 : 0);
        if (column.grouped)
            width += (digits - 1) / 3;
        if (column.decimals > 0)
            width += column.decimals + 1;
        return width;
    }

    void noteWidth(int c, int width)
    {
        if (width > m_widths[c])
            m_widths[c] = width;
    }

    QByteArray m_path;
    int m_rowsPerSheet;
    lxw_workbook *m_workbook = nullptr;
    QVector<lxw_worksheet *> m_sheets;
    ExportHeading m_heading;
    QVector<ExportColumn> m_columns;
    QVector<int> m_widths;
    int m_row = 0;
    int m_titleRow = 0;
    lxw_format *m_bold = nullptr;
    lxw_format *m_titleFormat = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_dateTime = nullptr;
    lxw_format *m_time = nullptr;
    lxw_format *m_grouped = nullptr;
    lxw_format *m_groupedDecimals = nullptr;
};

} // namespace

} // namespace Kandira

// Resolved by name from the module; the caller owns the returned writer, and nothing is opened
// until begin.
extern "C" Q_DECL_EXPORT Kandira::TableWriter *kandira_new_xlsx_writer(const QString &path, int rowsPerSheet)
{
    return new Kandira::XlsxWriter(path, rowsPerSheet);
}
