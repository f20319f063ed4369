// The recommended applications page and another member's profile page.
#include "accounts/settings/RecommendAppController.h"
#include "accounts/settings/hisSettingVC.h"
#include "accounts/settings/PoboNameVC.h"
#include "accounts/settings/VBCityModifyVC.h"
#include <QJsonArray>
#include "core/shell/VBWebViewVC.h"
#include "tests/accounts_settings/SettingsTestSupport.h"

using namespace platform;
using testing_support::waitFor;

namespace {

// Pushes the small pages onto the settings stack and checks what they show for good, refused and
// lost replies. A special reply is queued before the page is created, because the page asks for
// its data when it loads. The tests then wait for a visible result, or for a fixed time where
// nothing is expected to change. The last test walks through the settings screens and takes their
// pictures.
class SmallPageTest : public SettingsTest {};

} // namespace

TEST_F(SmallPageTest, RecommendedApplicationsOpenInTheWebPageScreen)
{
    auto* page = push<RecommendAppController>();
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("应用推荐"));
    // The rows come from the service's reply, so the cells can be read only after the list has
    // arrived.
    ASSERT_TRUE(waitFor([&] { return page->appDataArray().size() == 3; }));
    EXPECT_EQ(page->appTableView()->numberOfRowsInSection(0), 3);
    EXPECT_FALSE(PromptManager::sharedInstance()->loadingPromptView());
    auto* cell = qobject_cast<RecomAppCell*>(page->appTableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->appName()->text(), QStringLiteral("萌宠相机"));
    EXPECT_EQ(cell->appInfo()->text(), QStringLiteral("给毛孩子拍出最萌的样子"));
    shot(QStringLiteral("recommended-apps-568"));

    // A tap on the row only deselects; the details button opens the page.
    page->didSelectRowAtIndexPath(page->appTableView(), IndexPath::forRow(0, 0));
    // The list must still be on top after the tap, which shows that selecting a row opens nothing.
    EXPECT_TRUE(ScreenRegistry::isExactly(settingsStack()->topViewController(), "RecommendAppController"));
    auto* third = qobject_cast<RecomAppCell*>(page->appTableView()->cellForRowAtIndexPath(IndexPath::forRow(2, 0)));
    ASSERT_TRUE(third);
    third->appDetailsBtnPressed();
    auto* web = qobject_cast<VBWebViewVC*>(settingsStack()->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->type(), 1);
    // Asking for the view loads it, and the address is requested during that load. It therefore
    // has to come before requestedURL is read.
    web->view();
    EXPECT_EQ(web->requestedURL(), QUrl(QStringLiteral("http://www.bobowo.cn/apps/walk.html")));
    settingsStack()->popViewController(false);
    QCoreApplication::processEvents();
}

