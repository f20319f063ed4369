// A store's page and its map against the demo stores: the record's states,
// the rows measured as a table, likes, the telephone, the reload after a
// review, liker heads, the tool bar and the pages it opens, the pin's
// position and the directions handed to the system's opener.
#include "tests/nearby/NearbyTestSupport.h"
#include "tests/support/RecordedOpener.h"

#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/VBPoboTipsViews.h"
#include "nearby/services/SDescriptionVC.h"
#include "nearby/services/StoreDetailRecord.h"
#include "nearby/services/StoreDetailVC.h"
#include "nearby/services/StoreMapVC.h"
#include "nearby/services/StorePages.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Values.h"
#include "platform/screens/Application.h"
#include "platform/screens/ScrollView.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "tests/support/SessionTestSupport.h"
#include "tools/fixture-service/demo/storedetail.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>
#include <QtMath>
#include <cmath>

using namespace platform;
using namespace nearby_test;
using testing_support::waitFor;
namespace demo = fixture::storedetail_demo;

namespace {

// Opens a store's page and its map in a test window, feeds them records from a fixture service and
// checks what they show, send and open. Most cases go through openLoaded() or openRecord(), which
// push a page and return once its record has arrived; row() then brings a row on screen so that
// its views can be read or tapped. A reply meant for a page must be queued before the page is
// pushed, since opening it asks for the record. The logged-in member, the app window and the
// notification centre are shared state outside the page, and links go to a recording opener
// instead of the system.
constexpr double kMetresPerDegree = 111320.0;

// Flat approximation, good enough for points close together. A degree of longitude shrinks with
// the cosine of the latitude: 0.001 degrees is about 111 m going north, but at latitude 39.9 only
// about 85 m going east.
double metresBetween(const Coordinate2D& a, double lat, double lng)
{
    const double dy = (a.latitude - lat) * kMetresPerDegree;
    const double dx = (a.longitude - lng) * kMetresPerDegree * std::cos(qDegreesToRadians(lat));
    return std::sqrt(dx * dx + dy * dy);
}

// Expected row heights are computed from this measurement, not written as fixed numbers, because
// wrapped text depends on the metrics of the installed font. The width passed in must be the one
// the row gives its text, for instance 220 for the address and 240 for the description.
qreal textHeight(const QString& text, qreal maxWidth)
{
    return sizeOfText(text, Font::systemFont(14), QSizeF(maxWidth, kTextNoLimit)).height();
}

// findChildren searches the whole subtree, so views nested at any depth are found, subclasses of T
// included. A null parent gives an empty list.
template <class T>
QList<T*> viewsIn(QObject* parent)
{
    return parent ? parent->findChildren<T*>() : QList<T*>();
}

// The order is that of viewsIn(), which matters where a whole list is compared, as for the
// banner's labels.
QStringList labelTexts(QObject* parent)
{
    QStringList out;
    for (Label* label : viewsIn<Label>(parent))
        out << label->text();
    return out;
}

class StoreDetailTest : public NearbyWindowTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the next line needs its window.
        NearbyWindowTest::SetUp();
        DataCenter::setAppWindow(m_window.get());
        // The opener writes into m_opened through this pointer, so the list must outlive it.
        m_opener = std::make_unique<testing_support::RecordedOpener>(&m_opened);
    }
    void TearDown() override
    {
        // The app window is static state; it is cleared before the base class tears down, so no
        // pointer to this test's window is left behind.
        DataCenter::setAppWindow(nullptr);
        NearbyWindowTest::TearDown();
        m_opener.reset();
    }

    // Returns right after the push, when the record may still be on its way; use openLoaded()
    // where the record matters. The name is made from the id, so "9001" gives the title "店9001".
    // An invalid distance is not set at all, which is how the cases with no distance are made.
    StoreDetailVC* open(const QString& id, const QVariant& distance = QVariant())
    {
        auto* page = qobject_cast<StoreDetailVC*>(ScreenRegistry::create(QStringLiteral("StoreDetailVC")));
        if (!page)
            return nullptr;
        ScreenRegistry::set(page, "storeId", id);
        ScreenRegistry::set(page, "storeName", QStringLiteral("店%1").arg(id));
        if (distance.isValid())
            ScreenRegistry::set(page, "distance", distance);
        m_navi->pushViewController(page, false);
        QCoreApplication::processEvents();
        return page;
    }
    // Opened with its record answered: built, or (state not 1) kept.
    StoreDetailVC* openLoaded(const QString& id, const QVariant& distance = QVariant())
    {
        StoreDetailVC* page = open(id, distance);
        // A refused reply ends the request without giving a record, so both conditions are
        // checked. If the wait runs out the caller gets null, which the cases assert against.
        if (!page || !waitFor([page] { return page->dicDetail() && !page->isRequestingDetail(); }))
            return nullptr;
        return page;
    }
    // A page of one made-up record laid over a plain built store.
    StoreDetailVC* openRecord(const QJsonObject& fields, const QVariant& distance = QVariant())
    {
        // These defaults are enough for a built page. insert() replaces a key that is already
        // there, so a case can override them as well as add its own fields.
        QJsonObject record{{"state", 1}, {"storeId", "77"}, {"storeName", QStringLiteral("试店")}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            record.insert(it.key(), it.value());
        // Queued before the page opens, because the push is what sends the request that takes this
        // reply.
        service().enqueue(QStringLiteral("store/getOne"), fixture::Reply::code(0, QString(), {{"data", record}}));
        return openLoaded(QStringLiteral("77"), distance);
    }
    // The row of section 1, scrolled into view.
    TableViewCell* row(StoreDetailVC* page, int index)
    {
        // The cell is asked for only after an unanimated scroll and a layout pass, so that the row
        // has one. The scroll offset stays changed afterwards: a case that needs the first row or
        // the banner at rest must set the offset back to -64 itself.
        TableView* table = page->tableView();
        const IndexPath path = IndexPath::forRow(index, 1);
        table->scrollToRowAtIndexPath(path, TableViewScrollPosition::Top, false);
        table->layoutVisibleRows();
        return table->cellForRowAtIndexPath(path);
    }
    // Read from the table's geometry, so the row need not be on screen.
    static qreal rowHeight(StoreDetailVC* page, int index)
    {
        return page->tableView()->rectForRowAtIndexPath(IndexPath::forRow(index, 1)).height();
    }
    // Looked up in the window, not in the page, since the tips are laid over the whole app window.
    QList<VBPoboOperateTipsView*> loginTips() const { return viewsIn<VBPoboOperateTipsView>(m_window.get()); }
    // Returns null when the wait runs out, so callers must check before they use the screen.
    platform::ViewController* waitForTop(const char* className)
    {
        if (!waitFor([this, className] { return ScreenRegistry::isExactly(top(), className); }))
            return nullptr;
        return top();
    }
    // A business parameter of the last request of the path, as text.
    QString lastSent(const QString& path, const QString& key)
    {
        // Numbers and strings are both turned into text, so a case need not care in which form a
        // parameter was sent. With no request yet the result is empty.
        const auto sent = service().requests(path);
        return sent.isEmpty() ? QString() : toText(sent.last().business.value(key).toVariant());
    }

    // Members are destroyed in reverse order, so m_opened would go before the opener that writes
    // to it. That is why TearDown() resets the opener explicitly.
    std::unique_ptr<testing_support::RecordedOpener> m_opener;
    QList<QUrl> m_opened;
};

} // namespace

