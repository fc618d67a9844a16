#pragma once
// The shared helpers every window uses, under the name the program has always
// called them by. Each lives with what it does:
//   SqlText.h        literals, numbers, dates, LIKE, the statement builders
//   DbSession.h      the shared connection (ConnectDB) and its session
//   Query.h          datasets, OpenQuery, ExecSQL
//   Messages.h       the standard texts, WarnAndAbort and its kin
//   FormatSettings.h ApplyLocaleSettings and the display formats
//   IniFile.h        setting.ini, InvertChars
// Here only the builders that also run their statement. The core's own
// units include the headers above directly; this one is for windows.
// (The helpers that need widgets, RequireFilled and CloseChildForms, live in
// FormHelpers.h.)

#include "DbSession.h"
#include "Errors.h"
#include "FormatSettings.h"
#include "IniFile.h"
#include "Messages.h"
#include "Query.h"
#include "SqlText.h"

namespace Kandira {

// Build the statement (SqlText.h), hand its text back in `sqlOut` and run it.
// Nothing runs when the table is empty or the lists do not pair up.
void InsertRecord(const QString &table, const QStringList &fields, const QStringList &values,
                  bool quote, QString &sqlOut);
void UpdateRecord(const QString &table, const QStringList &fields, const QStringList &values,
                  const QStringList &keyFields, const QStringList &keyValues, bool quote,
                  QString &sqlOut);
void DeleteRecord(const QString &table, const QStringList &keyFields, const QStringList &keyValues,
                  bool quote, QString &sqlOut);

} // namespace Kandira