TEST_F(SmallPageTest, RecommendedListKeepsItsRowsOnRefusalsAndRefusesNonWebLinks)
{
    // The list accepts an entry whatever its link is. The link is judged only when the web screen
    // is asked to open it.
    service().enqueue(QStringLiteral("advise/appList"),
                      fixture::Reply::code(0, QString(), QJsonObject{{"appAdviseList", QJsonArray{QJsonObject{
                                                                          {"appName", "坏链接"},
                                                                          {"appLink", "javascript:alert(1)"}}}}}));
    auto* page = push<RecommendAppController>();
    ASSERT_TRUE(waitFor([&] { return page->appDataArray().size() == 1; }));
    auto* cell = qobject_cast<RecomAppCell*>(page->appTableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    cell->appDetailsBtnPressed();
    auto* web = qobject_cast<VBWebViewVC*>(settingsStack()->topViewController());
    ASSERT_TRUE(web);
    web->view();
    // The web screen still opens for such an entry, but it requests nothing, so its address stays
    // empty.
    EXPECT_TRUE(web->requestedURL().isEmpty());
    settingsStack()->popViewController(false);

    // A refusal and a reply without a list leave an empty table.
    for (const fixture::Reply& reply : {fixture::Reply::code(5, QStringLiteral("no")), fixture::Reply::code(0)}) {
        service().enqueue(QStringLiteral("advise/appList"), reply);
        // The count covers earlier requests as well, so each pass waits for one more than it
        // started with.
        const int before = service().requestCount(QStringLiteral("advise/appList"));
        auto* empty = push<RecommendAppController>();
        ASSERT_TRUE(waitForRequests(QStringLiteral("advise/appList"), before + 1));
        // The table is empty both before and after these replies, so there is no change to wait
        // for. The fixed pause gives the reply time to be handled before the rows are counted.
        testing_support::spin(200);
        EXPECT_EQ(empty->appTableView()->numberOfRowsInSection(0), 0);
        settingsStack()->popViewController(false);
    }
}

TEST_F(SmallPageTest, AnotherMembersProfileAsATable)
{
    auto* probe = new hisSettingVC;
    probe->view();
    const PetFamilyTable table = PetFamilyTable::shipped();
    struct Case {
        QVariant raceId, familyId;
        QString race, family;
    };
    // The ids and names are read from the shipped table, so the cases still hold if its contents
    // change. Race 0 falls under group 5, as on the member's own page. An unknown breed differs:
    // here the first breed of the group is shown, where the own page leaves the label empty.
    const QList<Case> cases = {
        {1, table.familyId(0, 1), "狗", table.familyName(0, 1)},
        {2, table.familyId(1, 0), "猫", table.familyName(1, 0)},
        {5, table.familyId(4, 0), "其他", table.familyName(4, 0)},
        {0, table.familyId(4, 0), "其他", table.familyName(4, 0)},
        {1, 99999, "狗", table.familyName(0, 0)}, // not in the group: its first
    };
    for (const Case& c : cases)
        EXPECT_EQ(probe->familyNameFor(c.raceId, c.familyId), c.family) << c.raceId.toInt();
    delete probe;

    service().enqueue(QStringLiteral("pobo/info"),
                      fixture::Reply::code(0, QString(),
                                           QJsonObject{{"info", QJsonObject{{"name", "咪咪"},
                                                                            {"sex", 0},
                                                                            {"birthday", "2013-01-02"},
                                                                            {"raceId", 2},
                                                                            {"familyId", table.familyId(1, 0).toInt()},
                                                                            {"sign", "喵"}}}}));
    auto* page = new hisSettingVC;
    // The id must be set before the page loads, since loading sends it as woId. That is why the
    // page is made and pushed by hand here.
    page->setHisId(20001);
    DataCenter::setScreenSize(QSizeF(320, 568));
    m_sideBar->selectSideBarTabBarIndex(VBSideBarVC::sideTabIndex_Setting);
    settingsStack()->pushViewController(page, false);
    page->view();
    // The table stays hidden until the profile has arrived, so no empty rows are seen. Its
    // appearing is also the sign the test waits for.
    EXPECT_TRUE(page->hisSettingView()->isHidden());
    ASSERT_TRUE(waitFor([&] { return !page->hisSettingView()->isHidden(); }));
    EXPECT_EQ(lastSent(QStringLiteral("pobo/info")).value("woId").toInt(), 20001);
    EXPECT_FALSE(PromptManager::sharedInstance()->loadingPromptView());
    page->hisSettingView()->layoutVisibleRows();
    // Rows outside the visible part are not laid out, yet their labels are checked below. Asking
    // for all seven cells makes the page fill them.
    for (int row = 0; row < 7; ++row)
        page->cellForRowAtIndexPath(page->hisSettingView(), IndexPath::forRow(row, 0));
    EXPECT_EQ(page->taNameLab()->text(), QStringLiteral("咪咪"));
    EXPECT_EQ(page->datalab()->text(), QStringLiteral("2013-01-02"));
    EXPECT_EQ(page->racelab()->text(), QStringLiteral("猫"));
    EXPECT_EQ(page->framilylab()->text(), table.familyName(1, 0));
    EXPECT_EQ(page->signlab()->text(), QStringLiteral("喵"));
    // Compares the pixels, because two separately loaded images need not be the same object. Sex 0
    // must give the female picture.
    EXPECT_EQ(page->sexImageView()->image().uprightPixels(),
              Image::named(QStringLiteral("petCreateFemaleSelected@2x.png")).uprightPixels());
    shot(QStringLiteral("his-profile-568"));
    settingsStack()->popViewController(false);

    // Refused or lost: the table stays hidden.
    for (const fixture::Reply& reply : {fixture::Reply::code(4, QStringLiteral("no")), fixture::Reply::dropConnection()}) {
        service().enqueue(QStringLiteral("pobo/info"), reply);
        const int before = service().requestCount(QStringLiteral("pobo/info"));
        auto* failed = push<hisSettingVC>();
        ASSERT_TRUE(waitForRequests(QStringLiteral("pobo/info"), before + 1));
        // Hidden is also the state before the reply, so a pause is needed to show that a failed
        // reply does not reveal the table.
        testing_support::spin(200);
        EXPECT_TRUE(failed->hisSettingView()->isHidden());
        EXPECT_FALSE(PromptManager::sharedInstance()->loadingPromptView());
        settingsStack()->popViewController(false);
    }
}

// Pictures of the pages at both screen heights (with BOBOWO_SHOTS set).
TEST_F(SmallPageTest, PicturesAtBothHeights)
{
    for (int height : {568, 480}) {
        // The screen size and the window frame are set together and before the pages are shown, so
        // that both agree on the height the layout uses.
        DataCenter::setScreenSize(QSizeF(320, height));
        m_window->setFrame(QRectF(0, 0, 320, height));
        const QString suffix = QString::number(height);
        logInStored(profileMember(7));
        showSettings();
        ASSERT_FALSE(loginPage()->view()->isHidden());
        shot(QStringLiteral("settings-logged-in-") + suffix);
        // Scrolls down by 420 points so that the lower rows get into a picture as well.
        loginPage()->tableView()->setContentOffset(QPointF(0, 420));
        shot(QStringLiteral("settings-logged-in-bottom-") + suffix);
        loginPage()->brithButPress();
        shot(QStringLiteral("settings-date-sheet-") + suffix);
        // Closes the date sheet, which would otherwise still be open when the next pictures are
        // taken.
        loginPage()->cancel();
        VovePortal::share().setUser(nullptr);
        showSettings();
        shot(QStringLiteral("settings-logged-out-") + suffix);
        auto* name = push<PoboNameVC>(height);
        shot(QStringLiteral("name-editor-") + suffix);
        settingsStack()->popViewController(false);
        // The name editor was pictured with nobody logged in. From here on member 7 is back for
        // the remaining pages.
        logInStored(profileMember(7));
        auto* sign = push<SignViewController>(height);
        shot(QStringLiteral("sign-editor-") + suffix);
        settingsStack()->popViewController(false);
        push<VBCityModifyVC>(height);
        shot(QStringLiteral("city-chooser-") + suffix);
        settingsStack()->popViewController(false);
        auto* apps = push<RecommendAppController>(height);
        // The result is not checked: if the list does not come in time, the picture is taken of
        // the page as it is.
        testing_support::waitFor([&] { return !apps->appDataArray().isEmpty(); });
        shot(QStringLiteral("recommended-apps-") + suffix);
        settingsStack()->popViewController(false);
        auto* his = new hisSettingVC;
        his->setHisId(10086);
        settingsStack()->pushViewController(his, false);
        his->view();
        testing_support::waitFor([&] { return !his->hisSettingView()->isHidden(); });
        shot(QStringLiteral("his-profile-") + suffix);
        settingsStack()->popViewController(false);
        // Looks only at whether both pushes returned a page. The pages have been popped by now, so
        // the pointers are not to be followed here.
        EXPECT_TRUE(name && sign);
        QCoreApplication::processEvents();
    }
}
