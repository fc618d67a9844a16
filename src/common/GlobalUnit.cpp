#include "GlobalUnit.h"

#include "DbSession.h"
#include "FormatSettings.h"
#include "UserPrompt.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QLocale>

namespace Kandira {

QString MsgConfirmDelete;
QString MsgDeleted;
QString MsgSaved;
QString MsgDataExists;
QString MsgDataUsed;

namespace {
// Per thread: the program runs on one thread with one connection, and a
// worker thread (several tills in one process, as the concurrency tests run
// them) opens and names its own.
thread_local QString g_sharedConnection;
}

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
    numbers.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale::setDefault(numbers);

    MsgConfirmDelete = QStringLiteral("Are you sure you want to delete record?");
    MsgDeleted = QStringLiteral("Your data has been deleted.");
    MsgSaved = QStringLiteral("Your data has been saved successfully.");
    MsgDataExists = QStringLiteral("Your data already exists.");
    MsgDataUsed = QStringLiteral("Data is used, Can not deleted.");
}

QSqlDatabase sharedConnection() { return QSqlDatabase::database(g_sharedConnection, false); }
void setSharedConnection(const QSqlDatabase &conn) { g_sharedConnection = conn.connectionName(); }

bool ConnectDB(QSqlDatabase &conn, const QString &host, const QString &user,
               const QString &password, const QString &database, int port)
{
    try {
        setSharedConnection(conn);
        conn.close();
        conn.setHostName(host);
        conn.setPort(port);
        conn.setUserName(user);
        conn.setPassword(password);
        conn.setDatabaseName(database);
        // Fail fast on an unreachable server instead of hanging the start.
        conn.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5"));
        if (!conn.open()) {
            const QSqlError err = conn.lastError();
            throw EDatabaseError(err.nativeErrorCode().toInt(),
                                 err.databaseText().isEmpty() ? err.text() : err.databaseText());
        }
        prepareSession(conn);
        connectionEstablished(conn);
        return true;
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        conn.close();
        WarnAndAbort(ErrorCodeText(e));
    }
}

std::unique_ptr<Query> OpenQuery(const QString &sql)
{
    auto q = std::make_unique<Query>(nullptr, QLatin1Char(':'));
    q->setSql(sql);
    if (!sql.isEmpty())
        q->open();
    return q;
}

QString ExecSQL(const QString &sql)
{
    if (sql.isEmpty())
        return QString();
    Query q(nullptr, QLatin1Char('^'));
    q.setSql(sql);
    q.execSql();
    return sql;
}

