// A store's reviews: the form's stars, blank text, login and Send around
// its request; the list's header, paging by the review count, refused and
// superseded pages, expanded rows and times; both drawn on both screens.
#include "tests/nearby/NearbyTestSupport.h"

#include "core/session/VovePortal.h"
#include "core/shell/VBPoboTipsViews.h"
#include "nearby/services/SCommentCell.h"
#include "nearby/services/SCommentListVC.h"
#include "nearby/services/SCommentVC.h"
#include "nearby/services/StorePages.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "tools/fixture-service/demo/storereviews.h"
#include "widgets/PHTextView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

using namespace platform;
using namespace nearby_test;
using testing_support::waitFor;
namespace demo = fixture::storereviews_demo;

namespace {

// These two paths are the keys the tests use with the fixture service: to count the requests that
// arrived, to read back what the last one carried and to queue a reply for the next one.
const QString kComments = QStringLiteral("store/comments");
const QString kAdd = QStringLiteral("store/addComment");
// The first form test spells out what is sent for this member as literals, woId "901", token
// "tok-901" and tId "902", so a new number here has to be carried over there.
constexpr qint64 kMember = 901;

// Helpers shared by the tests. The open functions push a screen and let posted events run, loaded
// waits for a list to settle, and the rest touch, type or look up views. Waiting is left to the
// tests, because each one knows how many requests it expects.
class StoreReviewsTest : public NearbyWindowTest {
protected:
    // As the store's page opens them: by class name, with its properties.
    SCommentVC* openForm(const QString& storeId = demo::kReviewedStore, const QVariant& price = 35)
    {
        auto* form = qobject_cast<SCommentVC*>(ScreenRegistry::create(QStringLiteral("SCommentVC")));
        // EXPECT and not ASSERT, here and in openList: gtest's ASSERT macros return without a
        // value, which a function returning a pointer can't do.
        EXPECT_TRUE(ScreenRegistry::set(form, "storeId", storeId));
        EXPECT_TRUE(ScreenRegistry::set(form, "price", price));
        m_navi->pushViewController(form, false);
        QCoreApplication::processEvents();
        return form;
    }
    // The rate is on the scale to fifty, not in stars. An invalid QVariant as price stands for a
    // store without one.
    SCommentListVC* openList(const QString& storeId, const QVariant& price, int rate, const QVariant& commentNum)
    {
        auto* list = qobject_cast<SCommentListVC*>(ScreenRegistry::create(QStringLiteral("SCommentListVC")));
        EXPECT_TRUE(ScreenRegistry::set(list, "storeId", storeId));
        list->setPrice(price);
        EXPECT_TRUE(ScreenRegistry::set(list, "rate", rate));
        EXPECT_TRUE(ScreenRegistry::set(list, "commentNum", commentNum));
        m_navi->pushViewController(list, false);
        QCoreApplication::processEvents();
        return list;
    }
    // The two figures of 45 are different things: the rate is 45 of 50, and kReviewedCount is the
    // number of reviews, which the header test reads back as 45条评论.
    SCommentListVC* openReviewed() { return openList(demo::kReviewedStore, 35, 45, demo::kReviewedCount); }
    // The list asked `asked` pages in all and the last one ended.
    bool loaded(SCommentListVC* list, int asked)
    {
        // The count alone isn't enough, since the service has a request on record before the list
        // has handled its reply. So the list must also hold no request and its table must have
        // stopped loading. Passing the count as it stands simply waits for whatever is under way
        // to end.
        return waitFor([&] {
            return service().requestCount(kComments) >= asked && !list->requestComment()
                && !list->tableView()->isLoading();
        });
    }
    // Needs at least one request on record for the path, as last() has nothing to return from an
    // empty list. Wait for the request before calling this.
    QJsonObject lastSent(const QString& path) { return service().requests(path).last().business; }
    static void type(SCommentVC* form, const QString& text) { typeAtEnd(form->textView(), text); }
    // A finger on the stars at `x` points from their left edge.
    static void touchStars(SCommentVC* form, qreal x)
    {
        // The point is in the rating view's own coordinates, halfway down, so only x decides which
        // star is hit.
        TouchSynthesizer touch(form->ratingView());
        touch.tap(QPointF(x, form->ratingView()->height() / 2), form->ratingView());
        QCoreApplication::processEvents();
    }
    template <class T>
    T* onWindow() const
    {
        // Searches the whole window, because tips are not looked for inside the form. With several
        // matches the last is taken, and with none the result is null, so callers assert before
        // using it.
        const auto found = testing_support::subviewsOfType<T>(m_window.get());
        return found.isEmpty() ? nullptr : found.last();
    }
    // list->tableView() is the paging view, which knows about loading and pages. The table inside
    // it has the rows, their heights and the cells.
    static TableView* table(SCommentListVC* list) { return list->tableView()->tableView(); }
    static SCommentCell* cellAt(SCommentListVC* list, int row)
    {
        // Layout comes first so that the rows now in sight have their cells. The result can still
        // be null, so check it before use.
        table(list)->layoutVisibleRows();
        return qobject_cast<SCommentCell*>(table(list)->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }
};

} // namespace

TEST_F(StoreReviewsTest, RatingsBecomeRatesOnTheFiftyScale)
{
    // The rate is ten times the rating, held within 0 and 50: 4.5 gives 45, while 7 gives 50 and
    // not 70, and -1 gives 0.
    const struct {
        float rating;
        int rate;
    } cases[] = {{0, 0}, {0.5f, 5}, {1, 10}, {2.5f, 25}, {3, 30}, {4.5f, 45}, {5, 50}, {7, 50}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rating);
        EXPECT_EQ(SCommentVC::rateFromRating(c.rating), c.rate);
    }
}

