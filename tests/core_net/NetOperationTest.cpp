/*
 * Sends requests through NetOperation to a scripted test service and checks both what arrives
 * there and what comes back to the callbacks. A test first enqueues replies for a path, then
 * sends, then reads the decoded requests; replies for one path are used up in the order they were
 * queued. Base address, device token, user and reachability flags live in process-wide objects, so
 * the fixture sets them before each of its tests. The parsing, naming and reachability rules are
 * checked directly, without the service.
 */
#include "core/net/NetOperation.h"
#include "core/net/NetStatus.h"
#include "core/net/Scrambler.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/Values.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

using testing_support::spin;
using testing_support::waitFor;
namespace RF = platform::reachability_flags;

namespace {

// The platform's reachability feed, driven by the test.
struct TestFlags {
    // A value publishes those flags, while nullopt marks the feed as unreadable, which is a
    // different state from flags that are all clear, even though both are expected to read as 0.
    void set(std::optional<quint32> f)
    {
        if (f)
            platform::ReachabilityFeed::instance().setFlags(*f);
        else
            platform::ReachabilityFeed::instance().setUnavailable();
    }
};

// The object holds no flags of its own. What is set goes to the process-wide feed and stays there
// until the next call, so tests that change it put plain Reachable back at the end.
TestFlags* testFlags()
{
    static TestFlags f;
    return &f;
}

// Collects how one request ended. done is set by both callbacks and is what the waits poll;
// succeeded tells which of them ran, and a code still at -1 alongside it means that the success
// callback never wrote one.
struct Outcome {
    bool done = false;
    bool succeeded = false;
    QVariant reply;
    qint64 code = -1;
    platform::HttpError error;
};

// The callback writes through a reference, so the Outcome has to live until the request has ended.
// Tests therefore wait for done, even after a cancel, before their locals go out of scope.
NetOperation::Success recordSuccess(Outcome& o)
{
    return [&o](platform::HttpOperation&, const QVariant& reply, qint64 code) {
        o.done = true;
        o.succeeded = true;
        o.reply = reply;
        o.code = code;
    };
}

// Leaves reply and code as they were, so after a failure only error carries information.
NetOperation::Failure recordFailure(Outcome& o)
{
    return [&o](platform::HttpOperation&, const platform::HttpError& e) {
        o.done = true;
        o.succeeded = false;
        o.error = e;
    };
}

// Gives each test a running service, a Wi-Fi style connection and nobody logged in. Tests that
// need another state change it after SetUp.
class Envelope : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        // The base class has to come first, since baseUrl() below is taken from the service it
        // sets up.
        ServiceTest::SetUp();
        // Reachable without IsWWAN reads as status 2, the "netstatus" that the tests expect unless
        // they set other flags.
        testFlags()->set(quint32(RF::Reachable));
        DataCenter::singleton().setBaseUrlString(baseUrl());
        DataCenter::singleton().setDeviceToken(QStringLiteral("00000000"));
        VovePortal::share().setUser(nullptr);
    }
    void TearDown() override
    {
        VovePortal::share().setUser(nullptr);
        // The hooks installed by tests capture locals by reference. Clearing them here keeps a
        // request of a later test from calling into variables that no longer exist.
        NetOperation::setLoadingPromptHider({});
        NetOperation::setImageCacheFileNamer({});
        ServiceTest::TearDown();
    }

    // Sends one request and waits for its end.
    Outcome send(const QString& path, const NetOperation::Params& params, const QImage& image = QImage())
    {
        // Either callback ends the wait, so a refused or failed request returns normally as well,
        // and the caller has to check succeeded.
        Outcome o;
        NetOperation::operationStartImmediatelyWithPath(path, image, params, recordSuccess(o), recordFailure(o));
        EXPECT_TRUE(waitFor([&] { return o.done; }, 8000)) << path.toStdString();
        return o;
    }

    // Changes the session for all requests that follow in the test: the id appears as "woid" in
    // the common parameters, token and tId in the business parameters.
    void logIn(qint64 id, const QString& token, qint64 tId)
    {
        auto u = std::make_shared<VBUser>();
        u->setWoid(id);
        u->setToken(token);
        u->setTId(tId);
        VovePortal::share().setUser(u);
    }
};

