/*
 * Drives HTTP operations against a test service and checks how each one ends. A test builds an
 * operation, ties an Outcome to it with watch, starts it directly or through a queue, and then
 * sits in waitFor until a callback has marked the Outcome done. Handlers installed on the service
 * choose the reply, its delay and its faults, so they are set before the operation starts.
 * Callbacks and handlers write to test locals through pointers and references, so a test has to
 * see its operations end before those locals go.
 */
#include "platform/foundation/Http.h"

#include "platform/foundation/Dispatch.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>

using namespace testing_support;
using namespace platform;
using fixture::Reply;

namespace {

// The service and the multipart test scramble with this same key and mask. If the two sides
// differed, the plain texts the service reports would not equal the ones the test began with.
const QByteArray kKey = "pebbletorn";
const quint8 kMask = 0x5A;

// The three raw literals join into one line of JSON with no breaks between them. The service's
// unscrambled copy is compared with this text as a whole, so even a changed key order or space
// counts as a difference.
QByteArray commonJson()
{
    return R"({"cid":"PNTXC7110","did":"00000000","pid":"10000","vid":"100","msg":"","aid":"",)"
           R"("mac":"0A1B2C3D4E5F","model":"iPhone","osvers":"7.0","netstatus":2,"telecom":0,)"
           R"("screen":"x86_64","clientver":"1.0.0"})";
}

// What one operation ended with.
struct Outcome {
    // Counts, not flags: an operation that ended twice would show 2 where the tests expect 1.
    int successes = 0;
    int failures = 0;
    QByteArray body;
    HttpError error;
    // Each callback ands its own thread check into this, so one call off the main thread leaves it
    // false for good. It is also true before any callback has run, so it means something only once
    // done() holds.
    bool onMainThread = true;
    // Turns true at the first callback of either kind. A test that must rule out a second callback
    // keeps spinning for a while afterwards.
    bool done() const { return successes + failures > 0; }
};

// The callbacks keep the bare pointer, so the Outcome must stay at the same address until the
// operation has ended.
void watch(const HttpOperationPtr& op, Outcome* out)
{
    op->setCompletion(
        [out](HttpOperation&, const QByteArray& body) {
            out->successes++;
            out->body = body;
            out->onMainThread = out->onMainThread && QThread::currentThread() == qApp->thread();
        },
        [out](HttpOperation&, const HttpError& e) {
            out->failures++;
            out->error = e;
            out->onMainThread = out->onMainThread && QThread::currentThread() == qApp->thread();
        });
}

class HttpTest : public ServiceTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the next line already needs its service.
        ServiceTest::SetUp();
        service().setScrambler(kKey, kMask);
    }
    // Plain joining: the path brings its own leading slash and, where wanted, its query.
    QUrl url(const QString& path) const { return QUrl(baseUrl() + path); }
    // A raw route answering after the given delay.
    void slowRoute(const QString& path, int delayMs, const QByteArray& body = "ok")
    {
        // Captured by value, since the handler runs after this function has returned and its
        // arguments are gone.
        service().setRawHandler(path, [=](const fixture::HttpRequest&) {
            return Reply::raw(body, "text/plain").withDelay(delayMs);
        });
    }
};

