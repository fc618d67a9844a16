#include "ReportLayout.h"

#include "ReportContext.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <deque>

namespace Kandira {

namespace {

constexpr double kCssDpi = 96.0;
double mmToPx(double mm) { return mm / 25.4 * kCssDpi; }
double pxToMm(double px) { return px / kCssDpi * 25.4; }

// Lengths such as "80mm", "2cm", "1in" or "12pt" in millimetres; -1 when unreadable.
double lengthMm(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)\\s*(mm|cm|in|pt|px)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return -1;
    const double v = m.captured(1).toDouble();
    const QString unit = m.captured(2).toLower();
    if (unit == QLatin1String("cm")) return v * 10;
    if (unit == QLatin1String("in")) return v * 25.4;
    if (unit == QLatin1String("pt")) return v / 72 * 25.4;
    if (unit == QLatin1String("px")) return pxToMm(v);
    return v;
}

int countRows(const QString &html)
{
    static const QRegularExpression tr(QStringLiteral("<tr[\\s>]"), QRegularExpression::CaseInsensitiveOption);
    return int(html.count(tr));
}

// True when every section a part opens it also closes.
bool balancedSections(const QString &part)
{
    static const QRegularExpression tag(QStringLiteral("\\{\\{\\s*([#^/])\\s*([^}\\s]+)\\s*\\}\\}"));
    QStringList open;
    auto it = tag.globalMatch(part);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1) == QLatin1String("/")) {
            if (open.isEmpty() || open.takeLast() != m.captured(2))
                return false;
        } else {
            open << m.captured(2);
        }
    }
    return open.isEmpty();
}

const QString kBandMark = QStringLiteral("<!--kandira-band-->");

const QRegularExpression &cellPattern()
{
    static const QRegularExpression cell(QStringLiteral("<t[dh]\\b[^>]*>(.*?)</t[dh]\\s*>"),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return cell;
}

const QRegularExpression &tagPattern()
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return tag;
}

// Character references back to characters: those the template engine
// writes for escaped values ("&#x2F;" among them) and the common named ones.
QString decodeEntities(const QString &html)
{
    if (!html.contains(QLatin1Char('&')))
        return html;
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z]+);"));
    static const QHash<QString, QString> named{{QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
                                               {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("quot"), QStringLiteral("\"")},
                                               {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QStringLiteral(" ")}};
    QString out;
    int from = 0;
    auto it = entity.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString ref = m.captured(1);
        QString character;
        if (ref.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const bool hex = ref.size() > 1 && (ref.at(1) == QLatin1Char('x') || ref.at(1) == QLatin1Char('X'));
            const uint code = hex ? ref.mid(2).toUInt(&ok, 16) : ref.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF)
                character = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        } else {
            character = named.value(ref);
        }
        if (character.isEmpty())
            continue;
        out += QStringView(html).mid(from, m.capturedStart() - from);
        out += character;
        from = m.capturedEnd();
    }
    out += QStringView(html).mid(from);
    return out;
}

// True when a text has one line, no space at either end and no run of
// spaces: most cells, which then need no copy.
bool isPaintedAlready(const QString &text)
{
    const qsizetype n = text.size();
    const QChar *c = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (!c[i].isSpace())
            continue;
        if (c[i] != QLatin1Char(' ') || i == 0 || i == n - 1 || c[i - 1].isSpace())
            return false;
    }
    return true;
}

// A cell's text as a painted row shows it: the lines the template breaks,
// the spaces inside each run together as HTML runs them.
QString paintedText(const QString &text)
{
    if (isPaintedAlready(text))
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.simplified();
    return lines.join(QLatin1Char('\n')).trimmed();
}

} // namespace