// Checks one complete request as the service decodes it: the order of the parts, the query, the
// business JSON and the common parameters.
TEST_F(Envelope, ServiceAcceptsTheEnvelope)
{
    service().enqueue("friend/addFrnd", fixture::Reply::code(0, QStringLiteral("ok")));
    const Outcome o = send("friend/addFrnd", QVariantMap{{"frndId", 42}, {"昵称", QStringLiteral("豆豆")}});
    ASSERT_TRUE(o.succeeded) << o.error.description.toStdString() << " / " << service().refusals().join(';').toStdString();
    EXPECT_EQ(o.code, 0);
    const auto reqs = service().requests("friend/addFrnd");
    ASSERT_EQ(reqs.size(), 1);
    const fixture::DecodedRequest& r = reqs.first();
    QStringList names;
    for (const auto& p : r.parts)
        names << p.name;
    EXPECT_EQ(names, (QStringList{"cparam", "bparam"}));
    EXPECT_EQ(r.query, (QList<QPair<QString, QString>>{{"cp", "0"}, {"re", "0"}, {"ke", "pebbletorn"}}));
    EXPECT_EQ(r.business.value("frndId").toInt(), 42);
    EXPECT_EQ(r.business.value("昵称").toString(), QStringLiteral("豆豆"));
    // None of the values sent contains a space, so a space could only come from the formatting of
    // the JSON.
    EXPECT_FALSE(r.businessText.contains(' ')) << "compact JSON";
    EXPECT_TRUE(r.businessText.contains("豆豆")) << "non-ASCII written as it is";
    // The common parameters, in full.
    const QJsonObject c = r.common;
    EXPECT_EQ(c.value("cid").toString(), QStringLiteral("PNTXC7110"));
    EXPECT_EQ(c.value("pid").toString(), QStringLiteral("10000"));
    EXPECT_EQ(c.value("did").toString(), QStringLiteral("00000000"));
    EXPECT_EQ(c.value("vid").toString(), VBUtility::versionBuild());
    EXPECT_EQ(c.value("clientver").toString(), VBUtility::versionShort());
    EXPECT_EQ(c.value("msg").toString(), QString());
    // An absent key would also read as an empty text, so the type is checked to prove that the key
    // was sent. The texts that depend on the machine are tested for their type alone.
    EXPECT_TRUE(c.value("msg").isString());
    EXPECT_TRUE(c.value("aid").isString());
    EXPECT_TRUE(c.value("model").isString());
    EXPECT_TRUE(c.value("osvers").isString());
    EXPECT_EQ(c.value("netstatus").toInt(), 2);
    EXPECT_EQ(c.value("telecom").toInt(), 0) << "a desktop has no carrier";
    EXPECT_EQ(c.value("screen").toString(), NetOperation::PlatformString());
    EXPECT_FALSE(c.contains("woid")) << "nobody is logged in";
    // The address is optional: a machine that offers none sends no "mac" key, so only the form of
    // a present one is checked.
    if (c.contains("mac")) {
        EXPECT_TRUE(QRegularExpression("^[0-9A-F]{12}$").match(c.value("mac").toString()).hasMatch());
    }
    // Twelve keys are required above. "mac" makes thirteen and "woid" would make fourteen, so the
    // bounds hold on machines with and without an address.
    EXPECT_LE(c.size(), 14);
    EXPECT_GE(c.size(), 12);
}

// Credentials are added only if someone is logged in, the caller passed parameters, and these hold
// no "token" of their own. The login stays in force for the last two requests, so what they lack
// is due to their parameters and not to the session.
TEST_F(Envelope, TokenRule)
{
    const QString path = "user/info";
    for (int i = 0; i < 4; ++i)
        service().enqueue(path, fixture::Reply::code(0));

    // Logged out, no token of its own: neither "token" nor "tId".
    ASSERT_TRUE(send(path, QVariantMap{{"a", 1}}).succeeded);
    // Logged in: the session's credentials are added.
    logIn(1001, QStringLiteral("tok-1001"), 77);
    ASSERT_TRUE(send(path, QVariantMap{{"a", 1}}).succeeded);
    // The caller's own token: sent unchanged, no "tId" added.
    ASSERT_TRUE(send(path, QVariantMap{{"token", QStringLiteral("mine")}}).succeeded);
    // No parameters at all: "{}" without credentials.
    ASSERT_TRUE(send(path, std::nullopt).succeeded);

    const auto reqs = service().requests(path);
    ASSERT_EQ(reqs.size(), 4);
    EXPECT_EQ(reqs[0].business, (QJsonObject{{"a", 1}}));
    EXPECT_EQ(reqs[1].business, (QJsonObject{{"a", 1}, {"token", "tok-1001"}, {"tId", 77}}));
    EXPECT_EQ(reqs[2].business, (QJsonObject{{"token", "mine"}}));
    EXPECT_EQ(reqs[3].businessText, QByteArray("{}"));
    // Compares the part as it was transmitted, which pins the encoding of the empty object as well
    // as its decoded text.
    EXPECT_EQ(reqs[3].parts.last().data, VBUtility::encryptBytes("{}", "pebbletorn", 90));
}

