#pragma once
// The program's standard texts and the helpers that tell the user through
// the message seam (UserPrompt) and end the current action: WarnAndAbort and
// its kin throw EAbort after the box, so a handler stops at its first failed
// check. The edge of each user action (UserAction.h) catches what is thrown.

#include "Errors.h"

#include <QString>

namespace Kandira {

extern const QString MsgConfirmDelete;
extern const QString MsgDeleted;
extern const QString MsgSaved;
extern const QString MsgDataExists;
extern const QString MsgDataUsed;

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

} // namespace Kandira