TEST_F(HttpTest, MultipartPartsArriveInOrderWithFileNameAndContentType)
{
    // The bytes are not valid UTF-8, and they hold a line break followed by two dashes. Code that
    // took the part for text, or split the body on dashes without comparing the whole boundary,
    // would damage it.
    const QByteArray picture = QByteArray("\xFF\xD8\xFF\xE0jpeg-bytes\r\n--not-a-boundary\r\n", 33);
    // A name outside ASCII shows that scrambling works on the UTF-8 bytes and gives them back
    // unchanged.
    const QByteArray business = QStringLiteral(R"({"name":"啵啵"})").toUtf8();
    // The reply is queued under the path without its leading slash, its .json ending and its
    // query; the request is looked up below by the same short name.
    service().enqueue("friend/addFrnd", Reply::code(0, QString(), {{"url", "http://x/y.png"}}));
    auto op = HttpOperation::multipartPost(url("/friend/addFrnd.json?cp=0&re=0&ke=pebbletorn"),
                                           {HttpFormPart::file("file_pic", picture, "head.png", "image/png"),
                                            HttpFormPart::field("cparam", fixture::scramble(commonJson(), kKey, kMask)),
                                            HttpFormPart::field("bparam", fixture::scramble(business, kKey, kMask))});
    Outcome out;
    watch(op, &out);
    op->start();
    ASSERT_TRUE(waitFor([&] { return out.done(); }, 10000));
    ASSERT_EQ(out.successes, 1) << out.error.description.toStdString();
    // The operation hands over the reply as it came, with the service's prefix still in front;
    // taking that off is left to the caller.
    EXPECT_TRUE(out.body.startsWith(fixture::kReplyPrefix));

    const auto reqs = service().requests("friend/addFrnd");
    // Stops here if the request is not in the log, because reqs[0] is read next. The service's
    // refusals are printed to tell why.
    ASSERT_EQ(reqs.size(), 1) << service().refusals().join('\n').toStdString();
    const auto& parts = reqs[0].parts;
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].name, "file_pic");
    EXPECT_EQ(parts[0].fileName, "head.png");
    EXPECT_EQ(parts[0].contentType, "image/png");
    EXPECT_EQ(parts[0].data, picture);
    EXPECT_EQ(parts[1].name, "cparam");
    EXPECT_TRUE(parts[1].fileName.isEmpty());
    EXPECT_EQ(parts[2].name, "bparam");
    // The service reports these texts unscrambled, so they are compared with the plain JSON and
    // not with what the parts carried.
    EXPECT_EQ(reqs[0].businessText, business);
    EXPECT_EQ(reqs[0].commonText, commonJson());
}

TEST_F(HttpTest, MultipartBodyOfPlainFieldsAsSent)
{
    QByteArray seenBody, seenType;
    // The handler copies the raw body and header out to the test's locals, which allows a
    // byte-for-byte comparison of what was sent.
    service().setRawHandler("/form", [&](const fixture::HttpRequest& r) {
        seenBody = r.body;
        seenType = r.header("content-type");
        return Reply::raw("done", "text/plain");
    });
    // "b" comes before "a" to show that fields keep the order given and are not sorted. The quote
    // in the third name would end the quoted name early if it were sent bare.
    auto op = HttpOperation::multipartPost(url("/form"), {HttpFormPart::field("b", "2"), HttpFormPart::field("a", "1"),
                                                          HttpFormPart::field("we\"ird", "中文")});
    Outcome out;
    watch(op, &out);
    op->start();
    ASSERT_TRUE(waitFor([&] { return out.done(); }, 10000));
    ASSERT_EQ(out.successes, 1);
    EXPECT_EQ(out.body, "done");
    ASSERT_TRUE(seenType.startsWith("multipart/form-data; boundary="));
    // The boundary is cut from the header the service received, so the expected body holds
    // whatever boundary was chosen.
    const QByteArray boundary = seenType.mid(QByteArray("multipart/form-data; boundary=").size());
    // Each part opens with two dashes and the boundary, has an empty line after its head, and ends
    // in CRLF; the closing line has two more dashes. The quote is written as %22, while the
    // Chinese value goes out as plain UTF-8.
    const QByteArray expected = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"b\"\r\n\r\n2\r\n"
                                + "--" + boundary + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n"
                                + "--" + boundary + "\r\nContent-Disposition: form-data; name=\"we%22ird\"\r\n\r\n"
                                + QStringLiteral("中文").toUtf8() + "\r\n--" + boundary + "--\r\n";
    EXPECT_EQ(seenBody, expected);
    // requestBody() gives exactly the bytes that went out, which the upload test relies on for its
    // sizes.
    EXPECT_EQ(op->requestBody(), expected);
}