// The two credentials are decided separately: an empty token leaves its key out, while tId 9 still
// goes. The empty map also differs from the nullopt in TokenRule, since it does receive
// credentials.
TEST_F(Envelope, EmptyTokenIsNotSentButTIdIs)
{
    service().enqueue("user/info", fixture::Reply::code(0));
    logIn(5, QString(), 9);
    ASSERT_TRUE(send("user/info", QVariantMap{}).succeeded);
    EXPECT_EQ(service().requests("user/info").first().business, (QJsonObject{{"tId", 9}}));
}

// The common parameters are gathered anew for each request. Each step changes the shared state
// between two sends, and the matching request must show the new value while the earlier ones keep
// the old.
TEST_F(Envelope, CommonParametersFollowPushTokenLoginAndReachability)
{
    for (int i = 0; i < 3; ++i)
        service().enqueue("user/info", fixture::Reply::code(0));
    ASSERT_TRUE(send("user/info", QVariantMap{}).succeeded);
    DataCenter::singleton().setDeviceToken(QStringLiteral("a1b2c3d4e5"));
    logIn(1001, QStringLiteral("t"), 1);
    ASSERT_TRUE(send("user/info", QVariantMap{}).succeeded);
    testFlags()->set(quint32(RF::Reachable | RF::IsWWAN));
    // Confirms that the new flags have reached NetStatus before the request that is to carry them
    // is built.
    EXPECT_EQ(NetStatus::sharedInstance().currentReachabilityStatus(), 1u);
    ASSERT_TRUE(send("user/info", QVariantMap{}).succeeded);
    testFlags()->set(quint32(RF::Reachable));

    const auto reqs = service().requests("user/info");
    ASSERT_EQ(reqs.size(), 3);
    EXPECT_EQ(reqs[0].common.value("did").toString(), QStringLiteral("00000000"));
    EXPECT_FALSE(reqs[0].common.contains("woid"));
    EXPECT_EQ(reqs[1].common.value("did").toString(), QStringLiteral("a1b2c3d4e5"));
    EXPECT_EQ(reqs[1].common.value("woid").toInt(), 1001);
    EXPECT_EQ(reqs[1].common.value("netstatus").toInt(), 2);
    EXPECT_EQ(reqs[2].common.value("netstatus").toInt(), 1);
}

TEST_F(Envelope, CommonParametersFromTheDeviceFacts)
{
    // Starts from the real facts of the machine, so fields the test does not name keep valid
    // values.
    platform::DeviceFacts facts = platform::DeviceInfo::current();
    facts.model = QStringLiteral("iPhone");
    facts.systemVersion = QStringLiteral("7.1");
    facts.machine = QStringLiteral("iPhone5,2");
    facts.macAddress = QString();
    facts.carrierNetworkCode = QStringLiteral("01");
    platform::DeviceInfo::setOverride(facts);
    service().enqueue("user/info", fixture::Reply::code(0));
    // The variable is prepared for the second override before the first request goes out. That
    // request is still expected to show the facts as they stood when setOverride() was called.
    facts.machine = QStringLiteral("Pet9,9");
    facts.macAddress = QStringLiteral("A1B2C3D4E5F6");
    facts.carrierNetworkCode = QString();
    service().enqueue("user/info", fixture::Reply::code(0));
    ASSERT_TRUE(send("user/info", QVariantMap{}).succeeded);
    platform::DeviceInfo::setOverride(facts);
    ASSERT_TRUE(send("user/info", QVariantMap{}).succeeded);
    // The override is process-wide, so it is dropped as soon as both requests are through; the
    // checks below use only what the service recorded.
    platform::DeviceInfo::reset();
    const auto reqs = service().requests("user/info");
    ASSERT_EQ(reqs.size(), 2);
    EXPECT_EQ(reqs[0].common.value("model").toString(), QStringLiteral("iPhone"));
    EXPECT_EQ(reqs[0].common.value("osvers").toString(), QStringLiteral("7.1"));
    EXPECT_EQ(reqs[0].common.value("screen").toString(), QStringLiteral("iPhone 5 (model A1429, everything else)"));
    // The network code "01" maps to 3, and the empty code of the second request to 0, the same
    // value as for a device without a carrier.
    EXPECT_EQ(reqs[0].common.value("telecom").toInt(), 3);
    EXPECT_FALSE(reqs[0].common.contains("mac")) << "no address, no key";
    EXPECT_EQ(reqs[1].common.value("screen").toString(), QStringLiteral("Pet9,9")) << "unknown identifiers go unchanged";
    EXPECT_EQ(reqs[1].common.value("mac").toString(), QStringLiteral("A1B2C3D4E5F6"));
    EXPECT_EQ(reqs[1].common.value("telecom").toInt(), 0);
    EXPECT_EQ(reqs[1].common.size(), 13) << "all fourteen but woid, nobody being logged in";
}

