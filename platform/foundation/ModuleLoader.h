#pragma once
#include <QString>
#include <QtGlobal>

namespace platform {

// Finds a module built beside the client and returns one of its entry
// points, or null when the module or the entry is missing. The module is
// looked for where $BOBOWO_MODULE_DIR says, beside the program, then at the
// path the build put it; a module once loaded stays loaded (what it made may
// outlive any one user). Each module and entry is looked up once per process.
QFunctionPointer resolveModuleSymbol(const QString& compiledPath, const char* symbol);

} // namespace platform