TEST_F(StoreReviewsTest, TheFormStartsAtThreeStarsSendsThemAtOnceAndAnAcceptedReviewIsAnnouncedAndLeaves)
{
    VovePortal::share().setUser(testing_support::demoMember(kMember));
    QObject observer;
    // A counter and not a flag, so that a review announced twice fails the check for exactly one.
    int announced = 0;
    NotificationCenter::defaultCenter().addObserver(&observer, kCommentSuccessNotification,
                                                    [&](const Notification&) { ++announced; });
    SCommentVC* form = openForm(demo::kReviewedStore, QStringLiteral("35"));
    EXPECT_EQ(form->navigationItem()->title(), QStringLiteral("评论"));
    EXPECT_EQ(form->rate(), 30);
    EXPECT_EQ(form->ratingView()->rating(), 3.0f);
    EXPECT_EQ(form->ratingView()->frame().topLeft(), QPointF(30, 10));
    EXPECT_EQ(form->textView()->frame(), QRectF(10, 50, 300, 140));
    EXPECT_TRUE(form->textView()->placeHolder().isEmpty());
    // The page starts below the bar.
    EXPECT_EQ(form->ratingView()->convertRectToView(form->ratingView()->bounds(), nullptr).top(), 74);

    // The two leading spaces are deliberate: the content is expected at the service with them, so
    // the text must not be trimmed on its way out.
    type(form, QStringLiteral("  洗得很干净"));
    tap(form->sendButton());
    // The stack held the root and the form, so a size of one means the form has left by itself.
    ASSERT_TRUE(waitFor([&] { return m_navi->viewControllers().size() == 1; }));
    ASSERT_EQ(service().requestCount(kAdd), 1);
    const QJsonObject sent = lastSent(kAdd);
    EXPECT_EQ(sent.value("storeId").toString(), demo::kReviewedStore);
    // QJsonValue::toString() gives an empty string for a number, so these checks also hold the
    // type: woId, price and token travel as JSON strings. The rate is read with toInt(), which
    // would give 0 for a string.
    EXPECT_EQ(sent.value("woId").toString(), QStringLiteral("901"));
    EXPECT_EQ(sent.value("rate").toInt(), 30);
    EXPECT_EQ(sent.value("price").toString(), QStringLiteral("35"));
    EXPECT_EQ(sent.value("content").toString(), QStringLiteral("  洗得很干净"));
    EXPECT_EQ(sent.value("token").toString(), QStringLiteral("tok-901"));
    EXPECT_EQ(sent.value("tId").toVariant().toString(), QStringLiteral("902"));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(m_navi->viewControllers().size(), 1);
    EXPECT_EQ(demo::reviewCount(service(), demo::kReviewedStore), demo::kReviewedCount + 1);
}

