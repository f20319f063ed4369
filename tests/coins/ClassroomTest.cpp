// The small classroom: its list paged by start against the fixture service,
// refused and failed pages, its rows and their one tap; the article page
// from the list and from a push, its author tap and its height.
#include "CoinTestSupport.h"

#include "coins/classroom/SmallClassDetailVC.h"
#include "coins/classroom/SmallClassroomVC.h"
#include "core/net/NetOperation.h"
#include "core/session/VBUtilityText.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "tests/support/ShotSupport.h"
#include "tests/support/TimelineStandIn.h"
#include "tools/fixture-service/demo/coins.h"

#include <QJsonDocument>

using namespace coins_test;
using namespace platform;
using namespace fixture::classroom_demo;

namespace {

const QString kList = QStringLiteral("article/getList");
const QString kDetail = QStringLiteral("article/detail");

Image named(const char* name) { return Image::named(QString::fromLatin1(name)); }

// The tests drive the list and article pages against the fixture service and read the outcome from
// the pages' own data, their views and the requests the service recorded. Replies arrive later, so
// a step first waits until the service has the request and then until the page is idle. The
// helpers do this waiting; a test that needs to act while a request is open calls the page
// directly.
class ClassroomTest : public CoinWindowTest {
protected:
    void SetUp() override
    {
        CoinWindowTest::SetUp();
        // The time machines are reached by name; stand-ins here.
        testing_support::registerTimelineStandIns();
        // As at start: every reply takes the loading prompt away.
        NetOperation::setLoadingPromptHider([] { PromptManager::hideLoadingPromptView(); });
    }
    void TearDown() override
    {
        // The screen size and the prompt hider are shared by the whole process, so they are put
        // back here; otherwise a test that sets a height of 480 would change the layout of those
        // that run after it.
        DataCenter::setScreenSize(QSizeF(320, 568));
        NetOperation::setLoadingPromptHider(nullptr);
        CoinWindowTest::TearDown();
    }

    SmallClassroomVC* openList()
    {
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        auto* page = qobject_cast<SmallClassroomVC*>(ScreenRegistry::create(QStringLiteral("SmallClassroomVC")));
        EXPECT_NE(page, nullptr);
        return push(page);
    }
    bool idle(SmallClassroomVC* page)
    {
        // Both conditions are needed: the request must be gone and the table must have left its
        // loading state.
        return waitFor([&] { return !page->getClassListRequest() && !page->tableView()->isLoading(); });
    }
    void nextPage(SmallClassroomVC* page)
    {
        // The count is taken before asking, so the wait proves that one more request reached the
        // service. `idle` alone would also hold if the page had asked for nothing.
        const int asked = service().requestCount(kList);
        page->tableNextPageLoadingAction();
        ASSERT_TRUE(waitFor([&] { return service().requestCount(kList) == asked + 1; }));
        ASSERT_TRUE(idle(page));
    }
    QList<int> startsAsked()
    {
        QList<int> out;
        // Gives the starts in the order the service received them. Along the way it checks that
        // each request sends `start` as a JSON number and asks for 5 articles.
        for (const fixture::DecodedRequest& r : service().requests(kList)) {
            EXPECT_TRUE(r.business.value("start").isDouble());
            EXPECT_EQ(r.business.value("num"), QJsonValue(5));
            out << r.business.value("start").toInt();
        }
        return out;
    }
    static QList<qint64> ids(const SmallClassroomVC* page)
    {
        QList<qint64> out;
        for (const QVariant& v : page->tableArray())
            out << v.toMap().value("id").toLongLong();
        return out;
    }
    // Consecutive ids: `idsFrom(first, 3)` gives first, first + 1 and first + 2.
    static QList<qint64> idsFrom(qint64 first, int count)
    {
        QList<qint64> out;
        for (int i = 0; i < count; ++i)
            out << first + i;
        return out;
    }
    // Null for a row that is off screen, as the table only hands out visible cells; use it for the
    // first rows.
    static SmallClassCell* row(SmallClassroomVC* page, int r)
    {
        // The first rows are on screen, under the bar.
        return qobject_cast<SmallClassCell*>(page->tableView()->tableView()->cellForRowAtIndexPath(IndexPath::forRow(r, 0)));
    }
    // For articles the service does give: a refused one never fills the dictionary, and the wait
    // would run to its end and fail. The test of refused articles builds its page itself for that
    // reason.
    SmallClassDetailVC* openArticle(qint64 id)
    {
        auto* page = new SmallClassDetailVC;
        page->setClassId(id);
        push(page);
        EXPECT_TRUE(waitFor([&] { return !page->classDetailDic().isEmpty(); }));
        return page;
    }
};

} // namespace

