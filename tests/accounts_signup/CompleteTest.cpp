// The sign-up summary: the new pet as the session holds it, the outside
// networks to announce it on, and the way on to the recommended members.
#include "tests/accounts_login/AccountsTestSupport.h"

#include "accounts/social/RecomFriendController.h"
#include "accounts/social/SocialScreens.h"
#include "tools/fixture-service/demo/social.h"
#include "accounts/signup/CompleteController.h"
#include "platform/foundation/UserDefaults.h"

using namespace platform;
using namespace accounts_testing;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Drives the sign-up summary page on the login screen's stack against the fixture service. Each
// test calls open(), which puts a member in the session, tells the service which networks that
// member has bound, pushes the page and waits for its binding list request. The tests then tap the
// page's buttons and judge the outcome by button images, the bound record, the screen on top and
// the requests the service received. Tests that open the page more than once pop it between passes
// and count requests from a fresh starting value.
class Summary : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        fixture::installSocialDemo(service());
        registerSocialScreens();
        ASSERT_TRUE(openLoginGate());
    }
    // The member just signed up as `id`, with the bound networks given.
    CompleteController* open(const QSet<int>& bound, const QVariantMap& member = {})
    {
        auto user = testing_support::demoMember(kMember, member);
        // The service gets the very token the session's user carries, so both sides agree on who
        // the member is when the page sends its requests.
        fixture::AccountsDemo::of(service()).setMemberToken(kMember, user->token());
        fixture::AccountsDemo::of(service()).setBindings(kMember, bound);
        VovePortal::share().setUser(user);
        // The registry creates the page by name. A wrong or absent type gives null, which the
        // callers' ASSERT_TRUE(page) turns into a stop before any use.
        auto* page = qobject_cast<CompleteController*>(ScreenRegistry::create(QStringLiteral("CompleteController")));
        if (!page)
            return nullptr;
        QImage head(200, 200, QImage::Format_RGB32);
        head.fill(Qt::darkCyan);
        ScreenRegistry::set(page, "headImage", head);
        ScreenRegistry::set(page, "mypetAge", QStringLiteral("2岁"));
        // Read before the push, because a test may open the page several times: on the second pass
        // the count is already 1 or more, and waiting for a fixed 1 would succeed before the new
        // page had asked anything.
        const int shareLists = service().requestCount(QStringLiteral("pobo/shareList"));
        loginStack()->pushViewController(page, false);
        QCoreApplication::processEvents();
        EXPECT_TRUE(waitForRequest(QStringLiteral("pobo/shareList"), shareLists + 1));
        // The wait above ends when the service has the request; this gives the reply time to reach
        // the page. Tests that depend on the bindings still wait for boundRecord().
        spin(50);
        return page;
    }
    // A tick has no flag on the button itself: it is told by comparing the normal-state image with
    // the named picture, so the ticked and plain states need different file names.
    static bool shows(Button* button, const char* image)
    {
        return button->imageForState(ControlStateNormal) == Image::named(QString::fromLatin1(image));
    }
    bool movedOnToRecommended()
    {
        return waitFor([&] { return qobject_cast<RecomFriendController*>(loginStack()->topViewController()); });
    }
    static constexpr qint64 kMember = 1001;
};

