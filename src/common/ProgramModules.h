#pragma once
// The parts of the program that need large libraries of their own (the
// spreadsheet writer, the printers' network and serial lines, the charts)
// are built as modules and loaded when first used, so that starting the
// program neither maps those libraries nor pays for linking them.
//
// The modules live in lib/kandira beside the program's bin folder, in the
// build tree as in the installed package.

#include <QString>

namespace Kandira::ProgramModules {

// The folder the modules are loaded from.
QString folder();

// The function `symbol` of the module `name` (libkandira_<name>.so), loading
// the module on first use; it stays loaded. Null when the module or the
// function is missing; `error` then names the module's file and says why
// ("modul ... tidak dapat dimuat (...)"), for the caller's message. Safe
// from any thread.
void *function(const char *name, const char *symbol, QString *error);

template <typename Function>
Function resolve(const char *name, const char *symbol, QString *error)
{
    return reinterpret_cast<Function>(function(name, symbol, error));
}

} // namespace Kandira::ProgramModules
