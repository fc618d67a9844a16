#pragma once
// What a number column can hold, as the schema declares it. Every number the
// user types is bounded by the column it is stored in, so a value the server
// would refuse ("Out of range value", 1264) is refused before any statement
// runs, with a message naming the input.

#include <QString>

namespace Kandira {

struct NumberBounds {
    bool known = false; // false: no number column the schema knows; every value passes
    double minimum = 0;
    double maximum = 0;
    int scale = 0; // decimals the column keeps

    // True when `value`, rounded to the column's decimals as the server
    // rounds it, lies within the bounds.
    bool holds(double value) const;
    // The same bounds without the values below zero: for the numbers typed
    // by a user (prices, amounts, limits, counts), where a sign means nothing.
    NumberBounds nonNegative() const;
    // "<caption> tidak boleh kurang dari 0!" or "<caption> tidak boleh melebihi
    // 999.999.999.999.999!", whichever end `value` is beyond.
    QString refusal(const QString &caption, double value) const;
};

// The bounds of `table`.`column` in the database of the shared connection.
// The schema's number columns are read in one request the first time a
// database is asked about; they change only with a new database script.
NumberBounds ColumnBounds(const QString &table, const QString &column);

} // namespace Kandira
