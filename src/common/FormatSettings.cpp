/*
 * Holds one process-wide set of number, currency and date conventions and formats and parses text
 * with it. ApplyLocaleSettings fills the object that formatSettings hands out, and every formatter
 * and parseNumber reads that same object on each call. formatDate, formatAmount and formatCurrency
 * all pass their work on to formatDateTime or formatNumber.
 */
#include "FormatSettings.h"

#include <QLocale>

#include <QRegularExpression>

#include <cmath>

namespace Kandira {

FormatSettings &formatSettings()
{
    // A function-local static, built on first call; until ApplyLocaleSettings runs, its strings
    // are empty and its separators null.
    static FormatSettings settings;
    return settings;
}

namespace {

// Length of the run of equal characters starting at i, at least 1; for "yyyy-MM" at 0 it is 4.
int countRun(const QString &p, int i)
{
    int n = 1;
    while (i + n < p.size() && p[i + n] == p[i])
        ++n;
    return n;
}

QString pad2(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

} // namespace

QString formatDateTime(const QString &pattern, const QDateTime &value)
{
    const FormatSettings &fs = formatSettings();
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        // Text up to the next quote is copied literally; a quote with no partner takes the rest of
        // the pattern.
        if (c == QLatin1Char('\'')) {
            const int end = pattern.indexOf(QLatin1Char('\''), i + 1);
            const int stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // Checked before run counting, so a lone A or P falls to the default branch and is copied.
        if (pattern.mid(i, 2) == QLatin1String("AP")) {
            out += t.hour() < 12 ? fs.timeAMString : fs.timePMString;
            i += 2;
            continue;
        }
        const int n = countRun(pattern, i);
        // Qt numbers Monday 1 to Sunday 7; the remainder puts Sunday at 0 to match the
        // Sunday-first lists, and value() yields an empty name for an index out of range.
        const int dayOfWeek = d.dayOfWeek() % 7; // Sunday = 0
        switch (c.unicode()) {
        case 'd':
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += pad2(d.day());
            else if (n == 3) out += fs.shortDayNames.value(dayOfWeek);
            else out += fs.longDayNames.value(dayOfWeek);
            break;
        case 'M':
            if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += pad2(d.month());
            else if (n == 3) out += fs.shortMonthNames.value(d.month() - 1);
            else out += fs.longMonthNames.value(d.month() - 1);
            break;
        case 'y':
            // One or two y give the last two digits (2024 gives "24"); three or more give at least
            // four, so "yyy" equals "yyyy".
            out += n <= 2 ? pad2(d.year() % 100) : QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            break;
        case 'H': out += n == 1 ? QString::number(t.hour()) : pad2(t.hour()); break;
        case 'h': {
            // Hour 0 shows as 12, hour 13 as 1.
            const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
            out += n == 1 ? QString::number(h12) : pad2(h12);
            break;
        }
        case 'm': out += n == 1 ? QString::number(t.minute()) : pad2(t.minute()); break;
        case 's': out += n == 1 ? QString::number(t.second()) : pad2(t.second()); break;
        // Any other character, separators included, is copied as often as it repeats.
        default: out += QString(n, c); break;
        }
        i += n;
    }
    return out;
}

QString formatDate(const QString &pattern, const QDate &value)
{
    return formatDateTime(pattern, QDateTime(value, QTime(0, 0)));
}

QString formatNumber(double value, int decimals, bool grouping)
{
    const FormatSettings &fs = formatSettings();
    const QString plain = QString::number(std::fabs(value), 'f', decimals);
    const int dot = plain.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? plain : plain.left(dot);
    const QString fraction = dot < 0 ? QString() : plain.mid(dot + 1);
    if (grouping && !fs.thousandSeparator.isNull()) {
        // Inserts from the right every three digits: "1234567" gets a separator at 4, then at 1,
        // giving "1.234.567". It is skipped while the separator is null.
        for (int i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, fs.thousandSeparator);
    }
    QString out = whole;
    if (!fraction.isEmpty())
        out += fs.decimalSeparator + fraction;
    // The minus is kept only if a nonzero digit survives rounding, so -0.004 with 2 decimals gives
    // "0,00".
    const bool negative = value < 0 && out.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative ? QLatin1Char('-') + out : out;
}

QString formatAmount(double value) { return formatNumber(value, 0, true); }

QString formatCurrency(double value)
{
    const FormatSettings &fs = formatSettings();
    // The magnitude is formatted, so no minus appears; -1250 becomes "(Rp. 1.250,00)".
    const QString amount = fs.currencySymbol + QLatin1Char(' ')
        + formatNumber(std::fabs(value), fs.currencyDecimals, true);
    return value < 0 ? QLatin1Char('(') + amount + QLatin1Char(')') : amount;
}

double parseNumber(const QString &text, bool *ok)
{
    const FormatSettings &fs = formatSettings();
    // Undoes the display format: "Rp. 1.250,5" loses symbol, spaces and thousand separators, then
    // the comma becomes a point, giving 1250.5. With these settings "1.5" therefore reads as 15.
    QString t = text.trimmed();
    t.remove(fs.currencySymbol);
    t.remove(QLatin1Char(' '));
    t.remove(fs.thousandSeparator);
    t.replace(fs.decimalSeparator, QLatin1Char('.'));
    bool valid = false;
    const double v = t.toDouble(&valid);
    if (ok)
        *ok = valid;
    return valid ? v : 0.0;
}

QDateTime zeroDateTime() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

void ApplyLocaleSettings()
{
    FormatSettings &fs = formatSettings();
    fs.currencySymbol = QStringLiteral("Rp.");
    fs.currencyDecimals = 2;
    fs.thousandSeparator = QLatin1Char('.');
    fs.decimalSeparator = QLatin1Char(',');
    fs.dateSeparator = QLatin1Char('-');
    fs.shortDateFormat = QStringLiteral("dd-MM-yyyy");
    fs.longDateFormat = QStringLiteral("dd MMMM yyyy");
    fs.timeSeparator = QLatin1Char(':');
    fs.timeAMString = QStringLiteral("AM");
    fs.timePMString = QStringLiteral("PM");
    fs.shortTimeFormat = QStringLiteral("hh:mm");
    fs.longTimeFormat = QStringLiteral("hh:mm:ss");
    fs.longDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    fs.longMonthNames = {"January", "February", "March", "April", "May", "June", "July",
                         "August", "September", "October", "November", "December"};
    fs.shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    fs.shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                          "Agt", "Sep", "Oct", "Nov", "Dec"};

    // Qt's own number widgets parse with the same separators.
    QLocale numbers(QLocale::Indonesian, QLocale::Indonesia);
    // Default options keep group separators in Qt's own output; setDefault affects QLocale objects
    // made afterwards.
    numbers.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale::setDefault(numbers);
}

} // namespace Kandira
