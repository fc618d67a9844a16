#pragma once
// Number, currency and date conventions of the whole program. They are set
// once at start (ApplyLocaleSettings) and every display and parse uses them.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Kandira {

struct FormatSettings {
    QString currencySymbol;
    int currencyDecimals = 2;
    QChar thousandSeparator;
    QChar decimalSeparator;
    QChar dateSeparator;
    QString shortDateFormat;
    QString longDateFormat;
    QChar timeSeparator;
    QString timeAMString;
    QString timePMString;
    QString shortTimeFormat;
    QString longTimeFormat;
    QStringList longDayNames;    // Sunday first
    QStringList shortDayNames;
    QStringList longMonthNames;  // January first
    QStringList shortMonthNames;
};

FormatSettings &formatSettings();

// Qt-style pattern (d dd ddd dddd M MM MMM MMMM yy yyyy H HH h hh m mm s ss AP),
// with day and month names from the settings; text in single quotes is literal.
QString formatDateTime(const QString &pattern, const QDateTime &value);
QString formatDate(const QString &pattern, const QDate &value);

// 1234567.5 -> "1.234.567,50" (decimals 2), grouping with the thousand separator.
QString formatNumber(double value, int decimals, bool grouping = true);
// The ",0" display format of amounts: grouped, no decimals.
QString formatAmount(double value);
// "Rp. 1.250,00", negative "(Rp. 1.250,00)".
QString formatCurrency(double value);
// Reads a number typed with the program's separators ("1.250,5"); ok=false when it is not one.
double parseNumber(const QString &text, bool *ok = nullptr);

// The zero date-time of the original program (30 December 1899, 00:00:00).
QDateTime zeroDateTime();

// Sets the program's conventions (Indonesian separators, "Rp.", dd-MM-yyyy,
// English day and month names with "Agt"), for the whole process.
void ApplyLocaleSettings();

} // namespace Kandira
