/*
 * Answers a store's review pages, new reviews, pictures and corrections, and gives the detail page
 * its review count, score and newest words. A store's reviews are one sequence: those members
 * added, kept newest first in the shared Community, followed by canned ones computed from their
 * index. Count, score and paging all take the canned number from cannedCount, which keeps them in
 * agreement. The added reviews are read as a copy made under the Community's mutex, and
 * store/addComment writes them under the same mutex.
 */
#include "tools/fixture-service/demo/storereviews.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/community.h"
#include "tools/fixture-service/demo/helpers.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <cmath>
#include <memory>

namespace fixture {

namespace {

// Names and texts are picked by index modulo the array's length, so either array can grow without
// other changes.
const char16_t* const kReviewerNames[] = {u"旺财妈妈", u"咪咪的铲屎官", u"豆豆爸", u"小白", u"阿黄家的"};

// One short line, two lines, and texts of four and more lines.
const char16_t* const kTexts[] = {
    u"环境很好，店员很耐心。",
    u"第二次来了，洗得很干净，吹毛也很仔细，狗狗出来香香的，价格也公道。",
    u"预约很方便，到店不用等。美容师会先问狗狗的习惯再动手，剪完的造型很可爱，回家一路上都有人夸。"
    u"唯一的不足是停车位少，周末去要早一点，不然只能停到对面的商场。下次还来，也推荐给小区里的朋友们了。",
    u"猫咪寄养了一周，每天都有照片和小视频发过来，回来胖了一点。房间干净没有味道，"
    u"店里的猫和狗分开住，不会互相吓到。接送也准时，很放心的一家店，就是节假日要提前很久订。"
    u"另外店里卖的猫砂和粮也比网上贵不了多少，顺手买了两袋。"};

// The only source of the canned number; an id that is not one of the two special stores, even an
// unknown one, gets kOtherReviews.
int cannedCount(const QString& storeId)
{
    if (storeId == storereviews_demo::kReviewedStore)
        return storereviews_demo::kReviewedCount;
    if (storeId == storereviews_demo::kQuietStore)
        return 0;
    return storereviews_demo::kOtherReviews;
}

// Depends on nothing but `i`, so paging gives the same review each time. For i = 7 it takes name 2
// and text 3, a time 420000 ms before the newest, and a rate of 50 - 2 * 10 = 30.
QJsonObject cannedReview(int i)
{
    return QJsonObject{{"username", QString::fromUtf16(kReviewerNames[i % std::size(kReviewerNames)])},
                       {"createtime", storereviews_demo::kNewestReviewMs - qint64(i) * 60000},
                       {"rate", 50 - (i % 5) * 10},
                       {"content", QString::fromUtf16(kTexts[i % std::size(kTexts)])}};
}

// An id as text, whether it came as text or as a number.
QString idTextOf(const QJsonValue& v)
{
    // A number passes through qint64 so that its text has no fraction or exponent. A missing value
    // or another type gives empty text, which the callers refuse.
    return v.isDouble() ? QString::number(qint64(v.toDouble())) : v.toString();
}

// The reviews added to a store, newest first.
QList<QJsonObject> addedReviews(const FixtureService& service, const QString& storeId)
{
    const Community& c = Community::of(service);
    QMutexLocker lock(&c.mutex);
    // Returns a copy, so callers work on it without the lock, and value() adds no entry for a
    // store without reviews.
    return c.stores.reviews.value(storeId);
}

} // namespace

namespace storereviews_demo {
int reviewCount(const FixtureService& service, const QString& storeId)
{
    return cannedCount(storeId) + int(addedReviews(service, storeId).size());
}
int scoreOf(const FixtureService& service, const QString& storeId, double listed)
{
    const QList<QJsonObject> added = addedReviews(service, storeId);
    // The listed score stands for the canned reviews; each new one weighs as much.
    const int canned = cannedCount(storeId);
    // For a listed 45 with 45 canned reviews, one added rate of 20 gives (2025 + 20) / 46 = 44.46,
    // so 44. A store without canned reviews gives the listed score no weight, and its first added
    // rate becomes the score.
    double sum = listed * canned;
    for (const QJsonObject& review : added)
        sum += review.value("rate").toInt();
    const int count = canned + int(added.size());
    // With no reviews of either kind there is nothing to divide by, so the listed score is rounded
    // alone: 38.5 becomes 39.
    return count == 0 ? int(std::lround(listed)) : int(std::lround(sum / count));
}

QString newestReview(const FixtureService& service, const QString& storeId)
{
    const QList<QJsonObject> added = addedReviews(service, storeId);
    // The first entry is the newest because store/addComment prepends.
    return added.isEmpty() ? QString() : added.first().value("content").toString();
}

} // namespace storereviews_demo

void installStoreReviewsDemo(FixtureService& service)
{
    Community* state = &Community::of(service);
    AccountsDemo* accounts = &AccountsDemo::of(service);
    const FixtureService* svc = &service;

    service.setHandler(QStringLiteral("store/comments"), [svc](const DecodedRequest& r) {
        const QString storeId = idTextOf(r.business.value("storeId"));
        if (storeId.isEmpty())
            return Reply::code(1, QStringLiteral("没有这个商家"));
        const int start = qMax(0, intOf(r.business.value("start"), 0));
        // Keeps a page between 0 and 50 reviews, whatever number is asked for.
        const int num = qBound(0, intOf(r.business.value("num"), 20), 50);
        const QList<QJsonObject> added = addedReviews(*svc, storeId);
        const int total = int(added.size()) + cannedCount(storeId);
        QJsonArray comments;
        // Indexes past the added reviews go on into the canned ones, shifted by the number added.
        // With two added, start 1 and num 3 give added 1, canned 0 and canned 1. A start beyond
        // the total gives an empty page, not an error.
        for (int i = start; i < total && comments.size() < num; ++i)
            comments.append(i < added.size() ? added.at(i) : cannedReview(i - int(added.size())));
        return Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"comments", comments}}}});
    });

    service.setHandler(QStringLiteral("store/addComment"), [state, accounts](const DecodedRequest& r) {
        const QJsonObject& b = r.business;
        const QString storeId = idTextOf(b.value("storeId"));
        // Text that is no number becomes 0 and is refused below with the login code.
        const qint64 woId = idTextOf(b.value("woId")).toLongLong();
        if (woId <= 0 || !accounts->tokenIsMembers(r, woId))
            return Reply::code(2, QStringLiteral("请先登录"));
        // The fallback of -1 lies outside 0 to 50, so a missing rate fails the check below and is
        // not taken for a zero.
        const int rate = intOf(b.value("rate"), -1);
        if (storeId.isEmpty() || rate < 0 || rate > 50 || !b.value("content").isString())
            return Reply::code(1, QStringLiteral("评论不完整"));
        QString name = accounts->profile(woId).value("name").toString();
        if (name.isEmpty())
            name = QStringLiteral("会员%1").arg(woId);
        // The keys must be those of cannedReview, as one page can mix both kinds. It is built
        // before locking, so the mutex is held only for the insertion.
        const QJsonObject review{{"username", name},
                                 {"createtime", QDateTime::currentMSecsSinceEpoch()},
                                 {"rate", rate},
                                 {"content", b.value("content").toString()}};
        QMutexLocker lock(&state->mutex);
        // Putting it in front upholds the newest-first order that paging and newestReview rely on.
        state->stores.reviews[storeId].prepend(review);
        return Reply::code(0);
    });

    service.setHandler(QStringLiteral("store/pics"), [svc](const DecodedRequest& r) {
        const QString storeId = idTextOf(r.business.value("storeId"));
        if (storeId.isEmpty())
            return Reply::code(1, QStringLiteral("没有这个商家"));
        // A request without "num" gets no pictures, and more than kPictures are never given.
        const int num = qBound(0, intOf(r.business.value("num"), 0), storereviews_demo::kPictures);
        QJsonArray images;
        for (int i = 0; i < num; ++i) {
            const QString pic = QStringLiteral("%1/files/demo/pet%2.jpg").arg(svc->baseUrl()).arg(i % 6 + 1);
            // Both sizes point to the same file, and the pictures do not depend on the store.
            images.append(QJsonObject{{"smallPicPath", pic}, {"picPath", pic}});
        }
        return Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"images", images}}}});
    });

    // Only checks that an item and a text were sent; the correction itself is not kept.
    service.setHandler(QStringLiteral("feedback/smistake"), [](const DecodedRequest& r) {
        if (idTextOf(r.business.value("itemId")).isEmpty() || r.business.value("content").toString().isEmpty())
            return Reply::code(1, QStringLiteral("内容为空"));
        return Reply::code(0);
    });
}

} // namespace fixture