TEST_F(StoreReviewsTest, TouchedStarsAreWholeAndAStoreWithoutPriceSendsNone)
{
    VovePortal::share().setUser(testing_support::demoMember(kMember));
    SCommentVC* form = openForm(demo::kReviewedStore, QVariant());
    // Each star takes a fifth of the width, and a touch anywhere in a star counts it whole: 3.5
    // widths falls in the fourth star and gives 40. The last touch, at 1.6, goes back down to 20,
    // which is the rate expected in the request below.
    const qreal star = form->ratingView()->width() / 5;
    const struct {
        qreal x;
        int rate;
    } touches[] = {{star * 0.2, 10}, {star * 3.5, 40}, {star * 4.9, 50}, {star * 1.6, 20}};
    for (const auto& t : touches) {
        SCOPED_TRACE(t.x);
        touchStars(form, t.x);
        EXPECT_EQ(form->rate(), t.rate);
    }
    type(form, QStringLiteral("好"));
    tap(form->sendButton());
    ASSERT_TRUE(waitFor([&] { return service().requestCount(kAdd) == 1; }));
    EXPECT_EQ(lastSent(kAdd).value("rate").toInt(), 20);
    // The key itself must be absent; a null or empty price would fail here.
    EXPECT_FALSE(lastSent(kAdd).contains("price"));
}

TEST_F(StoreReviewsTest, AnEmptyOrBlankReviewIsRefusedWithTheTipAndNothingGoes)
{
    VovePortal::share().setUser(testing_support::demoMember(kMember));
    // The last text mixes a newline, an ideographic space and a tab, so a blank check that knows
    // only the ASCII space would let it through.
    const QString texts[] = {QString(), QStringLiteral("   "), QStringLiteral("\n　\t ")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        SCommentVC* form = openForm();
        // For the empty text nothing is typed at all, which covers a form whose text view was
        // never touched.
        if (!text.isEmpty())
            type(form, text);
        tap(form->sendButton());
        QCoreApplication::processEvents();
        auto* tips = onWindow<VBPoboTipsView>();
        ASSERT_NE(tips, nullptr);
        EXPECT_EQ(tips->text(), SCommentVC::kEmptyTip);
        EXPECT_TRUE(form->sendButton()->isEnabled());
        EXPECT_EQ(top(), form);
        // The tip has to go before the next round. Otherwise onWindow could find this one again
        // and pass a round that showed none.
        tips->tapHideViewAction();
        m_navi->popViewController(false);
        // Objects given to deleteLater() may outlast a plain processEvents(), so their deletion is
        // forced here and the next round starts without the popped form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A request that should not happen can't be waited for, so a late one gets 50 ms to turn up
    // before the count is read.
    testing_support::spin(50);
    EXPECT_EQ(service().requestCount(kAdd), 0);
}

TEST_F(StoreReviewsTest, LoggedOutSendShowsTheLoginTipsAndAfterTheLoginSendIsTappedAgain)
{
    // No user is set before this, which is what makes Send ask for the login.
    SCommentVC* form = openForm();
    type(form, QStringLiteral("想评价"));
    tap(form->sendButton());
    QCoreApplication::processEvents();
    auto* tips = onWindow<VBPoboOperateTipsView>();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->text(), QStringLiteral("登录后才能访问哦，新用户注册还可获得50啵啵币~"));
    EXPECT_EQ(tips->delegate(), form);
    tap(tips->rightButton());
    // The tips' right button leaves the form as the target of the portal's login callback. The
    // test then sets the user and invokes that callback by hand, in this order, so that the form
    // is called with the member already logged in.
    EXPECT_EQ(VovePortal::share().loginCallback().target(), form);
    // Logged in through the gate: nothing goes until Send is tapped again.
    VovePortal::share().setUser(testing_support::demoMember(kMember));
    VovePortal::share().loginCallback().invoke(QVariant());
    testing_support::spin(50);
    EXPECT_EQ(service().requestCount(kAdd), 0);
    EXPECT_EQ(form->content(), QStringLiteral("想评价"));
    form->sendStart();
    ASSERT_TRUE(waitFor([&] { return service().requestCount(kAdd) == 1; }));
}

