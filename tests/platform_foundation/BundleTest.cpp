/*
 * Checks how the bundle finds pictures and resources, which paths it accepts as its own, and how
 * its version texts agree. The fixture builds a small bundle in a temporary folder, names that
 * folder in an environment variable and refreshes the bundle so that lookups use it. Both the
 * variable and what the bundle has read are shared by the whole process, so teardown clears the
 * one and refreshes the other. The version test needs no folder and runs without the fixture.
 */
#include "platform/foundation/Bundle.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace platform;

namespace {

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("images/sub");
        // Three kinds of picture: one with just a @2x file, one with just a plain file in a
        // subfolder, and one with both.
        write("images/icon_home@2x.png");
        write("images/sub/splash.png");
        write("images/both.png");
        write("images/both@2x.png");
        write("raceAndFamily.jsonText");
        qputenv("BOBOWO_BUNDLE_DIR", dir.path().toUtf8());
        // Must follow the variable and the files, since the refresh is what makes the bundle take
        // up the new folder.
        Bundle::refresh();
    }
    void TearDown() override
    {
        qunsetenv("BOBOWO_BUNDLE_DIR");
        Bundle::refresh();
    }
    // Creates a file whose content is its own relative path. The folder must exist already, as
    // opening a file does not create it.
    void write(const QString& rel)
    {
        QFile f(dir.filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rel.toUtf8());
    }
    QTemporaryDir dir;
};

struct ImageCase {
    const char* name;
    const char* file; // relative to the bundle folder, "" for none
    qreal scale;
};

TEST_F(BundleTest, PictureNamesResolveToTheSameFileWithScale)
{
    const ImageCase cases[] = {
        {"icon_home", "images/icon_home@2x.png", 2},
        {"icon_home.png", "images/icon_home@2x.png", 2},
        {"icon_home@2x.png", "images/icon_home@2x.png", 2},
        {"icon_home@2x", "images/icon_home@2x.png", 2},
        {"splash", "images/sub/splash.png", 1},
        {"splash.png", "images/sub/splash.png", 1},
        {"splash@2x.png", "images/sub/splash.png", 1},
        {"both", "images/both@2x.png", 2},
        {"both.png", "images/both@2x.png", 2},
        {"missing", "", 1},
        {"", "", 1},
    };
    for (const ImageCase& c : cases) {
        const BundleImage img = Bundle::imageNamed(c.name);
        if (QByteArray(c.file).isEmpty()) {
            EXPECT_TRUE(img.isNull()) << c.name;
            continue;
        }
        EXPECT_EQ(QDir::cleanPath(img.path), QDir::cleanPath(dir.filePath(c.file))) << c.name;
        EXPECT_EQ(img.scale, c.scale) << c.name;
    }
}

TEST_F(BundleTest, ResourceByNameAndType)
{
    EXPECT_EQ(QDir::cleanPath(Bundle::pathForResource("raceAndFamily", "jsonText")),
              QDir::cleanPath(dir.filePath("raceAndFamily.jsonText")));
    EXPECT_EQ(QDir::cleanPath(Bundle::pathForResource("images/sub/splash.png")),
              QDir::cleanPath(dir.filePath("images/sub/splash.png")));
    EXPECT_TRUE(Bundle::pathForResource("nothing", "here").isEmpty());
    // The fixture writes no settings.json, so a hit has to come from another folder than the
    // temporary one.
    EXPECT_FALSE(Bundle::pathForResource("settings.json").isEmpty()) << "the shipped folders are searched too";
}

TEST_F(BundleTest, OnlyFilesInsideTheBundleBelongToIt)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    QFile(outside.filePath("secret.png")).open(QIODevice::WriteOnly);
    // The link itself lies inside the bundle but its target does not, so the check has to go by
    // the target.
    QFile::link(outside.filePath("secret.png"), dir.filePath("images/link.png"));
    // Begins with the bundle's own path, then climbs out: images/.. is the bundle folder, and one
    // more .. is the temporary root, from which the relative path leads to the outside file.
    // Comparing the beginning of the text would accept it.
    const QString escape = dir.filePath("images/../../") + QDir(QDir::tempPath()).relativeFilePath(outside.filePath("secret.png"));
    const struct {
        QString path;
        bool inside;
    } table[] = {{dir.filePath("images/sub/splash.png"), true},
                 {dir.filePath("images/sub/../both.png"), true},
                 {dir.filePath("images/missing.png"), false},
                 {dir.filePath("images/sub"), false},
                 {outside.filePath("secret.png"), false},
                 {escape, false},
                 {dir.filePath("images/link.png"), false},
                 {QString(), false}};
    for (const auto& row : table)
        EXPECT_EQ(Bundle::containsFile(row.path), row.inside) << qPrintable(row.path);
}

TEST(BundleVersion, TextsComeFromTheProjectVersion)
{
    EXPECT_EQ(Bundle::versionShort(), QStringLiteral(BOBOWO_VERSION_SHORT));
    EXPECT_EQ(Bundle::versionBuild(), QStringLiteral(BOBOWO_VERSION_BUILD));
    EXPECT_EQ(Bundle::infoValue("CFBundleShortVersionString"), Bundle::versionShort());
    EXPECT_EQ(Bundle::infoValue("CFBundleVersion"), Bundle::versionBuild());
    EXPECT_FALSE(Bundle::versionShort().isEmpty());
    // The build text is the short version without its dots, so 1.2.3 would go with 123.
    QString digits = Bundle::versionShort();
    digits.remove('.');
    EXPECT_EQ(Bundle::versionBuild(), digits);
}

} // namespace
