#pragma once
#include <QString>

namespace platform {

// The application sandbox: Documents/, Library/Caches/, tmp/ and the user
// defaults file under one data directory.
class Sandbox {
public:
    // Sets the data directory and creates its folders. Default: the user's
    // XDG data folder + "/bobowo".
    static void setRoot(const QString& dir);
    static QString root();
    static QString documentsPath();
    static QString cachesPath();
    static QString tmpPath();
    static QString defaultsFilePath();
};

} // namespace platform
