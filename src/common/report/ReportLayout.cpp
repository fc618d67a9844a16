#include "ReportLayout.h"

#include "ReportContext.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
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
    };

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
        doc->setBaseUrl(QUrl::fromLocalFile(ReportFolder() + QLatin1Char('/')));
        doc->setDefaultStyleSheet(css);
        doc->setHtml(html);
        doc->setTextWidth(bodyW);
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

    // Bottom of each band of rows in a page document, or empty when the
    // document's table does not match the bands.
    QVector<double> bandBottoms(QTextDocument &doc, const QVector<int> &bandRows) const
    {
        int expected = headerRows;
        for (int k : bandRows)
            expected += k;
        QTextTable *table = nullptr;
        for (QTextFrame *f : doc.rootFrame()->childFrames()) {
            auto t = qobject_cast<QTextTable *>(f);
            if (t && t->rows() == expected) {
                table = t;
                break;
            }
        }
        if (!table)
            return {};
        QAbstractTextDocumentLayout *layout = doc.documentLayout();
        const QTextTableFormat tf = table->format();
        const double tableBottom = layout->frameBoundingRect(table).bottom();
        auto rowTop = [&](int r) {
            if (r >= table->rows())
                return tableBottom;
            const QTextTableCell cell = table->cellAt(r, 0);
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            const double pad = cf.hasProperty(QTextFormat::TableCellTopPadding) ? cf.topPadding() : tf.cellPadding();
            return layout->blockBoundingRect(cell.firstCursorPosition().block()).top() - pad - tf.cellSpacing() / 2;
        };
        QVector<double> bottoms;
        int row = headerRows;
        for (int k : bandRows) {
            row += k;
            bottoms << rowTop(row);
        }
        return bottoms;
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
        const int remaining = total - nextRow;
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

ReportLayout::ReportLayout(const ReportJob &job) : d(std::make_unique<Impl>())
{
    d->job = job;
    d->ctx = std::make_unique<ReportContext>(job);
    d->setup = PageSetup::fromTemplate(job.templateText);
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

    if (!d->setup.footer.isEmpty()) {
        QString text = d->setup.footer;
        text.replace(QLatin1String("{page}"), QString::number(page + 1));
        text.replace(QLatin1String("{pages}"), d->complete ? QString::number(d->pages.size()) : QStringLiteral("..."));
        painter.save();
        painter.scale(scale, scale);
        QFont font = doc->defaultFont();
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