TEST_F(HttpTest, CancelRunningRequestEndsThroughFailureWithMinus999Only)
{
    // Four seconds leave ample time to cancel before a reply could end the operation as a success.
    slowRoute("/slow", 4000);
    auto op = HttpOperation::get(url("/slow"));
    Outcome out;
    watch(op, &out);
    op->start();
    // Waits until the service has seen the request, so that the cancel hits a running transfer and
    // not one still about to be sent.
    ASSERT_TRUE(waitFor([&] { return service().httpRequests().size() == 1; }));
    EXPECT_TRUE(op->isExecuting());
    EXPECT_EQ(HttpOperation::runningCount(), 1);
    op->cancel();
    // The state changes inside cancel() itself; just the callback is put off until the event loop
    // runs.
    EXPECT_TRUE(op->isFinished());
    EXPECT_TRUE(op->isCancelled());
    EXPECT_EQ(out.failures, 0) << "the failure runs later, not inside cancel()";
    ASSERT_TRUE(waitFor([&] { return out.done(); }));
    // Leaves time for a stray second callback to show before the counts are checked.
    spin(200);
    EXPECT_EQ(out.failures, 1);
    EXPECT_EQ(out.successes, 0);
    EXPECT_EQ(out.error.domain, kUrlLoadingDomain);
    EXPECT_EQ(out.error.code, -999);
    EXPECT_TRUE(out.error.isCancellation());
    EXPECT_TRUE(out.onMainThread);
    EXPECT_EQ(HttpOperation::runningCount(), 0);
    op->cancel(); // a second cancel changes nothing
    spin(50);
    EXPECT_EQ(out.failures, 1);
}

TEST_F(HttpTest, CancelBeforeStartFailsWithMinus999AndSendsNothing)
{
    auto op = HttpOperation::get(url("/never"));
    Outcome out;
    watch(op, &out);
    // Cancelling an operation that has not started already finishes it, which is why the start
    // below sends nothing. The failure still comes through the callback.
    op->cancel();
    op->start(); // too late: it has finished
    ASSERT_TRUE(waitFor([&] { return out.done(); }));
    // Gives a request sent by mistake the time to reach the service, since the check below wants
    // an empty log.
    spin(100);
    EXPECT_EQ(out.failures, 1);
    EXPECT_EQ(out.error.code, kCancelledCode);
    EXPECT_TRUE(service().httpRequests().isEmpty());
}

TEST_F(HttpTest, CancelFromBackgroundThreadStillEndsOnMainThread)
{
    slowRoute("/slow", 4000);
    auto op = HttpOperation::get(url("/slow"));
    Outcome out;
    watch(op, &out);
    // Atomic because a background thread writes it while the test thread reads it.
    std::atomic<bool> sent{false};
    // The lambda copies the shared pointer, so the operation stays alive on the background thread
    // whatever the test does with its own copy.
    asyncGlobal([op, &sent] {
        op->start();
        sent = true;
    });
    ASSERT_TRUE(waitFor([&] { return service().httpRequests().size() == 1; }));
    ASSERT_TRUE(sent);
    asyncGlobal([op] { op->cancel(); });
    ASSERT_TRUE(waitFor([&] { return out.done(); }));
    EXPECT_EQ(out.error.code, kCancelledCode);
    // Started and cancelled off the main thread, the operation still reports on it, so callbacks
    // may touch main-thread objects.
    EXPECT_TRUE(out.onMainThread);
}

TEST_F(HttpTest, HttpErrorStatusGoesToFailureWithStatusAndBody)
{
    // The exchange itself works here: a complete reply with status 404 is what makes the operation
    // fail.
    service().setRawHandler("/missing", [](const fixture::HttpRequest&) { return Reply::httpStatus(404, "nope"); });
    auto op = HttpOperation::get(url("/missing"));
    Outcome out;
    watch(op, &out);
    op->start();
    ASSERT_TRUE(waitFor([&] { return out.done(); }, 10000));
    EXPECT_EQ(out.failures, 1);
    EXPECT_EQ(out.error.domain, kHttpStatusDomain);
    // The status stands in httpStatus, while code holds the general bad-response value. The
    // reply's body stays readable through the operation, though the success callback is not
    // called.
    EXPECT_EQ(out.error.httpStatus, 404);
    EXPECT_EQ(out.error.code, kBadServerResponseCode);
    EXPECT_FALSE(out.error.isCancellation());
    EXPECT_EQ(op->statusCode(), 404);
    EXPECT_EQ(op->responseData(), "nope");
}