// Six replies are queued for one path, and the sends below take them in that order. Adding or
// moving a reply means moving the matching send too.
TEST_F(Envelope, ReplyParsing)
{
    const QString path = "pic/get";
    fixture::Reply bare = fixture::Reply::jsonText(QByteArray());          // exactly the 20-byte prefix
    fixture::Reply oneByte = fixture::Reply::jsonText("7");                 // 21 bytes: a fragment
    fixture::Reply noStatus = fixture::Reply::jsonText(R"({"data":[1,2]})");
    fixture::Reply code120 = fixture::Reply::code(120, QStringLiteral("账号已在别处登录"), QJsonObject{{"x", 1}});
    fixture::Reply notJson = fixture::Reply::jsonText("<html>oops</html>");
    // raw() adds no prefix, so these four bytes are shorter than the part the parser has to skip.
    fixture::Reply shortRaw = fixture::Reply::raw("tiny", "application/json");
    for (const auto& r : {bare, oneByte, noStatus, code120, notJson, shortRaw})
        service().enqueue(path, r);

    const Outcome twenty = send(path, QVariantMap{});
    EXPECT_FALSE(twenty.succeeded) << "a reply of 20 bytes is a failure, not an empty success";
    EXPECT_EQ(twenty.error.domain, kReplyErrorDomain);
    EXPECT_EQ(twenty.error.code, kReplyParseErrorCode);

    // A fragment or an object without "bstatus" cannot be told from an
    // accepted reply: both fail as a reply that cannot be read.
    for (const char* what : {"fragment", "no bstatus"}) {
        const Outcome unread = send(path, QVariantMap{});
        EXPECT_FALSE(unread.succeeded) << what;
        EXPECT_EQ(unread.error.domain, kReplyErrorDomain) << what;
        EXPECT_EQ(unread.error.code, kReplyParseErrorCode) << what;
    }

    // A status other than 0 is still a success at this level: the reply was readable. The callback
    // gets the code 120 and has to judge it, with the description available in the reply.
    const Outcome coded = send(path, QVariantMap{});
    ASSERT_TRUE(coded.succeeded);
    EXPECT_EQ(coded.code, 120);
    EXPECT_EQ(platform::textFor(platform::mapFor(coded.reply.toMap(), "bstatus"), "desc"), QStringLiteral("账号已在别处登录"));
    EXPECT_EQ(platform::intFor(coded.reply.toMap(), "x"), 1);

    const Outcome garbage = send(path, QVariantMap{});
    EXPECT_FALSE(garbage.succeeded) << "text that is not JSON is a failure";
    EXPECT_EQ(garbage.error.code, kReplyParseErrorCode);
    EXPECT_FALSE(garbage.error.description.isEmpty());

    const Outcome tiny = send(path, QVariantMap{});
    EXPECT_FALSE(tiny.succeeded);
}

// Runs the parser alone over whole bodies. To be accepted, what follows the 20-byte prefix must be
// one JSON object whose "bstatus" is an object with a numeric code; white space around it and a
// number written as text are allowed.
TEST(ReplyReading, OnlyAnObjectWithItsStatusCodeIsAReply)
{
    // Twenty arbitrary letters are enough, since the parser skips the prefix by its length and
    // does not look for particular bytes.
    const QByteArray prefix(20, 'P');
    // In the rows that fail, code is only a filler; the loop compares it solely for accepted
    // replies.
    const struct {
        QByteArray body;
        bool ok;
        qint64 code;
        const char* what;
    } cases[] = {
        {prefix + R"({"bstatus":{"code":120,"desc":"x"},"data":[1]})", true, 120, "object"},
        {prefix + " \n" + R"({"bstatus":{"code":"7"}})" + "\t ", true, 7, "white space, code as text"},
        {prefix + R"({"bstatus":{"code":0},"info":null})", true, 0, "code 0"},
        {prefix + R"({"data":[1,2]})", false, 0, "no bstatus"},
        {prefix + R"({"bstatus":null})", false, 0, "bstatus null"},
        {prefix + R"({"bstatus":5})", false, 0, "bstatus a number"},
        {prefix + R"({"bstatus":{}})", false, 0, "no code"},
        {prefix + R"({"bstatus":{"code":"ok"}})", false, 0, "code not a number"},
        {prefix + R"([{"bstatus":{"code":3}}])", false, 0, "array"},
        {prefix + "7", false, 0, "number fragment"},
        {prefix + R"("text")", false, 0, "text fragment"},
        {prefix + "null", false, 0, "null fragment"},
        {prefix + "{}x", false, 0, "garbage after an object"},
        {prefix + "{} {}", false, 0, "two objects"},
        {prefix + "<html>oops</html>", false, 0, "not JSON"},
        {prefix + R"({"a":)", false, 0, "cut short"},
        {prefix, false, 0, "prefix only"},
        {QByteArray("tiny"), false, 0, "shorter than the prefix"},
    };
    for (const auto& c : cases) {
        const NetOperation::ParsedReply r = NetOperation::deserializeAsDictionary(c.body);
        EXPECT_EQ(r.ok, c.ok) << c.what;
        // The error text is empty exactly when the reply was accepted, so ok and error can never
        // contradict each other.
        EXPECT_EQ(r.error.isEmpty(), c.ok) << c.what;
        if (c.ok) {
            EXPECT_TRUE(r.reply.isDictionary()) << c.what;
            EXPECT_EQ(NetOperation::resultCode(r.reply), c.code) << c.what;
        } else {
            // A refused body must hand back no partial reply. Even "{}x", which begins with a
            // complete object, leaves a nil value.
            EXPECT_TRUE(r.reply.isNil()) << c.what;
        }
    }
}