TEST_F(Summary, ShowsTheNewPetAsTheSessionHoldsIt)
{
    // The breed line is expected to read this stored list, not a field of the member passed to
    // open() below.
    UserDefaults::standard().setObject(QStringLiteral("petFamily"), QVariantList{QStringLiteral("柯基")});
    // Ids 1 to 4 have their own word. 5 shares its word with ids outside the range, here 7 and 0,
    // so an unknown race still shows text.
    const struct {
        int raceId;
        const char* word;
    } races[] = {{1, "狗"}, {2, "猫"}, {3, "鸟"}, {4, "水族"}, {5, "其他"}, {7, "其他"}, {0, "其他"}};
    for (const auto& race : races) {
        SCOPED_TRACE(race.raceId);
        CompleteController* page = open({}, {{"name", QStringLiteral("豆豆")},
                                            {"sex", 1},
                                            {"raceId", race.raceId},
                                            {"birthday", QStringLiteral("2013-04-05")}});
        ASSERT_TRUE(page);
        EXPECT_EQ(page->myFamily()->text(), QString::fromUtf8(race.word));
        EXPECT_EQ(page->myname()->text(), QStringLiteral("豆豆"));
        EXPECT_EQ(page->mySex()->text(), QStringLiteral("男生"));
        EXPECT_EQ(page->myBirth()->text(), QStringLiteral("2013-04-05"));
        EXPECT_EQ(page->myRace()->text(), QStringLiteral("柯基"));
        // This is the "mypetAge" text that open() sets on the page; it is not worked out from the
        // birthday.
        EXPECT_EQ(page->myAge()->text(), QStringLiteral("2岁"));
        // Half the width as corner radius is what rounds a square picture to a circle.
        EXPECT_EQ(page->headImageView()->cornerRadius(), page->headImageView()->width() / 2);
        loginStack()->popViewController(false);
    }
    CompleteController* page = open({}, {{"sex", 0}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->mySex()->text(), QStringLiteral("女生"));
}

TEST_F(Summary, ABoundTencentTicksItsTwoPathsTogether)
{
    // Network 2 is Tencent: one binding that stands behind two buttons, the Weibo one and the QQ
    // Zone one.
    CompleteController* page = open({2});
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([&] { return page->boundRecord() != nullptr; }));
    EXPECT_TRUE(shows(page->tencentWeibo(), "sharePhotoTenWeiboSelect@2x.png"));
    EXPECT_TRUE(shows(page->tencentSpace(), "sharePhotoQQSpaceSelect@2x.png"));
    EXPECT_TRUE(shows(page->sinaweibo(), "sharePhotoSinaWeibo@2x.png"));
    EXPECT_TRUE(shows(page->doubanButton(), "sharePhotoDouban@2x.png"));
    // Either of the two clears both, and sets both again.
    for (Button* tapped : {page->tencentSpace(), page->tencentWeibo()}) {
        tap(tapped);
        // Both start ticked, so the tap on QQ Zone turns the pair off and the tap on Weibo turns
        // it on again. The flag read here is the measure for the other path and for both images.
        const bool on = page->selectedSharePaths()->isQQSpaceSelected();
        EXPECT_EQ(page->selectedSharePaths()->isTencentWeiboSelected(), on);
        EXPECT_EQ(shows(page->tencentWeibo(), "sharePhotoTenWeiboSelect@2x.png"), on);
        EXPECT_EQ(shows(page->tencentSpace(), "sharePhotoQQSpaceSelect@2x.png"), on);
    }
    EXPECT_TRUE(page->selectedSharePaths()->isQQSpaceSelected());
    // Toggling a network that is already bound must not ask for a binding page.
    EXPECT_EQ(service().requestCount(QStringLiteral("user/thirdPartyBind")), 0);
}

TEST_F(Summary, AnUnboundButtonOpensTheBindingPageWhichTicksIt)
{
    // A stand-in binding page: the real one is driven in the web view's own tests.
    ScreenRegistry::registerScreen(QStringLiteral("BindController"), [] { return new ViewController; });
    CompleteController* page = open({});
    ASSERT_TRUE(page);
    for (Button* b : {page->sinaweibo(), page->tencentSpace(), page->tencentWeibo(), page->doubanButton()})
        EXPECT_FALSE(b->imageForState(ControlStateNormal).isNull());
    EXPECT_TRUE(shows(page->sinaweibo(), "sharePhotoSinaWeibo@2x.png"));
    tap(page->sinaweibo());
    ASSERT_TRUE(waitForRequest(QStringLiteral("user/thirdPartyBind")));
    // Sina Weibo is type 0, and the same number has to appear in the request, in the page's
    // buttonType and in its address.
    EXPECT_EQ(sent(QStringLiteral("user/thirdPartyBind")).last().business.value("thirdType").toVariant().toInt(), 0);
    ASSERT_TRUE(waitFor([&] { return loginStack()->topViewController() != page; }));
    ViewController* bind = loginStack()->topViewController();
    EXPECT_EQ(bind->property("buttonType").toInt(), 0);
    EXPECT_EQ(bind->property("delegate").value<QObject*>(), page);
    EXPECT_TRUE(bind->property("urlString").toString().contains(QStringLiteral("thirdType=0")));
    // The binding page reports back and goes.
    QMetaObject::invokeMethod(page, "boundOKWithButtonType", Q_ARG(int, 0));
    loginStack()->popViewController(false);
    spin(30);
    EXPECT_TRUE(page->boundRecord() && page->boundRecord()->isSinaWeiboBound());
    EXPECT_TRUE(shows(page->sinaweibo(), "sharePhotoSinaWeiboSelect@2x.png"));
    // QQ Zone's binding ticks QQ Zone only; an unknown button changes nothing.
    page->boundOKWithButtonType(3);
    // Unlike a Tencent binding present at opening, type 3 leaves the Weibo button plain, so the
    // two paths can differ.
    EXPECT_TRUE(shows(page->tencentSpace(), "sharePhotoQQSpaceSelect@2x.png"));
    EXPECT_TRUE(shows(page->tencentWeibo(), "sharePhotoTenWeibo@2x.png"));
    page->boundOKWithButtonType(9);
    EXPECT_FALSE(page->boundRecord()->isDoubanBound());
    // A bound Douban toggles like the others.
    page->boundOKWithButtonType(1);
    // The report of type 1 has already ticked Douban, so the first tap clears it and the second
    // sets it.
    tap(page->doubanButton());
    EXPECT_TRUE(shows(page->doubanButton(), "sharePhotoDouban@2x.png"));
    tap(page->doubanButton());
    EXPECT_TRUE(shows(page->doubanButton(), "sharePhotoDoubanSelect@2x.png"));
}