QString QuotedStr(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString SqlNumber(double value)
{
    QString s = QString::number(value, 'f', 4);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString SqlContains(const QString &column, const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return column + QStringLiteral(" LIKE ") + QuotedStr(QLatin1Char('%') + escaped + QLatin1Char('%'))
           + QStringLiteral(" ESCAPE '!'");
}

namespace {
QString bq(const QString &name) { return QLatin1Char('`') + name + QLatin1Char('`'); }
QString maybeQuote(const QString &v, bool quote) { return quote ? QuotedStr(v) : v; }
} // namespace

void InsertRecord(const QString &table, const QStringList &fields, const QStringList &values,
                  bool quote, QString &sqlOut)
{
    if (table.trimmed().isEmpty() || fields.isEmpty() || fields.size() != values.size())
        return;
    QString columns, literals;
    int length = 0;
    for (int i = 0; i < fields.size(); ++i) {
        const QString value = maybeQuote(values[i], quote);
        if (!columns.isEmpty()) {
            columns += QLatin1Char(',');
            literals += QLatin1Char(',');
        }
        if (length > 50) {
            columns += CRLF;
            literals += CRLF;
            length = 0;
        }
        columns += bq(fields[i]);
        literals += value;
        length += value.size();
    }
    sqlOut = QStringLiteral(" insert into ") + bq(table) + QLatin1Char(' ') + CRLF + QStringLiteral(" (")
        + columns + QStringLiteral(") ") + CRLF + QStringLiteral(" VALUES ") + CRLF + QStringLiteral(" (")
        + literals + QStringLiteral(") ");
    ExecSQL(sqlOut);
}

void UpdateRecord(const QString &table, const QStringList &fields, const QStringList &values,
                  const QStringList &keyFields, const QStringList &keyValues, bool quote,
                  QString &sqlOut)
{
    if (table.trimmed().isEmpty() || fields.isEmpty() || fields.size() != values.size()
        || keyValues.size() < keyFields.size())
        return;
    QString sets;
    int length = 0;
    for (int i = 0; i < fields.size(); ++i) {
        const QString item = bq(fields[i]) + QLatin1Char('=') + maybeQuote(values[i], quote);
        if (!sets.isEmpty())
            sets += QLatin1Char(',');
        if (length > 50) {
            sets += CRLF;
            length = 0;
        }
        sets += item;
        length += item.size();
    }
    QString keys;
    length = 0;
    for (int j = 0; j < keyFields.size(); ++j) {
        const QString item = bq(keyFields[j]) + QLatin1Char('=') + maybeQuote(keyValues[j], quote);
        if (length > 50) {
            keys += CRLF;
            length = 0;
        }
        if (!keys.isEmpty())
            keys += QStringLiteral(" and ");
        keys += item;
        length += item.size();
    }
    sqlOut = QStringLiteral(" update ") + bq(table) + QStringLiteral(" set ") + CRLF + QLatin1Char(' ') + sets;
    if (!keys.isEmpty())
        sqlOut += CRLF + QStringLiteral(" where ") + keys;
    ExecSQL(sqlOut);
}

void DeleteRecord(const QString &table, const QStringList &keyFields, const QStringList &keyValues,
                  bool quote, QString &sqlOut)
{
    if (table.trimmed().isEmpty() || keyFields.size() != keyValues.size())
        return;
    QString keys;
    for (int j = 0; j < keyFields.size(); ++j) {
        if (!keys.isEmpty())
            keys += QStringLiteral(" and ");
        keys += bq(keyFields[j]) + QLatin1Char('=') + maybeQuote(keyValues[j], quote);
    }
    sqlOut = QStringLiteral(" delete from ") + bq(table) + QLatin1Char(' ');
    if (!keys.isEmpty())
        sqlOut += CRLF + QStringLiteral(" where ") + keys;
    ExecSQL(sqlOut);
}

QString SqlDate(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString SqlDateTime(const QDate &date, const QTime &time)
{
    return SqlDate(date) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

bool AskYesNo(const QString &text)
{
    return prompt().message(MsgIcon::Question, text, MsgButtons::YesNo) == MsgAnswer::Yes;
}

void WarnAndAbort(const QString &text)
{
    prompt().message(MsgIcon::Warning, text, MsgButtons::Ok);
    throw EAbort();
}

void InfoAndAbort(const QString &text)
{
    prompt().message(MsgIcon::Information, text, MsgButtons::Ok);
    throw EAbort();
}

void RaiseMessage(const QString &text) { throw EMessage(text); }

int DbErrorCode(const std::exception &e)
{
    if (auto db = dynamic_cast<const EDatabaseError *>(&e))
        return db->errorCode();
    return -1;
}

namespace {
QString codeText(const std::exception &e)
{
    const int code = DbErrorCode(e);
    return code < 0 ? QStringLiteral("-") : QString::number(code);
}
} // namespace

QString ErrorCodeText(const std::exception &e, const QString &opening)
{
    return opening + QLatin1Char('\n') + exceptionText(e) + QLatin1Char('\n')
        + QStringLiteral("Error Code : ") + codeText(e);
}

void RaiseDBError(const std::exception &e)
{
    switch (DbErrorCode(e)) {
    case 18: WarnAndAbort(QStringLiteral("Database can not connected."));
    case 1048: WarnAndAbort(QStringLiteral("Data is null"));
    case 1062: WarnAndAbort(QStringLiteral("Duplication of Data"));
    default:
        WarnAndAbort(QStringLiteral("Error \nPesan : ") + exceptionText(e) + QStringLiteral("\nKode : ")
                     + codeText(e));
    }
}

QString exceptionText(const std::exception &e)
{
    if (auto db = dynamic_cast<const EDatabaseError *>(&e))
        return db->message();
    if (auto m = dynamic_cast<const EMessage *>(&e))
        return m->text();
    return QString::fromLocal8Bit(e.what());
}

// The settings file keeps 8-bit characters; complementing works on those.
QString InvertChars(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = QChar(static_cast<ushort>(255 - (c.unicode() & 0xFF)));
    return out;
}

int BoolToInt(bool value) { return value ? 1 : 0; }
bool IntToBool(int value) { return value == 1; }

} // namespace Kandira