// A page holds 5 articles and the next start is the number of rows so far: 0, 5, 10. The third
// page brings fewer than 5, and that marks the end of the list.
TEST_F(ClassroomTest, ListPagesByFiveFromStartZeroUntilAShortPage)
{
    auto* page = openList();
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("啵啵小课堂"));
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(ids(page), idsFrom(kFirstArticle, 5));
    EXPECT_FALSE(page->tableView()->isAllDataGotten());
    nextPage(page);
    EXPECT_EQ(ids(page), idsFrom(kFirstArticle, 10));
    EXPECT_FALSE(page->tableView()->isAllDataGotten());
    nextPage(page);
    EXPECT_EQ(ids(page), idsFrom(kFirstArticle, kArticleCount));
    EXPECT_TRUE(page->tableView()->isAllDataGotten());
    EXPECT_EQ(startsAsked(), (QList<int>{0, 5, 10}));
    EXPECT_EQ(page->tableView()->tableView()->numberOfRowsInSection(0), kArticleCount);

    // The refresh button asks from 0 again and the reply replaces the list.
    page->rightButtonTapAction();
    // The fourth request: three pages and this refresh.
    ASSERT_TRUE(waitFor([&] { return service().requestCount(kList) == 4; }));
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(startsAsked().last(), 0);
    EXPECT_EQ(ids(page), idsFrom(kFirstArticle, 5));
    // The refresh must also take back the end mark set by the short page, or the list could not be
    // paged again.
    EXPECT_FALSE(page->tableView()->isAllDataGotten());
}

struct BadReply {
    const char* name;
    fixture::Reply reply;
};

class ClassroomBadReplies : public ClassroomTest, public ::testing::WithParamInterface<BadReply> {};

// A refused, malformed or failed page changes nothing: a refresh keeps the
// rows, a next page is asked again at the same start.
TEST_P(ClassroomBadReplies, KeepTheRowsAndAskTheSameStartAgain)
{
    // The bad reply is given twice, once to a refresh and once to a next page, because the two
    // could go wrong in different ways: the first by clearing the rows, the second by moving the
    // start on.
    auto* page = openList();
    ASSERT_TRUE(idle(page));
    const QVariantList shown = page->tableArray();

    // A queued reply answers one request; after it the service gives its normal answers again,
    // which the last `nextPage` relies on.
    service().enqueue(kList, GetParam().reply);
    page->tableRefreshAction();
    ASSERT_TRUE(waitFor([&] { return service().requestCount(kList) == 2; }));
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(page->tableArray(), shown);
    EXPECT_FALSE(page->tableView()->isAllDataGotten());

    service().enqueue(kList, GetParam().reply);
    nextPage(page);
    EXPECT_EQ(page->tableArray(), shown);
    EXPECT_FALSE(page->tableView()->isAllDataGotten());
    nextPage(page);
    EXPECT_EQ(ids(page), idsFrom(kFirstArticle, 10));
    // The first load, the failed refresh, the failed next page and its repeat. A start that had
    // moved on after the failure would show 10 at the end.
    EXPECT_EQ(startsAsked(), (QList<int>{0, 0, 5, 5}));
}