TEST_F(StoreReviewsTest, SendIsOffInFlightAndARefusedOrFailedReviewKeepsTextAndStars)
{
    VovePortal::share().setUser(testing_support::demoMember(kMember));
    SCommentVC* form = openForm();
    // Two points short of the right edge is the fifth star, so the rate becomes 50. It differs
    // from the starting 30, so a form that reset its stars after a failure would be noticed.
    touchStars(form, form->ratingView()->width() - 2);
    type(form, QStringLiteral("不错"));
    // One reply comes back with an error code and the other never comes, as the connection drops.
    // The 400 ms delay keeps each request in flight while the checks on the disabled button run.
    const struct {
        const char* name;
        fixture::Reply reply;
    } cases[] = {{"refused", fixture::Reply::code(5, QStringLiteral("no")).withDelay(400)},
                 {"failed", fixture::Reply::dropConnection().withDelay(400)}};
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().enqueue(kAdd, c.reply);
        tap(form->sendButton());
        ++sent;
        EXPECT_TRUE(form->isSending());
        // The button can't be tapped now, so the repeat below calls sendStart directly: the guard
        // against a double send has to be in that method and not only in the button.
        EXPECT_FALSE(form->sendButton()->isEnabled());
        // A second send while the first is out sends nothing.
        form->sendStart();
        ASSERT_TRUE(waitFor([&] { return !form->isSending(); }));
        // One request per round, so 1 and then 2. A repeat that got through would make it 2 in the
        // first round.
        EXPECT_EQ(service().requestCount(kAdd), sent);
        EXPECT_TRUE(form->sendButton()->isEnabled());
        EXPECT_EQ(form->textView()->text(), QStringLiteral("不错"));
        EXPECT_EQ(form->rate(), 50);
        EXPECT_EQ(top(), form);
    }
}

