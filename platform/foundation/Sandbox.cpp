/*
 * Derives the application's paths from one process-wide root. setRoot() stores the root and
 * creates the folders; root() falls back to a default the first time it is needed, so asking for a
 * path can create directories.
 */
#include "platform/foundation/Sandbox.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

namespace {
QString& rootRef()
{
    static QString r;
    return r;
}
} // namespace

void Sandbox::setRoot(const QString& dir)
{
    // Made absolute so that a later change of working directory does not move the sandbox.
    rootRef() = QDir(dir).absolutePath();
    QDir d(rootRef());
    d.mkpath(QStringLiteral("Documents"));
    d.mkpath(QStringLiteral("Library/Caches"));
    d.mkpath(QStringLiteral("Library/Preferences"));
    d.mkpath(QStringLiteral("tmp"));
}

QString Sandbox::root()
{
    if (rootRef().isEmpty())
        setRoot(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/bobowo"));
    return rootRef();
}

QString Sandbox::documentsPath() { return root() + QStringLiteral("/Documents"); }
QString Sandbox::cachesPath() { return root() + QStringLiteral("/Library/Caches"); }
QString Sandbox::tmpPath() { return root() + QStringLiteral("/tmp"); }
QString Sandbox::defaultsFilePath() { return root() + QStringLiteral("/Library/Preferences/defaults.json"); }

} // namespace platform
