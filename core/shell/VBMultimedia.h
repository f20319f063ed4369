#pragma once
#include <QString>

// Plays a sound file of the application bundle.
class VBMultimedia {
public:
    // The bundle's file of that full name, played once as a system sound;
    // false (nothing played) when the bundle has no such file.
    static bool soundPlayWithName(const QString& name);
};