TEST_F(StoreReviewsTest, TheHeaderShowsThePriceOnlyFromOneYuan)
{
    // The price may be a number or text and is compared by value: "0.5" lies below one yuan and
    // gets no label, while "120" is shown just as 35 is.
    const struct {
        const char* name;
        QVariant price;
        QString priceText; // empty: no price label
    } cases[] = {{"missing", QVariant(), QString()},
                 {"zero", 0, QString()},
                 {"half", QStringLiteral("0.5"), QString()},
                 {"35", 35, QStringLiteral("￥35")},
                 {"text 120", QStringLiteral("120"), QStringLiteral("￥120")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SCommentListVC* list = openList(demo::kReviewedStore, c.price, 45, demo::kReviewedCount);
        View* header = list->headerView();
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->frame().size(), QSizeF(320, 65));
        const auto stars = header->findChildren<store_pages::RateStars*>();
        ASSERT_EQ(stars.size(), 1);
        // The filled part follows the rate: 45 of 50 is nine tenths, and 67.5 is nine tenths of
        // 75.
        EXPECT_EQ(stars.first()->filledWidth(), 67.5);
        Label* count = list->countLabel();
        EXPECT_EQ(count->text(), QStringLiteral("45条评论"));
        EXPECT_EQ(count->frame().right(), 300);
        // Without a price the count takes the full 65 points of the header's height. With one it
        // sits 5 points below the price, and both end at 300, which leaves 20 to the right edge.
        if (c.priceText.isEmpty()) {
            EXPECT_EQ(list->priceLabel(), nullptr);
            EXPECT_EQ(count->frame().top(), 0);
            EXPECT_EQ(count->frame().height(), 65);
        } else {
            ASSERT_NE(list->priceLabel(), nullptr);
            EXPECT_EQ(list->priceLabel()->text(), c.priceText);
            EXPECT_EQ(list->priceLabel()->frame().top(), 10);
            EXPECT_EQ(list->priceLabel()->frame().right(), 300);
            EXPECT_EQ(list->priceLabel()->textColor(), QColor(0xD3, 0x44, 0x56));
            EXPECT_EQ(count->frame().top(), list->priceLabel()->frame().bottom() + 5);
        }
        // The first page is awaited before the list is popped, so that its request is on record
        // before the clearing below. With the record cleared, loaded(list, 1) in the next round
        // can only be met by the new list's own request.
        ASSERT_TRUE(loaded(list, 1));
        m_navi->popViewController(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        service().clearRequests();
    }
}

TEST_F(StoreReviewsTest, PagesFollowTheReviewCountAndANewReviewReloadsTheListFromItsTop)
{
    SCommentListVC* list = openReviewed();
    EXPECT_EQ(list->navigationItem()->title(), QStringLiteral("啵友评论"));
    // The paging view's own figure is not the size of a request: it is 18 here, while num below
    // asks for 20.
    EXPECT_EQ(list->tableView()->countPerPage(), 18);
    EXPECT_EQ(list->tableView()->countPerRow(), 3);
    ASSERT_TRUE(loaded(list, 1));
    QJsonObject sent = lastSent(kComments);
    EXPECT_EQ(sent.value("storeId").toString(), demo::kReviewedStore);
    EXPECT_EQ(sent.value("start").toInt(), 0);
    EXPECT_EQ(sent.value("num").toInt(), 20);
    EXPECT_EQ(list->arrayComments().size(), 20);
    EXPECT_EQ(table(list)->numberOfRowsInSection(0), 20);
    EXPECT_TRUE(list->isMore());

    // Stands in for the footer asking for more. Each request starts at the number of reviews
    // already held, so start goes 0, 20, 40. The third page brings the last 5, and at 45 the list
    // reaches the review count and stops.
    list->tableView()->BNFooterViewDidTriggerNextPageLoading();
    ASSERT_TRUE(loaded(list, 2));
    EXPECT_EQ(lastSent(kComments).value("start").toInt(), 20);
    EXPECT_EQ(list->arrayComments().size(), 40);
    list->tableView()->BNFooterViewDidTriggerNextPageLoading();
    ASSERT_TRUE(loaded(list, 3));
    EXPECT_EQ(lastSent(kComments).value("start").toInt(), 40);
    EXPECT_EQ(list->arrayComments().size(), 45);
    EXPECT_EQ(list->currentIndex(), 45);
    EXPECT_FALSE(list->isMore());
    EXPECT_TRUE(list->tableView()->isAllDataGotten());

    // A review written with twenty held (more left) and with all held: the
    // list starts again from the top, the new review first and none twice.
    for (const int held : {45, 20}) {
        SCOPED_TRACE(held);
        // The first round uses the 45 reviews left by the paging above. The second refreshes
        // first, so that it starts from one page of 20 with more to come.
        if (held == 20) {
            list->tableView()->refreshAnimated(false);
            ASSERT_TRUE(loaded(list, service().requestCount(kComments)));
            ASSERT_EQ(list->arrayComments().size(), 20);
        }
        // Read before the review is written, so that asked + 1 is the reload it causes.
        const int asked = service().requestCount(kComments);
        VovePortal::share().setUser(testing_support::demoMember(kMember, {{"name", QStringLiteral("豆豆")}}));
        tap(list->addButton());
        auto* form = qobject_cast<SCommentVC*>(top());
        ASSERT_NE(form, nullptr);
        // The number in the text makes the two rounds' reviews differ, so the check on the first
        // row can't be met by the review of the earlier round.
        const QString text = QStringLiteral("看了%1条再写").arg(held);
        type(form, text);
        tap(form->sendButton());
        ASSERT_TRUE(waitFor([&] { return top() == list; }));
        ASSERT_TRUE(loaded(list, asked + 1));
        EXPECT_EQ(lastSent(kComments).value("start").toInt(), 0);
        ASSERT_EQ(list->arrayComments().size(), 20);
        EXPECT_EQ(list->arrayComments().first().toMap().value("content").toString(), text);
        // Each review is compared as a whole through its JSON text. If old rows were kept below
        // the reloaded ones, some would repeat and the set would hold fewer than the list.
        QSet<QString> seen;
        for (const QVariant& review : list->arrayComments())
            seen.insert(QJsonDocument::fromVariant(review).toJson());
        EXPECT_EQ(seen.size(), 20);
        EXPECT_EQ(list->currentIndex(), 20);
    }
}

TEST_F(StoreReviewsTest, AStoreWithoutReviewsShowsTheOneWrittenFromItsAddButton)
{
    VovePortal::share().setUser(testing_support::demoMember(kMember, {{"name", QStringLiteral("豆豆")}}));
    // Opened with a count of zero, the list still asks for its first page, which comes back empty.
    SCommentListVC* list = openList(demo::kQuietStore, 0, 0, 0);
    ASSERT_TRUE(loaded(list, 1));
    EXPECT_TRUE(list->arrayComments().isEmpty());

    tap(list->addButton());
    auto* form = qobject_cast<SCommentVC*>(top());
    ASSERT_NE(form, nullptr);
    // The add button hands on the list's store and price; a price of 0 stays a valid 0 and doesn't
    // turn into a missing one.
    EXPECT_EQ(form->storeId(), demo::kQuietStore);
    EXPECT_EQ(form->price(), QVariant(0));
    type(form, QStringLiteral("第一条评论"));
    tap(form->sendButton());
    ASSERT_TRUE(waitFor([&] { return top() == list; }));
    ASSERT_TRUE(loaded(list, 2));
    EXPECT_EQ(lastSent(kComments).value("start").toInt(), 0);
    // The review appears although the list was opened with a count of 0, so that number must not
    // keep the reload from showing it.
    ASSERT_EQ(list->arrayComments().size(), 1);
    EXPECT_EQ(list->arrayComments().first().toMap().value("content").toString(), QStringLiteral("第一条评论"));
}

TEST_F(StoreReviewsTest, RefusedMalformedFailedAndSupersededPagesKeepTheReviews)
{
    SCommentListVC* list = openReviewed();
    ASSERT_TRUE(loaded(list, 1));
    ASSERT_EQ(list->arrayComments().size(), 20);
    const QVariant firstName = list->arrayComments().first().toMap().value("username");
    // The refused reply carries an empty list on purpose: code that read the comments without
    // looking at the reply's code first would wipe the twenty held. The next two have code 0 but
    // no usable list.
    const struct {
        const char* name;
        fixture::Reply reply;
    } cases[] = {
        {"refused", fixture::Reply::code(5, QStringLiteral("no"), QJsonObject{{"data", QJsonObject{{"comments", QJsonArray()}}}})},
        {"no data", fixture::Reply::code(0)},
        {"comments not a list", fixture::Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"comments", 3}}}})},
        {"failed", fixture::Reply::dropConnection()},
    };
    int asked = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().enqueue(kComments, c.reply);
        list->tableView()->refreshAnimated(false);
        ASSERT_TRUE(loaded(list, ++asked));
        // The reviews held and the table's rows are both checked, because the two have to stay in
        // step.
        EXPECT_EQ(list->arrayComments().size(), 20);
        EXPECT_EQ(table(list)->numberOfRowsInSection(0), 20);
    }
    // A refresh overtaken by another changes nothing; the newer one ends the load.
    const QJsonObject one{{"username", "慢"}, {"createtime", qint64(1700000000000)}, {"rate", 10}, {"content", "慢的"}};
    // Were this late reply used, the list would shrink to one review by 慢, so both the size and
    // the first name below would show it.
    service().enqueue(kComments, fixture::Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"comments", QJsonArray{one}}}}})
                                     .withDelay(600));
    list->tableView()->refreshAnimated(false);
    // The slow request must have reached the service before the second one starts, or the second
    // could take the queued slow reply instead.
    ASSERT_TRUE(waitFor([&] { return service().requestCount(kComments) == asked + 1; }));
    list->requestAction();
    ASSERT_TRUE(loaded(list, asked + 2));
    // Longer than the 600 ms delay, so the overtaken reply has had its time to arrive before the
    // list is checked.
    testing_support::spin(800);
    EXPECT_EQ(list->arrayComments().size(), 20);
    EXPECT_EQ(list->arrayComments().first().toMap().value("username"), firstName);
    EXPECT_FALSE(list->tableView()->isLoading());
}

