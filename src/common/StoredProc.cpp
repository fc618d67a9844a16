#include "StoredProc.h"

#include "DbSession.h"
#include "Errors.h"
#include "GlobalUnit.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Kandira {

StoredProc::StoredProc(QObject *parent) : Query(parent) {}

void StoredProc::setStoredProcName(const QString &name)
{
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
    if (m_values.size() <= index)
        m_values.resize(index + 1);
    m_values[index] = value;
}

QVector<StoredProc::Param> StoredProc::parameters()
{
    QSqlQuery q = runStatement(connection(),
                               QStringLiteral("select PARAMETER_MODE from information_schema.PARAMETERS "
                                              "where SPECIFIC_SCHEMA = database() and SPECIFIC_NAME = %1 "
                                              "and ROUTINE_TYPE = 'PROCEDURE' and ORDINAL_POSITION > 0 "
                                              "order by ORDINAL_POSITION").arg(QuotedStr(m_name)));
    QVector<Param> params;
    while (q.next())
        params.append(Param{q.value(0).toString().toUpper()});
    return params;
}

namespace {
QString literalOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QuotedStr(SqlNumber(v.toDouble()));
    return QuotedStr(v.toString());
}

QString checkedName(const QString &name)
{
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            throw EMessage(QStringLiteral("Invalid routine name '%1'").arg(name));
    return name;
}
} // namespace

QString StoredProc::callStatement(QVector<Param> &params, QStringList &outVariables)
{
    params = parameters();
    QStringList args;
    QString presets;
    for (int i = 0; i < params.size(); ++i) {
        if (params[i].mode == QLatin1String("IN")) {
            args << literalOf(m_values.value(i));
            continue;
        }
        const QString var = QStringLiteral("@kandira_out_%1").arg(i);
        outVariables << var;
        if (params[i].mode == QLatin1String("INOUT"))
            presets += QStringLiteral("set %1 = %2;").arg(var, literalOf(m_values.value(i)));
        else
            presets += QStringLiteral("set %1 = NULL;").arg(var);
        args << var;
    }
    for (const QString &stmt : presets.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        runStatement(connection(), stmt);
    return QStringLiteral("CALL %1(%2)").arg(checkedName(m_name), args.join(QLatin1Char(',')));
}

void StoredProc::readOutputs(const QVector<Param> &params, const QStringList &outVariables)
{
    if (outVariables.isEmpty())
        return;
    QSqlQuery q = runStatement(connection(), QStringLiteral("select ") + outVariables.join(QLatin1Char(',')));
    if (!q.next())
        throw EMessage(QStringLiteral("%1: its output parameters could not be read").arg(m_name));
    int column = 0;
    for (int i = 0; i < params.size(); ++i)
        if (params[i].mode != QLatin1String("IN"))
            setParamValue(i, q.value(column++));
}

void StoredProc::execProc()
{
    QVector<Param> params;
    QStringList outVariables;
    setSql(callStatement(params, outVariables));
    execSql();
    readOutputs(params, outVariables);
}

void StoredProc::openProc()
{
    QVector<Param> params;
    QStringList outVariables;
    setSql(callStatement(params, outVariables));
    open();
    readOutputs(params, outVariables);
}

} // namespace Kandira
