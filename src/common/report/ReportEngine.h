#pragma once
// The report engine: a template from report/ beside the program (HTML with
// mustache tags) filled with one dataset, shown through the user seam as a
// print preview, or opened in the template workbench.
//
// What a template sees (every value HTML-escaped by {{name}}):
//   - the first row's columns at top level (a document's header), each as
//     `col` (shown as the program shows it: "1.250", "1.250,00",
//     "dd-MM-yyyy") and `col_raw` (plain); numeric columns also `col_rp`
//     ("Rp. 1.250,00"); dates and date-times also `col_date` and `col_time`; and
//     `has_col`, false for an empty, null or zero value. Column
//     names are offered as the server spells them and in lower case;
//   - `rows`: every row with the same keys plus `no` (1, 2, ...) and, when
//     the template groups its rows (<meta name="group-by" content="col">),
//     `group`, `group_start`, `group_end`, `group_count` and `group_sum_col`;
//   - `count`, and `sum_col` / `sum_col_rp` / `sum_col_raw` for numeric columns;
//   - the company record as `company_nama`, `company_alamat`, ... with
//     `has_company`, the logo as `logo` (a file URL) with `has_logo`;
//   - `printed` (now), `dataset` and `template`, and the caller's parameters.
// Page size, margins and footer come from <meta> tags (see ReportLayout.h).

#include "ReportData.h"

#include <QString>
#include <QVariantMap>

namespace Kandira {

enum class ReportMode { Preview, Design };

// One run of a report: what the preview or the workbench shows.
class ReportJob {
public:
    ReportJob() = default;
    // Loads the template (or the default layout) and the company record.
    static ReportJob prepare(const QString &templateName, const QString &datasetName,
                             const ReportData &data, ReportMode mode);

    QString templateName;
    QString datasetName;
    ReportData data;
    ReportMode mode = ReportMode::Preview;
    QString templatePath;      // <name>.html in the first report folder holding it
    QString templateText;      // the file's text, or the default layout
    bool defaultLayout = false; // no template file was found
    QVariantMap company;       // perusahaan's first row; empty when there is none
    QString logoPath;          // images/logo.jpg when it exists

    // The template filled with every row, as one HTML text.
    QString renderHtml() const;
    // Names the template uses that this dataset does not offer.
    QStringList unknownFields() const;
};

// The template's file: the user's copy, the installed one or the one beside
// the executable (AppPaths::reportTemplateFile).
QString ReportTemplatePath(const QString &templateName);
// A plain layout for a dataset without a template: title, company, a table of every column.
QString DefaultReportTemplate(const QString &title, const ReportData &data);

// Whether a document printed on the receipt printer opens the cash drawer.
enum class CashDrawer { Keep, Open };

// Shows template `templateName` over `data` bound as `datasetName`. An empty
// dataset warns "Cannot print, data not found!" and returns false; a missing
// template uses the default layout. A roll template goes straight to the
// workstation's receipt printer when it is a thermal one (see ReceiptImage.h),
// with the drawer's pulse first when `drawer` asks for it.
bool RunReport(const QString &templateName, const QString &datasetName, const ReportData &data,
               ReportMode mode = ReportMode::Preview, CashDrawer drawer = CashDrawer::Keep);

} // namespace Kandira
