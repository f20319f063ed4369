#include "platform/media/SystemSound.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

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
    if (observer())
        observer()(0);
    if (!QFileInfo(path).isFile())
        return;
    auto* effect = new QSoundEffect(QCoreApplication::instance());
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect]() {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect]() {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
}

void SystemSound::setObserver(std::function<void(int)> o)
{
    observer() = std::move(o);
}

} // namespace platform