TEST_F(StoreDetailTest, StateOneBuildsThePageAndAnyOtherStateLeavesItEmpty)
{
    StoreDetailVC* page = openLoaded(demo::kFull);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("店9001"));
    EXPECT_EQ(lastSent(QStringLiteral("store/getOne"), QStringLiteral("storeId")), demo::kFull);
    EXPECT_EQ(lastSent(QStringLiteral("store/getOne"), QStringLiteral("getType")), QStringLiteral("all"));
    ASSERT_TRUE(page->isBuilt());
    EXPECT_EQ(page->tableView()->numberOfSections(), 2);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(1), 7);
    // With this inset the table rests at offset -64, the value from which the scroll checks below
    // count.
    EXPECT_EQ(page->tableView()->contentInset().top, 64);
    EXPECT_EQ(page->tableView()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 126.5);
    // At rest the banner lies under the bar, behind the first row.
    EXPECT_EQ(page->imageView()->frame(), QRectF(0, 64, 320, 125));
    const qreal h = page->view()->height();
    // Closed, the bar shows just its 40 point button at the right edge, 320 - 40 = 280. Its height
    // on the page follows the screen.
    EXPECT_EQ(page->extendView()->frame(), QRectF(280, 0.6 * h, 40, 40));
    // Scrolled up the banner goes with the rows; pulled down it stays and grows.
    page->tableView()->setContentOffset(QPointF(0, 0));
    // Offset 0 is 64 past the resting offset, so the banner has moved up from 64 to 0.
    EXPECT_EQ(page->imageView()->y(), 0);
    // This is 36 points further down than rest (100 - 64); the banner keeps its top and grows by
    // those 36, from 125 to 161.
    page->tableView()->setContentOffset(QPointF(0, -100));
    EXPECT_EQ(page->imageView()->y(), 64);
    EXPECT_EQ(page->imageView()->height(), 125 + 36);

    StoreDetailVC* closed = openLoaded(demo::kClosed);
    ASSERT_NE(closed, nullptr);
    // The record has arrived and is kept, which is why openLoaded() succeeds, but with state 0 no
    // table is built from it.
    EXPECT_FALSE(closed->isBuilt());
    EXPECT_EQ(closed->record().state, 0);
    // A review of it asks again and still shows nothing.
    NotificationCenter::defaultCenter().post(QStringLiteral("CommentSuccessNotification"));
    ASSERT_TRUE(waitFor([closed] { return !closed->isRequestingDetail(); }));
    EXPECT_FALSE(closed->isBuilt());
}

TEST_F(StoreDetailTest, RefusedMalformedAndFailedRepliesChangeNothing)
{
    StoreDetailVC* page = openLoaded(demo::kFull);
    ASSERT_NE(page, nullptr);
    // A copy, so that the comparison below is with the record as it was before the bad replies.
    const QVariantMap before = *page->dicDetail();
    const int requests = service().requestCount(QStringLiteral("store/getOne"));
    // Four ways to get no usable record: an error code, data that is not an object, no data at
    // all, and a dropped connection. The page must keep its old record in each.
    const fixture::Reply replies[] = {
        fixture::Reply::code(3, QStringLiteral("忙")),
        fixture::Reply::code(0, QString(), {{"data", QStringLiteral("none")}}),
        fixture::Reply::code(0),
        fixture::Reply::dropConnection(),
    };
    for (const fixture::Reply& reply : replies) {
        // One reply is queued for one request, so each round meets exactly the reply it is about.
        service().enqueue(QStringLiteral("store/getOne"), reply);
        page->requestDetailStart();
        ASSERT_TRUE(waitFor([page] { return !page->isRequestingDetail(); }));
        EXPECT_EQ(*page->dicDetail(), before);
    }
    // Confirms that every round really asked the service; otherwise an unchanged record would
    // prove nothing.
    EXPECT_EQ(service().requestCount(QStringLiteral("store/getOne")), requests + int(std::size(replies)));
    EXPECT_TRUE(page->isBuilt());
}