// The parameter type of the success callback decides the form of the reply: a ServiceReply is read
// entry by entry, a QVariant receives the whole tree converted. The same reply is queued on two
// paths so that both forms can be compared.
TEST_F(Envelope, CallbacksReadTheReplyAsTheyAsk)
{
    const QJsonObject extra{{"data", QJsonObject{{"list", QJsonArray{1, 2, 3}}}}, {"url", "http://pic/1.jpg"}};
    service().enqueue("pic/a", fixture::Reply::code(7, QStringLiteral("说明"), extra));
    service().enqueue("pic/b", fixture::Reply::code(7, QStringLiteral("说明"), extra));

    // Read as a reply: entries converted one at a time.
    bool done = false;
    qint64 code = -1;
    QVariantList list;
    QString url;
    NetOperation::operationStartImmediatelyWithPath(
        "pic/a", QVariantMap{},
        [&](platform::HttpOperation&, const ServiceReply& reply, qint64 c) {
            code = c;
            list = platform::listFor(reply.mapFor("data"), "list");
            url = platform::toText(reply.value("url"));
            done = true;
        },
        {});
    // No failure callback is given, so a failed request would show up here as a wait that runs
    // out.
    ASSERT_TRUE(waitFor([&] { return done; }, 8000));
    EXPECT_EQ(code, 7);
    EXPECT_EQ(list, (QVariantList{1, 2, 3}));
    EXPECT_EQ(url, QStringLiteral("http://pic/1.jpg"));

    // Read as a QVariant: the whole reply converted, as before.
    const Outcome whole = send("pic/b", QVariantMap{});
    ASSERT_TRUE(whole.succeeded);
    EXPECT_EQ(whole.reply.typeId(), QMetaType::QVariantMap);
    EXPECT_EQ(whole.code, 7);
    const QVariantMap map = whole.reply.toMap();
    EXPECT_EQ(platform::textFor(platform::mapFor(map, "bstatus"), "desc"), QStringLiteral("说明"));
    EXPECT_EQ(platform::listFor(platform::mapFor(map, "data"), "list").size(), 3);
    EXPECT_EQ(platform::textFor(map, "url"), QStringLiteral("http://pic/1.jpg"));
}

