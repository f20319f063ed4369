#pragma once
#include <QString>
#include <QtGlobal>

namespace fixture {
class FixtureService;

// What members say of a store and what they send about it:
// "store/comments" pages through a store's reviews by "start" and "num",
// newest first; "store/addComment" takes a review from the "woId" member
// only (its own token), code 2 otherwise, and puts it first; "store/pics"
// answers the first "num" of the store's pictures; "feedback/smistake"
// takes a correction of "itemId" (code 1 without a text).
void installStoreReviewsDemo(FixtureService& service);

namespace storereviews_demo {
// A store with many reviews, one with none; any other store has kOtherReviews.
inline const QString kReviewedStore = QStringLiteral("9001");
inline const QString kQuietStore = QStringLiteral("9002");
inline constexpr int kReviewedCount = 45;
inline constexpr int kOtherReviews = 23;
inline constexpr int kPictures = 5;
// The first review's time; each later one is a minute older.
inline constexpr qint64 kNewestReviewMs = 1700000000000;
// The reviews the store holds now, those added included.
int reviewCount(const FixtureService& service, const QString& storeId);
// The store's score (0 to 50) with the reviews added: `listed`, the score
// its canned reviews give, averaged with each added review's rate.
int scoreOf(const FixtureService& service, const QString& storeId, double listed);
// The newest added review's text; empty when none was added.
QString newestReview(const FixtureService& service, const QString& storeId);
} // namespace storereviews_demo

} // namespace fixture
