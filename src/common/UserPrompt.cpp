/*
 * Stands in for the user when no prompt is installed: messages are printed to stderr, the answer
 * is the negative button, and both file choosers return an empty path.
 */
#include "UserPrompt.h"

#include <cstdio>

namespace Kandira {

namespace {
class ConsolePrompt : public UserPrompt {
public:
    MsgAnswer message(MsgIcon, const QString &text, MsgButtons buttons) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        switch (buttons) {
        case MsgButtons::Ok: return MsgAnswer::Ok;
        case MsgButtons::OkCancel: return MsgAnswer::Cancel;
        case MsgButtons::YesNo: return MsgAnswer::No;
        }
        return MsgAnswer::Cancel;
    }
    // Without a user there is nobody to choose a file: cancelled.
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
};

ConsolePrompt consolePrompt;
UserPrompt *current = &consolePrompt;
} // namespace

void UserPrompt::showReport(const ReportJob &) {}

UserPrompt &prompt() { return *current; }
// A null pointer restores the console prompt, so prompt() always has an object to return.
void setPrompt(UserPrompt *p) { current = p ? p : &consolePrompt; }

} // namespace Kandira