TEST_F(Summary, NoBoundAccountGoesStraightOnWithoutAnAnnouncement)
{
    CompleteController* page = open({});
    ASSERT_TRUE(page);
    tap(page->completeBut());
    ASSERT_TRUE(movedOnToRecommended());
    // Leaves time for an unwanted announcement to arrive before the count is taken as zero.
    spin(50);
    EXPECT_EQ(service().requestCount(QStringLiteral("share/shareSth")), 0);
    EXPECT_EQ(sent(QStringLiteral("pobo/shareList")).last().business.value("woId").toVariant().toLongLong(), kMember);
}

TEST_F(Summary, ABoundAccountAnnouncesEvenWithNothingTicked)
{
    // Tencent is bound in both cases. With its paths unticked the announcement is still sent, but
    // without the account's token and uid.
    const struct {
        bool untick;
        QString qqToken;
    } cases[] = {{false, QStringLiteral("bound-2-1001")}, {true, QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.untick);
        const int shares = service().requestCount(QStringLiteral("share/shareSth"));
        CompleteController* page = open({2});
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitFor([&] { return page->boundRecord() != nullptr; }));
        if (c.untick)
            tap(page->tencentWeibo());
        tap(page->completeBut());
        ASSERT_TRUE(movedOnToRecommended());
        ASSERT_TRUE(waitForRequest(QStringLiteral("share/shareSth"), shares + 1));
        const QJsonObject share = sent(QStringLiteral("share/shareSth")).last().business;
        EXPECT_EQ(share.value("picId").toString(), QStringLiteral("0"));
        EXPECT_EQ(share.value("text").toString(), QString());
        EXPECT_EQ(share.value("shareType").toVariant().toInt(), 0);
        EXPECT_FALSE(share.contains("byWoId"));
        // A missing key and an empty string both read as an empty QString here; the contains()
        // check on qqUid is the one that tells presence from absence.
        EXPECT_EQ(share.value("qqToken").toString(), c.qqToken);
        EXPECT_EQ(share.contains("qqUid"), !c.untick);
        EXPECT_FALSE(share.contains("sinaWeiboToken"));
        // Going back to the first screen removes both the summary and the recommended page, so the
        // next pass starts from the same stack.
        loginStack()->popToViewController(loginStack()->viewControllers().first(), false);
        spin(30);
    }
}

TEST_F(Summary, ARefusedListStillGoesOnAndAFailedOneStays)
{
    CompleteController* page = open({2});
    ASSERT_TRUE(page);
    // Queued after open(), whose own list request has already been received; the dropped
    // connection therefore meets the request made by the tap.
    service().enqueue(QStringLiteral("pobo/shareList"), fixture::Reply::dropConnection());
    tap(page->completeBut());
    // One request from opening the page and one from the tap.
    ASSERT_TRUE(waitForRequest(QStringLiteral("pobo/shareList"), 2));
    spin(200);
    EXPECT_EQ(loginStack()->topViewController(), page);
    // A refusal is still an answer, so the page moves on. It yields no announcement, although
    // network 2 is bound.
    service().enqueue(QStringLiteral("pobo/shareList"), fixture::Reply::code(103, QStringLiteral("登录已过期")));
    tap(page->completeBut());
    ASSERT_TRUE(movedOnToRecommended());
    spin(50);
    EXPECT_EQ(service().requestCount(QStringLiteral("share/shareSth")), 0);
}

} // namespace