TEST_F(StoreDetailTest, RowHeightsAndContentsAsATable)
{
    const QString address = QStringLiteral("北京市朝阳区建国门外大街1号国贸商城B1层");
    const qreal hA = textHeight(address, 220);
    const QString longHours = QStringLiteral("周一至周五 10:00-20:00，周末及节假日 09:00-22:00，春节期间营业时间另行通知");
    // The row keeps its least height of 71 until the hours are taller than 40 points. The two
    // branches meet there: 40 + 30 + 1 = 71.
    const qreal hHours = textHeight(longHours, 230);
    const QString shortText = QStringLiteral("只接待猫咪的美容店。");
    // 230 characters, far more than the row's 120 points hold, so the row stops at 120 + 15 = 135.
    const QString longText = QString(30, u'好') + QString(200, u'猫');
    const QString none = QStringLiteral("该会所暂时没有介绍哦");
    // Heads add 60 points to the likes row, from 31 to 91, but only when there are likes: with
    // likeNum 0 the same two heads leave it at 1.
    const QJsonArray twoLikers{QJsonObject{{"icon", ""}, {"woId", 1001}}, QJsonObject{{"icon", ""}, {"woId", 1002}}};
    struct Case {
        const char* name;
        QJsonObject fields;
        QVariant distance;
        int row;
        qreal height;
        QStringList shown; // texts among the row's labels
    };
    // For the address row, suppose the address measures 34 points. Alone it gives floor(44) + 5 +
    // 1 = 50, with a telephone 44 + 40 + 1 = 85, and with a distance floor(64) + 6 = 70. A
    // distance of -1 counts as none, just like one that was never set. In the rating row a review
    // adds 50 points, from 40 to 90. A few counts are given as text, since records may carry
    // numbers in either form.
    const Case cases[] = {
        {"kinds", {{"tags", QStringLiteral("美容,猫咖,殡葬")}}, {}, 0, 68, {}},
        {"no likes, heads ignored", {{"likeNum", 0}, {"likeUsers", twoLikers}}, {}, 1, 1, {}},
        {"likes without heads", {{"likeNum", 3}}, {}, 1, 31, {QStringLiteral("3人喜欢")}},
        {"likes with heads", {{"likeNum", QStringLiteral("2")}, {"likeUsers", twoLikers}}, {}, 1, 91,
         {QStringLiteral("2人喜欢")}},
        {"neither address nor tel", {}, {}, 2, 10, {}},
        {"tel only", {{"tel", QStringLiteral("010-1234")}}, {}, 2, 46, {QStringLiteral("010-1234")}},
        {"address, distance -1", {{"address", address}}, -1, 2, std::floor(hA + 10) + 5 + 1, {address}},
        {"address, distance nil, tel", {{"address", address}, {"tel", QStringLiteral("010-1234")}}, {}, 2,
         std::floor(hA + 10) + 40 + 1, {address}},
        {"distance 999", {{"address", address}}, 999, 2, std::floor(hA + 30) + 6, {QStringLiteral("距您999米")}},
        {"distance 1234", {{"address", address}}, 1234, 2, std::floor(hA + 30) + 6, {QStringLiteral("距您1.23千米")}},
        {"distance 523.7", {{"address", address}}, 523.7, 2, std::floor(hA + 30) + 6, {QStringLiteral("距您523.7米")}},
        {"rating with a review", {{"praiseRate", 45}, {"commentNum", 7}, {"comment", QJsonObject{{"content", "好"}}}},
         {}, 3, 90, {QStringLiteral("7条评论"), QStringLiteral("好")}},
        {"rating without a review", {{"praiseRate", 45}}, {}, 3, 40, {QStringLiteral("评分")}},
        {"no hours", {}, {}, 4, 71, {QStringLiteral("暂无")}},
        {"long hours", {{"openTime", longHours}}, {}, 4, hHours > 40 ? std::floor(hHours + 30) + 1 : 71, {longHours}},
        {"no description", {}, {}, 5, std::floor(textHeight(none, kTextNoLimit) + 10), {none}},
        {"short description", {{"description", shortText}}, {}, 5, std::floor(textHeight(shortText, 240) + 10 + 15),
         {shortText}},
        {"long description", {{"description", longText}}, {}, 5, 135, {longText}},
        {"business line", {}, {}, 6, 45, {QStringLiteral("商家合作请邮件到：bd@bobowo.cn")}},
    };
    // The last row of the table spells this address out, so a changed address is reported here
    // first.
    ASSERT_EQ(StoreDetailVC::businessEmail(), QStringLiteral("bd@bobowo.cn"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreDetailVC* page = openRecord(c.fields, c.distance);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isBuilt());
        // Compared exactly, without tolerance: the expected values are rounded down with the same
        // floor() steps as the rows.
        EXPECT_EQ(rowHeight(page, c.row), c.height);
        TableViewCell* cell = row(page, c.row);
        ASSERT_NE(cell, nullptr);
        // The row may hold more labels than the case names, so each expected text is looked for
        // rather than the whole list compared.
        const QStringList texts = labelTexts(cell->contentView());
        for (const QString& text : c.shown)
            EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    }
}

TEST_F(StoreDetailTest, ADescriptionOpensItsPageOnlyWhenItOverrunsTheRow)
{
    // Around the row's limit of 120 points (text height + 10): the text
    // shows whole below it, is cut with an arrow and a tap above it.
    for (int chars : {40, 69, 86, 200}) {
        SCOPED_TRACE(chars);
        const QString text(chars, u'好');
        // The 10 points of padding count towards the limit of 120 and are part of the label's own
        // height.
        const qreal d = textHeight(text, 240) + 10;
        StoreDetailVC* page = openRecord({{"description", text}});
        ASSERT_NE(page, nullptr);
        // The row is 15 points taller than the label: floor(d + 15) while the text fits, and 120 +
        // 15 = 135 once it is cut.
        EXPECT_EQ(rowHeight(page, 5), d < 120 ? std::floor(d + 15) : 135);
        TableViewCell* cell = row(page, 5);
        // The tap area is the row's only Control, so counting them tells whether the description
        // can be opened.
        EXPECT_EQ(viewsIn<Control>(cell->contentView()).size(), d > 120 ? 1 : 0);
        // Stays 0 if no label carries the full text, and the height check then fails. A cut label
        // still holds the whole text; only its height is limited.
        qreal labelHeight = 0;
        for (Label* label : viewsIn<Label>(cell->contentView()))
            if (label->text() == text)
                labelHeight = label->height();
        EXPECT_EQ(labelHeight, std::min<qreal>(d, 120));
    }
}

