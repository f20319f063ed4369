/*
 * Checks the envelope scrambling on its own, then drives a local fixture service over real HTTP
 * using the client's own HTTP layer. Requests go through call() or post(), which build the
 * multipart form, and run(), which blocks until a callback fires and flattens the outcome into an
 * Answer. Tests then compare that Answer with what the service logged as accepted requests or
 * refusals. The fixture gives the service the same key and mask that the tests scramble with, so
 * both ends have to agree before a request decodes.
 */
#include "tests/support/TestSupport.h"

#include "platform/foundation/Http.h"

#include <QJsonDocument>
#include <zlib.h>

using namespace testing_support;
using fixture::Reply;

namespace {

// The length matters as well as the value: the vector test indexes the key modulo 10, and the "no
// suffix" case spells the key out in its URL. Change all of them together.
const QByteArray kKey = "pebbletorn";
const quint8 kMask = 0x5A;

// An empty fileName makes post() send a plain field, and contentType is then ignored.
struct Part {
    QByteArray name;
    QByteArray data;
    QByteArray fileName;
    QByteArray contentType;
};

// `failed` records which callback ran, and `error` is only filled in when it is true. A status of
// 0 with `failed` false is what a timed-out run leaves behind.
struct Answer {
    int status = 0;
    bool failed = false;
    platform::HttpError error;
    QByteArray body;
};

// Runs one operation of the client's HTTP layer to its end.
Answer run(const platform::HttpOperationPtr& op)
{
    Answer a;
    bool done = false;
    // Both callbacks are installed before start(), and they write to this function's locals by
    // reference, so the wait below has to end before those locals go away.
    op->setCompletion(
        [&](platform::HttpOperation& o, const QByteArray& body) {
            a.status = o.statusCode();
            a.body = body;
            done = true;
        },
        [&](platform::HttpOperation& o, const platform::HttpError& error) {
            a.status = o.statusCode();
            a.failed = true;
            a.error = error;
            // The error callback gets no body argument, so it is fetched from the operation. Tests
            // that read the reason text of a refusal depend on this.
            a.body = o.responseData();
            done = true;
        });
    op->start();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and would not compile in a
    // function that returns an Answer.
    EXPECT_TRUE(waitFor([&] { return done; }, 10000));
    return a;
}

QByteArray commonJson()
{
    return R"({"cid":"PNTXC7110","did":"00000000","pid":"10000","vid":"100","msg":"","aid":"",)"
           R"("mac":"0A1B2C3D4E5F","model":"iPhone","osvers":"7.0","netstatus":2,"telecom":0,)"
           R"("screen":"x86_64","clientver":"1.0.0"})";
}

// Posts a multipart form the way the client does, with parts in the given order.
Answer post(const QString& url, const QList<Part>& parts)
{
    QList<platform::HttpFormPart> form;
    for (const Part& p : parts)
        form.append(p.fileName.isEmpty() ? platform::HttpFormPart::field(p.name, p.data)
                                         : platform::HttpFormPart::file(p.name, p.data, p.fileName, p.contentType));
    return run(platform::HttpOperation::multipartPost(QUrl(url), form));
}

class FixtureServiceTest : public ServiceTest {
protected:
    // The scrambler settings must match what call() and urlFor() use, or well-formed test requests
    // would be refused.
    void SetUp() override
    {
        ServiceTest::SetUp();
        service().setScrambler(kKey, kMask);
    }
    QString urlFor(const QString& path) const
    {
        return baseUrl() + "/" + path + ".json?cp=0&re=0&ke=" + kKey;
    }
    // cparam has to come before bparam, since the service refuses the reverse order. Passing
    // `common` lets a test replace the default device fields.
    Answer call(const QString& path, const QByteArray& business, const QByteArray& common = commonJson())
    {
        return post(urlFor(path), {{"cparam", fixture::scramble(common, kKey, kMask), {}, {}},
                                   {"bparam", fixture::scramble(business, kKey, kMask), {}, {}}});
    }
};

} // namespace

