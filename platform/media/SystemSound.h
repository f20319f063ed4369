#pragma once
#include <QString>
#include <functional>

namespace platform {

// System sounds. The desktop has no vibration motor: the vibration sound is
// the desktop's short beep (or nothing where it has none).
class SystemSound {
public:
    static constexpr int kVibrate = 4095;

    static void play(int soundId);
    static void vibrate() { play(kVibrate); }
    // Plays a sound file once (the bundle's short effects).
    static void playFile(const QString& path);

    // Told of every sound played (tests, diagnostics); empty to stop.
    static void setObserver(std::function<void(int soundId)> observer);
};

} // namespace platform