TEST_F(StoreDetailTest, KindsStarsAndBannerLabels)
{
    StoreDetailVC* page = openLoaded(demo::kShanghai);
    ASSERT_NE(page, nullptr);
    // "美容", a kind the wheel has not, "殡葬": two pictures, three places.
    auto kinds = viewsIn<ScrollView>(row(page, 0)->contentView());
    ASSERT_EQ(kinds.size(), 1);
    EXPECT_EQ(kinds.first()->contentSize(), QSizeF(260, 68));
    QList<qreal> xs;
    for (ImageView* picture : viewsIn<ImageView>(kinds.first()))
        xs << picture->x();
    // Only the two kinds with a picture make an ImageView, and the second one stands 60 points
    // after the first.
    EXPECT_EQ(xs, (QList<qreal>{20, 80}));
    // The same list without a page: the unknown kind is dropped, and the order of the others is
    // kept.
    EXPECT_EQ(store_detail::serviceImages({QStringLiteral("美容"), QStringLiteral("猫咖"), QStringLiteral("殡葬")}),
              (QStringList{QStringLiteral("turnplate_btn2.png"), QStringLiteral("turnplate_btn12.png")}));

    struct Stars {
        QJsonValue rate;
        qreal width;
    };
    // The filled width is 1.5 points for each point of the rate, so 45 gives 67.5 and the text
    // "38.5" gives 57.75. It is capped at the full 75, which a rate of 50 reaches; 80 therefore
    // shows no more than that.
    for (const Stars& s : {Stars{45, 67.5}, Stars{QStringLiteral("38.5"), 57.75}, Stars{0, 0}, Stars{80, 75}}) {
        StoreDetailVC* rated = openRecord({{"praiseRate", s.rate}});
        ASSERT_NE(rated, nullptr);
        auto* stars = dynamic_cast<store_pages::RateStars*>(row(rated, 3)->contentView()->viewWithTag(StoreDetailVC::TagStars));
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(stars->filledWidth(), s.width);
    }

    // The banner's picture count and fee: a fee only from 1 yuan.
    struct Banner {
        QJsonObject fields;
        QStringList texts;
    };
    // A picture count of 0 still shows its label, while a fee of 0 shows none. A field that is
    // absent altogether gives no label either.
    const Banner banners[] = {
        {{{"imageNum", 0}, {"price", 0}}, {QStringLiteral("0张")}},
        {{{"price", 25}}, {QStringLiteral("  费用：￥25")}},
        {{{"price", QStringLiteral("88")}, {"imageNum", QStringLiteral("5")}}, {QStringLiteral("5张"), QStringLiteral("  费用：￥88")}},
        {{}, {}},
    };
    for (const Banner& b : banners) {
        StoreDetailVC* shown = openRecord(b.fields);
        ASSERT_NE(shown, nullptr);
        shown->tableView()->layoutVisibleRows();
        TableViewCell* cell = shown->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0));
        ASSERT_NE(cell, nullptr);
        // The whole list is compared, so an extra label or a changed order fails as well.
        EXPECT_EQ(labelTexts(cell->contentView()), b.texts);
    }
}