TEST(Scrambler, KnownVectors)
{
    // Empty text has no body, and the CRC-32 of nothing is 0, so only the eight-digit zero header
    // is left.
    EXPECT_EQ(fixture::scramble("", kKey, kMask), QByteArray("00000000"));
    // Two bytes give four hex digits plus the eight of the header. For '{', 0x7B ^ 0x5A = 0x21,
    // and adding 'p' (0x70) gives 0x91.
    EXPECT_EQ(fixture::scramble("{}", kKey, kMask).size(), 12);
    // The UTF-8 text is 21 bytes long, so the key wraps round twice, and the Chinese characters
    // exercise bytes above 0x7F.
    const QByteArray text = "{\"nickname\":\"豆豆\"}";
    const QByteArray hex = fixture::scramble(text, kKey, kMask);
    EXPECT_EQ(hex.size(), 2 * text.size() + 8);
    EXPECT_EQ(hex, hex.toLower());

    // Body byte i is (P[i] ^ mask) + key[i mod 10]; header is CRC bytes 0, 3, 1, 2.
    const QByteArray bytes = QByteArray::fromHex(hex);
    const QByteArray body = bytes.mid(4);
    for (int i = 0; i < text.size(); ++i)
        EXPECT_EQ(quint8(body[i]), quint8((quint8(text[i]) ^ kMask) + quint8(kKey[i % 10]))) << i;
    // The checksum covers the scrambled body, not the plain text, so it can be checked before
    // decoding.
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    EXPECT_EQ(quint8(bytes[0]), quint8(crc & 0xFF));
    EXPECT_EQ(quint8(bytes[1]), quint8(crc >> 24));
    EXPECT_EQ(quint8(bytes[2]), quint8(crc >> 8));
    EXPECT_EQ(quint8(bytes[3]), quint8(crc >> 16));
}

TEST(Scrambler, UnscrambleRoundTripAndRefusals)
{
    const QByteArray text = R"({"a":"猫咪 [开心]","n":12})";
    const auto plain = fixture::unscramble(fixture::scramble(text, kKey, kMask), kKey, kMask);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, text);
    // Empty text is a valid result: the optional holds a value, and that value is empty.
    EXPECT_EQ(*fixture::unscramble("00000000", kKey, kMask), QByteArray());

    struct Case { QByteArray hex; const char* why; };
    QByteArray good = fixture::scramble("{}", kKey, kMask);
    QByteArray flipped = good;
    // Changes the last body digit to a different hex digit, so length and alphabet stay valid and
    // only the checksum can object.
    flipped[flipped.size() - 1] = flipped.endsWith('0') ? '1' : '0';
    // Each input is meant to reach one particular check. "0000000" is also odd in length, so the
    // header length has to be tested first. The uppercase case works because the body of "{}" is
    // 918c, which contains a letter.
    const Case cases[] = {
        {"0000000", "shorter than its 8-digit header"},
        {good + "0", "odd number"},
        {"0000000g", "bad hex"},
        {good.toUpper(), "bad hex"},
        {flipped, "CRC mismatch"},
    };
    for (const Case& c : cases) {
        QString error;
        const auto r = fixture::unscramble(c.hex, kKey, kMask, &error);
        EXPECT_FALSE(r.has_value()) << c.hex.constData();
        EXPECT_TRUE(error.contains(QLatin1String(c.why))) << error.toStdString();
    }
}

TEST_F(FixtureServiceTest, DecodesEnvelopeAndServesFixtureFile)
{
    QTemporaryDir root;
    // QFile does not create missing folders. The request path friend/addFrnd maps to
    // service/friend/addFrnd.json under the root.
    QDir(root.path()).mkpath("service/friend");
    QFile f(root.path() + "/service/friend/addFrnd.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"bstatus":{"code":0,"desc":""},"note":"关注成功"})");
    // Closing flushes the buffered text to disk before the service reads the file.
    f.close();
    service().setFixtureRoot(root.path());

    const Answer a = call("friend/addFrnd", R"({"fId":12,"tId":"t-1","token":"abc"})");
    ASSERT_EQ(a.status, 200);
    EXPECT_EQ(a.body.left(20), fixture::kReplyPrefix);
    // The JSON starts after the 20-byte reply prefix, which would otherwise make parsing fail.
    const QJsonObject reply = QJsonDocument::fromJson(a.body.mid(20)).object();
    EXPECT_EQ(reply.value("note").toString(), QStringLiteral("关注成功"));

    ASSERT_EQ(service().requestCount("friend/addFrnd"), 1);
    const fixture::DecodedRequest r = service().requests().first();
    EXPECT_EQ(r.path, "friend/addFrnd");
    EXPECT_EQ(r.business.value("fId").toInt(), 12);
    EXPECT_EQ(r.business.value("token").toString(), "abc");
    EXPECT_EQ(r.common.value("cid").toString(), "PNTXC7110");
    EXPECT_EQ(r.common.value("netstatus").toInt(), 2);
    EXPECT_FALSE(r.hasPicture);
}