TEST_F(HttpTest, DroppedConnectionIsTransportFailureNotCancellation)
{
    service().setRawHandler("/drop", [](const fixture::HttpRequest&) { return Reply::dropConnection(); });
    auto op = HttpOperation::get(url("/drop"));
    Outcome out;
    watch(op, &out);
    op->start();
    ASSERT_TRUE(waitFor([&] { return out.done(); }, 10000));
    EXPECT_EQ(out.failures, 1);
    EXPECT_EQ(out.error.domain, kUrlLoadingDomain);
    // A dropped line shares its error domain with a cancel, so the code is what tells them apart.
    // Which code it is stays open here, as long as it is negative.
    EXPECT_NE(out.error.code, kCancelledCode);
    EXPECT_LT(out.error.code, 0);
}

// A body shorter than its head announced is a broken transfer however the
// line ended (reset: the test above); the same bytes announced rightly pass.
TEST_F(HttpTest, ABodyShortOfItsAnnouncedLengthIsATransportFailure)
{
    // Ten bytes are sent but 1000 announced, so the transfer ends 990 short; the other route sends
    // the same ten and announces 10.
    service().setRawHandler("/short", [](const fixture::HttpRequest&) {
        return Reply::raw("0123456789", "image/jpeg").announcing(1000);
    });
    service().setRawHandler("/whole", [](const fixture::HttpRequest&) {
        return Reply::raw("0123456789", "image/jpeg").announcing(10);
    });
    auto cut = HttpOperation::get(url("/short"));
    auto whole = HttpOperation::get(url("/whole"));
    Outcome cutOut, wholeOut;
    watch(cut, &cutOut);
    watch(whole, &wholeOut);
    cut->start();
    whole->start();
    ASSERT_TRUE(waitFor([&] { return cutOut.done() && wholeOut.done(); }, 10000));
    // The ten bytes that did arrive must not be passed on as a whole body.
    EXPECT_EQ(cutOut.successes, 0);
    EXPECT_EQ(cutOut.error.domain, kUrlLoadingDomain);
    EXPECT_LT(cutOut.error.code, 0);
    EXPECT_NE(cutOut.error.code, kCancelledCode);
    EXPECT_EQ(wholeOut.successes, 1);
    EXPECT_EQ(wholeOut.body, "0123456789");
}

TEST_F(HttpTest, RefusedConnectionIsTransportFailure)
{
    // The address is taken while the service is up. Once it has stopped, nothing there accepts the
    // connection.
    const QUrl dead(baseUrl() + "/x");
    service().stop();
    auto op = HttpOperation::get(dead);
    Outcome out;
    watch(op, &out);
    op->start();
    ASSERT_TRUE(waitFor([&] { return out.done(); }, 10000));
    EXPECT_EQ(out.failures, 1);
    EXPECT_EQ(out.error.code, kCannotConnectCode);
}

TEST_F(HttpTest, QueueOfWidthTwoStartsThirdOnlyWhenOneEnds)
{
    // The delays set the order: the first ends soon, the second holds its slot for the whole test,
    // and the third answers at once when it gets to run.
    slowRoute("/first", 150, "first");
    slowRoute("/second", 6000, "second");
    slowRoute("/third", 0, "third");
    HttpOperationQueue queue(2);
    auto a = HttpOperation::get(url("/first"));
    auto b = HttpOperation::get(url("/second"));
    auto c = HttpOperation::get(url("/third"));
    Outcome oa, ob, oc;
    watch(a, &oa);
    watch(b, &ob);
    watch(c, &oc);
    HttpOperation::State cWhenAEnded = HttpOperation::State::Ready;
    // Notes c's state at the moment a reports its end. The variable begins as Ready, so the later
    // check for Waiting also fails if the signal does not come.
    QObject::connect(a.get(), &HttpOperation::finished, [&] { cWhenAEnded = c->state(); });
    ASSERT_TRUE(queue.addOperation(a));
    ASSERT_TRUE(queue.addOperation(b));
    ASSERT_TRUE(queue.addOperation(c));
    EXPECT_FALSE(queue.addOperation(c)) << "an operation joins a queue once";
    EXPECT_EQ(queue.runningOperationCount(), 2);
    EXPECT_EQ(c->state(), HttpOperation::State::Waiting);
    // 50 ms is well within the first route's 150, so both slots are still taken.
    spin(50);
    EXPECT_EQ(c->state(), HttpOperation::State::Waiting);

    ASSERT_TRUE(waitFor([&] { return oc.done(); }, 10000));
    EXPECT_EQ(cWhenAEnded, HttpOperation::State::Waiting) << "c was still waiting when a finished";
    EXPECT_EQ(oa.successes, 1);
    EXPECT_EQ(oc.successes, 1);
    EXPECT_EQ(oc.body, "third");
    EXPECT_FALSE(ob.done()) << "b is still running: c took a's slot, not b's";
    const auto log = service().httpRequests();
    ASSERT_EQ(log.size(), 3);
    // The service's own log confirms it: /third arrived after the other two.
    EXPECT_EQ(log[2].path, "/third");

    // Ends b without sitting out its six seconds, and before the Outcome it reports to goes out of
    // scope.
    queue.cancelAllOperations();
    ASSERT_TRUE(waitFor([&] { return ob.done(); }));
    EXPECT_EQ(ob.error.code, kCancelledCode);
    EXPECT_EQ(queue.operationCount(), 0);
}