TEST_F(StoreDetailTest, DistanceTextsAsATable)
{
    struct Case {
        QVariant distance;
        QString text;
    };
    // An unset value, any negative number and text that is no number give no distance at all.
    // Below 1000 the value is shown as it was given, so "523.70" keeps its last zero. From 1000 on
    // it is divided by 1000 and rounded to two decimals: 1234 becomes 1.23 and 1235 becomes 1.24.
    const Case cases[] = {
        {QVariant(), QString()},
        {-1, QString()},
        {QStringLiteral("-1"), QString()},
        {-5.5, QString()},
        {QStringLiteral("远"), QString()},
        {0, QStringLiteral("距您0米")},
        {999, QStringLiteral("距您999米")},
        {999.9, QStringLiteral("距您999.9米")},
        {1000, QStringLiteral("距您1.00千米")},
        {1234, QStringLiteral("距您1.23千米")},
        {QStringLiteral("1235"), QStringLiteral("距您1.24千米")},
        {523.7, QStringLiteral("距您523.7米")},
        {QStringLiteral("523.70"), QStringLiteral("距您523.70米")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store_detail::distanceText(c.distance), c.text) << c.distance.toString().toStdString();
}

TEST_F(StoreDetailTest, ALikeAcceptedRefusedOrAskedWhileLoggedOut)
{
    StoreDetailVC* page = openLoaded(demo::kShanghai);
    ASSERT_NE(page, nullptr);
    // Logged out: the login tips, nothing sent; their login button opens the gate for this page.
    page->extendStart();
    // The button sits in the tool bar, which has to be slid open before it can be tapped.
    tap(page->favourButton());
    ASSERT_EQ(loginTips().size(), 1);
    // The cast makes both sides the same base class pointer, since the tips keep their delegate as
    // that interface.
    EXPECT_EQ(loginTips().first()->delegate(), static_cast<VBPoboOperateTipsViewDelegate*>(page));
    EXPECT_EQ(service().requestCount(QStringLiteral("store/addAction")), 0);
    tap(loginTips().first()->leftButton());

    VovePortal::share().setUser(testing_support::demoMember(901, {{"icon", QStringLiteral("http://127.0.0.1:1/h.png")}}));
    // 31 points: the store has likes but no heads to show yet. The accepted like below adds the
    // member's head and with it 60 points.
    EXPECT_EQ(rowHeight(page, 1), 31);
    // A second like while the first is on its way sends nothing more.
    page->favourStart();
    // Called directly and without a turn of the event loop in between, so the first request is
    // certain to be still open.
    page->favourStart();
    EXPECT_TRUE(page->isRequestingFavour());
    ASSERT_TRUE(waitFor([page] { return page->record().likeNum == 4; }));
    EXPECT_EQ(service().requestCount(QStringLiteral("store/addAction")), 1);
    // Keys and expected values are paired by position, so both lists must keep the same order.
    const QStringList keys{"storeId", "action", "woId", "token", "tId"};
    const QStringList sent{demo::kShanghai, "like", "901", "tok-901", "902"};
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(lastSent(QStringLiteral("store/addAction"), keys.at(i)), sent.at(i)) << keys.at(i).toStdString();
    EXPECT_EQ(rowHeight(page, 1), 91);
    TableViewCell* likes = row(page, 1);
    EXPECT_TRUE(labelTexts(likes->contentView()).contains(QStringLiteral("4人喜欢")));
    View* heads = likes->contentView()->viewWithTag(StoreDetailVC::TagLikers);
    ASSERT_NE(heads, nullptr);
    ASSERT_EQ(viewsIn<ImageView>(heads).size(), 1);
    // Each head carries its member's id as its tag.
    EXPECT_EQ(viewsIn<ImageView>(heads).first()->tag(), 901);
    EXPECT_EQ(viewsIn<ImageView>(heads).first()->frame(), QRectF(10, 10, 40, 40));

    // A second like of the member is refused: nothing changes.
    tap(page->favourButton());
    // A refused like changes nothing that could be waited for. The second request must have
    // arrived and also have been answered before the unchanged count means anything.
    ASSERT_TRUE(waitFor([this, page] {
        return service().requestCount(QStringLiteral("store/addAction")) == 2 && !page->isRequestingFavour();
    }));
    EXPECT_EQ(page->record().likeNum, 4);
    EXPECT_EQ(page->record().likeUsers.size(), 1);

    // The member's own head opens the member's own timeline.
    tap(viewsIn<ImageView>(row(page, 1)->contentView()->viewWithTag(StoreDetailVC::TagLikers)).first());
    EXPECT_NE(waitForTop("MyTimeMachineVC"), nullptr);
}

// The member likes the store and leaves the page at once: the like still
// reaches the service, and its late reply finds no page to change.
TEST_F(StoreDetailTest, ALikeStillReachesTheServiceWhenThePageGoesAtOnce)
{
    VovePortal::share().setUser(testing_support::demoMember(901));
    StoreDetailVC* page = openLoaded(demo::kShanghai);
    ASSERT_NE(page, nullptr);
    // Becomes null when the page is deleted, which lets the case prove that the page is really
    // gone before the reply comes.
    QPointer<StoreDetailVC> guard(page);
    const QString path = QStringLiteral("store/addAction");
    // The delay keeps the reply back until after the page has been popped and deleted.
    service().enqueue(path, fixture::Reply::code(0).withDelay(200));
    page->favourStart();
    ASSERT_TRUE(page->isRequestingFavour());
    m_navi->popViewController(false);
    // A deferred deletion normally waits for the event loop; sending it here makes the page go at
    // once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(guard);
    EXPECT_TRUE(waitFor([&] { return service().requestCount(path) == 1; }));
    EXPECT_EQ(lastSent(path, QStringLiteral("woId")), QStringLiteral("901"));
    // Longer than the reply's 200 ms, so the late reply is handled while this case still runs, and
    // a use of the deleted page would show here.
    testing_support::spin(300);
}

TEST_F(StoreDetailTest, LikerHeadsOpenTheirTimelines)
{
    // This member is the third of the store's likers, so the list holds both a stranger's head and
    // the member's own.
    VovePortal::share().setUser(testing_support::demoMember(1003));
    StoreDetailVC* page = openLoaded(demo::kFull);
    ASSERT_NE(page, nullptr);
    View* heads = row(page, 1)->contentView()->viewWithTag(StoreDetailVC::TagLikers);
    ASSERT_NE(heads, nullptr);
    const auto list = viewsIn<ImageView>(heads);
    ASSERT_EQ(list.size(), 8);
    // Each head takes 60 points, a 40 point picture with 10 on either side: 8 * 60 = 480.
    EXPECT_EQ(static_cast<ScrollView*>(heads)->contentSize(), QSizeF(480, 60));
    EXPECT_EQ(list.at(1)->frame(), QRectF(60, 10, 40, 40));
    tap(list.at(0));
    platform::ViewController* his = waitForTop("HisTimeMachineVC");
    ASSERT_NE(his, nullptr);
    // The first head belongs to member 1001, and the timeline must have been given that id.
    EXPECT_EQ(toInteger(his->property("taId")), 1001);
    // Back to the store's page, so that the next head can be tapped and the next wait does not see
    // the old screen.
    m_navi->popViewController(false);
    QCoreApplication::processEvents();
    tap(viewsIn<ImageView>(row(page, 1)->contentView()->viewWithTag(StoreDetailVC::TagLikers)).at(2));
    EXPECT_NE(waitForTop("MyTimeMachineVC"), nullptr);
}

TEST_F(StoreDetailTest, TheTelephoneSheetOffersTheFirstNumberAndHandsItsAddressToTheOpener)
{
    struct Case {
        QString store;
        QString offered;
        QString number; // the address's, after "tel:"
    };
    // The sheet offers the number as the store wrote it; only the address loses its blanks.
    // Brackets and hyphens stay in both.
    const Case cases[] = {
        {demo::kFull, QStringLiteral("010-6505 1234"), QStringLiteral("010-65051234")},
        {demo::kOddTel, QStringLiteral("(010) 8888-6666"), QStringLiteral("(010)8888-6666")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store.toStdString());
        StoreDetailVC* page = openLoaded(c.store);
        ASSERT_NE(page, nullptr);
        TableViewCell* cell = row(page, 2);
        Label* tel = nullptr;
        // The label is found by the record's complete telephone text, which may list more than one
        // number.
        for (Label* label : viewsIn<Label>(cell->contentView()))
            if (label->text() == page->record().tel)
                tel = label;
        ASSERT_NE(tel, nullptr);
        // The whole text shows; the sheet offers the first number.
        m_opened.clear();
        tap(tel);
        ActionSheet* sheet = page->telSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->title(), QStringLiteral("咨询电话"));
        EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->firstOtherButtonIndex()), c.offered);
        EXPECT_EQ(page->storeTel(), c.offered);
        // Cancel is tried first and must open nothing. The wait that follows lets this sheet go,
        // so the one found after the second tap is a new one.
        sheet->tapButton(sheet->cancelButtonIndex());
        ASSERT_TRUE(waitFor([page] { return !page->telSheet(); }));
        EXPECT_TRUE(m_opened.isEmpty());
        tap(tel);
        ASSERT_NE(page->telSheet(), nullptr);
        page->telSheet()->tapButton(page->telSheet()->firstOtherButtonIndex());
        ASSERT_EQ(m_opened.size(), 1);
        EXPECT_EQ(m_opened.first().scheme(), QStringLiteral("tel"));
        EXPECT_EQ(m_opened.first().path(), c.number);
    }

    struct Number {
        QString text;
        QString url; // scheme and path; empty: not offered
    };
    // Blanks are dropped, while digits, "+", "-" and brackets are kept. A text without a digit
    // gives no address, and neither does one with any other character, such as ";", "/" or ":", so
    // nothing but a plain number reaches the opener.
    const Number numbers[] = {
        {QStringLiteral(" +86 10 1234 5678 "), QStringLiteral("tel:+861012345678")},
        {QStringLiteral("4008-123-123"), QStringLiteral("tel:4008-123-123")},
        {QStringLiteral("请到店咨询"), QString()},
        {QStringLiteral("---"), QString()},
        {QStringLiteral("110;rm"), QString()},
        {QStringLiteral("110/../x"), QString()},
        {QStringLiteral("tel://110"), QString()},
        {QString(), QString()},
    };
    for (const Number& n : numbers) {
        const QUrl url = store_detail::telephoneUrl(n.text);
        // An invalid URL is compared as an empty string, the table's mark for a number that is not
        // offered.
        EXPECT_EQ(url.isValid() ? url.scheme() + u':' + url.path() : QString(), n.url) << n.text.toStdString();
    }
    // The text is split at commas, and entries without a usable number are passed over: a word, an
    // empty one and a blank one come before "021-1" here.
    EXPECT_EQ(store_detail::firstTelephoneNumber(QStringLiteral("无,,  ,021-1")), QStringLiteral("021-1"));
    EXPECT_EQ(store_detail::firstTelephoneNumber(QStringLiteral("无")), QString());
}