// The replies fail at different depths: an error code, a success without the list, a success with
// a string in the list's place, and no reply at all. The names become part of the test names,
// where only letters, digits and underscores are allowed.
INSTANTIATE_TEST_SUITE_P(
    Replies, ClassroomBadReplies,
    ::testing::Values(BadReply{"refused", fixture::Reply::code(1, QStringLiteral("no"))},
                      BadReply{"without_items", fixture::Reply::code(0, QString(), {{"data", QJsonObject{}}})},
                      BadReply{"items_not_a_list",
                               fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"items", "x"}}}})},
                      BadReply{"dropped", fixture::Reply::dropConnection()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClassroomTest, ARefreshDuringANextPageCancelsItAndReplacesTheList)
{
    auto* page = openList();
    ASSERT_TRUE(idle(page));
    nextPage(page);
    ASSERT_EQ(page->tableArray().size(), 10);
    // The third page is held back by the service; the refresh overtakes it.
    QJsonArray late{QJsonObject{{"id", 999}, {"title", "late"}}};
    service().enqueue(kList, fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"items", late}}}}).withDelay(3000));
    // Called directly, as `nextPage` would wait for the very reply that is being held back.
    page->tableNextPageLoadingAction();
    // The refresh must not start before the service has the third request; otherwise there would
    // be nothing under way to cancel.
    ASSERT_TRUE(waitFor([&] { return service().requestCount(kList) == 3; }));
    page->tableRefreshAction();
    ASSERT_TRUE(waitFor([&] { return service().requestCount(kList) == 4; }));
    ASSERT_TRUE(idle(page));
    // Five rows from the first article: the earlier ten are replaced and the late article 999 is
    // not among them.
    EXPECT_EQ(ids(page), idsFrom(kFirstArticle, 5));
    EXPECT_FALSE(page->tableView()->isLoading());
    // The cancelled request had reached the service, so its start of 10 is still recorded.
    EXPECT_EQ(startsAsked(), (QList<int>{0, 5, 10, 0}));
}

TEST_F(ClassroomTest, RowsShowTheArticleAndOnlyThePictureOpensIt)
{
    auto* page = openList();
    ASSERT_TRUE(idle(page));
    SmallClassCell* cell = row(page, 1);
    ASSERT_NE(cell, nullptr);
    // The expected texts are taken from the list's own data for the same row, so the test checks
    // how a cell shows an article without fixing the demo texts. `ctime` is in milliseconds and is
    // divided by 1000 for the time text, which takes seconds.
    const QVariantMap article = page->tableArray().at(1).toMap();
    EXPECT_EQ(cell->frame().height(), 140);
    EXPECT_EQ(cell->classTitleLab()->text(), article.value("title").toString());
    EXPECT_FALSE(cell->classTitleLab()->text().isEmpty());
    EXPECT_EQ(cell->classCreateTimeLab()->text(),
              VBUtility::timeStringFromCreatedTimeInterval(article.value("ctime").toDouble() / 1000));
    EXPECT_EQ(cell->classReadLab()->text(), QString::number(article.value("viewnum").toLongLong()));
    EXPECT_EQ(cell->classCommentLab()->text(), QString::number(article.value("commentnum").toLongLong()));

    TouchSynthesizer finger(cell);
    // Two labels that lie in the cell beside the picture; tapping them must leave the list on top.
    for (View* elsewhere : {static_cast<View*>(cell->classTitleLab()), static_cast<View*>(cell->classReadLab())}) {
        finger.tap(elsewhere->bounds().center(), elsewhere);
        QCoreApplication::processEvents();
        EXPECT_EQ(top(), page);
    }
    finger.tap(cell->classImageView()->bounds().center(), cell->classImageView());
    ASSERT_TRUE(waitFor([&] { return top() != page; }));
    auto* detail = qobject_cast<SmallClassDetailVC*>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->classId().toLongLong(), kFirstArticle + 1);
    ASSERT_TRUE(waitFor([&] { return !detail->classDetailDic().isEmpty(); }));
    // The article page fetches its own data, so an equal title shows that it asked for the row
    // that was tapped.
    EXPECT_EQ(detail->classDetailDic().value("title"), article.value("title"));
    EXPECT_EQ(service().requests(kDetail).last().business.value("articleId").toVariant().toLongLong(),
              kFirstArticle + 1);
}