PageSetup PageSetup::fromTemplate(const QString &text)
{
    PageSetup setup;
    const QStringList size = TemplateMeta(text, QStringLiteral("page-size")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool landscape = false;
    QStringList lengths;
    for (const QString &word : size) {
        const QString w = word.toLower();
        if (w == QLatin1String("landscape")) landscape = true;
        else if (w == QLatin1String("portrait")) landscape = false;
        else if (w == QLatin1String("a4")) setup.sizeMm = {210, 297};
        else if (w == QLatin1String("a5")) setup.sizeMm = {148, 210};
        else if (w == QLatin1String("letter")) setup.sizeMm = {215.9, 279.4};
        else lengths << w;
    }
    if (!lengths.isEmpty()) {
        const double width = lengthMm(lengths.at(0));
        if (width > 0)
            setup.sizeMm.setWidth(width);
        if (lengths.size() > 1) {
            if (lengths.at(1) == QLatin1String("auto")) {
                setup.autoHeight = true;
            } else {
                const double height = lengthMm(lengths.at(1));
                if (height > 0)
                    setup.sizeMm.setHeight(height);
            }
        }
    }
    if (landscape && setup.sizeMm.width() < setup.sizeMm.height())
        setup.sizeMm.transpose();

    const QStringList margins = TemplateMeta(text, QStringLiteral("page-margins")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVector<double> m;
    for (const QString &w : margins)
        m << qMax(0.0, lengthMm(w));
    if (m.size() == 1)
        setup.marginsMm = {m[0], m[0], m[0], m[0]};
    else if (m.size() == 2)
        setup.marginsMm = {m[1], m[0], m[1], m[0]};
    else if (m.size() == 4)
        setup.marginsMm = {m[3], m[0], m[1], m[2]}; // CSS order: top right bottom left
    setup.footer = TemplateMeta(text, QStringLiteral("page-footer"));
    return setup;
}

struct ReportLayout::Impl {
    struct Page {
        int start = 0;        // first row (print order)
        int built = 0;        // rows in the page's document
        int fit = 0;          // rows shown
        bool title = false;   // the part before the rows table
        bool suffix = false;  // the part after it is in the document
        double clip = -1;     // height shown, -1 = all
        bool painted = false; // rows painted band by band (see RowPainter)
        double suffixY = -1;  // where the part after the table starts on a painted page
    };

    // A cell of a row band that holds one tag or a fixed text: painted rows
    // take it straight from the dataset, without the template engine.
    struct DirectCell {
        QString text;                   // the fixed text, when there is no tag
        ReportContext::RowValue value;  // the tag's value
    };
    QVector<DirectCell> directCells;     // empty: the band goes through the template engine

    // Pages after the first of a long table are painted row by row with
    // QPainter: the columns (place, width, alignment, font), the rows' padding
    // and the lines between them are taken from the first page as
    // QTextDocument laid it out, and its table head is drawn again on top.
    // A row costs a tenth of a QTextDocument row, and pages follow by arithmetic.
    struct Column {
        double x = 0, width = 0, textTop = 0;
        int align = Qt::AlignLeft;
        QFont font;
        QColor color = Qt::black;
        std::shared_ptr<QFontMetricsF> metrics; // on the layout's 96 dpi
        // Widths of the Latin-1 characters: a text made of them fits when
        // their sum does, with room to spare for kerning.
        QVector<double> latinAdvances;
    };
    struct RowPainter {
        bool ok = false;
        QVector<Column> columns;
        double extra = 0;            // a row's height beyond its tallest text
        double tableLeft = 0, tableRight = 0;
        double headTop = 0, headHeight = 0;
        std::shared_ptr<QTextDocument> firstDoc;
        double rowLine = 0;          // line under each row
        QColor lineColor = Qt::black;
        bool grid = false;           // lines between the columns too
        QVector<double> gridX;
        std::unique_ptr<QTextDocument> afterDoc;
    } painter;

    ReportJob job;
    std::unique_ptr<ReportContext> ctx;
    PageSetup setup;
    QImage layoutDevice{1, 1, QImage::Format_RGB32};
    double bodyW = 0, bodyH = 0;
    QString css;

    bool banded = false;
    QString bandText;
    QString titleHtml, openHtml, closeHtml, afterHtml;
    int headerRows = 0;

    QVector<Page> pages;
    // The height of each painted row by print position, measured while laying
    // out and kept for painting.
    QVector<double> rowHeights;
    bool complete = false;
    int nextRow = 0;
    int lastFit = 0;
    std::unique_ptr<QTextDocument> whole; // the template filled at once (not banded)

    // The last few page documents, newest first.
    std::deque<std::pair<int, std::shared_ptr<QTextDocument>>> cache;

    std::unique_ptr<QTextDocument> newDocument(const QString &html) const
    {
        auto doc = std::make_unique<QTextDocument>();
        doc->documentLayout()->setPaintDevice(const_cast<QImage *>(&layoutDevice));
        doc->setDocumentMargin(0);
        doc->setBaseUrl(QUrl::fromLocalFile(QFileInfo(job.templatePath).absolutePath() + QLatin1Char('/')));
        doc->setDefaultStyleSheet(css);
        doc->setTextWidth(bodyW);
        doc->setHtml(html);
        return doc;
    }

    void split()
    {
        const QString text = job.templateText;
        static const QRegularExpression style(QStringLiteral("<style[^>]*>(.*?)</style>"),
                                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        auto it = style.globalMatch(text);
        while (it.hasNext())
            css += it.next().captured(1) + QLatin1Char('\n');

        banded = false;
        if (setup.autoHeight)
            return;
        const QString openTag = QStringLiteral("{{#rows}}"), closeTag = QStringLiteral("{{/rows}}");
        const int rs = text.indexOf(openTag);
        const int re = rs < 0 ? -1 : text.indexOf(closeTag, rs);
        if (re < 0 || text.indexOf(openTag, rs + 1) >= 0)
            return;
        static const QRegularExpression tableOpen(QStringLiteral("<table\\b"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression tableClose(QStringLiteral("</table\\s*>"), QRegularExpression::CaseInsensitiveOption);
        const int ts = text.lastIndexOf(tableOpen, rs);
        if (ts < 0 || text.indexOf(tableClose, ts) < rs)
            return;
        QRegularExpressionMatch closeMatch;
        const int te = text.indexOf(tableClose, re, &closeMatch);
        if (te < 0)
            return;
        const int teEnd = te + closeMatch.capturedLength();
        const QString title = text.left(ts), open = text.mid(ts, rs - ts);
        const QString band = text.mid(rs + openTag.size(), re - rs - openTag.size());
        const QString close = text.mid(re + closeTag.size(), teEnd - re - closeTag.size());
        const QString after = text.mid(teEnd);
        for (const QString &part : {title, open, band, close, after})
            if (!balancedSections(part))
                return;
        bandText = QStringLiteral("{{#rows}}") + kBandMark + band + QStringLiteral("{{/rows}}");
        titleHtml = ctx->render(title, 0, 0);
        openHtml = ctx->render(open, 0, 0);
        closeHtml = ctx->render(close, 0, 0);
        afterHtml = ctx->render(after, 0, 0);
        headerRows = countRows(openHtml);
        banded = true;
        directCells = directCellsOf(band);
    }

    // The cells of a band that is one table row whose cells each hold one
    // {{tag}} or a fixed text; empty for any other band.
    QVector<DirectCell> directCellsOf(const QString &band) const
    {
        static const QRegularExpression row(QStringLiteral("^<tr\\b[^>]*>(.*)</tr\\s*>$"),
                                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression singleTag(QStringLiteral("^\\{\\{\\s*([A-Za-z0-9_]+)\\s*\\}\\}$"));
        static const QRegularExpression lineBreak(QStringLiteral("<br\\b|<tr\\b"), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch whole = row.match(band.trimmed());
        if (!whole.hasMatch())
            return {};
        QString inner = whole.captured(1);
        if (inner.contains(lineBreak))
            return {};
        QVector<DirectCell> cells;
        auto it = cellPattern().globalMatch(inner);
        while (it.hasNext()) {
            QString content = it.next().captured(1);
            content.remove(tagPattern());
            content = content.trimmed();
            DirectCell cell;
            if (!content.contains(QLatin1String("{{"))) {
                cell.text = paintedText(decodeEntities(content));
            } else {
                const QRegularExpressionMatch tag = singleTag.match(content);
                if (!tag.hasMatch())
                    return {};
                cell.value = ctx->rowValue(tag.captured(1));
                if (!cell.value)
                    return {};
            }
            cells << cell;
        }
        // Nothing but the cells (no text or tag between them).
        inner.remove(cellPattern());
        if (!inner.trimmed().isEmpty())
            return {};
        return cells;
    }

    std::unique_ptr<QTextDocument> pageDocument(const Page &p, QVector<int> *bandRows = nullptr) const
    {
        QString html;
        if (p.title)
            html += titleHtml;
        if (p.built > 0) {
            const QString rows = ctx->render(bandText, p.start, p.built);
            if (bandRows) {
                const QStringList bands = rows.split(kBandMark);
                for (int i = 1; i < bands.size(); ++i)
                    *bandRows << countRows(bands.at(i));
            }
            html += openHtml + rows + closeHtml;
        }
        if (p.suffix)
            html += afterHtml;
        return newDocument(html);
    }

    // Switches to laying the whole filled template out at once.
    void layoutWhole()
    {
        banded = false;
        pages.clear();
        cache.clear();
        whole = newDocument(ctx->render(job.templateText));
        if (setup.autoHeight) {
            pages << Page{0, ctx->rowCount(), ctx->rowCount(), true, true, -1};
        } else {
            whole->setPageSize(QSizeF(bodyW, bodyH));
            for (int i = 0; i < whole->pageCount(); ++i)
                pages << Page{0, ctx->rowCount(), ctx->rowCount(), i == 0, true, -1};
        }
        nextRow = ctx->rowCount();
        complete = true;
    }

    static QTextTable *rowsTable(QTextDocument &doc, int rows)
    {
        for (QTextFrame *f : doc.rootFrame()->childFrames()) {
            auto t = qobject_cast<QTextTable *>(f);
            if (t && t->rows() == rows)
                return t;
        }
        return nullptr;
    }

    static double rowTop(QTextDocument &doc, QTextTable *table, int r)
    {
        QAbstractTextDocumentLayout *layout = doc.documentLayout();
        if (r >= table->rows())
            return layout->frameBoundingRect(table).bottom();
        const QTextTableFormat tf = table->format();
        const QTextTableCell cell = table->cellAt(r, 0);
        const QTextTableCellFormat cf = cell.format().toTableCellFormat();
        const double pad = cf.hasProperty(QTextFormat::TableCellTopPadding) ? cf.topPadding() : tf.cellPadding();
        return layout->blockBoundingRect(cell.firstCursorPosition().block()).top() - pad - tf.cellSpacing() / 2;
    }

    // Bottom of each band of rows in a page document, or empty when the
    // document's table does not match the bands.
    QVector<double> bandBottoms(QTextDocument &doc, const QVector<int> &bandRows) const
    {
        int expected = headerRows;
        for (int k : bandRows)
            expected += k;
        QTextTable *table = rowsTable(doc, expected);
        if (!table)
            return {};
        QVector<double> bottoms;
        int row = headerRows;
        for (int k : bandRows) {
            row += k;
            bottoms << rowTop(doc, table, row);
        }
        return bottoms;
    }

    // Takes the columns from the first page's table; false when its rows are
    // not one plain table row each.
    bool learnColumns(const std::shared_ptr<QTextDocument> &doc, const QVector<int> &bandRows)
    {
        if (bandRows.size() < 2)
            return false;
        for (int k : bandRows)
            if (k != 1)
                return false;
        QTextTable *table = rowsTable(*doc, headerRows + bandRows.size());
        if (!table)
            return false;
        QAbstractTextDocumentLayout *layout = doc->documentLayout();
        // A body row whose cells hold one line each gives the rows' padding.
        int sample = -1;
        for (int r = headerRows; r + 1 < table->rows() && sample < 0; ++r) {
            bool single = true;
            for (int c = 0; c < table->columns() && single; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                const QTextBlock block = cell.firstCursorPosition().block();
                single = cell.rowSpan() == 1 && cell.columnSpan() == 1 && cell.firstPosition() == block.position()
                         && cell.lastPosition() <= block.position() + block.length() - 1 && block.layout()->lineCount() <= 1;
            }
            if (single)
                sample = r;
        }
        if (sample < 0)
            return false;
        RowPainter rp;
        const double top = rowTop(*doc, table, sample);
        double tallest = 0;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(sample, c);
            const QTextBlock block = cell.firstCursorPosition().block();
            const QRectF rect = layout->blockBoundingRect(block);
            Column col;
            col.x = rect.left();
            col.width = rect.width();
            col.textTop = rect.top() - top;
            col.align = int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
            const QTextCharFormat cf = block.begin() != block.end() ? block.begin().fragment().charFormat() : block.charFormat();
            col.font = cf.font();
            col.metrics = std::make_shared<QFontMetricsF>(col.font, &layoutDevice);
            if (col.font.letterSpacing() == 0 && col.font.wordSpacing() == 0)
                for (int ch = 0; ch < 256; ++ch)
                    col.latinAdvances << col.metrics->horizontalAdvance(QChar(ch));
            if (cf.foreground().style() != Qt::NoBrush)
                col.color = cf.foreground().color();
            tallest = qMax(tallest, QFontMetricsF(col.font, &layoutDevice).height());
            rp.columns << col;
            const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
            if (cellFormat.bottomBorder() > 0 && cellFormat.bottomBorderStyle() != QTextFrameFormat::BorderStyle_None) {
                rp.rowLine = qMax(rp.rowLine, cellFormat.bottomBorder());
                rp.lineColor = cellFormat.bottomBorderBrush().color();
            }
        }
        const QTextTableFormat tf = table->format();
        if (tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None) {
            rp.grid = true;
            rp.rowLine = qMax(rp.rowLine, tf.border());
            rp.lineColor = tf.borderBrush().color();
        }
        rp.extra = rowTop(*doc, table, sample + 1) - top - tallest;
        const QRectF frame = layout->frameBoundingRect(table);
        rp.tableLeft = frame.left();
        rp.tableRight = frame.right();
        rp.headTop = frame.top();
        rp.headHeight = rowTop(*doc, table, headerRows) - frame.top();
        rp.gridX << rp.tableLeft;
        for (int c = 1; c < rp.columns.size(); ++c)
            rp.gridX << (rp.columns[c - 1].x + rp.columns[c - 1].width + rp.columns[c].x) / 2;
        rp.gridX << rp.tableRight;
        rp.firstDoc = doc;
        rp.afterDoc = newDocument(afterHtml);
        rp.ok = true;
        painter = std::move(rp);
        return true;
    }

    // The plain text of each cell of rows [start, start + count).
    QVector<QStringList> rowTexts(int start, int count) const
    {
        if (!directCells.isEmpty())
            return directTexts(start, count);
        static const QRegularExpression breakRe(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
        const QStringList bands = ctx->render(bandText, start, count).split(kBandMark);
        QVector<QStringList> out;
        for (int i = 1; i < bands.size(); ++i) {
            QStringList cells;
            auto it = cellPattern().globalMatch(bands.at(i));
            while (it.hasNext()) {
                QString text = it.next().captured(1);
                text.replace(breakRe, QStringLiteral("\n"));
                text.remove(tagPattern());
                cells << paintedText(decodeEntities(text));
            }
            out << cells;
        }
        return out;
    }

    QVector<QStringList> directTexts(int start, int count) const
    {
        const int end = qMin(ctx->rowCount(), start + count);
        QVector<QStringList> out;
        out.reserve(qMax(0, end - start));
        for (int position = start; position < end; ++position) {
            QStringList cells;
            cells.reserve(directCells.size());
            for (const DirectCell &cell : directCells)
                cells << (cell.value ? paintedText(cell.value(position)) : cell.text);
            out << cells;
        }
        return out;
    }

    // True when a one-line text is narrow enough for its column without
    // being shaped: summed character widths with a tenth to spare.
    static bool surelyFits(const Column &col, const QString &text)
    {
        if (col.latinAdvances.isEmpty())
            return false;
        double width = 0;
        for (const QChar c : text) {
            if (c.unicode() > 0xff || c == QLatin1Char('\n'))
                return false;
            width += col.latinAdvances.at(c.unicode());
        }
        return width * 1.1 + 1 <= col.width;
    }

    double rowHeight(const QStringList &cells) const
    {
        double tallest = 0;
        for (int c = 0; c < painter.columns.size(); ++c) {
            const Column &col = painter.columns.at(c);
            const QFontMetricsF &fm = *col.metrics;
            const QString text = cells.value(c);
            double h = fm.height();
            if (!surelyFits(col, text) && fm.horizontalAdvance(text) > col.width)
                h = fm.boundingRect(QRectF(0, 0, col.width, 1e6), Qt::TextWordWrap | col.align, text).height();
            tallest = qMax(tallest, h);
        }
        return tallest + painter.extra;
    }

    // Lays out one painted page from `nextRow` (the first page carries the
    // part above the table as the sample document laid it out).
    void nextPaintedPage(bool title)
    {
        const int total = ctx->rowCount();
        Page p{nextRow, 0, 0, title, false, -1, true, -1};
        double y = title ? painter.headTop + painter.headHeight : painter.headHeight;
        rowHeights.resize(total);
        int row = nextRow;
        bool full = false;
        while (row < total && !full) {
            // About a page of rows at a time: each is filled once.
            const int chunk = qMin(lastFit > 0 ? lastFit + 4 : 64, total - row);
            const QVector<QStringList> texts = rowTexts(row, chunk);
            for (const QStringList &cells : texts) {
                const double h = rowHeight(cells);
                if (y + h > bodyH && row > nextRow) {
                    full = true;
                    break;
                }
                rowHeights[row] = h;
                y += h;
                ++row;
            }
        }
        p.fit = p.built = row - nextRow;
        lastFit = p.fit;
        if (row >= total && y + painter.afterDoc->size().height() <= bodyH) {
            p.suffix = true;
            p.suffixY = y;
        }
        pages << p;
        nextRow = row;
        if (row >= total && p.suffix)
            complete = true;
    }

    // The columns' fonts for a device: point sizes are resolved against the
    // device, and the painter is scaled already. Kept for the next page.
    const QVector<QFont> &deviceFonts(double deviceDpi) const
    {
        if (fontsDpi != deviceDpi || fonts.size() != painter.columns.size()) {
            fonts.clear();
            for (const Column &col : painter.columns) {
                QFont f = col.font;
                if (f.pointSizeF() > 0)
                    f.setPointSizeF(f.pointSizeF() * kCssDpi / deviceDpi);
                fonts << f;
            }
            fontsDpi = deviceDpi;
            shaped = QVector<ShapedColumn>(painter.columns.size());
        }
        return fonts;
    }
    mutable QVector<QFont> fonts;
    mutable double fontsDpi = 0;
    // A cell text shaped for the device: when it takes one line, its glyphs
    // placed from the text's top left corner, and its width.
    struct ShapedText {
        bool oneLine = false;
        QList<QGlyphRun> runs;
        double advance = 0;
    };
    // Cell texts shaped once per column for the device, drawn again wherever
    // they repeat (a report's dates, names and kinds). A column whose texts
    // seldom repeat (receipt numbers, amounts) is shaped cell by cell rather
    // than kept.
    struct ShapedColumn {
        QHash<QString, ShapedText> texts;
        int lookups = 0, hits = 0;
        bool repeats = true;
    };
    mutable QVector<ShapedColumn> shaped;

    ShapedText shapedText(QPainter &qp, int column, const QString &text) const
    {
        ShapedColumn &known = shaped[column];
        if (known.repeats) {
            ++known.lookups;
            const auto found = known.texts.constFind(text);
            if (found != known.texts.constEnd()) {
                ++known.hits;
                return found.value();
            }
        }
        const ShapedText shape = shapeText(qp, column, text);
        if (known.repeats) {
            if (known.texts.size() >= 4096) {
                known.repeats = known.hits * 4 >= known.lookups;
                known.texts.clear();
                known.lookups = known.hits = 0;
            }
            if (known.repeats)
                known.texts.insert(text, shape);
        }
        return shape;
    }

    ShapedText shapeText(QPainter &qp, int column, const QString &text) const
    {
        // As QPainter::drawText lays a text out in a rectangle: the font as
        // the device resolves it, left to right, wrapped at the column's width.
        QTextLayout layout(text, qp.font(), qp.device());
        QTextOption option;
        option.setTextDirection(qp.layoutDirection());
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(painter.columns.at(column).width);
        layout.endLayout();
        ShapedText shape;
        if (layout.lineCount() == 1) {
            shape.oneLine = true;
            shape.runs = layout.glyphRuns();
            shape.advance = layout.lineAt(0).horizontalAdvance();
        }
        return shape;
    }

    // The glyphs of one column of a page, gathered cell by cell and drawn in
    // one call per font: the PDF writer then handles one text item a column
    // rather than one a cell.
    class GlyphBatch {
    public:
        void add(QPainter &qp, const QGlyphRun &run, const QPointF &origin)
        {
            if (run.underline() || run.overline() || run.strikeOut()) {
                qp.drawGlyphRun(origin, run); // its line spans this text only
                return;
            }
            Glyphs &glyphs = glyphsOf(run.rawFont());
            glyphs.indexes += run.glyphIndexes();
            for (const QPointF &at : run.positions())
                glyphs.positions << at + origin;
        }
        void draw(QPainter &qp)
        {
            for (Glyphs &glyphs : fonts) {
                if (glyphs.indexes.isEmpty())
                    continue;
                QGlyphRun run;
                run.setRawFont(glyphs.font);
                run.setGlyphIndexes(glyphs.indexes);
                run.setPositions(glyphs.positions);
                qp.drawGlyphRun(QPointF(0, 0), run);
                glyphs.indexes.clear();
                glyphs.positions.clear();
            }
        }

    private:
        struct Glyphs {
            QRawFont font;
            QList<quint32> indexes;
            QList<QPointF> positions;
        };
        Glyphs &glyphsOf(const QRawFont &font)
        {
            for (Glyphs &glyphs : fonts)
                if (glyphs.font == font)
                    return glyphs;
            fonts.append(Glyphs{font, {}, {}});
            return fonts.last();
        }
        QList<Glyphs> fonts;
    };

    void drawCell(QPainter &qp, GlyphBatch &batch, int column, const QRectF &rect, const QString &text) const
    {
        if (text.isEmpty())
            return;
        const int align = painter.columns.at(column).align;
        const ShapedText shape = text.contains(QLatin1Char('\n')) ? ShapedText() : shapedText(qp, column, text);
        if (!shape.oneLine) {
            qp.drawText(rect, align | Qt::AlignTop | Qt::TextWordWrap, text);
            return;
        }
        double x = rect.x();
        if (align & Qt::AlignRight)
            x += rect.width() - shape.advance;
        else if (align & Qt::AlignHCenter)
            x += (rect.width() - shape.advance) / 2;
        for (const QGlyphRun &run : shape.runs)
            batch.add(qp, run, QPointF(x, rect.y()));
    }

    void paintRows(QPainter &qp, const Page &p, double deviceDpi) const
    {
        // The table head (and on the first page what is above it) as the sample document drew it.
        double y = painter.headHeight;
        if (p.title) {
            y = painter.headTop + painter.headHeight;
            painter.firstDoc->drawContents(&qp, QRectF(0, 0, bodyW, y));
        } else {
            qp.save();
            qp.translate(0, -painter.headTop);
            painter.firstDoc->drawContents(&qp, QRectF(0, painter.headTop, bodyW, painter.headHeight));
            qp.restore();
        }

        const QVector<QFont> &fonts = deviceFonts(deviceDpi);
        const QVector<QStringList> texts = rowTexts(p.start, p.fit);
        QVector<double> tops, heights;
        for (int i = 0; i < texts.size(); ++i) {
            const double kept = rowHeights.value(p.start + i);
            tops << y;
            heights << (kept > 0 ? kept : rowHeight(texts.at(i)));
            y += heights.last();
        }
        // Column by column, so the font and colour change once a column
        // rather than once a cell; then every line of the page at once.
        GlyphBatch batch; // its room kept from column to column
        for (int c = 0; c < painter.columns.size(); ++c) {
            const Column &col = painter.columns.at(c);
            qp.setFont(fonts.at(c));
            qp.setPen(col.color);
            for (int i = 0; i < texts.size(); ++i)
                drawCell(qp, batch, c, QRectF(col.x, tops.at(i) + col.textTop, col.width, heights.at(i)), texts.at(i).value(c));
            batch.draw(qp);
        }
        if (painter.rowLine > 0) {
            QVector<QLineF> lines;
            for (int i = 0; i < texts.size(); ++i) {
                const double top = tops.at(i), bottom = top + heights.at(i);
                const double ly = bottom - painter.rowLine / 2;
                lines << QLineF(painter.tableLeft, ly, painter.tableRight, ly);
                if (painter.grid)
                    for (double x : painter.gridX)
                        lines << QLineF(x, top, x, bottom);
            }
            qp.setPen(QPen(painter.lineColor, painter.rowLine));
            qp.drawLines(lines);
        }
        if (p.suffix) {
            qp.save();
            qp.translate(0, p.suffixY);
            painter.afterDoc->drawContents(&qp, QRectF(0, 0, bodyW, painter.afterDoc->size().height()));
            qp.restore();
        }
    }

    bool nextPage()
    {
        if (complete)
            return false;
        const int total = ctx->rowCount();
        const bool first = pages.isEmpty();
        if (nextRow >= total) {
            // Only the part after the table is left (or there are no rows).
            Page p{nextRow, 0, 0, first, true, -1};
            pages << p;
            complete = true;
            return true;
        }
        if (painter.ok) {
            nextPaintedPage(false);
            return true;
        }
        const int remaining = total - nextRow;
        // A long table: a few rows laid out by QTextDocument give the columns,
        // and the first page is painted like the others.
        constexpr int sampleRows = 8;
        if (first && remaining > 4 * sampleRows) {
            // Rows from the start, the middle and the end, so the columns are as
            // wide as the report's texts rather than its first few.
            QString rows;
            QVector<int> bandRows;
            for (int i = 0; i < sampleRows; ++i) {
                const int position = nextRow + int(qint64(remaining - 1) * i / (sampleRows - 1));
                const QString band = ctx->render(bandText, position, 1);
                bandRows << countRows(band);
                rows += band;
            }
            std::shared_ptr<QTextDocument> doc = newDocument(titleHtml + openHtml + rows + closeHtml);
            if (doc->size().height() <= bodyH && learnColumns(doc, bandRows)) {
                nextPaintedPage(true);
                return true;
            }
        }
        int guess = qMin(remaining, lastFit > 0 ? lastFit + lastFit / 4 + 4 : 60);
        for (;;) {
            Page p{nextRow, guess, guess, first, nextRow + guess == total, -1};
            QVector<int> bandRows;
            std::shared_ptr<QTextDocument> doc = pageDocument(p, &bandRows);
            const double height = doc->size().height();
            if (height <= bodyH) {
                if (!p.suffix) {
                    guess = qMin(remaining, guess * 2);
                    continue;
                }
                pages << p;
                remember(pages.size() - 1, doc);
                nextRow = total;
                complete = true;
                return true;
            }
            const QVector<double> bottoms = bandBottoms(*doc, bandRows);
            if (bottoms.size() != guess) {
                layoutWhole();
                return true;
            }
            int fit = 0;
            while (fit < guess && bottoms.at(fit) <= bodyH + 0.5)
                ++fit;
            if (fit == 0) {
                // A band taller than a page: shown cut, rather than never.
                p.fit = 1;
                p.clip = bodyH;
            } else {
                p.fit = fit;
                p.clip = bottoms.at(fit - 1);
            }
            // Rows that fit without what follows the table: that part starts the next page.
            pages << p;
            remember(pages.size() - 1, doc);
            nextRow += p.fit;
            lastFit = p.fit;
            if (first && p.fit < total)
                learnColumns(doc, bandRows);
            return true;
        }
    }

    void remember(int page, std::shared_ptr<QTextDocument> doc)
    {
        cache.emplace_front(page, std::move(doc));
        while (cache.size() > 4)
            cache.pop_back();
    }

    std::shared_ptr<QTextDocument> documentFor(int page)
    {
        if (whole)
            return std::shared_ptr<QTextDocument>(whole.get(), [](QTextDocument *) {});
        for (const auto &entry : cache)
            if (entry.first == page)
                return entry.second;
        std::shared_ptr<QTextDocument> doc = pageDocument(pages.at(page));
        remember(page, doc);
        return doc;
    }

    double contentHeight()
    {
        return whole ? whole->size().height() : bodyH;
    }
};

ReportLayout::ReportLayout(const ReportJob &job) : ReportLayout(job, PageSetup::fromTemplate(job.templateText)) {}

ReportLayout::ReportLayout(const ReportJob &job, const PageSetup &paper) : d(std::make_unique<Impl>())
{
    d->job = job;
    d->ctx = std::make_unique<ReportContext>(job);
    d->setup = paper;
    d->layoutDevice.setDotsPerMeterX(qRound(kCssDpi / 0.0254));
    d->layoutDevice.setDotsPerMeterY(qRound(kCssDpi / 0.0254));
    const QMarginsF m = d->setup.marginsMm;
    d->bodyW = mmToPx(d->setup.sizeMm.width() - m.left() - m.right());
    d->bodyH = mmToPx(d->setup.sizeMm.height() - m.top() - m.bottom());
    d->split();
    if (!d->banded)
        d->layoutWhole();
}

ReportLayout::~ReportLayout() = default;

PageSetup ReportLayout::pageSetup() const { return d->setup; }

QSizeF ReportLayout::pageSizeMm(int) const
{
    if (!d->setup.autoHeight)
        return d->setup.sizeMm;
    const QMarginsF m = d->setup.marginsMm;
    return QSizeF(d->setup.sizeMm.width(), pxToMm(d->contentHeight()) + m.top() + m.bottom());
}

bool ReportLayout::layoutNextPage() { return d->nextPage(); }

bool ReportLayout::layoutAll(const ReportProgress &progress)
{
    while (d->nextPage()) {
        if (progress && !progress(d->nextRow, d->ctx->rowCount()))
            return false;
    }
    return true;
}

bool ReportLayout::isComplete() const { return d->complete; }
int ReportLayout::pageCount() const { return d->pages.size(); }
int ReportLayout::rowsLaidOut() const { return d->nextRow; }
int ReportLayout::rowCount() const { return d->ctx->rowCount(); }

void ReportLayout::paintPage(QPainter &painter, int page, double dpi)
{
    while (page >= d->pages.size() && d->nextPage()) {
    }
    if (page < 0 || page >= d->pages.size())
        return;
    const Impl::Page &p = d->pages.at(page);
    const QMarginsF m = d->setup.marginsMm;
    const double scale = dpi / kCssDpi;
    if (p.painted) {
        painter.save();
        painter.scale(scale, scale);
        painter.translate(mmToPx(m.left()), mmToPx(m.top()));
        painter.setClipRect(QRectF(0, 0, d->bodyW, d->bodyH));
        d->paintRows(painter, p, painter.device()->logicalDpiY());
        painter.restore();
        paintFooter(painter, page, dpi);
        return;
    }
    std::shared_ptr<QTextDocument> doc = d->documentFor(page);

    painter.save();
    painter.scale(scale, scale);
    painter.translate(mmToPx(m.left()), mmToPx(m.top()));
    QRectF clip(0, 0, d->bodyW, p.clip < 0 ? doc->size().height() : p.clip);
    if (d->whole && !d->setup.autoHeight) {
        clip = QRectF(0, page * d->bodyH, d->bodyW, d->bodyH);
        painter.translate(0, -page * d->bodyH);
    }
    doc->drawContents(&painter, clip);
    painter.restore();
    paintFooter(painter, page, dpi);
}

void ReportLayout::paintFooter(QPainter &painter, int page, double dpi)
{
    const QMarginsF m = d->setup.marginsMm;
    const double scale = dpi / kCssDpi;
    if (!d->setup.footer.isEmpty()) {
        QString text = d->setup.footer;
        text.replace(QLatin1String("{page}"), QString::number(page + 1));
        text.replace(QLatin1String("{pages}"), d->complete ? QString::number(d->pages.size()) : QStringLiteral("..."));
        painter.save();
        painter.scale(scale, scale);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QSizeF size = pageSizeMm(page);
        const QRectF band(mmToPx(m.left()), mmToPx(size.height() - m.bottom()), d->bodyW, mmToPx(m.bottom()));
        painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, text);
        painter.restore();
    }
}

QImage ReportLayout::pageImage(int page, double dpi)
{
    const QSizeF mm = pageSizeMm(page);
    QImage image(qMax(1, qRound(mm.width() / 25.4 * dpi)), qMax(1, qRound(mm.height() / 25.4 * dpi)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, page, dpi);
    return image;
}

bool ReportLayout::print(QPagedPaintDevice &device, const ReportProgress &progress, int fromPage, int toPage)
{
    const int rows = qMax(1, rowCount());
    if (!layoutAll([&](int done, int) { return !progress || progress(done, 2 * rows); }))
        return false;
    const int first = fromPage > 0 ? qMin(fromPage, pageCount()) - 1 : 0;
    const int last = toPage > 0 ? qMin(toPage, pageCount()) - 1 : pageCount() - 1;
    QPainter painter;
    for (int i = first; i <= last; ++i) {
        const QPageLayout layout(QPageSize(pageSizeMm(i), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                 QPageLayout::Portrait, QMarginsF());
        device.setPageLayout(layout);
        if (i == first) {
            if (!painter.begin(&device))
                return false;
        } else {
            device.newPage();
        }
        paintPage(painter, i, device.logicalDpiX());
        if (progress && !progress(rows + int(qint64(rows) * (i + 1) / pageCount()), 2 * rows)) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}

bool ReportLayout::exportPdf(const QString &path, QString *error, const ReportProgress &progress)
{
    if (error)
        error->clear();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bool printed = false, cancelled = false;
    const ReportProgress watch = [&](int done, int total) {
        if (progress && !progress(done, total))
            cancelled = true;
        return !cancelled;
    };
    {
        QPdfWriter writer(&file);
        writer.setTitle(d->job.templateName);
        writer.setCreator(QStringLiteral("Kandira"));
        writer.setResolution(600);
        printed = print(writer, watch);
    }
    if (!printed) {
        file.cancelWriting();
        if (error && !cancelled)
            *error = file.errorString().isEmpty() ? QStringLiteral("The PDF could not be written.") : file.errorString();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace Kandira
