/*
 * Checks how a VBUser becomes class-tagged JSON text and is read back, and that its token travels
 * through a secret store instead of the text. The fixture puts an in-memory sink in place of the
 * store before each test and takes it away afterwards, so a test can look at what was kept under a
 * key ending in the member's id. The last test works without a sink, against the platform's
 * file-backed store in a fresh sandbox.
 */
#include "core/session/PropertyList.h"
#include "core/session/VBUser.h"
#include "platform/foundation/SecretStore.h"
#include "platform/foundation/Values.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <QHash>
#include <gtest/gtest.h>

namespace {

// Records what goes to the secret store.
class RecordingSecrets : public SecretSink {
public:
    void write(const QString& key, const QString& value) override { values.insert(key, value); }
    // An unknown key reads as a null string, so a missing secret looks like an empty token to the
    // reader.
    QString read(const QString& key) override { return values.value(key); }
    void remove(const QString& key) override { values.remove(key); }
    QHash<QString, QString> values;
};

class Serialization : public ::testing::Test {
protected:
    void SetUp() override
    {
        secrets = std::make_shared<RecordingSecrets>();
        // The sink is shared: the fixture keeps its own pointer so that the tests can inspect the
        // stored values after serializing.
        setSecretSink(secrets);
    }
    // The sink is set for the whole process. Left in place, it would go on catching the tokens of
    // later tests.
    void TearDown() override { setSecretSink(nullptr); }
    std::shared_ptr<RecordingSecrets> secrets;
};

// The member is built from service keys (id, name, cityname) and mixes kinds on purpose: numbers
// given as text, a null icon, an object as a value, and a name with quotes and a blank that need
// care in JSON.
VBUser sampleMember()
{
    return VBUser::userFromJsonDic(platform::readJson(R"({
        "id": 1001, "tId": 2002, "token": "s3cr3t-token", "woName": "doudou", "password": "hunter2",
        "email": "a@b.cn", "name": "豆豆 \"小\"", "sex": "1", "birthday": "2012-03-05",
        "icon": null, "bigIcon": "http://x/big.png", "wtype": 3, "createTime": 1386000000000,
        "hasProfile": true, "advise": {"k": [1, 2]}, "friendPush": 0, "commentsPush": 1,
        "score": "120", "cityname": "北京", "utype": "vip"})"));
}

TEST_F(Serialization, TextCarriesClassTagAndPropertyNames)
{
    const VBUser u = sampleMember();
    const QString text = BNJSON::serializedString(u);
    ASSERT_FALSE(text.isNull());
    // The name itself holds a blank, so a blank alone proves nothing; only a colon followed by a
    // blank gives indented JSON away.
    EXPECT_FALSE(text.contains(' ') && text.contains(": ")) << "compact JSON";
    const QVariantMap d = platform::readJson(text.toUtf8()).toMap();
    EXPECT_EQ(d.value("BN_KEY_CLASS_NAME").toString(), QStringLiteral("VBUser"));
    EXPECT_EQ(d.value("woid").toLongLong(), 1001);
    EXPECT_FALSE(d.contains("id")) << "property names, not service keys";
    EXPECT_EQ(d.value("nickname").toString(), QStringLiteral("豆豆 \"小\""));
    EXPECT_FALSE(d.contains("name"));
    EXPECT_EQ(d.value("city").toString(), QStringLiteral("北京"));
    EXPECT_FALSE(d.contains("cityname"));
    EXPECT_EQ(d.value("isMale").toLongLong(), 1);
    EXPECT_EQ(d.value("hasProfile").typeId(), QMetaType::LongLong) << "flags are written as 1 or 0";
    EXPECT_EQ(d.value("hasProfile").toLongLong(), 1);
    EXPECT_EQ(d.value("friendPush").toLongLong(), 0);
    EXPECT_EQ(d.value("score").toLongLong(), 120);
    // Icon came in as JSON null and phone was not given at all. The two differ in memory, but both
    // are absent from the text.
    EXPECT_FALSE(d.contains("icon")) << "a null marker is left out";
    EXPECT_FALSE(d.contains("phone")) << "nil is left out";
    EXPECT_FALSE(d.contains("password")) << "the password is never written";
    EXPECT_FALSE(d.contains("token")) << "the token goes to the secret store";
    // Searching the raw text also catches the values under some unexpected key, which the lookups
    // by name above would miss.
    EXPECT_FALSE(text.contains("hunter2"));
    EXPECT_FALSE(text.contains("s3cr3t-token"));
    EXPECT_EQ(secrets->values.value(QStringLiteral("VBUser.token.1001")), QStringLiteral("s3cr3t-token"));
}

TEST_F(Serialization, RoundTripGivesTheSameMember)
{
    const VBUser u = sampleMember();
    auto back = BNJSON::deserializedObjectAs<VBUser>(BNJSON::serializedString(u));
    ASSERT_TRUE(back);
    // Walks every field, so a newly added property is covered without touching the test. Which
    // comparison applies depends on the field's kind.
    for (int i = 0; i < VBUser::FieldCount; ++i) {
        const auto f = VBUser::Field(i);
        SCOPED_TRACE(VBUser::propertyName(f).toStdString());
        if (f == VBUser::Password) {
            EXPECT_FALSE(back->value(f).isValid());
        } else if (u.value(f).typeId() == QMetaType::Nullptr) {
            EXPECT_FALSE(back->value(f).isValid()) << "null markers come back nil";
        } else if (VBUser::kind(f) == PropertyKind::Integer || VBUser::kind(f) == PropertyKind::Bool) {
            // Compared as integers because flags change kind on the way: true is written as 1 and
            // comes back as a number.
            EXPECT_EQ(platform::toInteger(back->value(f)), platform::toInteger(u.value(f)));
        } else {
            EXPECT_EQ(back->value(f), u.value(f));
        }
    }
    EXPECT_EQ(back->token(), QStringLiteral("s3cr3t-token")) << "read back from the secret store";
}

// The store key ends in the member's id. With no id there is no key to file the token under, so it
// is dropped from both the text and the store and cannot be read back.
TEST_F(Serialization, MemberWithoutIdKeepsNoToken)
{
    VBUser u;
    u.setToken(QStringLiteral("orphan"));
    const QString text = BNJSON::serializedString(u);
    EXPECT_FALSE(text.contains("orphan"));
    EXPECT_TRUE(secrets->values.isEmpty());
    auto back = BNJSON::deserializedObjectAs<VBUser>(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->token().isEmpty());
    // Scalars always have a value, as they did on the original.
    const QVariantMap d = platform::readJson(text.toUtf8()).toMap();
    EXPECT_EQ(d.value("score").toLongLong(), 0);
    EXPECT_EQ(d.value("isMale").toLongLong(), 0);
}

TEST_F(Serialization, ClearedTokenLeavesTheStore)
{
    VBUser u = sampleMember();
    // Called for its side effect: serializing is what writes the token to the store. The second
    // call, with a nil token, has to remove the entry, or the old token would return at the next
    // read.
    BNJSON::serializedString(u);
    ASSERT_TRUE(secrets->values.contains("VBUser.token.1001"));
    u.setToken(QVariant());
    BNJSON::serializedString(u);
    EXPECT_FALSE(secrets->values.contains("VBUser.token.1001"));
}

// In turn: text that is not JSON, JSON that is not a dictionary, an unknown class name, a missing
// class tag, and a null string.
TEST_F(Serialization, BadTextsGiveNothing)
{
    EXPECT_FALSE(BNJSON::deserializedObject(QStringLiteral("not json")));
    EXPECT_FALSE(BNJSON::deserializedObject(QStringLiteral("[1,2]")));
    EXPECT_FALSE(BNJSON::deserializedObject(QStringLiteral(R"({"BN_KEY_CLASS_NAME":"NoSuchClass","woid":1})")));
    EXPECT_FALSE(BNJSON::deserializedObject(QStringLiteral(R"({"woid":1})")));
    EXPECT_FALSE(BNJSON::deserializedObject(QString()));
}

TEST_F(Serialization, TextGivenToANumberIsStoredAsItIs)
{
    auto u = BNJSON::deserializedObjectAs<VBUser>(
        QStringLiteral(R"({"BN_KEY_CLASS_NAME":"VBUser","woid":"77","score":"31","hasProfile":1,"city":null})"));
    ASSERT_TRUE(u);
    // An id sent as text stays text, while score and hasProfile from the same dictionary are
    // converted to their own types.
    EXPECT_EQ(u->woid().typeId(), QMetaType::QString);
    EXPECT_EQ(u->score(), 31);
    EXPECT_TRUE(u->hasProfile());
    EXPECT_FALSE(u->value(VBUser::City).isValid());
}

TEST(SerializationSecrets, TokenGoesToThePlatformSecretStoreOnly)
{
    testing_support::FreshSandbox sandbox;
    // Without a sink, tokens go to platform::SecretStore. The sandbox is created first so that the
    // store's file lies inside it.
    setSecretSink(nullptr);
    platform::SecretStore::setBackend(platform::SecretStore::Backend::File);
    VBUser u = sampleMember();
    const QString text = BNJSON::serializedString(u);
    EXPECT_EQ(platform::SecretStore::secret(QStringLiteral("VBUser.token.1001")), QStringLiteral("s3cr3t-token"));
    auto back = BNJSON::deserializedObjectAs<VBUser>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->token(), QStringLiteral("s3cr3t-token"));
    // No other file of the sandbox holds the token.
    QDirIterator it(sandbox.root(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The store's own file is the one place where the token may appear.
        if (path == platform::SecretStore::filePath())
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("s3cr3t-token")) << path.toStdString();
    }
    platform::SecretStore::removeSecret(QStringLiteral("VBUser.token.1001"));
}

} // namespace
