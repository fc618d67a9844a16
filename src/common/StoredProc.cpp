/*
 * Calls a named server routine through a CALL statement built as text. The routine's parameter
 * modes are read from information_schema once and kept in a process-wide cache. IN values go into
 * the call as literals. OUT and INOUT parameters are bound to session variables named
 * @kandira_out_<position>, which are set before the call and selected back into m_values after it.
 * execProc() sends the presets, the call and the read-back as one batch. openProc() runs the
 * presets, opens the call as a query, then reads the variables in a separate request on the same
 * named connection.
 */
#include "StoredProc.h"

#include "DbSession.h"
#include "Errors.h"
#include "Query.h"
#include "SqlText.h"
#include "SqlBatch.h"

#include <QHash>
#include <QMutex>

#include <QSqlError>
#include <QSqlQuery>

namespace Kandira {

StoredProc::StoredProc(QObject *parent) : Query(parent) {}

void StoredProc::setStoredProcName(const QString &name)
{
    // A new routine starts with no values, so values set for the previous routine are not passed
    // to it.
    m_name = name;
    m_values.clear();
}

void StoredProc::closeProc()
{
    close();
    m_values.clear();
}

void StoredProc::setParamValue(int index, const QVariant &value)
{
    // Grows the list with invalid values, so any index left unset goes to the call as NULL.
    if (m_values.size() <= index)
        m_values.resize(index + 1);
    m_values[index] = value;
}

namespace {
// Parameter kinds of the routines, per server, database and routine. A
// routine's signature changes only with a new database script, so it is read
// once per run rather than before every call (each read is a round trip).
QMutex g_paramsMutex;
// Holds the modes in parameter order, keyed by cacheKey(), and is shared by every StoredProc under
// g_paramsMutex.
QHash<QString, QVector<QString>> g_paramModes;

QString cacheKey(const QSqlDatabase &db, const QString &routine)
{
    // Host "db1", port 3306, database "shop" and routine "Post_Sale" give
    // "db1:3306/shop.post_sale", so routine names match regardless of case.
    return db.hostName() + QLatin1Char(':') + QString::number(db.port()) + QLatin1Char('/')
        + db.databaseName() + QLatin1Char('.') + routine.toLower();
}
} // namespace

void StoredProc::forgetParameterKinds()
{
    QMutexLocker lock(&g_paramsMutex);
    g_paramModes.clear();
}

QVector<StoredProc::Param> StoredProc::parameters()
{
    const QSqlDatabase db = connection();
    const QString key = cacheKey(db, m_name);
    QVector<QString> modes;
    {
        QMutexLocker lock(&g_paramsMutex);
        auto it = g_paramModes.constFind(key);
        if (it != g_paramModes.constEnd())
            modes = *it;
    }
    // The lock is not held during the query, so two threads may both read the same routine and
    // then store the same modes.
    if (modes.isEmpty()) {
        // Positions start at 1 and come back in call order, so entry i matches setParamValue(i).
        QSqlQuery q = runStatement(db, QStringLiteral("select PARAMETER_MODE from information_schema.PARAMETERS "
                                                      "where SPECIFIC_SCHEMA = database() and SPECIFIC_NAME = %1 "
                                                      "and ROUTINE_TYPE = 'PROCEDURE' and ORDINAL_POSITION > 0 "
                                                      "order by ORDINAL_POSITION").arg(QuotedStr(m_name)));
        while (q.next())
            modes.append(q.value(0).toString().toUpper());
        // A routine without parameters is asked for again next time; that
        // costs nothing worth caching.
        if (!modes.isEmpty()) {
            QMutexLocker lock(&g_paramsMutex);
            g_paramModes.insert(key, modes);
        }
    }
    QVector<Param> params;
    for (const QString &mode : modes)
        params.append(Param{mode});
    return params;
}

namespace {
QString literalOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("NULL");
    // Floating values go through SqlNumber so the decimal separator is a point whatever the
    // locale, then they are quoted like every other value.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QuotedStr(SqlNumber(v.toDouble()));
    return QuotedStr(v.toString());
}

QString checkedName(const QString &name)
{
    // The name goes into CALL unquoted, so only letters, digits and underscores pass, and anything
    // else throws before a statement is built.
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            throw EMessage(QStringLiteral("Invalid routine name '%1'").arg(name));
    return name;
}
} // namespace

QString StoredProc::callStatement(QVector<Param> &params, QStringList &outVariables, QStringList &presets)
{
    params = parameters();
    QStringList args;
    // For modes IN, OUT, INOUT with values 'a', unset, 'c', this gives the presets "set
    // @kandira_out_1 = NULL" and "set @kandira_out_2 = 'c'" and the call CALL
    // name('a',@kandira_out_1,@kandira_out_2).
    for (int i = 0; i < params.size(); ++i) {
        if (params[i].mode == QLatin1String("IN")) {
            args << literalOf(m_values.value(i));
            continue;
        }
        const QString var = QStringLiteral("@kandira_out_%1").arg(i);
        outVariables << var;
        if (params[i].mode == QLatin1String("INOUT"))
            presets << QStringLiteral("set %1 = %2").arg(var, literalOf(m_values.value(i)));
        else
            presets << QStringLiteral("set %1 = NULL").arg(var);
        args << var;
    }
    return QStringLiteral("CALL %1(%2)").arg(checkedName(m_name), args.join(QLatin1Char(',')));
}

void StoredProc::readOutputs(const QVector<Param> &params, const QVector<QVariant> &outputs)
{
    int column = 0;
    // Output columns follow the order of outVariables, so column 0 goes to the first non-IN
    // parameter; with IN, OUT, INOUT it fills indexes 1 and 2.
    for (int i = 0; i < params.size(); ++i)
        if (params[i].mode != QLatin1String("IN"))
            setParamValue(i, outputs.value(column++));
}

void StoredProc::execProc()
{
    QVector<Param> params;
    QStringList outVariables, presets;
    const QString call = callStatement(params, outVariables, presets);
    setSql(call);
    // Presets, the call and the read-back of the outputs go as one request.
    SqlBatch batch(connectionName());
    for (const QString &preset : presets)
        batch << preset;
    batch << call;
    if (!outVariables.isEmpty())
        batch << QStringLiteral("select ") + outVariables.join(QLatin1Char(','));
    const QVector<BatchResult> results = batch.exec();
    if (outVariables.isEmpty())
        return;
    // The select of the outputs is the batch's last statement, and its single row is what is read
    // back.
    if (results.isEmpty() || !results.last().isSelect || results.last().rows.isEmpty())
        throw EMessage(QStringLiteral("%1: its output parameters could not be read").arg(m_name));
    readOutputs(params, results.last().rows.first());
}

void StoredProc::openProc()
{
    QVector<Param> params;
    QStringList outVariables, presets;
    const QString call = callStatement(params, outVariables, presets);
    // Session variables belong to a connection, so the presets must run on the same named
    // connection before open() issues the call.
    if (!presets.isEmpty()) {
        SqlBatch batch(connectionName());
        for (const QString &preset : presets)
            batch << preset;
        batch.exec();
    }
    setSql(call);
    open();
    if (outVariables.isEmpty())
        return;
    SqlBatch read(connectionName());
    read << QStringLiteral("select ") + outVariables.join(QLatin1Char(','));
    const QVector<BatchResult> results = read.exec();
    if (results.isEmpty() || results.first().rows.isEmpty())
        throw EMessage(QStringLiteral("%1: its output parameters could not be read").arg(m_name));
    readOutputs(params, results.first().rows.first());
}

} // namespace Kandira