TEST_F(StoreReviewsTest, LongReviewsFoldToThreeLinesAndStayOpenOnceExpanded)
{
    SCommentListVC* list = openReviewed();
    ASSERT_TRUE(loaded(list, 1));
    const qreal w = table(list)->bounds().width();
    // The demo's reviews: a short one, two lines, then two long ones.
    SCommentCell* shortRow = cellAt(list, 0);
    ASSERT_NE(shortRow, nullptr);
    EXPECT_TRUE(shortRow->expandButton()->isHidden());
    EXPECT_LE(shortRow->contentLabel()->height(), SCommentCell::threeLinesHeight());
    EXPECT_EQ(table(list)->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(),
              int(shortRow->contentLabel()->height() + SCommentCell::kTextTop) + 5);

    SCommentCell* longRow = cellAt(list, 2);
    ASSERT_NE(longRow, nullptr);
    EXPECT_FALSE(longRow->expandButton()->isHidden());
    // The figures hang together: the button starts at 125 and is 30 high, so it ends at 155, the
    // height of the folded row. The box starts at 30, is 125 high and ends there too.
    EXPECT_EQ(longRow->expandButton()->frame(), QRectF(20, 125, w - 40, 30));
    EXPECT_EQ(longRow->contentLabel()->height(), SCommentCell::threeLinesHeight());
    EXPECT_EQ(table(list)->rectForRowAtIndexPath(IndexPath::forRow(2, 0)).height(), 155);
    EXPECT_EQ(longRow->box()->frame(), QRectF(0, 30, w, 125));

    tap(longRow->expandButton());
    ASSERT_TRUE(list->isExpanded(2));
    // Row 3 is long as well, so this shows that opening one row leaves the others folded.
    EXPECT_FALSE(list->isExpanded(3));
    // Fetched again, since the cell held before the tap need not be the one that shows the row
    // once it is open.
    SCommentCell* opened = cellAt(list, 2);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->expandButton()->isHidden());
    const qreal openHeight = table(list)->rectForRowAtIndexPath(IndexPath::forRow(2, 0)).height();
    // An open row is as high as its text plus the space above it, cut to whole points, plus 5. The
    // short row follows the same rule, as neither has a button.
    EXPECT_EQ(openHeight, int(opened->contentLabel()->height() + SCommentCell::kTextTop) + 5);
    EXPECT_GT(opened->contentLabel()->height(), SCommentCell::threeLinesHeight());

    // Out of sight and back: still open; a page more keeps it open.
    table(list)->scrollToRowAtIndexPath(IndexPath::forRow(19, 0), TableViewScrollPosition::Bottom, false);
    // The scroll to the last of the twenty rows may or may not ask for another page, so no fixed
    // number is expected here and the wait is only for loading to end.
    ASSERT_TRUE(loaded(list, service().requestCount(kComments)));
    table(list)->scrollToRowAtIndexPath(IndexPath::forRow(2, 0), TableViewScrollPosition::Top, false);
    // Rows near the end of a page, shown after a scroll, may ask for the next one.
    table(list)->layoutVisibleRows();
    ASSERT_TRUE(loaded(list, service().requestCount(kComments)));
    EXPECT_TRUE(list->isExpanded(2));
    EXPECT_EQ(table(list)->rectForRowAtIndexPath(IndexPath::forRow(2, 0)).height(), openHeight);

    // One cell shown for a long review, then reused for a short one.
    const QVariantMap longReview = list->arrayComments().at(3).toMap();
    const QVariantMap shortReview = list->arrayComments().at(0).toMap();
    // A cell outside the table, so that the reuse is certain and doesn't depend on which cell the
    // table hands out. The second setup must undo the first, or a short review would keep the
    // button of the long one.
    SCommentCell reused;
    EXPECT_EQ(SCommentCell::setupCellSubs(&reused, longReview, false, w), 155);
    EXPECT_FALSE(reused.expandButton()->isHidden());
    SCommentCell::setupCellSubs(&reused, shortReview, false, w);
    EXPECT_TRUE(reused.expandButton()->isHidden());
    EXPECT_EQ(reused.contentLabel()->text(), shortReview.value("content").toString());

    // A refresh closes every row.
    const int before = service().requestCount(kComments);
    list->tableView()->refreshAnimated(false);
    ASSERT_TRUE(loaded(list, before + 1));
    // Open rows are known by their number, and after a refresh another review may stand at that
    // number.
    EXPECT_FALSE(list->isExpanded(2));
}

