#pragma once
// Free helpers shared by every window: locale, connection, queries, the
// insert/update/delete statement builders, SQL date texts, message boxes
// that cancel the current action, database error texts and small converters.
// (The helpers that need widgets, RequireFilled and CloseChildForms, live in
// FormHelpers.h.)

#include "Errors.h"
#include "Query.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <QTime>

#include <memory>

namespace Kandira {

extern QString MsgConfirmDelete;
extern QString MsgDeleted;
extern QString MsgSaved;
extern QString MsgDataExists;
extern QString MsgDataUsed;

// The builders' line break.
inline const QString CRLF = QStringLiteral("\r\n");

void ApplyLocaleSettings();

// Opens `conn` with the given settings and makes it the shared connection.
// On failure shows "Terjadi kesalahan ..." and aborts (no return).
bool ConnectDB(QSqlDatabase &conn, const QString &host, const QString &user,
               const QString &password, const QString &database, int port);
QSqlDatabase sharedConnection();
void setSharedConnection(const QSqlDatabase &conn);

std::unique_ptr<Query> OpenQuery(const QString &sql);
QString ExecSQL(const QString &sql);

void InsertRecord(const QString &table, const QStringList &fields, const QStringList &values,
                  bool quote, QString &sqlOut);
void UpdateRecord(const QString &table, const QStringList &fields, const QStringList &values,
                  const QStringList &keyFields, const QStringList &keyValues, bool quote,
                  QString &sqlOut);
void DeleteRecord(const QString &table, const QStringList &keyFields, const QStringList &keyValues,
                  bool quote, QString &sqlOut);

// A string literal that stores `value` byte for byte. The connection runs with
// NO_BACKSLASH_ESCAPES, so doubling the single quotes is all a literal needs.
QString QuotedStr(const QString &value);
// A number as SQL text: point as decimal separator, no grouping.
QString SqlNumber(double value);
// `column LIKE '%text%' ESCAPE '!'`: finds `text` anywhere in the column,
// with '%', '_' and '!' in it taken literally. Under NO_BACKSLASH_ESCAPES a
// LIKE has no escape character unless the statement names one.
QString SqlContains(const QString &column, const QString &text);

QString SqlDate(const QDate &date);
QString SqlDateTime(const QDate &date, const QTime &time);

bool AskYesNo(const QString &text);
[[noreturn]] void WarnAndAbort(const QString &text);
[[noreturn]] void InfoAndAbort(const QString &text);
[[noreturn]] void RaiseMessage(const QString &text);
[[noreturn]] void RaiseDBError(const std::exception &e);

// "Terjadi kesalahan" + message + "Error Code : " + number, as the connection
// helper and the standard delete word an unexpected database error.
QString ErrorCodeText(const std::exception &e, const QString &opening = QStringLiteral("Terjadi kesalahan"));
// The database error number of an exception, or -1 when it carries none.
int DbErrorCode(const std::exception &e);

QString InvertChars(const QString &text);
int BoolToInt(bool value);
bool IntToBool(int value);

} // namespace Kandira
