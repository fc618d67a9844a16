#pragma once
// What the benchmarks on a busy year's database share: the bare client's
// time for the same statements, the server's statement counter, and rows
// made by a recursive sequence in one statement per table.

#include "GlobalUnit.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

namespace Kandira::Bench {

// The number of sales of the year: 200 000, or `--sales N`.
inline int salesArgument(const QStringList &arguments)
{
    const int at = arguments.indexOf(QStringLiteral("--sales"));
    return at > 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : 200000;
}

inline double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// The bare client's time for the statement(s), its rows thrown away.
inline double clientMs(const QString &database, const QString &sql)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("mariadb"),
            {QStringLiteral("--defaults-extra-file=")
                 + QDir(qEnvironmentVariable("KANDIRA_TEST_SERVER_DIR")).filePath(QStringLiteral("client.cnf")),
             QStringLiteral("--batch"), database, QStringLiteral("-e"), sql});
    p.waitForFinished(-1);
    return ms(t);
}

// Statements the server has run on the shared connection.
inline int questions()
{
    return Test::scalar(QStringLiteral("select variable_value from information_schema.session_status "
                                       "where variable_name = 'Questions'")).toInt();
}

// Rows numbered 1..n by a recursive sequence, in one statement per table.
inline void fill(const QString &table, int n, const QString &select)
{
    Test::exec(QStringLiteral("insert into %1 with recursive seq(n) as (select 1 union all select n + 1 from seq "
                              "where n < %2) %3")
                   .arg(table).arg(n).arg(select));
}

} // namespace Kandira::Bench