TEST_F(FixtureServiceTest, PictureIsLoggedWithItsBytes)
{
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 fake jpeg bytes \xFF\xD9", 22);
    service().enqueue("user/uploadHead", Reply::code(0, {}, {{"url", "http://pic/1.jpg"}}));
    // The picture goes ahead of the two parameters and must be named head.png; the "picture
    // misnamed" case below shows another name being refused.
    const Answer a = post(urlFor("user/uploadHead"),
                          {{"file_pic", jpeg, "head.png", "image/png"},
                           {"cparam", fixture::scramble(commonJson(), kKey, kMask), {}, {}},
                           {"bparam", fixture::scramble("{}", kKey, kMask), {}, {}}});
    ASSERT_EQ(a.status, 200);
    const auto log = service().requests("user/uploadHead");
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].hasPicture);
    EXPECT_EQ(log[0].picture, jpeg);
    EXPECT_EQ(log[0].pictureFileName, "head.png");
    EXPECT_EQ(log[0].businessText, QByteArray("{}"));
}

TEST_F(FixtureServiceTest, RefusesMalformedEnvelopes)
{
    const QByteArray c = fixture::scramble(commonJson(), kKey, kMask);
    const QByteArray b = fixture::scramble("{}", kKey, kMask);
    QByteArray badCrc = b;
    // The first digit belongs to the header, so the body stays intact and the stored checksum no
    // longer matches it.
    badCrc[0] = badCrc[0] == '0' ? '1' : '0';
    struct Case {
        const char* name;
        QString url;
        QList<Part> parts;
        const char* reason;
    };
    const QString url = urlFor("pobo/info");
    // Each entry breaks one rule and leaves the rest valid. "zz" replaces two digits, keeping the
    // length right, and the "common missing" envelope unscrambles properly but carries only cid.
    const Case cases[] = {
        {"wrong order", url, {{"bparam", b, {}, {}}, {"cparam", c, {}, {}}}, "in that order"},
        {"extra part", url, {{"cparam", c, {}, {}}, {"bparam", b, {}, {}}, {"x", "1", {}, {}}}, "in that order"},
        {"bad hex", url, {{"cparam", c, {}, {}}, {"bparam", "zz" + b.mid(2), {}, {}}}, "bad hex"},
        {"crc mismatch", url, {{"cparam", c, {}, {}}, {"bparam", badCrc, {}, {}}}, "CRC mismatch"},
        {"wrong key", baseUrl() + "/pobo/info.json?cp=0&re=0&ke=other", {{"cparam", c, {}, {}}, {"bparam", b, {}, {}}}, "ke is not"},
        {"no suffix", baseUrl() + "/pobo/info?cp=0&re=0&ke=pebbletorn", {{"cparam", c, {}, {}}, {"bparam", b, {}, {}}}, "/<path>.json"},
        {"common missing", url, {{"cparam", fixture::scramble(R"({"cid":"PNTXC7110"})", kKey, kMask), {}, {}}, {"bparam", b, {}, {}}}, "missing"},
        {"picture misnamed", url, {{"file_pic", "x", "a.jpg", "image/jpeg"}, {"cparam", c, {}, {}}, {"bparam", b, {}, {}}}, "head.png"},
    };
    for (const Case& k : cases) {
        // The counts below are per case, so the log is emptied each time; expecting exactly one
        // refusal relies on this clearing refusals too.
        service().clearRequests();
        const Answer a = post(k.url, k.parts);
        EXPECT_EQ(a.status, 400) << k.name;
        EXPECT_TRUE(a.body.contains(k.reason)) << k.name << ": " << a.body.constData();
        EXPECT_EQ(service().requestCount(), 0) << k.name;
        EXPECT_EQ(service().refusals().size(), 1) << k.name;
    }
}

