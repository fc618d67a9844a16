/*
 * Splits a script at semicolons that fall outside quoted text and "-- " comments, and runs the
 * resulting statements in script order, each through its own `ExecSQL` call.
 */
#include "ScriptProcessor.h"

#include "Query.h"

namespace Kandira {

QStringList ScriptProcessor::split(const QString &script)
{
    QStringList statements;
    QString current;
    QChar quote;
    for (int i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        // Inside a literal, everything is copied until the same quote character appears. A doubled
        // quote closes the literal and reopens it at once, so "''" stays inside.
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char('-') && script.mid(i, 3) == QLatin1String("-- ")) {
            const int end = script.indexOf(QLatin1Char('\n'), i);
            // Setting `i` to the newline makes the loop's increment skip that newline too. As a
            // result, "b -- x;\nc" yields the single statement "b c".
            i = end < 0 ? script.size() : end;
        } else if (c == QLatin1Char(';')) {
            // Empty pieces, such as the one between ";;", are dropped.
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

void ScriptProcessor::execute()
{
    for (const QString &statement : split(m_script))
        ExecSQL(statement);
}

} // namespace Kandira
