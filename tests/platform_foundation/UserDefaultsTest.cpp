/*
 * Checks that UserDefaults carries typed values through its file, layers registered defaults under
 * stored ones, and copes with odd input and damaged files. The fixture gives each test a new
 * sandbox whose defaultsFilePath() is the file under test. To prove that something reached the
 * disk, a test lets one object write and then opens a second one on the same path, which has just
 * the file to go by.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Sandbox.h"
#include "tests/support/TestSupport.h"

#include <QFile>

using namespace platform;
using testing_support::FreshSandbox;
using testing_support::waitFor;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    FreshSandbox sandbox;
};

TEST_F(UserDefaultsTest, SurvivesARestartWithEveryKindKept)
{
    // The last three digits are milliseconds, which a file format with whole seconds would lose.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1400000000123, Qt::UTC);
    // The explicit length is needed because the data starts with a zero byte, where a length found
    // by scanning would stop at 0. Eleven takes in the literal's closing zero too.
    const QByteArray data("\x00\x01\xFF binary", 11);
    // Has a plain text under a key shaped like a type tag; it must come back as an ordinary map
    // entry and not be decoded as data.
    const QVariantMap nested{{"n", qint64(1)}, {"pic", data}, {"$data", "looks like a tag"}};
    {
        UserDefaults d(Sandbox::defaultsFilePath());
        d.setBool("KEY_FLAG", true);
        d.setInteger("KEY_APP_BOOT_COUNT 1.0.0", 5);
        d.setDouble("KEY_D", 2.5);
        d.setObject("KEY_TEXT", "啵啵");
        d.setObject("KEY_LIST", QVariantList{"a", qint64(2), when});
        d.setObject("KEY_MAP", nested);
        d.setObject("KEY_DATA", data);
        d.setObject("KEY_DATE", when);
        d.setObject("KEY_TAGGED", QVariantMap{{"$date", "not a date"}});
        EXPECT_TRUE(d.synchronize());
    }
    UserDefaults again(Sandbox::defaultsFilePath());
    // Checks the stored type as well, since boolForKey could also answer true for a number.
    EXPECT_EQ(again.objectForKey("KEY_FLAG").typeId(), QMetaType::Bool);
    EXPECT_TRUE(again.boolForKey("KEY_FLAG"));
    EXPECT_EQ(again.integerForKey("KEY_APP_BOOT_COUNT 1.0.0"), 5);
    EXPECT_EQ(again.objectForKey("KEY_APP_BOOT_COUNT 1.0.0").typeId(), QMetaType::LongLong);
    EXPECT_DOUBLE_EQ(again.doubleForKey("KEY_D"), 2.5);
    EXPECT_EQ(again.stringForKey("KEY_TEXT"), "啵啵");
    EXPECT_EQ(again.arrayForKey("KEY_LIST"), (QVariantList{"a", qint64(2), when}));
    EXPECT_EQ(again.dictionaryForKey("KEY_MAP"), nested);
    EXPECT_EQ(again.dataForKey("KEY_DATA"), data);
    EXPECT_EQ(again.dateForKey("KEY_DATE"), when);
    EXPECT_EQ(again.dictionaryForKey("KEY_TAGGED"), (QVariantMap{{"$date", "not a date"}}));
}

TEST_F(UserDefaultsTest, ChangesAreWrittenWithoutAnExplicitSynchronize)
{
    {
        UserDefaults d(Sandbox::defaultsFilePath());
        d.setInteger("a", 1);
        ASSERT_TRUE(waitFor([] { return QFile::exists(Sandbox::defaultsFilePath()); }));
        // The file already exists, so waiting for it would prove nothing about this change; the
        // destructor at the end of the scope has to write it.
        d.setInteger("b", 2); // written when the object goes
    }
    UserDefaults again(Sandbox::defaultsFilePath());
    EXPECT_EQ(again.integerForKey("a"), 1);
    EXPECT_EQ(again.integerForKey("b"), 2);
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAnswerUntilSetAndAreNotWritten)
{
    UserDefaults d(Sandbox::defaultsFilePath());
    d.registerDefaults({{"KEY_PUSH_ON", true}, {"KEY_N", 3}});
    EXPECT_TRUE(d.boolForKey("KEY_PUSH_ON"));
    d.setBool("KEY_PUSH_ON", false);
    EXPECT_FALSE(d.boolForKey("KEY_PUSH_ON"));
    // Removing the stored false uncovers the registered true again, so registration is a layer
    // beneath and not an initial value.
    d.removeObject("KEY_PUSH_ON");
    EXPECT_TRUE(d.boolForKey("KEY_PUSH_ON"));
    // A real change gives synchronize() something to write, so the file can be inspected for
    // registered keys.
    d.setInteger("x", 1);
    ASSERT_TRUE(d.synchronize());
    UserDefaults again(Sandbox::defaultsFilePath());
    // Tests validity and not the number, because integerForKey would give 0 for a missing key and
    // hide the difference.
    EXPECT_FALSE(again.objectForKey("KEY_N").isValid());
}

TEST_F(UserDefaultsTest, ReadingsConvertLikeServiceValues)
{
    UserDefaults d(Sandbox::defaultsFilePath());
    d.setObject("t", "12abc");
    d.setObject("y", "YES");
    d.setObject("n", 523.7);
    EXPECT_EQ(d.integerForKey("t"), 12);
    EXPECT_TRUE(d.boolForKey("y"));
    EXPECT_EQ(d.stringForKey("n"), "523.7");
    EXPECT_TRUE(d.stringForKey("missing").isNull());
    // Asking for the wrong kind gives an empty result; the text is not wrapped into a list of one.
    EXPECT_TRUE(d.arrayForKey("t").isEmpty());
    EXPECT_TRUE(d.dataForKey("t").isNull());
    EXPECT_FALSE(d.dateForKey("n").isValid());
}

TEST_F(UserDefaultsTest, GuardedSetterNeverDeletesAndNilSetRemoves)
{
    UserDefaults d(Sandbox::defaultsFilePath());
    d.setObject("SinaWeiboAuthData", QVariantMap{{"uid", "1"}});
    // An invalid value makes setObject2 return false and leave the entry alone, while the same
    // value passed to setObject below removes it.
    EXPECT_FALSE(d.setObject2("SinaWeiboAuthData", QVariant()));
    EXPECT_FALSE(d.setObject2(QString(), "x"));
    EXPECT_TRUE(d.objectForKey("SinaWeiboAuthData").isValid());
    d.setObject("SinaWeiboAuthData", QVariant());
    EXPECT_FALSE(d.objectForKey("SinaWeiboAuthData").isValid());
    // A QObject pointer is a kind the store does not accept, so the call reports false and no
    // entry appears.
    EXPECT_FALSE(d.setObject("obj", QVariant::fromValue(static_cast<QObject*>(nullptr))));
    EXPECT_FALSE(d.objectForKey("obj").isValid());
}

TEST_F(UserDefaultsTest, BrokenFileReadsAsEmptyAndIsReplaced)
{
    {
        QFile f(Sandbox::defaultsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{broken");
    }
    UserDefaults d(Sandbox::defaultsFilePath());
    EXPECT_TRUE(d.dictionaryRepresentation().isEmpty());
    d.setInteger("k", 9);
    ASSERT_TRUE(d.synchronize());
    // A temporary object reads the file afresh, so the 9 comes from disk and not from d.
    EXPECT_EQ(UserDefaults(Sandbox::defaultsFilePath()).integerForKey("k"), 9);
}

TEST_F(UserDefaultsTest, FileHoldingNullsStillTakesChangesAndKeepsThem)
{
    {
        QFile f(Sandbox::defaultsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written by hand to put nulls at the top level and inside a list. Loading, changing one
        // key and saving must carry them through unchanged.
        f.write(R"({"a":null,"b":[null,1.5,"2",true],"kept":"x"})");
    }
    {
        UserDefaults d(Sandbox::defaultsFilePath());
        d.setInteger("k", 9);
        ASSERT_TRUE(d.synchronize());
    }
    UserDefaults again(Sandbox::defaultsFilePath());
    EXPECT_EQ(again.integerForKey("k"), 9);
    EXPECT_EQ(again.stringForKey("kept"), "x");
    // The null keeps its place as the first of four elements; dropping it would shift the rest.
    EXPECT_EQ(again.arrayForKey("b"), (QVariantList{QVariant::fromValue(nullptr), 1.5, "2", true}));
    EXPECT_EQ(again.objectForKey("a").typeId(), QMetaType::Nullptr);
}

TEST_F(UserDefaultsTest, StandardFollowsTheSandbox)
{
    UserDefaults::standard().setInteger("k", 1);
    EXPECT_EQ(UserDefaults::standard().filePath(), Sandbox::defaultsFilePath());
    {
        FreshSandbox other;
        // The standard object must now read the inner sandbox's file, where k was not set, and so
        // gives 0.
        EXPECT_EQ(UserDefaults::standard().integerForKey("k"), 0);
    }
    // Sets the fixture's root explicitly, so the last check does not depend on what leaving the
    // inner sandbox does to it. The value 1 must have survived the switch without a synchronize()
    // call.
    Sandbox::setRoot(sandbox.root());
    EXPECT_EQ(UserDefaults::standard().integerForKey("k"), 1);
}

} // namespace
