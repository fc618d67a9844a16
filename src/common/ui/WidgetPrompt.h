#pragma once
// The program's message boxes, file choosers and report windows (the widget
// side of the UserPrompt seam).

#include "UserPrompt.h"

namespace Kandira {

class WidgetPrompt : public UserPrompt {
public:
    MsgAnswer message(MsgIcon icon, const QString &text, MsgButtons buttons) override;
    QString chooseOpenFile(const QString &caption, const QString &filter, const QString &startDir) override;
    QString chooseSaveFile(const QString &caption, const QString &filter, const QString &suggested) override;
    void showReport(const ReportJob &job) override;
};

} // namespace Kandira
