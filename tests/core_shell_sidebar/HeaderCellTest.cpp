// The side menu's member header, shown in a window and filled from the session.
#include "core/net/NetLayer.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/VBSideBarHeaderCellView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "platform/screens/Window.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace platform;

namespace {

// Answers some of the header's calls and records them.
class AllActions : public QObject {
    Q_OBJECT
public:
    // Keeps the calls in the order they came; the test compares the whole list, so a missing,
    // extra or reordered call fails it.
    QStringList heard;
public Q_SLOTS:
    // The delegate is a plain QObject with no shared interface, so the header can find these slots
    // only by name. The uneven spelling of the names is therefore part of the contract: a renamed
    // slot would still compile but no longer be heard.
    void sideBarHeaderMessageButtonAction() { heard << "message"; }
    void sideBarHeaderPartnerButtonAction() { heard << "partner"; }
    void sideBarHeaderNotLoginButtonPressedAction() { heard << "notLogin"; }
    void sideBarHeaderHeaderTapAction() { heard << "headerTap"; }
    void sideBarheaderGoldViewButtonAction() { heard << "gold"; }
    void sidebarheaderStoreViewButtonAction() { heard << "store"; }
};

// Answers a single call, so the header has to cope with a delegate that lacks the other slots.
class OnlyMessages : public QObject {
    Q_OBJECT
public:
    QStringList heard;
public Q_SLOTS:
    void sideBarHeaderMessageButtonAction() { heard << "message"; }
};

class HeaderTest : public ::testing::Test {
protected:
    // The order counts: the family table and the session values are set before the header exists,
    // so it starts out logged out with both counters at 0. The session objects are shared by the
    // whole process and would otherwise carry over what an earlier test left.
    void SetUp() override
    {
        // The family table comes from the bundle; this test brings its own.
        ASSERT_TRUE(m_bundle.isValid());
        // Must come before readRacesAndFamilies() below, which then finds this folder's table.
        qputenv("BOBOWO_BUNDLE_DIR", m_bundle.path().toUtf8());
        QFile f(QDir(m_bundle.path()).filePath("raceAndFamily.jsonText"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"raceInfo":[{"id":1,"name":"狗"}],"familyInfo":[{"id":101,"name":"金毛"}]})");
        // Closing writes the buffered text to disk; the table is read while f is still in scope,
        // so its destructor would come too late.
        f.close();
        DataCenter::singleton().readRacesAndFamilies();
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setNewCoinCount(0);
        DataCenter::singleton().setUnreadMsgCount(0);
        m_window = std::make_unique<Window>(QRectF(0, 0, 320, 568));
        m_window->makeKeyAndVisible();
        // The fixture keeps a plain pointer and never deletes the header itself. Treat m_header as
        // gone once TearDown() has reset the window.
        m_header = BNNibView::create<VBSideBarHeaderCellView>();
        m_window->addSubview(m_header);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, so the session values are reset with no header on screen to
        // follow them.
        m_window.reset();
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setNewCoinCount(0);
        DataCenter::singleton().setUnreadMsgCount(0);
        // With the variable gone, the reading on the next line replaces the test's table, so 101
        // no longer stands for this test's family in whatever runs next.
        qunsetenv("BOBOWO_BUNDLE_DIR");
        DataCenter::singleton().readRacesAndFamilies();
        // Objects given to deleteLater() outside a running event loop are not removed by a plain
        // processEvents(), so their delete events are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Builds the member from a JSON-like map, the way a service answer would be read, so a test
    // names just the fields it cares about.
    static std::shared_ptr<VBUser> member(const QVariantMap& json)
    {
        return std::make_shared<VBUser>(VBUser::userFromJsonDic(json));
    }
    // Measures the label's present text with no limit on either side. Expected widths come from
    // the label itself, which keeps the tests independent of the fonts on the machine.
    static qreal fittedWidth(Label* label)
    {
        return label->sizeThatFits(QSizeF(kTextNoLimit, kTextNoLimit)).width();
    }
    // Removes its folder when the fixture is destroyed, which is after TearDown() has stopped
    // using it.
    QTemporaryDir m_bundle;
    std::unique_ptr<Window> m_window;
    VBSideBarHeaderCellView* m_header = nullptr;
};

} // namespace

TEST_F(HeaderTest, LaidOutFromItsResourceAndStyled)
{
    ASSERT_TRUE(m_header->isLaidOut());
    for (QObject* outlet : std::initializer_list<QObject*>{
             m_header->iconBgIV(), m_header->iconIV(), m_header->sexIV(), m_header->nameLabel(),
             m_header->noLoginButton(), m_header->familyAndAgeLabel(), m_header->view1(), m_header->messageButton(),
             m_header->partnerButton(), m_header->unreadMsgNumLabel(), m_header->coinbgView(),
             m_header->coinNewCountLabel(), m_header->coinButton(), m_header->goldView(), m_header->goldLab(),
             m_header->lineView()})
        EXPECT_TRUE(outlet);
    // A radius of half the height rounds the ends fully, so a square picture becomes a circle; the
    // clipping checked next is what cuts the image to that shape.
    EXPECT_EQ(m_header->iconIV()->cornerRadius(), m_header->iconIV()->height() / 2);
    EXPECT_TRUE(m_header->iconIV()->clipsToBounds());
    EXPECT_EQ(m_header->goldView()->cornerRadius(), 5);
    EXPECT_EQ(m_header->goldView()->borderWidth(), 1);
    EXPECT_EQ(m_header->lineView()->width(), 0.5);
    EXPECT_EQ(m_header->unreadMsgNumLabel()->backgroundColor(), colorWithHex(0xFF0C19));
    // The counter lies inside coinbgView, so the position (17, 1) checked after a login is in that
    // view's coordinates, not the header's.
    EXPECT_EQ(m_header->coinNewCountLabel()->superview(), m_header->coinbgView());
    EXPECT_EQ(m_header->coinNewCountLabel()->backgroundColor(), colorWithHex(0xFF0C19));
    EXPECT_EQ(m_header->nameLabel()->font().pointSize(), 17);
    EXPECT_EQ(m_header->familyAndAgeLabel()->font().pointSize(), 15);
    EXPECT_EQ(m_header->goldLab()->font().pointSize(), 14);
}

TEST_F(HeaderTest, LoggedOutShowsTheLoginButtonAndClearsTheUnreadCounter)
{
    // Both counters start above zero so that the cleared state below is the work of refresh() and
    // not of SetUp().
    DataCenter::singleton().setUnreadMsgCount(5);
    VovePortal::share().setNewCoinCount(4);
    m_header->refresh();
    EXPECT_FALSE(m_header->noLoginButton()->isHidden());
    EXPECT_TRUE(m_header->iconIV()->image().isNull());
    EXPECT_TRUE(m_header->sexIV()->image().isNull());
    EXPECT_EQ(m_header->nameLabel()->text(), QString());
    EXPECT_EQ(m_header->familyAndAgeLabel()->text(), QString());
    EXPECT_EQ(m_header->goldLab()->text(), QStringLiteral("今日获得"));
    EXPECT_TRUE(m_header->coinNewCountLabel()->isHidden());
    // A logged-out refresh writes to the session too: the shared counter itself goes from 5 to 0,
    // not just its label.
    EXPECT_EQ(DataCenter::singleton().unreadMsgCount(), 0);
    // The unread badge vanishes by losing its height, while the coin counter above is really
    // hidden.
    EXPECT_EQ(m_header->unreadMsgNumLabel()->height(), 0);
}

TEST_F(HeaderTest, LoggedInShowsTheMember)
{
    // Counted back from today, so the member is two and a half years old whenever the test runs.
    const QDate birthday = QDate::currentDate().addMonths(-30);
    // Family 101 is the one SetUp() wrote to the table; the label has to turn the number into that
    // name.
    auto user = member({{"id", 5}, {"name", "豆豆"}, {"sex", 1}, {"familyId", 101}, {"cityname", "北京"},
                        {"score", 1234}, {"birthday", birthday.toString("yyyy-MM-dd")}});
    VovePortal::share().setUser(user);
    VovePortal::share().setNewCoinCount(3);
    m_header->refresh();
    EXPECT_TRUE(m_header->noLoginButton()->isHidden());
    EXPECT_FALSE(m_header->coinNewCountLabel()->isHidden());
    EXPECT_EQ(m_header->nameLabel()->text(), QStringLiteral("豆豆"));
    // Two null images would also compare equal, so the next line makes sure there is a picture at
    // all.
    EXPECT_EQ(m_header->sexIV()->image().uprightPixels(), Image::named("userSexMale").uprightPixels());
    EXPECT_FALSE(m_header->sexIV()->image().isNull());
    // The age text is taken from the member rather than spelled out; the check that follows keeps
    // an empty age from passing unnoticed.
    EXPECT_EQ(m_header->familyAndAgeLabel()->text(), QStringLiteral("金毛 | %1 | 北京").arg(user->age()));
    EXPECT_FALSE(user->age().isEmpty());
    EXPECT_EQ(m_header->goldLab()->text(), QStringLiteral("1234"));
    EXPECT_EQ(m_header->coinNewCountLabel()->text(), QStringLiteral("+3"));
    EXPECT_EQ(m_header->coinNewCountLabel()->frame().topLeft(), QPointF(17, 1));

    // Without a city: two parts; a female member shows her symbol.
    user->setCity(QString());
    // The session holds this same object, so changing it in place and refreshing is enough;
    // setUser() is not needed again.
    user->setIsMale(0);
    m_header->refresh();
    EXPECT_EQ(m_header->familyAndAgeLabel()->text(), QStringLiteral("金毛 | %1").arg(user->age()));
    EXPECT_EQ(m_header->sexIV()->image().uprightPixels(), Image::named("userSexFemale").uprightPixels());
}

TEST_F(HeaderTest, NameIsCentredWithItsSymbolAndLongNamesAreCut)
{
    auto user = member({{"id", 5}, {"name", "豆"}, {"sex", 1}});
    VovePortal::share().setUser(user);
    m_header->refresh();
    ImageView* sex = m_header->sexIV();
    Label* name = m_header->nameLabel();
    const qreal w = m_header->width();
    EXPECT_DOUBLE_EQ(name->width(), fittedWidth(name));
    // Symbol, a gap of 5 and name are centred as one group. With a header 300 wide, a symbol of 15
    // and a name of 40, the group is 60 wide, starts at 120, and the name starts at 140.
    EXPECT_DOUBLE_EQ(sex->x(), (w - (sex->width() + name->width() + 5)) / 2);
    EXPECT_DOUBLE_EQ(name->x(), sex->x() + sex->width() + 5);

    user->setNickname(QStringLiteral("一个非常非常非常非常非常非常长的宠物名字"));
    m_header->refresh();
    // Proves the name really is too wide; otherwise the cut below would not be tested.
    ASSERT_GT(fittedWidth(name), w - sex->width() - 5);
    EXPECT_DOUBLE_EQ(name->width(), w - sex->width() - 5);
    // The cut name fills what the symbol and gap leave, so the group is as wide as the header and
    // this comes to 0.
    EXPECT_DOUBLE_EQ(sex->x(), (w - (sex->width() + name->width() + 5)) / 2);
}

struct BadgeCase {
    int count;
    QString text;
};

class UnreadBadge : public HeaderTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(UnreadBadge, TextAndPillWidth)
{
    // Nobody is logged in, and a refresh() in that state would set the counter back to 0. The
    // expected texts therefore show that the notification updates the badge without a full
    // refresh.
    DataCenter::singleton().setUnreadMsgCount(GetParam().count);
    NotificationCenter::defaultCenter().post(kNoteUnreadMsgCountChanged);
    Label* badge = m_header->unreadMsgNumLabel();
    EXPECT_EQ(badge->text(), GetParam().text);
    EXPECT_EQ(badge->frame().topLeft(), QPointF(64, 5));
    if (GetParam().text.isEmpty()) {
        EXPECT_EQ(badge->height(), 0);
        // An empty badge keeps its least width of 12 and is out of sight through its height alone.
        EXPECT_EQ(badge->width(), 12);
    } else {
        EXPECT_GT(badge->height(), 0);
        // The text gets 5 points of room but the pill is never narrower than 12: a text 6 wide
        // gives 11 and so 12, one 20 wide gives 25.
        EXPECT_DOUBLE_EQ(badge->width(), qMax<qreal>(12, fittedWidth(badge) + 5));
    }
}

// 99 is the last count shown in full; 150 stands for the larger ones, which become "99+".
INSTANTIATE_TEST_SUITE_P(Counts, UnreadBadge,
                         ::testing::Values(BadgeCase{0, ""}, BadgeCase{7, "7"}, BadgeCase{99, "99"},
                                           BadgeCase{150, "99+"}));

TEST_F(HeaderTest, NoNewCoinsShowNothing)
{
    // A member is needed here, because logged out the coin counter is hidden whatever its text.
    VovePortal::share().setUser(member({{"id", 5}}));
    m_header->refresh();
    EXPECT_EQ(m_header->coinNewCountLabel()->text(), QString());
    EXPECT_EQ(m_header->coinNewCountLabel()->height(), 0);
    EXPECT_EQ(m_header->coinNewCountLabel()->width(), 12);
    // A refreshed member (after a login's coin fetch) refreshes the header.
    VovePortal::share().setNewCoinCount(12);
    NotificationCenter::defaultCenter().post(kNoteUserInfoRefreshed);
    EXPECT_EQ(m_header->coinNewCountLabel()->text(), QStringLiteral("+12"));
    EXPECT_DOUBLE_EQ(m_header->coinNewCountLabel()->width(),
                     qMax<qreal>(12, fittedWidth(m_header->coinNewCountLabel()) + 5));
}

TEST_F(HeaderTest, ButtonsTellTheDelegateOnlyWhatItAnswers)
{
    // Without a delegate nothing happens.
    m_header->messageButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    m_header->headerTapAction();

    AllActions all;
    m_header->setDelegate(&all);
    m_header->messageButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    m_header->partnerButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    m_header->noLoginButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    m_header->coinButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    m_header->storeViewBtnPressed();
    // The picture is tapped with a finger.
    ImageView* icon = m_header->iconIV();
    // The point is the middle of the picture in its own coordinates. A synthesized touch also
    // proves that the picture takes touches, which calling the handler would not.
    TouchSynthesizer(icon).tap(QPointF(icon->width() / 2, icon->height() / 2), icon);
    QCoreApplication::processEvents();
    EXPECT_EQ(all.heard, QStringList({"message", "partner", "notLogin", "gold", "store", "headerTap"}));

    OnlyMessages some;
    // The new delegate replaces the first. Partner and gold must be dropped without a trace, and
    // the message sent last shows that the header still reaches its delegate, so the silence
    // before it means something.
    m_header->setDelegate(&some);
    m_header->partnerButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    m_header->goldViewBtnPressed();
    m_header->messageButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(some.heard, QStringList{"message"});
}

#include "HeaderCellTest.moc"