// resultCode() is lenient: where it finds no usable code it answers 0, the same as for a real code
// 0. It cannot tell the two apart, which is why deserializeAsDictionary() has to refuse such
// replies first. {"bstatus":{}} is refused there but reads as 0 here.
TEST_F(Envelope, ResultCodeReadings)
{
    const struct {
        const char* json;
        qint64 code;
    } cases[] = {
        {R"({"bstatus":{"code":0,"desc":""}})", 0}, {R"({"bstatus":{"code":"120"}})", 120},
        {R"({"bstatus":{}})", 0},                   {R"({"bstatus":null})", 0},
        {R"({"bstatus":5})", 0},                    {R"([{"bstatus":{"code":3}}])", 0},
        {R"({"bstatus":{"code":-1}})", -1},         {R"("text")", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetOperation::resultCode(platform::readJson(c.json)), c.code) << c.json;
}

// An HTTP error status is enough to choose the failure callback, and the status is kept in a field
// of its own, apart from the error code.
TEST_F(Envelope, HttpErrorStatusGoesToFailure)
{
    service().enqueue("x/y", fixture::Reply::httpStatus(500, "boom"));
    const Outcome o = send("x/y", QVariantMap{});
    EXPECT_FALSE(o.succeeded);
    EXPECT_EQ(o.error.httpStatus, 500);
}

// A cancelled request still reports its end, through the failure callback. The prompt hider has to
// run before it, so that the callback may put up a prompt of its own without having it hidden
// again.
TEST_F(Envelope, CancellationEndsInFailureWithMinus999AfterHidingThePrompt)
{
    QStringList order;
    NetOperation::setLoadingPromptHider([&] { order << "hide"; });
    // The delay keeps the request in flight long enough to be cancelled.
    service().enqueue("slow/call", fixture::Reply::code(0).withDelay(3000));
    Outcome o;
    auto op = NetOperation::operationStartImmediatelyWithPath(
        "slow/call", QVariantMap{}, recordSuccess(o), [&](platform::HttpOperation& op, const platform::HttpError& e) {
            order << "failure";
            recordFailure(o)(op, e);
        });
    // Waits until the service has seen the request, so that cancel() meets a running operation and
    // not one that is still waiting.
    ASSERT_TRUE(waitFor([&] { return service().requestCount("slow/call") == 1; }));
    op->cancel();
    ASSERT_TRUE(waitFor([&] { return o.done; }));
    EXPECT_FALSE(o.succeeded);
    EXPECT_EQ(o.error.code, -999);
    EXPECT_EQ(order, (QStringList{"hide", "failure"}));
}

// The queue runs two requests at a time. The delays set the timeline: the first ends after about
// 1.5 seconds and frees a place for the third, which answers at once, well before the second is
// due at 6 seconds.
TEST_F(Envelope, ThirdQueuedRequestStartsOnlyWhenOneOfTwoEnds)
{
    service().enqueue("q/a", fixture::Reply::code(0).withDelay(1500));
    service().enqueue("q/b", fixture::Reply::code(0).withDelay(6000));
    service().enqueue("q/c", fixture::Reply::code(0));
    Outcome a, b, c;
    auto opA = NetOperation::operationStartImmediatelyWithPath("q/a", QVariantMap{}, recordSuccess(a), recordFailure(a));
    auto opB = NetOperation::operationStartImmediatelyWithPath("q/b", QVariantMap{}, recordSuccess(b), recordFailure(b));
    auto opC = NetOperation::operationStartImmediatelyWithPath("q/c", QVariantMap{}, recordSuccess(c), recordFailure(c));
    // Both places must be taken before the third is looked at; otherwise its waiting state would
    // prove nothing.
    ASSERT_TRUE(waitFor([&] { return service().requestCount("q/a") == 1 && service().requestCount("q/b") == 1; }));
    EXPECT_EQ(opC->state(), platform::HttpOperation::State::Waiting);
    EXPECT_EQ(service().requestCount("q/c"), 0);
    ASSERT_TRUE(waitFor([&] { return c.done; }, 8000));
    EXPECT_TRUE(a.done) << "the third ran only after the first had ended";
    EXPECT_FALSE(b.done) << "and while the second still ran";
    EXPECT_TRUE(c.succeeded);
    // Cancelling saves the rest of the six seconds. The wait after it matters too, since the
    // callback writes into the local b.
    opB->cancel();
    ASSERT_TRUE(waitFor([&] { return b.done; }));
}

// operationWithPath() only builds the request. The caller starts it, and even then it does not
// enter the shared queue, so it takes up none of the queue's two places.
TEST_F(Envelope, UnstartedRequestsRunOutsideTheQueue)
{
    service().enqueue("friend/addFrnd", fixture::Reply::code(0));
    Outcome o;
    auto op = NetOperation::operationWithPath("friend/addFrnd", QVariantMap{{"frndId", 1}}, recordSuccess(o), recordFailure(o));
    // Time for the event loop to run, so that a request sent too early would be counted.
    spin(200);
    EXPECT_EQ(service().requestCount("friend/addFrnd"), 0) << "not sent until started";
    EXPECT_EQ(op->state(), platform::HttpOperation::State::Ready);
    EXPECT_EQ(NetOperation::sharedInstance().requestQueue().operationCount(), 0);
    op->start();
    EXPECT_EQ(NetOperation::sharedInstance().requestQueue().operationCount(), 0);
    ASSERT_TRUE(waitFor([&] { return o.done; }));
    EXPECT_TRUE(o.succeeded);
}

// After an upload the picture is stored under the address the service answers with, so showing it
// needs no download. The stored bytes must equal the ones that were sent.
TEST_F(Envelope, PictureGoesFirstAndIntoTheImageCache)
{
    QTemporaryDir cache;
    NetOperation::setImageCacheFileNamer([&](const QString& url) { return cache.filePath(QString(url).replace('/', '_')); });
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    service().enqueue("user/uploadHead", fixture::Reply::code(0, {}, QJsonObject{{"url", "http://pic/a/1.jpg"}}));
    const Outcome o = send("user/uploadHead", QVariantMap{{"woId", 1}}, picture);
    ASSERT_TRUE(o.succeeded) << service().refusals().join(';').toStdString();
    const auto r = service().requests("user/uploadHead").first();
    ASSERT_TRUE(r.hasPicture);
    EXPECT_EQ(r.pictureFileName, QStringLiteral("head.png"));
    EXPECT_EQ(r.pictureContentType, QByteArray("image/png"));
    // FF D8 are the first two bytes of a JPEG stream, so this tells the real format apart from the
    // declared one.
    EXPECT_TRUE(r.picture.startsWith("\xFF\xD8")) << "JPEG bytes under a PNG name";
    const QString file = cache.filePath("http:__pic_a_1.jpg");
    ASSERT_TRUE(waitFor([&] { return QFile::exists(file); }));
    QFile f(file);
    // The file can exist before all of its bytes are written, so the size is compared before the
    // content is read.
    ASSERT_TRUE(waitFor([&] { return f.open(QIODevice::ReadOnly) && f.size() == r.picture.size(); }));
    EXPECT_EQ(f.readAll(), r.picture);
}

// NaN has no form in JSON, so the parameters cannot be written. The caller learns of it through
// the usual failure callback, with a domain of its own that sets it apart from network and reply
// errors.
TEST_F(Envelope, ParametersThatAreNotJsonAreNotSent)
{
    Outcome o;
    NetOperation::operationStartImmediatelyWithPath("x/nan", QVariantMap{{"v", std::nan("")}}, recordSuccess(o),
                                                    recordFailure(o));
    ASSERT_TRUE(waitFor([&] { return o.done; }));
    EXPECT_FALSE(o.succeeded);
    EXPECT_EQ(o.error.domain, kParameterErrorDomain);
    EXPECT_EQ(o.error.code, kParameterWriteErrorCode);
    spin(100);
    // Counts the requests on all paths, so one sent to some other address would be noticed as
    // well.
    EXPECT_EQ(service().httpRequests().size(), 0);
}

// The address is put together from the base, a slash, the path, ".json" and the fixed query. The
// base set here stays in the shared DataCenter; the fixture's tests replace it in their SetUp.
TEST(EnvelopePieces, UrlJoinsBaseAndPath)
{
    DataCenter::singleton().setBaseUrlString(QStringLiteral("https://api.bobowo.cn"));
    EXPECT_EQ(NetOperation::requestUrl("friend/addFrnd").toString(),
              QStringLiteral("https://api.bobowo.cn/friend/addFrnd.json?cp=0&re=0&ke=pebbletorn"));
}

// The code is matched as text and in full: "00" gives 1, but "0" gives 0, as do the unlisted "04"
// and the three-digit "460". Turning it into a number first would make "0" and "00" the same.
TEST(EnvelopePieces, CarrierCodes)
{
    const struct {
        const char* mnc;
        int code;
    } cases[] = {{"00", 1}, {"02", 1}, {"07", 1}, {"01", 3}, {"06", 3}, {"03", 2}, {"05", 2},
                 {"04", 0}, {"0", 0},  {"", 0},   {"460", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(NetOperation::MobileNetWorkProviderInChina(QString::fromLatin1(c.mnc)), c.code) << c.mnc;
    // A null QString is tried in addition to the empty one in the table.
    EXPECT_EQ(NetOperation::MobileNetWorkProviderInChina(QString()), 0);
}

TEST(EnvelopePieces, DeviceNames)
{
    EXPECT_EQ(NetOperation::PlatformString("iPhone5,2"), QStringLiteral("iPhone 5 (model A1429, everything else)"));
    EXPECT_EQ(NetOperation::PlatformString("i386"), QStringLiteral("Simulator"));
    EXPECT_EQ(NetOperation::PlatformString("iPad2,5"), QStringLiteral("iPad Mini"));
    EXPECT_EQ(NetOperation::PlatformString("x86_64"), QStringLiteral("x86_64")) << "unknown identifiers go as they are";
    // The name depends on the machine that runs the test, so only its presence can be checked.
    EXPECT_FALSE(NetOperation::MachineName().isEmpty());
}

// IsWWAN gives 1 even when a connection is still required. A transient connection counts as down
// only together with ConnectionRequired; each of the two alone leaves 2. ConnectionOnTraffic
// without ConnectionRequired gives 0, with it 2, so these rows hold combinations that cannot be
// worked out one flag at a time.
TEST(Reachability, StatusForFlags)
{
    namespace R = platform::reachability_flags;
    const struct {
        quint32 flags;
        unsigned status;
    } cases[] = {
        {0, 0},
        {R::ConnectionRequired, 0},
        {R::Reachable, 2},
        {R::Reachable | R::IsWWAN, 1},
        {R::Reachable | R::IsWWAN | R::ConnectionRequired, 1},
        {R::Reachable | R::TransientConnection | R::ConnectionRequired, 0},
        {R::Reachable | R::TransientConnection | R::ConnectionRequired | R::IsDirect, 0},
        {R::Reachable | R::TransientConnection, 2},
        {R::Reachable | R::IsLocalAddress | R::IsDirect, 2},
        {R::Reachable | R::ConnectionRequired, 2},
        {R::Reachable | R::ConnectionOnTraffic, 0},
        {R::Reachable | R::ConnectionRequired | R::ConnectionOnTraffic, 2},
    };
    // The flags are passed in as an argument, so the table depends neither on the feed nor on
    // whether the host exists.
    auto host = VBReachability::reachabilityWithHostName("www.example.cn");
    for (const auto& c : cases)
        EXPECT_EQ(host->networkStatusForFlags(c.flags), c.status) << std::hex << c.flags;
    // The local Wi-Fi variant reads the same flags more strictly: it needs Reachable and IsDirect
    // together, and either one alone gives 0.
    auto wifi = VBReachability::reachabilityForLocalWiFi();
    EXPECT_EQ(wifi->key(), QStringLiteral("LocalWiFiConnection"));
    EXPECT_EQ(wifi->networkStatusForFlags(R::Reachable), 0u);
    EXPECT_EQ(wifi->networkStatusForFlags(R::Reachable | R::IsDirect), 2u);
    EXPECT_EQ(wifi->networkStatusForFlags(R::IsDirect), 0u);
}

TEST(Reachability, KeysQueriesAndEquality)
{
    auto flags = testFlags();
    // The address is one 32-bit number with the first part in the highest byte, so the shifts by
    // 24, 16 and 8 give 192, 168 and 1, and the lowest byte gives 7.
    EXPECT_EQ(VBReachability::makeAddressKey((192u << 24) | (168u << 16) | (1u << 8) | 7u), QStringLiteral("192.168.1.7"));
    EXPECT_EQ(VBReachability::reachabilityForInternetConnection()->key(), QStringLiteral("InternetConnection"));
    auto a = VBReachability::reachabilityWithHostName("h");
    auto b = VBReachability::reachabilityWithHostName("h");
    // Two separate objects for the same host compare as equal.
    EXPECT_TRUE(a->isEqual(*b));
    // A null host name yields no object at all, so callers have to test the pointer.
    EXPECT_FALSE(VBReachability::reachabilityWithHostName(QString()));

    // Reachable is left out on purpose: the queries for single flags must answer true although the
    // host itself is not reachable.
    flags->set(quint32(RF::ConnectionRequired | RF::InterventionRequired | RF::ConnectionOnDemand));
    EXPECT_TRUE(a->isConnectionRequired());
    EXPECT_TRUE(a->connectionRequired());
    EXPECT_TRUE(a->isConnectionOnDemand());
    EXPECT_TRUE(a->isInterventionRequired());
    EXPECT_FALSE(a->isReachable());
    flags->set(std::nullopt); // cannot be read
    // Flags that cannot be read count as 0, so the queries answer false and the status is "not
    // reachable" instead of keeping the last known value.
    EXPECT_EQ(a->reachabilityFlags(), 0u);
    EXPECT_FALSE(a->isConnectionRequired());
    EXPECT_EQ(a->currentReachabilityStatus(), 0u);
    flags->set(quint32(RF::Reachable));
    EXPECT_TRUE(a->isReachableViaWiFi());
}

// Follows a change of flags along both ways out: the notification posted for the reachability
// object and the observed property of NetStatus.
TEST(Reachability, ProbePostsAndNetStatusIsObservable)
{
    auto flags = testFlags();
    NetStatus& status = NetStatus::sharedInstance();
    QObject owner;
    QList<QVariant> seen;
    status.observers().observe(&owner, "currentReachabilityStatus",
                               [&](const platform::PropertyChange& c) { seen << c.newValue; });
    int posts = 0;
    // Passing the object as the sender limits the count to notifications from the probe that
    // NetStatus itself uses.
    platform::NotificationCenter::defaultCenter().addObserver(
        &owner, kReachabilityChangedNotification, status.reachability(), [&](const platform::Notification&) { ++posts; });
    // Each call leads to a status different from the one before, 1, then 0, then 2, so each must
    // be seen once as a notification and once as a property change. The last one also leaves the
    // feed reachable again.
    flags->set(quint32(RF::Reachable | RF::IsWWAN));
    flags->set(quint32(0));
    flags->set(quint32(RF::Reachable));
    // Checked without waiting, so the notifications have to be delivered inside set().
    EXPECT_EQ(posts, 3);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].toUInt(), 1u);
    EXPECT_EQ(seen[1].toUInt(), 0u);
    EXPECT_EQ(seen[2].toUInt(), 2u);
    EXPECT_EQ(status.currentReachabilityStatus(), 2u);
}

} // namespace
