/*
 * Looks up the media module's entry point on the first call made while not hidden, and keeps the
 * answer for good: a failed lookup stays null and is not tried again.
 */
#include "platform/media/MediaBackend.h"

#include "platform/foundation/ModuleLoader.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> moduleHidden{false};
}

MediaModule* mediaModule()
{
    if (moduleHidden)
        return nullptr;
    static MediaModule* const module = [] {
        auto entry = reinterpret_cast<MediaModuleEntry>(
            resolveModuleSymbol(QStringLiteral(BOBOWO_MEDIA_MODULE_PATH), kMediaModuleSymbol));
        return entry ? entry() : nullptr;
    }();
    return module;
}

void hideMediaModuleForTesting(bool hidden)
{
    moduleHidden = hidden;
}

} // namespace platform
