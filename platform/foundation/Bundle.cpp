/*
 * Finds shipped files by name and answers questions about the bundle. Resource and picture
 * requests both end in lookup(), which tries a relative path directly and then an index of file
 * names. The index is built on the first need and shared under one mutex, and it stays until the
 * folder list changes or refresh() marks it stale. containsFile() goes round the index and
 * compares resolved paths on disk.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/Settings.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace platform {

namespace {

struct Index {
    bool built = false;
    QStringList dirs;
    QHash<QString, QString> byName; // file name -> first path found
};

QMutex g_bundleMutex;
Index g_index;

// The caller must hold g_bundleMutex. Only a changed folder list triggers a rebuild by itself; a
// file added to a known folder stays unseen until refresh().
void buildLocked()
{
    const QStringList dirs = bundleDirectories();
    if (g_index.built && g_index.dirs == dirs)
        return;
    g_index = Index{};
    g_index.dirs = dirs;
    for (const QString& dir : dirs) {
        QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = QFileInfo(path).fileName();
            // The first path wins, so an earlier folder in the list overrides later ones with the
            // same file name.
            if (!g_index.byName.contains(name))
                g_index.byName.insert(name, path);
        }
    }
    g_index.built = true;
}

QString lookup(const QString& relative)
{
    if (relative.isEmpty())
        return QString();
    if (relative.contains(u'/')) {
        const QString direct = bundleFilePath(relative);
        if (!direct.isEmpty())
            return direct;
    }
    QMutexLocker lock(&g_bundleMutex);
    buildLocked();
    // The fallback drops the folder part: a request for "a/b.png" that fails directly is met by
    // the first "b.png" found anywhere.
    return g_index.byName.value(QFileInfo(relative).fileName());
}

} // namespace

QString Bundle::pathForResource(const QString& name, const QString& type)
{
    if (name.isEmpty())
        return QString();
    return lookup(type.isEmpty() ? name : name + u'.' + type);
}

bool Bundle::containsFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty() || !file.isFile())
        return false;
    for (const QString& dir : bundleDirectories()) {
        const QString root = QFileInfo(dir).canonicalFilePath();
        // The added slash keeps a sibling folder out: root "/app/res" must not accept
        // "/app/res2/x".
        if (!root.isEmpty() && canonical.startsWith(root + u'/'))
            return true;
    }
    return false;
}

BundleImage Bundle::imageNamed(const QString& name)
{
    if (name.isEmpty())
        return {};
    static const QRegularExpression scaled(QStringLiteral("^(.*)@([23])x$"));
    QString base = name;
    QString ext = QStringLiteral("png");
    const QFileInfo info(name);
    if (!info.suffix().isEmpty() && !name.endsWith(u'.')) {
        ext = info.suffix();
        base = name.left(name.size() - ext.size() - 1);
    }
    QStringList candidates;
    const auto m = scaled.match(base);
    if (m.hasMatch()) {
        candidates << base + u'.' + ext;
        base = m.captured(1);
    }
    candidates << base + QStringLiteral("@2x.") + ext << base + u'.' + ext << base + QStringLiteral("@3x.") + ext;
    if (!info.suffix().isEmpty())
        candidates << name;
    for (const QString& c : candidates) {
        const QString path = lookup(c);
        if (path.isEmpty())
            continue;
        const auto sm = scaled.match(QFileInfo(path).completeBaseName());
        return BundleImage{path, sm.hasMatch() ? sm.captured(2).toDouble() : 1.0};
    }
    return {};
}

void Bundle::refresh()
{
    QMutexLocker lock(&g_bundleMutex);
    g_index.built = false;
}

QString Bundle::versionShort() { return QStringLiteral(BOBOWO_VERSION_SHORT); }
QString Bundle::versionBuild() { return QStringLiteral(BOBOWO_VERSION_BUILD); }

QString Bundle::infoValue(const QString& key)
{
    if (key == QLatin1String("CFBundleVersion"))
        return versionBuild();
    if (key == QLatin1String("CFBundleShortVersionString"))
        return versionShort();
    if (key == QLatin1String("CFBundleName") || key == QLatin1String("CFBundleDisplayName"))
        return QStringLiteral("啵啵窝");
    return QString();
}

} // namespace platform
