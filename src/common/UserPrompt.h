#pragma once
// The one seam through which the program talks to the user outside its own
// windows: message boxes, file choosers and the report preview and workbench.
// The program installs the widget implementation; tests install one that
// records the texts and answers from a script.

#include <QString>

namespace Kandira {

class ReportJob;

enum class MsgIcon { Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class UserPrompt {
public:
    virtual ~UserPrompt() = default;
    virtual MsgAnswer message(MsgIcon icon, const QString &text, MsgButtons buttons) = 0;

    // A file to read, or "" when the user cancelled. `filter` as Qt's file
    // dialogs take it ("Pictures (*.jpg *.jpeg)").
    virtual QString chooseOpenFile(const QString &caption, const QString &filter,
                                   const QString &startDir = QString()) = 0;
    // A file to write (the user confirmed overwriting), or "" when cancelled.
    virtual QString chooseSaveFile(const QString &caption, const QString &filter,
                                   const QString &suggested = QString()) = 0;

    // Shows a filled report: the print preview, or the template workbench
    // when the job asks for design mode (see ReportEngine.h). Without a
    // user nothing is shown.
    virtual void showReport(const ReportJob &job);
};

// The prompt in use; without an installed one, messages go to stderr and
// questions are answered with the negative button.
UserPrompt &prompt();
void setPrompt(UserPrompt *p);

} // namespace Kandira