struct SexCase {
    qint64 article;
    const char* sign;
};

class ArticleSexSign : public ClassroomTest, public ::testing::WithParamInterface<SexCase> {};

// 1 is male; 2, 0 and a missing sex show the female sign.
TEST_P(ArticleSexSign, FollowsTheAuthorsSex)
{
    SmallClassDetailVC* page = openArticle(GetParam().article);
    EXPECT_EQ(page->smallClassDetailCell()->petSexImageView()->image(), named(GetParam().sign));
}

// The cases name articles, not sexes: the sex comes from the author in the demo data, so changing
// these articles there changes what is tested here.
INSTANTIATE_TEST_SUITE_P(Sexes, ArticleSexSign,
                         ::testing::Values(SexCase{kFirstArticle, "userSexMale"},
                                           SexCase{kFirstArticle + 1, "userSexFemale"},
                                           SexCase{kFirstArticle + 3, "userSexFemale"},
                                           SexCase{kFirstArticle + 4, "userSexFemale"}));

TEST_F(ClassroomTest, ArticleFillsTheAuthorCardPictureAndText)
{
    SmallClassDetailVC* page = openArticle(kFirstArticle);
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("啵啵小课堂"));
    SmallClassDetailCell* body = page->smallClassDetailCell();
    const QVariantMap article = page->classDetailDic();
    const QVariantMap author = article.value("author").toMap();
    EXPECT_EQ(body->petNameLab()->text(), QStringLiteral("旺财"));
    EXPECT_EQ(body->petFamilyAndAgeLab()->text(), QStringLiteral("金毛 | 2岁"));
    EXPECT_EQ(body->classDetailTimeLab()->text(),
              VBUtility::timeStringFromCreatedTimeInterval(article.value("ctime").toDouble() / 1000));
    EXPECT_EQ(body->emojiView()->emojiString(), article.value("content").toString());
    // The text keeps the emoticon as its code in brackets, while the drawn items must contain a
    // picture for it.
    EXPECT_TRUE(body->emojiView()->emojiString().contains(QStringLiteral("[晴天]")));
    const auto& items = body->emojiView()->drawRectSimulation().items;
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const auto& item) { return item.isEmoji; }));
    // The text's backing starts under the picture and holds the text.
    EXPECT_EQ(body->tvDesbgView()->y(), body->classroomImageView()->frame().bottom());
    // The backing leaves 10 points above the text and 20 below it, so a text 100 points high gives
    // a backing of 130.
    EXPECT_EQ(body->tvDesbgView()->height(), 10 + body->emojiView()->height() + 20);
    EXPECT_EQ(body->tvdesbgAlphaView()->frame(), body->tvDesbgView()->frame());
    EXPECT_GT(body->emojiView()->height(), 20);
    for (const char* hidden : {"praisebgView", "commentbgView", "commentNumView"}) {
        auto* v = body->findChild<View*>(QString::fromLatin1(hidden));
        // The views are looked up by object name. One that cannot be found fails here, so a
        // renamed view does not pass as hidden.
        ASSERT_NE(v, nullptr) << hidden;
        EXPECT_TRUE(v->isHidden()) << hidden;
    }
    EXPECT_EQ(page->classDetailScrollView()->contentInset().top, 64);
}

struct HeightCase {
    qreal screenHeight;
    qreal extra;
};

class ArticleHeight : public ClassroomTest, public ::testing::WithParamInterface<HeightCase> {};

