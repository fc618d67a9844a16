#pragma once
// The program's message boxes (the widget side of the UserPrompt seam).

#include "UserPrompt.h"

namespace Kandira {

class WidgetPrompt : public UserPrompt {
public:
    MsgAnswer message(MsgIcon icon, const QString &text, MsgButtons buttons) override;
};

} // namespace Kandira
