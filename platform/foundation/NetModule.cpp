/*
 * Fetches the network module's function table through its entry symbol, or null when the look-up
 * fails.
 */
#include "platform/foundation/NetModule.h"

#include "platform/foundation/ModuleLoader.h"

namespace platform::net {

const Module* module()
{
    const auto entry =
        reinterpret_cast<ModuleEntry>(resolveModuleSymbol(QStringLiteral(BOBOWO_NET_MODULE_PATH), kModuleEntrySymbol));
    return entry ? entry() : nullptr;
}

} // namespace platform::net