TEST_F(StoreReviewsTest, TimesAreTheMinuteOfTheFirstTenDigitsInTheDevicesZone)
{
    // The window test runs in UTC.
    const struct {
        // Taken as a number or as text, in milliseconds: the first ten digits are the seconds, so
        // 1700000060999 becomes 1700000060, which is 22:14:20 and shows as 22:14. With fewer than
        // ten digits, or no value, the text is empty.
        QVariant createtime;
        QString text;
    } cases[] = {{qint64(1700000000000), QStringLiteral("2023-11-14 22:13")},
                 {QStringLiteral("1700000060999"), QStringLiteral("2023-11-14 22:14")},
                 {QStringLiteral("170000"), QString()},
                 {QVariant(), QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(SCommentCell::timeText(c.createtime), c.text);
    }
    SCommentListVC* list = openReviewed();
    ASSERT_TRUE(loaded(list, 1));
    ASSERT_NE(cellAt(list, 1), nullptr);
    EXPECT_EQ(cellAt(list, 0)->timeLabel()->text(), QStringLiteral("2023-11-14 22:13"));
    EXPECT_EQ(cellAt(list, 1)->timeLabel()->text(), QStringLiteral("2023-11-14 22:12"));
    EXPECT_EQ(cellAt(list, 0)->stars()->filledWidth(), 50);
    EXPECT_EQ(cellAt(list, 1)->stars()->filledWidth(), 40);
}

using StoreReviewsShots = OnBothScreens<StoreReviewsTest>;

TEST_P(StoreReviewsShots, TheListAndTheForm)
{
    VovePortal::share().setUser(testing_support::demoMember(kMember));
    SCommentListVC* list = openReviewed();
    ASSERT_TRUE(loaded(list, 1));
    list->view()->layoutIfNeeded();
    // The list fills the screen under the bar.
    EXPECT_EQ(list->tableView()->convertRectToView(list->tableView()->bounds(), nullptr).bottom(), GetParam());
    shot(QStringLiteral("store-reviews"));
    // Row 2 is one of the demo's long reviews. It is opened through the list directly, and the
    // layout that follows puts the new height in place before the second picture.
    list->expandStart(2);
    list->view()->layoutIfNeeded();
    shot(QStringLiteral("store-reviews-opened"));
    tap(list->addButton());
    auto* form = qobject_cast<SCommentVC*>(top());
    ASSERT_NE(form, nullptr);
    // Once it has slid in.
    ASSERT_TRUE(waitFor([&] { return form->view()->convertRectToView(form->view()->bounds(), nullptr).x() == 0; }));
    type(form, QStringLiteral("店员很耐心，环境也干净。"));
    shot(QStringLiteral("store-review-form"));
}

// Each height runs the test above once, and it is read there through GetParam().
INSTANTIATE_TEST_SUITE_P(BothScreens, StoreReviewsShots, ::testing::Values(568, 480));