TEST_F(StoreDetailTest, AReviewReloadsTheRecordAndTheRatingRow)
{
    StoreDetailVC* page = openLoaded(demo::kFull);
    ASSERT_NE(page, nullptr);
    QJsonObject newer{{"state", 1}, {"storeId", demo::kFull}, {"praiseRate", 20}, {"commentNum", 46},
                      {"comment", QJsonObject{{"content", QStringLiteral("新的评论")}}}, {"likeNum", 13}};
    // Must be queued before the notification is posted, because the page asks for its record in
    // answer to it.
    service().enqueue(QStringLiteral("store/getOne"), fixture::Reply::code(0, QString(), {{"data", newer}}));
    NotificationCenter::defaultCenter().post(QStringLiteral("CommentSuccessNotification"));
    ASSERT_TRUE(waitFor([page] { return page->record().commentNumText == QStringLiteral("46"); }));
    const QStringList texts = labelTexts(row(page, 3)->contentView());
    EXPECT_TRUE(texts.contains(QStringLiteral("46条评论")));
    EXPECT_TRUE(texts.contains(QStringLiteral("新的评论")));
    // The reload replaces the whole record, so the likes row changes along with the rating.
    EXPECT_TRUE(labelTexts(row(page, 1)->contentView()).contains(QStringLiteral("13人喜欢")));
    // A gone page no longer listens.
    const int asked = service().requestCount(QStringLiteral("store/getOne"));
    m_navi->popViewController(false);
    // Forces the deferred deletion, so that the page no longer exists when the next notification
    // is posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    NotificationCenter::defaultCenter().post(QStringLiteral("CommentSuccessNotification"));
    // Gives a request that should not have been made the time to arrive before the count is
    // compared.
    testing_support::spin(50);
    EXPECT_EQ(service().requestCount(QStringLiteral("store/getOne")), asked);
}

