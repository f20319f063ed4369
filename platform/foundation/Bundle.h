#pragma once
#include <QString>
#include <QStringList>

// The application bundle: shipped resources by name (in the folders of
// platform::bundleDirectories(), sub-folders included) and the version texts.
namespace platform {

struct BundleImage {
    QString path;     // empty when not found
    qreal scale = 1;  // 2 for "@2x" files, 3 for "@3x"
    bool isNull() const { return path.isEmpty(); }
};

class Bundle {
public:
    // A resource file by name and optional type ("raceAndFamily", "jsonText"),
    // or by a relative path. Empty when not found.
    static QString pathForResource(const QString& name, const QString& type = QString());
    // A picture by name: "name", "name.png" and "name@2x.png" all find the
    // same file; the "@2x" variant is preferred (the phone's screen scale is
    // 2), and the scale comes from the file name.
    static BundleImage imageNamed(const QString& name);
    // Whether the path names an existing file inside the bundle's folders
    // (links and ".." resolved first).
    static bool containsFile(const QString& path);
    // Re-reads the folders (after tests add files).
    static void refresh();

    // "CFBundleShortVersionString" and "CFBundleVersion": the project version
    // and its digits ("1.0.0" and "100").
    static QString versionShort();
    static QString versionBuild();
    // A bundle information value by its key ("CFBundleVersion", ...).
    static QString infoValue(const QString& key);
};

} // namespace platform