// The content ends at the text's backing on the 320 x 568-point screen,
// 88 points lower on any other.
TEST_P(ArticleHeight, EndsAtTheTextOrEightyEightLower)
{
    // Set before the page is made, so that it is laid out for this screen from the start.
    DataCenter::setScreenSize(QSizeF(320, GetParam().screenHeight));
    SmallClassDetailVC* page = openArticle(kFirstArticle);
    SmallClassDetailCell* body = page->smallClassDetailCell();
    const qreal textBottom = body->tvDesbgView()->frame().bottom();
    // The picture ends at 381 and the backing begins there. With a text 100 points high the
    // backing ends at 381 + 10 + 100 + 20 = 511; the content is then 511 high on the 568-point
    // screen and 511 + 88 = 599 on the 480-point one.
    EXPECT_EQ(textBottom, 381 + 10 + body->emojiView()->height() + 20);
    EXPECT_EQ(body->height(), textBottom);
    EXPECT_EQ(page->classDetailScrollView()->contentSize(), QSizeF(320, textBottom + GetParam().extra));
}

INSTANTIATE_TEST_SUITE_P(Screens, ArticleHeight, ::testing::Values(HeightCase{568, 0}, HeightCase{480, 88}),
                         [](const auto& info) { return std::to_string(int(info.param.screenHeight)); });

struct AuthorCase {
    const char* name;
    qint64 viewer; // 0: logged out
    const char* screen;
};

class ArticleAuthorTap : public ClassroomTest, public ::testing::WithParamInterface<AuthorCase> {};

// The viewer decides the screen: the author himself gets his own time machine, while another
// member or a logged-out viewer gets the one for other people, which must carry the author's id.
TEST_P(ArticleAuthorTap, OpensTheAuthorsTimeMachine)
{
    if (GetParam().viewer)
        logIn(GetParam().viewer);
    SmallClassDetailVC* page = openArticle(kFirstArticle); // by 10086
    ImageView* head = page->smallClassDetailCell()->headImageView();
    TouchSynthesizer finger(head);
    finger.tap(head->bounds().center(), head);
    ASSERT_TRUE(waitFor([&] { return top() != page; }));
    auto* timeline = qobject_cast<testing_support::TimelineStandIn*>(top());
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->name(), QString::fromLatin1(GetParam().screen));
    if (QByteArray(GetParam().screen) == "HisTimeMachineVC") {
        EXPECT_EQ(timeline->property("taId").toLongLong(), 10086);
    }
}

