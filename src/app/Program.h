#pragma once
// The program's start, shared by main() and the start-up benchmark so that
// both measure and run the same steps: message boxes, the data module (locale),
// the logged-out main window, shown maximised, and once its first frame is
// painted the connection (setting.ini, server clock).

#include "MenuUtamaUnit.h"

#include <memory>

namespace Kandira {

class KandiraApplication;

// The caller runs the event loop; closing the main window ends it.
std::unique_ptr<TfrmMenuUtama> StartProgram(KandiraApplication &app);

} // namespace Kandira