TEST_F(HttpTest, QueuedOperationsStartInOrderAndCancelledWaitersNeverSend)
{
    QStringList started;
    service().setRawHandler("/n", [&](const fixture::HttpRequest& r) {
        started << r.queryValue("i");
        return Reply::raw("x", "text/plain").withDelay(30);
    });
    // With a width of one, each request has to end before the next is sent, so the order of
    // arrival at the service is the order of starting.
    HttpOperationQueue queue(1);
    QList<HttpOperationPtr> ops;
    QList<std::shared_ptr<Outcome>> outs;
    for (int i = 0; i < 5; ++i) {
        ops << HttpOperation::get(url(QStringLiteral("/n?i=%1").arg(i)));
        // Each Outcome gets its own heap object because watch keeps a bare pointer, and values
        // held in the growing list could be moved.
        outs << std::make_shared<Outcome>();
        watch(ops.last(), outs.last().get());
        queue.addOperation(ops.last());
    }
    // Number 3 is cancelled while it waits behind the earlier ones. It still ends with a failure,
    // and number 4 takes its turn after number 2.
    ops[3]->cancel();
    ASSERT_TRUE(waitFor([&] {
        for (const auto& o : outs)
            if (!o->done())
                return false;
        return true;
    }, 10000));
    EXPECT_EQ(started, (QStringList{"0", "1", "2", "4"}));
    EXPECT_EQ(outs[3]->failures, 1);
    EXPECT_EQ(outs[3]->error.code, kCancelledCode);
}

TEST_F(HttpTest, DownloadReportsAnnouncedLengthAndProgress)
{
    // 204800 bytes in chunks of 16384 make twelve full chunks and a half one. The pause between
    // chunks spreads the arrival out so that progress is reported more than once.
    QByteArray payload(200 * 1024, '\0');
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 7);
    service().setRawHandler("/files-big", [=](const fixture::HttpRequest&) {
        Reply r = Reply::raw(payload, "image/gif");
        r.chunkSize = 16 * 1024;
        r.chunkDelayMs = 25;
        return r;
    });
    auto op = HttpOperation::get(url("/files-big"));
    QList<QPair<qint64, qint64>> progress;
    op->setDownloadProgress([&](qint64 done, qint64 total) { progress.append({done, total}); });
    Outcome out;
    watch(op, &out);
    op->start();
    ASSERT_TRUE(waitFor([&] { return out.done(); }, 10000));
    ASSERT_EQ(out.successes, 1);
    EXPECT_EQ(out.body, payload);
    EXPECT_EQ(op->expectedContentLength(), payload.size());
    ASSERT_GE(progress.size(), 2);
    // Starts below zero so that a first report of 0 bytes passes. After that the count may stand
    // still but not fall, and the total has to be the full length in every report.
    qint64 last = -1;
    for (const auto& [done, total] : progress) {
        EXPECT_GE(done, last);
        EXPECT_EQ(total, payload.size());
        last = done;
    }
    EXPECT_EQ(progress.last().first, payload.size());
}

