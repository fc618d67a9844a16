/*
 * Derives, for each number column, the range of values it can hold from information_schema, and
 * caches those ranges per server, port and database under a mutex. ColumnBounds() reads the whole
 * schema on the first request for a database and then answers from the cache. A column the schema
 * does not list gives default bounds with known false, which let every value through. holds()
 * rounds a value to the column's scale before comparing, and refusal() words the message for the
 * end that was passed.
 */
#include "ColumnBounds.h"

#include "FormatSettings.h"
#include "GlobalUnit.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cmath>

namespace Kandira {

namespace {

// Numbers travel through the program as doubles, which carry every whole
// number of up to 15 digits exactly; no column is taken to hold more, so a
// value accepted is also stored as typed.
constexpr int ExactDigits = 15;

double power10(int n) { return std::pow(10.0, n); }

// For decimal(10,2), digits is 8 and the maximum is 10^8 - 0.01 = 99999999.99. A signed int has 31
// value bits, giving 2147483647 and -2147483648. A signed bigint is capped at 999999999999999,
// with a minimum of -10^15.
NumberBounds boundsOf(const QString &dataType, int precision, int scale, bool isUnsigned)
{
    static const QHash<QString, int> integerBits{{QStringLiteral("tinyint"), 8},   {QStringLiteral("smallint"), 16},
                                                 {QStringLiteral("mediumint"), 24}, {QStringLiteral("int"), 32},
                                                 {QStringLiteral("bigint"), 64}};
    const double exactMaximum = power10(ExactDigits) - 1;
    NumberBounds b;
    const QString type = dataType.toLower();
    if (type == QLatin1String("decimal")) {
        const int digits = precision - scale;
        b.scale = scale;
        b.maximum = digits >= ExactDigits ? exactMaximum : power10(digits) - power10(-scale);
        b.minimum = -b.maximum;
    } else if (integerBits.contains(type)) {
        const int valueBits = integerBits.value(type) - (isUnsigned ? 0 : 1);
        b.maximum = std::min(exactMaximum, std::ldexp(1.0, valueBits) - 1);
        b.minimum = -b.maximum - 1;
    } else {
        // A floating-point column keeps known false, so holds() accepts every value for it.
        return b; // floating point: nothing the program types reaches its limits
    }
    if (isUnsigned)
        b.minimum = 0;
    b.known = true;
    return b;
}

QString shown(double value, int scale)
{
    // Whole numbers are shown without decimals even for a scaled column; a value with a fraction
    // is shown with the column's scale.
    return formatNumber(value, value == std::floor(value) ? 0 : scale);
}

// Guards g_bounds, which several threads' connections may read and fill.
QMutex g_boundsMutex;
// Per server and database: "table.column" in lower case.
QHash<QString, QHash<QString, NumberBounds>> g_bounds;

QString databaseKey()
{
    const QSqlDatabase db = sharedConnection();
    // Host, port and database name together keep the caches of different databases apart.
    return db.hostName() + QLatin1Char(':') + QString::number(db.port()) + QLatin1Char('/') + db.databaseName();
}

QHash<QString, NumberBounds> readSchema()
{
    auto q = OpenQuery(QStringLiteral("select table_name, column_name, data_type, numeric_precision, numeric_scale, "
                                      "column_type from information_schema.columns "
                                      "where table_schema = database() and numeric_precision is not null"));
    QHash<QString, NumberBounds> columns;
    for (int r = 0; r < q->rowCount(); ++r) {
        const QString key = (q->valueAt(r, 0).toString() + QLatin1Char('.') + q->valueAt(r, 1).toString()).toLower();
        // data_type lacks the unsigned flag; it appears only in column_type, as in "int(10)
        // unsigned".
        const bool isUnsigned = q->valueAt(r, 5).toString().contains(QLatin1String("unsigned"), Qt::CaseInsensitive);
        columns.insert(key, boundsOf(q->valueAt(r, 2).toString(), q->valueAt(r, 3).toInt(), q->valueAt(r, 4).toInt(),
                                     isUnsigned));
    }
    return columns;
}

} // namespace

bool NumberBounds::holds(double value) const
{
    if (!known)
        return true;
    if (!std::isfinite(value))
        return false;
    // For decimal(5,2), whose maximum is 999.99, the value 999.994 rounds to 999.99 and passes,
    // while 999.996 rounds to 1000.00 and is refused.
    const double factor = power10(scale);
    const double rounded = std::round(value * factor) / factor;
    return rounded >= minimum && rounded <= maximum;
}

NumberBounds NumberBounds::nonNegative() const
{
    NumberBounds b = *this;
    b.minimum = std::max(minimum, 0.0);
    return b;
}

QString NumberBounds::refusal(const QString &caption, double value) const
{
    // Any value not below the minimum gets the maximum's wording.
    if (value < minimum)
        return caption + QStringLiteral(" tidak boleh kurang dari ") + shown(minimum, scale) + QLatin1Char('!');
    return caption + QStringLiteral(" tidak boleh melebihi ") + shown(maximum, scale) + QLatin1Char('!');
}

NumberBounds ColumnBounds(const QString &table, const QString &column)
{
    const QString database = databaseKey();
    const QString key = (table + QLatin1Char('.') + column).toLower();
    {
        QMutexLocker lock(&g_boundsMutex);
        auto it = g_bounds.constFind(database);
        if (it != g_bounds.constEnd())
            return it->value(key);
    }
    // The schema is read without holding the lock, so other threads are not blocked during the
    // query. If two threads miss at once, both read the schema, and the later insert replaces the
    // earlier.
    const QHash<QString, NumberBounds> columns = readSchema();
    QMutexLocker lock(&g_boundsMutex);
    g_bounds.insert(database, columns);
    return columns.value(key);
}

} // namespace Kandira