INSTANTIATE_TEST_SUITE_P(Viewers, ArticleAuthorTap,
                         ::testing::Values(AuthorCase{"own", 10086, "MyTimeMachineVC"},
                                           AuthorCase{"other", 7, "HisTimeMachineVC"},
                                           AuthorCase{"logged_out", 0, "HisTimeMachineVC"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClassroomTest, ARefusedOrUnknownArticleLeavesThePageEmpty)
{
    service().enqueue(kDetail, fixture::Reply::code(3, QStringLiteral("no")));
    // The queued refusal answers the first article, which does exist; for the unknown id 77 the
    // service answers by itself. Both must end in the same empty page.
    for (qint64 id : {kFirstArticle, qint64(77)}) {
        auto* page = new SmallClassDetailVC;
        page->setClassId(id);
        push(page);
        // The prompt must be up before the wait; only then does its disappearance show that the
        // reply has come.
        ASSERT_NE(PromptManager::sharedInstance()->loadingPromptView(), nullptr);
        // The reply, refused, takes the loading prompt away and nothing else.
        ASSERT_TRUE(waitFor([&] { return PromptManager::sharedInstance()->loadingPromptView() == nullptr; }));
        EXPECT_TRUE(page->classDetailDic().isEmpty());
        EXPECT_TRUE(page->smallClassDetailCell()->petNameLab()->text().isEmpty());
        // No author to open.
        page->smallClassDetailCell()->headImagePressed();
        // Pressing the head without an author must neither push a screen nor fail.
        EXPECT_EQ(top(), page);
    }
    EXPECT_EQ(service().requestCount(kDetail), 2);
}

TEST(ClassroomFixtureTest, OnlyDemoArticlesHaveAKnowledgeMessage)
{
    // A message id is the base plus an article id. The checks take the number just below the first
    // article, the one just above the last, and an article id without the base; none of them gives
    // a note. The last article does, and its `iid` is the article id with the base taken off.
    EXPECT_TRUE(classroomPushNote(kArticleMessageBase + kFirstArticle - 1).isEmpty());
    EXPECT_TRUE(classroomPushNote(kArticleMessageBase + kFirstArticle + kArticleCount).isEmpty());
    EXPECT_TRUE(classroomPushNote(kFirstArticle).isEmpty());
    const QVariantMap last = QJsonDocument::fromJson(
        classroomPushNote(kArticleMessageBase + kFirstArticle + kArticleCount - 1).toUtf8()).toVariant().toMap();
    EXPECT_EQ(last.value("iid").toLongLong(), kFirstArticle + kArticleCount - 1);
}

class ClassroomShots : public ClassroomTest, public ::testing::WithParamInterface<int> {
protected:
    // A phone window of the height in points, with an empty stack.
    void useScreen(int height)
    {
        // The shared pointer is cleared before the old window is destroyed, so it never points to
        // a dead one. The screen size is changed before the new window and its controllers are
        // made, as they should be built for the new height.
        DataCenter::setAppWindow(nullptr);
        m_window.reset();
        DataCenter::setScreenSize(QSizeF(320, height));
        m_window = std::make_unique<Window>(QRectF(0, 0, 320, height));
        m_window->makeKeyAndVisible();
        DataCenter::setAppWindow(m_window.get());
        m_navi = new NavigationController(new MainBaseViewController);
        m_window->setRootViewController(m_navi);
    }
};

// The list and an article drawn as the member sees them (kept for looking
// at when BOBOWO_SHOTS_DIR is set) on both screens.
TEST_P(ClassroomShots, ListAndArticleOnBothScreens)
{
    const int height = GetParam();
    useScreen(height);
    auto* list = openList();
    ASSERT_TRUE(idle(list));
    SmallClassCell* first = row(list, 0);
    ASSERT_NE(first, nullptr);
    const Image placeholder = named("commonDefaultBaseImg.png");
    // Pictures load after the rows appear; without this wait the kept shot could show the
    // placeholder.
    ASSERT_TRUE(waitFor([&] { return !(first->classImageView()->image() == placeholder); }));
    // The list fills the window under the bar, its first row right under it.
    EXPECT_EQ(list->tableView()->frame(), QRectF(0, 0, 320, height));
    // The table itself reaches up under the bar, so its frame starts at 0 while the first row
    // starts at 64.
    EXPECT_EQ(first->convertRectToView(first->bounds(), nullptr), QRectF(0, 64, 320, 140));
    keptShot(m_window.get(), QStringLiteral("classroom-list"), height);

    // A long article, taller than either screen.
    SmallClassDetailVC* page = openArticle(kFirstArticle + 5);
    SmallClassDetailCell* body = page->smallClassDetailCell();
    // The article must be taller than the screen, or there would be no end to scroll to.
    EXPECT_GT(body->height(), height);
    ASSERT_TRUE(waitFor([&] { return !(body->classroomImageView()->image() == placeholder); }));
    keptShot(m_window.get(), QStringLiteral("classroom-article"), height);
    // Scrolled to its end: the text's backing ends at the page's bottom on
    // the taller screen, 88 points above it on the other.
    ScrollView* scroll = page->classDetailScrollView();
    EXPECT_EQ(scroll->height(), height); // the page fills the screen it has
    // The furthest offset is the content's height less the visible height: content of 1000 on the
    // 568-point screen gives 432.
    scroll->setContentOffset(QPointF(0, scroll->contentSize().height() - scroll->height()));
    const QRectF backing = body->tvDesbgView()->convertRectToView(body->tvDesbgView()->bounds(), nullptr);
    // At the end of the scroll the backing's bottom lies at 568 on the taller screen and at 480 -
    // 88 = 392 on the other. Half a point is allowed for rounding.
    EXPECT_NEAR(backing.bottom(), scroll->height() - (height == 568 ? 0 : 88), 0.5);
    keptShot(m_window.get(), QStringLiteral("classroom-article-end"), height);
}

INSTANTIATE_TEST_SUITE_P(Screens, ClassroomShots, ::testing::Values(568, 480));