TEST_F(StoreDetailTest, TheToolBarSlidesAndThePageOpensTheStoresOtherPages)
{
    StoreDetailVC* page = openLoaded(demo::kFull);
    ASSERT_NE(page, nullptr);
    // Remembered so that the checks show the bar moving sideways only.
    const qreal barY = page->extendView()->y();
    tap(page->extendButton());
    // Open, the bar is 170 wide and still ends at the right edge: 150 + 170 = 320.
    EXPECT_EQ(page->extendView()->frame(), QRectF(150, barY, 170, 40));
    EXPECT_TRUE(page->extendButton()->isSelected());
    EXPECT_TRUE(page->extendView()->isHighlighted());
    EXPECT_EQ(page->correctionButton()->frame(), QRectF(120, 0, 40, 40));

    // The review asks for a login first.
    tap(page->commentButton());
    ASSERT_EQ(loginTips().size(), 1);
    tap(loginTips().first()->leftButton());
    VovePortal::share().setUser(testing_support::demoMember(901));

    struct Opens {
        const char* name;
        std::function<void()> action;
        const char* screen;
        QVariantMap properties;
    };
    // Each entry gives a tap, the screen it must open and the properties that screen must have
    // received. The actions run later, inside the loop, and look their rows up at that moment,
    // because scrolling to one row can take another off the screen.
    const Opens opens[] = {
        {"review", [&] { tap(page->commentButton()); }, "SCommentVC",
         {{"storeId", demo::kFull}, {"price", 25}}},
        {"correction", [&] { tap(page->correctionButton()); }, "SCorrectionVC", {{"storeId", demo::kFull}}},
        {"album",
         [&] {
             // Other actions scroll the table through row(); the album opens from the first row,
             // so the table goes back to rest first.
             page->tableView()->setContentOffset(QPointF(0, -64));
             page->tableView()->layoutVisibleRows();
             tap(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0))->contentView());
         },
         "SPictureListVC",
         {{"storeId", demo::kFull}, {"picNum", 5}}},
        {"reviews", [&] { tap(row(page, 3)->contentView()->viewWithTag(StoreDetailVC::TagRateArea)); }, "SCommentListVC",
         {{"storeId", demo::kFull}, {"price", 25}, {"rate", 45}, {"commentNum", 45}}},
        {"description", [&] { tap(row(page, 5)->contentView()); }, "SDescriptionVC", {}},
        {"map", [&] { tap(viewsIn<Label>(row(page, 2)->contentView()).first()); }, "StoreMapVC", {}},
    };
    for (const Opens& o : opens) {
        SCOPED_TRACE(o.name);
        o.action();
        platform::ViewController* opened = waitForTop(o.screen);
        ASSERT_NE(opened, nullptr);
        for (auto it = o.properties.begin(); it != o.properties.end(); ++it) {
            // Both sides are turned into text, so a price of 25 matches whether the screen keeps
            // it as a number or as a string.
            EXPECT_EQ(toText(opened->property(it.key().toLatin1().constData())), toText(it.value()))
                << it.key().toStdString();
        }
        if (auto* description = qobject_cast<SDescriptionVC*>(opened)) {
            EXPECT_EQ(description->textLabel()->text(), page->record().description);
            EXPECT_EQ(description->navigationItem()->title(), QStringLiteral("服务介绍"));
            // The text scrolls to its very end with 10 points to spare below the label.
            EXPECT_EQ(description->scrollView()->contentSize().height(), description->textLabel()->frame().bottom() + 10);
        }
        if (auto* map = qobject_cast<StoreMapVC*>(opened)) {
            // The map gets the store's complete record, not single properties, and takes its pin
            // and title from it.
            EXPECT_EQ(map->dicStore(), *page->dicDetail());
        }
        // Every action starts from the store's page, so the opened screen is removed before the
        // next round.
        m_navi->popToViewController(page, false);
        QCoreApplication::processEvents();
    }

    // Closed again; a store without pictures, a short description or a
    // position opens nothing from them.
    tap(page->extendButton());
    EXPECT_EQ(page->extendView()->frame(), QRectF(280, barY, 40, 40));
    EXPECT_FALSE(page->extendButton()->isSelected());
    EXPECT_FALSE(page->extendView()->isHighlighted());
    StoreDetailVC* quiet = openLoaded(demo::kShanghai);
    ASSERT_NE(quiet, nullptr);
    // Called directly, so it is the method itself that must decline when there are no pictures.
    quiet->pictureStart();
    EXPECT_EQ(top(), quiet);
    EXPECT_EQ(viewsIn<Control>(row(quiet, 5)->contentView()).size(), 0);
    StoreDetailVC* bare = openRecord({{"address", QStringLiteral("某地")}, {"geolat", 0}, {"geolong", 0}});
    ASSERT_NE(bare, nullptr);
    // The tap area is still there for a store without a position, but it is disabled.
    const auto areas = viewsIn<Control>(row(bare, 2)->contentView());
    ASSERT_EQ(areas.size(), 1);
    EXPECT_FALSE(areas.first()->isEnabled());
    tap(viewsIn<Label>(row(bare, 2)->contentView()).first());
    // Bypasses the disabled area: addressStart() has to check for a position by itself too.
    bare->addressStart();
    EXPECT_EQ(top(), bare);
}

TEST_F(StoreDetailTest, TheMapPinsTheStoreWithinAMetreOfItsPoint)
{
    struct Case {
        QString store;
        double lat;
        double lng;
    };
    for (const Case& c : {Case{demo::kFull, demo::kBeijingLat, demo::kBeijingLng},
                          Case{demo::kShanghai, demo::kShanghaiLat, demo::kShanghaiLng}}) {
        SCOPED_TRACE(c.store.toStdString());
        StoreDetailVC* page = openLoaded(c.store);
        ASSERT_NE(page, nullptr);
        page->addressStart();
        auto* map = qobject_cast<StoreMapVC*>(waitForTop("StoreMapVC"));
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->annotation());
        // One metre is about 0.000009 degrees of latitude, so this also catches coordinates that
        // were rounded or converted on the way.
        EXPECT_LT(metresBetween(map->annotation()->coordinate(), c.lat, c.lng), 1.0);
        EXPECT_EQ(map->navigationItem()->title(), page->record().storeName);
        EXPECT_EQ(map->annotation()->title(), page->record().storeName);
        EXPECT_EQ(map->annotation()->subtitle(), page->record().address);
        EXPECT_TRUE(map->mapView()->selectedAnnotations().contains(map->annotation()));
        EXPECT_TRUE(map->mapView()->showsUserLocation());
        EXPECT_FALSE(map->mapView()->isRotateEnabled());
        const Coordinate2D centre = map->mapView()->centerCoordinate();
        // The map is centred on the pin; the tolerance allows for the rounding of the map's own
        // projection.
        EXPECT_NEAR(centre.latitude, map->annotation()->coordinate().latitude, 1e-6);
        EXPECT_NEAR(centre.longitude, map->annotation()->coordinate().longitude, 1e-6);
        const CoordinateRegion region = map->mapView()->region();
        // The region is fitted to the shape of the view, so only the larger side must reach the
        // requested span. The upper limit on the smaller side shows that the map has zoomed in on
        // the store.
        EXPECT_GE(std::max(region.span.latitudeDelta, region.span.longitudeDelta), StoreMapVC::kSpan - 1e-6);
        EXPECT_LT(std::min(region.span.latitudeDelta, region.span.longitudeDelta), 0.5);
        m_navi->popToViewController(page, false);
        QCoreApplication::processEvents();
    }
}

