/*
 * Holds the program's standard message texts and the helpers that show a box through prompt() and
 * then end the action by throwing, plus the helpers that turn an exception into text and a
 * database error number. AskYesNo is the only one that returns normally; WarnAndAbort and
 * InfoAndAbort throw EAbort after the box, RaiseMessage throws EMessage, and RaiseDBError picks a
 * message from the error number before aborting.
 */
#include "Messages.h"

#include "UserPrompt.h"

namespace Kandira {

const QString MsgConfirmDelete = QStringLiteral("Are you sure you want to delete record?");
const QString MsgDeleted = QStringLiteral("Your data has been deleted.");
const QString MsgSaved = QStringLiteral("Your data has been saved successfully.");
const QString MsgDataExists = QStringLiteral("Your data already exists.");
const QString MsgDataUsed = QStringLiteral("Data is used, Can not deleted.");

bool AskYesNo(const QString &text)
{
    // Any answer but Yes, including a closed box, counts as No.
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
    // Only EDatabaseError carries a number; every other exception gives -1, which codeText shows
    // as "-".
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
    // Each case ends in WarnAndAbort, which never returns, so no case runs on into the next.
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
    // Database errors show the server's message and EMessage its own text; any other exception
    // falls back to what(), read in the local 8-bit encoding.
    if (auto db = dynamic_cast<const EDatabaseError *>(&e))
        return db->message();
    if (auto m = dynamic_cast<const EMessage *>(&e))
        return m->text();
    return QString::fromLocal8Bit(e.what());
}

} // namespace Kandira
