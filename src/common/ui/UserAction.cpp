/*
 * Shows an exception's text through the prompt seam, as an error box with only Ok.
 */
#include "UserAction.h"

#include "UserPrompt.h"

namespace Kandira {

void showStandardError(const std::exception &e)
{
    prompt().message(MsgIcon::Error, exceptionText(e), MsgButtons::Ok);
}

} // namespace Kandira