TEST_F(FixtureServiceTest, QueuedRepliesAreUsedOnceInOrder)
{
    // One reply per call, in this order: a business error sent with HTTP 200, a raw body without
    // the prefix, an HTTP error, a dropped connection and a delayed success.
    service().enqueue("uscore/current", Reply::code(120, QStringLiteral("登录过期")));
    service().enqueue("uscore/current", Reply::raw("short", "text/plain"));
    service().enqueue("uscore/current", Reply::httpStatus(500, "boom"));
    service().enqueue("uscore/current", Reply::dropConnection());
    service().enqueue("uscore/current", Reply::code(0).withDelay(300));

    Answer a = call("uscore/current", "{}");
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(a.body.mid(20)).object().value("bstatus").toObject().value("code").toInt(), 120);
    a = call("uscore/current", "{}");
    EXPECT_EQ(a.body, QByteArray("short"));
    a = call("uscore/current", "{}");
    EXPECT_TRUE(a.failed);
    EXPECT_EQ(a.error.httpStatus, 500);
    a = call("uscore/current", "{}");
    EXPECT_TRUE(a.failed);
    // A connection closed by the server must reach the client as a failure, not as a cancellation.
    EXPECT_FALSE(a.error.isCancellation());

    QElapsedTimer t;
    t.start();
    a = call("uscore/current", "{}");
    // The bound sits below the 300 ms delay to leave room for timer inaccuracy.
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_EQ(a.status, 200);
    // Queue empty and no fixture: the service says so.
    service().setFixtureRoot(QDir::tempPath() + "/no-such-fixture-root");
    a = call("uscore/current", "{}");
    EXPECT_EQ(a.status, 404);
    // All six calls count, including the dropped connection and the final 404: a request is logged
    // once its envelope decodes, whatever the reply.
    EXPECT_EQ(service().requestCount("uscore/current"), 6);
}

TEST_F(FixtureServiceTest, ServesFilesButNotOutsideItsFolders)
{
    QTemporaryDir files;
    QFile f(files.path() + "/a.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello");
    f.close();
    service().addFilesDirectory(files.path());

    auto get = [&](const QString& path) {
        const Answer a = run(platform::HttpOperation::get(QUrl(baseUrl() + path)));
        // Takes the status from whichever side reported it, so a 404 compares the same way as a
        // 200.
        return qMakePair(a.failed ? a.error.httpStatus : a.status, a.body);
    };
    EXPECT_EQ(get("/files/a.txt"), qMakePair(200, QByteArray("hello")));
    EXPECT_EQ(get("/files/missing.txt").first, 404);
    // Only success is ruled out, so the test does not tie the service to a particular refusal
    // status.
    EXPECT_NE(get("/files/%2E%2E/%2E%2E/etc/passwd").first, 200);
}

TEST_F(FixtureServiceTest, PlainPagesGoToTheLongestMatchingPrefixWhateverTheOrder)
{
    // Builds a handler that returns fixed text. It captures just the pointer, which is fine for
    // string literals because they live as long as the program.
    auto page = [](const char* text) {
        return [text](const fixture::HttpRequest&) { return fixture::Reply::raw(QByteArray(text), "text/plain"); };
    };
    // Registered neither longest first nor shortest first, so a lookup that took the first or last
    // match would fail. The final call repeats a prefix and must replace the earlier handler.
    service().setRawHandler(QStringLiteral("/pages/apps/"), page("apps"));
    service().setRawHandler(QStringLiteral("/pages/"), page("pages"));
    service().setRawHandler(QStringLiteral("/pages/apps/camera"), page("camera"));
    service().setRawHandler(QStringLiteral("/pages/apps/camera"), page("camera, later"));
    auto get = [&](const QString& path) { return run(platform::HttpOperation::get(QUrl(baseUrl() + path))).body; };
    EXPECT_EQ(get("/pages/apps/doctor.html"), QByteArray("apps"));
    EXPECT_EQ(get("/pages/thirdlogin"), QByteArray("pages"));
    // All three prefixes match this path and the longest wins. A prefix need not end at a slash:
    // "/pages/apps/camera" also covers "camera.html".
    EXPECT_EQ(get("/pages/apps/camera.html"), QByteArray("camera, later"));
}
