/*
 * Prepares and shows a report run: ReportJob::prepare takes the template file's text, or a
 * generated default layout when the file cannot be opened, plus the company record and the logo
 * path. renderHtml and unknownFields both hand the finished job to a fresh ReportContext.
 * RunReport is the entry point. It stops on empty data, then either sends the job as a rendered
 * image to the workstation's receipt printer or shows it through prompt().showReport. The company
 * record is queried again on every prepare.
 */
#include "ReportEngine.h"

#include "AppPaths.h"
#include "GlobalUnit.h"
#include "PrintJob.h"
#include "ReceiptImage.h"
#include "ReportContext.h"
#include "UserPrompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Kandira {

namespace {

// The company record for the header of every report; none when the
// connection is closed or the table is empty.
QVariantMap companyRecord()
{
    QVariantMap out;
    const QSqlDatabase db = sharedConnection();
    // A missing or closed connection gives an empty record rather than an error, so the report
    // still renders without its company header.
    if (!db.isValid() || !db.isOpen())
        return out;
    QSqlQuery q(db);
    // Only the row with the lowest idperusahaan is read; a failed query or an empty table leaves
    // the map empty as well.
    if (q.exec(QStringLiteral("select * from perusahaan order by idperusahaan limit 1")) && q.next()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            out.insert(rec.fieldName(i).toLower(), q.value(i));
    }
    return out;
}

QString htmlEscaped(const QString &text) { return text.toHtmlEscaped(); }

} // namespace

QString ReportTemplatePath(const QString &templateName)
{
    return AppPaths::reportTemplateFile(templateName + QStringLiteral(".html"));
}

QString DefaultReportTemplate(const QString &title, const ReportData &data)
{
    QString head, cells;
    for (const QString &c : data.columns()) {
        const QString key = c.toLower();
        const int kind = int(data.columnKind(data.columnIndex(c)));
        // Integer and Decimal columns are right-aligned in both the head and the cells, so their
        // figures line up.
        const bool right = kind == int(ReportData::Kind::Integer) || kind == int(ReportData::Kind::Decimal);
        head += QStringLiteral("<th%1>%2</th>").arg(right ? QStringLiteral(" align=\"right\"") : QString(), htmlEscaped(c));
        // The head shows the name as spelled and escaped, while the tag uses it lowered: a Decimal
        // column "Total" gives <th align="right">Total</th> and <td align="right">{{total}}</td>.
        cells += QStringLiteral("<td%1>{{%2}}</td>").arg(right ? QStringLiteral(" align=\"right\"") : QString(), key);
    }
    // The multi-argument arg replaces %1, %2 and %3 in one pass, so a percent sign inside a title
    // or column name is not substituted again.
    return QStringLiteral(
               "<html>\n<head>\n"
               "<meta name=\"page-size\" content=\"A4\">\n"
               "<meta name=\"page-margins\" content=\"12mm\">\n"
               "<meta name=\"page-footer\" content=\"Halaman {page} dari {pages}\">\n"
               "<style>\n"
               "body { font-size: 8pt; }\n"
               "h1 { font-size: 13pt; margin: 0; }\n"
               "th { background-color: #e6e6e6; }\n"
               "</style>\n</head>\n<body>\n"
               "{{#has_company}}<p><b>{{company_nama}}</b><br>{{company_alamat}} {{company_kota}}</p>{{/has_company}}\n"
               "<h1>%1</h1>\n"
               "<p>Dicetak {{printed}}</p>\n"
               "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\" style=\"border-collapse: collapse\">\n"
               "<thead><tr>%2</tr></thead>\n"
               "<tbody>\n{{#rows}}<tr>%3</tr>\n{{/rows}}</tbody>\n</table>\n"
               "<p>{{count}} baris</p>\n"
               "</body>\n</html>\n")
        .arg(htmlEscaped(title), head, cells);
}

ReportJob ReportJob::prepare(const QString &templateName, const QString &datasetName, const ReportData &data,
                             ReportMode mode)
{
    ReportJob job;
    job.templateName = templateName;
    job.datasetName = datasetName;
    job.data = data;
    job.mode = mode;
    job.templatePath = ReportTemplatePath(templateName);
    QFile file(job.templatePath);
    // Any file that cannot be opened falls back to the default layout, titled with the template
    // name, and sets defaultLayout.
    if (file.open(QIODevice::ReadOnly)) {
        job.templateText = QString::fromUtf8(file.readAll());
    } else {
        job.defaultLayout = true;
        job.templateText = DefaultReportTemplate(templateName, data);
    }
    job.company = companyRecord();
    const QString logo = QDir(AppPaths::dataFolder()).filePath(QStringLiteral("images/logo.jpg"));
    // logoPath stays empty when the file is absent.
    if (QFileInfo::exists(logo))
        job.logoPath = logo;
    return job;
}

QString ReportJob::renderHtml() const
{
    return ReportContext(*this).render(templateText);
}

QStringList ReportJob::unknownFields() const
{
    const QSet<QString> known = ReportContext(*this).knownNames();
    QStringList out;
    // Each tag name the context does not offer is listed, in the order TemplateTagNames returns.
    for (const QString &name : TemplateTagNames(templateText))
        if (!known.contains(name))
            out << name;
    return out;
}

bool RunReport(const QString &templateName, const QString &datasetName, const ReportData &data, ReportMode mode,
               CashDrawer drawer)
{
    // The check comes before the template is read or the printer is touched.
    if (data.isEmpty()) {
        prompt().message(MsgIcon::Warning, QStringLiteral("Cannot print, data not found!"), MsgButtons::Ok);
        return false;
    }
    const ReportJob job = ReportJob::prepare(templateName, datasetName, data, mode);
    const ReceiptPrinter &printer = workstationPrinter();
    if (PrintsOnReceiptPrinter(job, printer)) {
        // The drawer flag travels inside the receipt bytes, so a roll document prints and returns
        // without showing a preview.
        SendToReceiptPrinter(printer, ReceiptBytes(RenderReceiptImage(job, printer.paperDots), printer,
                                                   drawer == CashDrawer::Open));
        return true;
    }
    // A page-sized document on a till with a drawer: the drawer still opens.
    if (drawer == CashDrawer::Open && printer.isThermal() && mode == ReportMode::Preview)
        SendToReceiptPrinter(printer, DrawerKickBytes(printer));
    prompt().showReport(job);
    return true;
}

} // namespace Kandira