TEST_F(HttpTest, UploadReportsProgressUpToTheBodySize)
{
    service().setRawHandler("/up", [](const fixture::HttpRequest& r) {
        // The service answers with the number of bytes it received, so the reply itself proves
        // that the whole body arrived.
        return Reply::raw(QByteArray::number(r.body.size()), "text/plain");
    });
    auto op = HttpOperation::multipartPost(url("/up"), {HttpFormPart::file("video", QByteArray(2 * 1024 * 1024, 'v'),
                                                                           "a.mp4", "video/mp4")});
    qint64 lastDone = 0, lastTotal = 0;
    int calls = 0;
    op->setUploadProgress([&](qint64 done, qint64 total) {
        ++calls;
        lastDone = done;
        lastTotal = total;
    });
    Outcome out;
    watch(op, &out);
    op->start();
    ASSERT_TRUE(waitFor([&] { return out.done(); }, 10000));
    ASSERT_EQ(out.successes, 1);
    EXPECT_EQ(out.body.toLongLong(), op->requestBody().size());
    EXPECT_GE(calls, 1);
    // Progress counts the whole multipart body, boundaries and part heads included, so the total
    // is larger than the 2 MiB of the file.
    EXPECT_EQ(lastTotal, op->requestBody().size());
    EXPECT_EQ(lastDone, lastTotal);
}

TEST_F(HttpTest, RunningCountFollowsRequestsAndIsAnnounced)
{
    slowRoute("/slow", 300);
    QList<int> announced;
    // HttpActivity is shared by the whole process and the lambda refers to a local list, so the
    // connection is cut by hand before the test ends.
    auto conn = QObject::connect(&HttpActivity::instance(), &HttpActivity::runningCountChanged,
                                 [&](int n) { announced << n; });
    auto a = HttpOperation::get(url("/slow"));
    auto b = HttpOperation::get(url("/slow"));
    Outcome oa, ob;
    watch(a, &oa);
    watch(b, &ob);
    // Building and watching an operation does not count it as running; start() does, before it
    // returns.
    EXPECT_EQ(HttpOperation::runningCount(), 0);
    a->start();
    b->start();
    EXPECT_EQ(HttpOperation::runningCount(), 2);
    ASSERT_TRUE(waitFor([&] { return oa.done() && ob.done(); }, 10000));
    EXPECT_EQ(HttpOperation::runningCount(), 0);
    QObject::disconnect(conn);
    // One announcement for each change: 1 and 2 as the two start, 1 and 0 as they end.
    EXPECT_EQ(announced, (QList<int>{1, 2, 1, 0}));
}

TEST_F(HttpTest, OperationOwnedOnlyByItselfWhileRunningCompletes)
{
    Outcome out;
    // A weak pointer lets the test see whether the operation lives without keeping it alive.
    std::weak_ptr<HttpOperation> weak;
    {
        auto op = HttpOperation::get(url("/files/none"));
        weak = op;
        watch(op, &out);
        op->start();
    }
    EXPECT_FALSE(weak.expired()) << "a running operation keeps itself alive";
    ASSERT_TRUE(waitFor([&] { return out.done(); }, 10000));
    EXPECT_EQ(out.error.httpStatus, 404);
    // The operation may let go of itself a little after its callback, so this waits instead of
    // checking at once.
    EXPECT_TRUE(waitFor([&] { return weak.expired(); }));
}

TEST_F(HttpTest, CompletionMayDropTheLastReferenceAndStartAnother)
{
    slowRoute("/a", 0, "A");
    HttpOperationQueue queue(1);
    HttpOperationPtr holder = HttpOperation::get(url("/a"));
    Outcome second;
    bool firstDone = false;
    // The callback drops the test's reference to the very operation that is calling it and then
    // goes on using its captures. The operation and its stored callback must therefore survive
    // until the call returns.
    holder->setCompletion(
        [&](HttpOperation&, const QByteArray&) {
            firstDone = true;
            holder.reset(); // the owner lets go inside the callback
            auto next = HttpOperation::get(url("/a"));
            watch(next, &second);
            // Added while the first operation is still in its callback, in a queue of width one.
            // The queue has to accept this and start the second one by itself once the slot is
            // free.
            queue.addOperation(next);
        },
        nullptr);
    queue.addOperation(holder);
    ASSERT_TRUE(waitFor([&] { return second.done(); }, 10000));
    EXPECT_TRUE(firstDone);
    EXPECT_EQ(second.body, "A");
}

} // namespace