TEST_F(StoreDetailTest, DirectionsNeedTheMembersPositionAndAPin)
{
    StoreDetailVC* page = openLoaded(demo::kFull);
    ASSERT_NE(page, nullptr);
    page->addressStart();
    auto* map = qobject_cast<StoreMapVC*>(waitForTop("StoreMapVC"));
    ASSERT_NE(map, nullptr);
    // No position yet: only the tip.
    tap(map->navigateButton());
    const auto tips = viewsIn<VBPoboTipsView>(m_window.get());
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips.first()->text(), QStringLiteral("很抱歉,无法获取您当前位置信息"));
    EXPECT_TRUE(m_opened.isEmpty());

    // The position is delivered only once something is asking for it, otherwise nobody would
    // receive it.
    ASSERT_TRUE(waitFor([] { return locating(); }));
    deliver(39.95, 116.30);
    // Waits until the map itself holds the position, since the directions are built from the map's
    // user location.
    ASSERT_TRUE(waitFor([map] { return map->mapView()->userLocation()->location().has_value(); }));
    tap(tips.first());
    // The first tip must be gone before the second tap, so that only the opened address can be its
    // result.
    ASSERT_TRUE(waitFor([this] { return viewsIn<VBPoboTipsView>(m_window.get()).isEmpty(); }));
    tap(map->navigateButton());
    ASSERT_EQ(m_opened.size(), 1);
    const QUrl url = m_opened.first();
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.host(), QStringLiteral("maps.google.com"));
    EXPECT_EQ(url.path(), QStringLiteral("/maps"));
    const QUrlQuery query(url);
    const Coordinate2D pin = map->annotation()->coordinate();
    // The pin is the destination, "daddr", and the member's position the start, "saddr". Both are
    // written with six decimals, so 39.95 appears as 39.950000.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("daddr")), QString::asprintf("%0.6f,%0.6f", pin.latitude, pin.longitude));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("saddr")), QStringLiteral("39.950000,116.300000"));
    // The destination is the first argument and the start the second; exchanging them would turn
    // the route round.
    EXPECT_EQ(StoreMapVC::directionsAddress({1.5, 2.25}, {-3, 4}),
              QStringLiteral("https://maps.google.com/maps?daddr=1.500000,2.250000&saddr=-3.000000,4.000000"));

    // A record without a position: no pin, no region, "导航" off.
    auto* bare = new StoreMapVC;
    // The longitude is a real one, yet a latitude of 0 alone is enough for the record to count as
    // having no position.
    bare->setDicStore({{"storeName", QStringLiteral("无位置")}, {"geolat", 0}, {"geolong", 116.4}});
    m_navi->pushViewController(bare, false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bare->annotation());
    EXPECT_FALSE(bare->navigateButton()->isEnabled());
    EXPECT_EQ(bare->navigationItem()->title(), QStringLiteral("无位置"));
    // The map may still list the member's own position among its annotations, so the list need not
    // be empty; it just may not hold a store's pin.
    for (const AnnotationPtr& a : bare->mapView()->annotations())
        EXPECT_NE(std::dynamic_pointer_cast<UserLocation>(a), nullptr);
}

// The page with its tool bar open and the store map, on both screens.
class StoreDetailShots : public StoreDetailTest, public ::testing::WithParamInterface<int> {
protected:
    // The window takes its height from the test's parameter, so every case of this class runs once
    // for each screen.
    qreal screenHeight() const override { return GetParam(); }
};

TEST_P(StoreDetailShots, TheDetailWithItsToolBarAndTheStoreMap)
{
    const qreal h = GetParam();
    // With 1234 metres the picture also shows a distance in the address row.
    StoreDetailVC* page = openLoaded(demo::kFull, 1234);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->view()->height(), h);
    EXPECT_EQ(page->tableView()->frame().height(), h);
    page->extendStart();
    // The bar's place scales with the screen: 0.6 of the height is 340.8 on the tall one and 288
    // on the short one.
    EXPECT_EQ(page->extendView()->frame(), QRectF(150, 0.6 * h, 170, 40));
    // The kinds' row keeps within the screen.
    const auto kinds = viewsIn<ScrollView>(row(page, 0)->contentView());
    ASSERT_EQ(kinds.size(), 1);
    EXPECT_LE(kinds.first()->convertRectToView(kinds.first()->bounds(), nullptr).right(), 320);
    // row() has scrolled the table, so it is put back to rest for the picture.
    page->tableView()->setContentOffset(QPointF(0, -64));
    page->tableView()->layoutVisibleRows();
    // The banner and the likers' heads as the member sees them.
    QList<ImageView*> pictures{page->imageView()};
    pictures << viewsIn<ImageView>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(1, 1)));
    // The pictures load in the background; a shot taken earlier could show empty places instead of
    // them.
    ASSERT_TRUE(waitFor([&pictures] {
        return std::none_of(pictures.begin(), pictures.end(), [](ImageView* v) { return RemoteImage::isLoading(v); });
    }));
    shot(QStringLiteral("store-detail"));

    page->addressStart();
    auto* map = qobject_cast<StoreMapVC*>(waitForTop("StoreMapVC"));
    ASSERT_NE(map, nullptr);
    // The map is laid out after the push, so its full height is waited for before the callout is
    // checked and the shot taken.
    ASSERT_TRUE(waitFor([map, h] { return map->mapView()->frame().height() == h; }));
    EXPECT_TRUE(map->mapView()->selectedAnnotations().contains(map->annotation()));
    ASSERT_NE(map->mapView()->calloutView(), nullptr);
    EXPECT_FALSE(map->mapView()->calloutView()->isHidden());
    shot(QStringLiteral("store-map"));
}

// Names the runs "h568" and "h480"; Google Test accepts only letters, digits and underscores in
// these names.
INSTANTIATE_TEST_SUITE_P(BothScreens, StoreDetailShots, ::testing::Values(568, 480),
                         [](const ::testing::TestParamInfo<int>& info) { return QStringLiteral("h%1").arg(info.param).toStdString(); });
