/*
 * Plays the desktop beep or a sound file, telling one optional observer first.
 */
#include "platform/media/SystemSound.h"

#include <QApplication>
#include <QFileInfo>

#include "platform/media/MediaBackend.h"

namespace platform {

namespace {
std::function<void(int)>& observer()
{
    static std::function<void(int)> o;
    return o;
}
} // namespace

void SystemSound::play(int soundId)
{
    if (observer())
        observer()(soundId);
    QApplication::beep();
}

void SystemSound::playFile(const QString& path)
{
    // A file has no id, so the observer gets 0. It is told before the checks below, so it also
    // hears of missing files.
    if (observer())
        observer()(0);
    if (!QFileInfo(path).isFile())
        return;
    // Without the media module there is no sound to play.
    if (MediaModule* module = mediaModule())
        module->playSoundFile(path);
}

void SystemSound::setObserver(std::function<void(int)> o)
{
    observer() = std::move(o);
}

} // namespace platform
