// Profile editing on the logged-in settings page: the rows, the sheets, the
// "user/modifyProfile" and "user/justFillProfile" requests, the stored account
// and the city row.
#include "accounts/settings/VBCityModifyVC.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "tests/accounts_settings/SettingsTestSupport.h"

using namespace platform;
using testing_support::waitFor;

namespace {

// Drives the logged-in settings page against a scripted service and compares three places after an
// edit: the page's labels, the member held by VovePortal and the stored account row. Except for
// the date wheel test, the tests log in member 7 through open(), start an edit on the page, wait
// for its request or its outcome, and then check. A special reply is queued before the edit that
// should receive it. An edit changes the session member at once, while the stored row changes only
// on acceptance, so many checks look at both.
class ProfileTest : public SettingsTest {
protected:
    // The entries of extra go to profileMember to vary the account. Reloading and laying out the
    // rows here means the labels belong to this member when the caller reads them. The page
    // belongs to the side bar's screens, so the pointer is good only as long as they are.
    LoginedSettingVC* open(const QVariantMap& extra = {})
    {
        logInStored(profileMember(7, extra));
        showSettings();
        LoginedSettingVC* page = loginPage();
        page->tableView()->reloadData();
        page->tableView()->layoutVisibleRows();
        return page;
    }
    // Turns the open wheel one row down, as a tap below its band does.
    void turnDown(PetChooserSheet* sheet)
    {
        PickerView* picker = sheet->picker();
        // Half the height is the middle of the selection band, and 40 points further down lands on
        // the next row. One call therefore moves the wheel by exactly one row, for example from
        // row 0 to row 1.
        TouchSynthesizer(m_window.get()).tap(QPointF(picker->width() / 2, picker->height() / 2 + 40), picker);
    }
    // Asks the portal again on each call, because a login or a recovery from the database puts
    // another object there. It is null after setUser(nullptr).
    std::shared_ptr<VBUser> user() const { return VovePortal::share().user(); }
};

} // namespace

TEST_F(ProfileTest, RowsShowTheMemberAsATable)
{
    const auto families = DataCenter::singleton().petFamilies();
    struct Case {
        QVariant raceId, familyId;
        QString race;
        int sheetRace; // the race whose breeds the breed sheet lists
    };
    // Races 1 to 5 have their own names. A missing race counts as 1, while 0 and 9 lie outside the
    // range and count as 5: {9, 1} shows "其他" and its breed sheet lists group 5. The last case has
    // an unknown breed, which must not disturb the species.
    const QList<Case> cases = {{QVariant(), 1, "狗", 1}, {1, 1, "狗", 1},  {2, 21, "猫", 2}, {3, 2, "鸟", 3},
                               {4, 1, "水族", 4},       {5, 1, "其他", 5}, {0, 1, "其他", 5}, {9, 1, "其他", 5},
                               {2, 99999, "猫", 2}};
    for (const Case& c : cases) {
        QVariantMap extra{{"familyId", c.familyId}};
        if (c.raceId.isValid())
            extra.insert("raceId", c.raceId);
        LoginedSettingVC* page = open(extra);
        // A missing race and race 0 are different cases: the first shows "狗", the second "其他". The
        // invalid QVariant is set on the session member after login, so no value that came with
        // the account can stand in for it.
        if (!c.raceId.isValid()) {
            auto u = user();
            u->setRaceId(QVariant());
        }
        // The race may have been cleared after open() drew the rows, so they are drawn again
        // before the labels are read.
        page->tableView()->reloadData();
        page->tableView()->layoutVisibleRows();
        const QString label = c.raceId.isValid() ? c.raceId.toString() : QStringLiteral("none");
        EXPECT_EQ(page->racelab()->text(), c.race) << label.toStdString();
        // The breed label depends on the family id alone and not on the race. Id 1 gives the same
        // breed name under races 4, 5, 0 and 9, and 99999 is no key of the map, so an empty name
        // is expected.
        EXPECT_EQ(page->framilylab()->text(), families.value(c.familyId.toString())) << label.toStdString();
        EXPECT_EQ(page->petSpecies(), c.sheetRace) << label.toStdString();
        page->familyButPress();
        ASSERT_TRUE(page->pickerView());
        // Races count from 1 and the breed groups from 0, so race 2 reads group 1. The sheet must
        // list the breeds of the race that is shown, also when the member's own race is missing or
        // out of range.
        EXPECT_EQ(page->pickerView()->titles(), page->familyTable().familyArray.value(c.sheetRace - 1));
        page->breedCancel();
    }
    // An unknown family shows an empty breed.
    LoginedSettingVC* page = open({{"familyId", 99999}});
    EXPECT_TRUE(page->framilylab()->text().isEmpty());
    EXPECT_EQ(page->namelab()->text(), QStringLiteral("旺财"));
    EXPECT_EQ(page->signlab()->text(), QStringLiteral("爱晒太阳"));
    EXPECT_EQ(page->datalab()->text(), QStringLiteral("2012-05-20"));
    EXPECT_TRUE(page->myYears()->text().startsWith(QStringLiteral("我")));
    EXPECT_EQ(page->citylab()->text(), QStringLiteral("上海市"));
    // The picture is centred on the 320 point wide page: 104.5 + 111 / 2 = 160.
    EXPECT_EQ(page->headImg()->frame(), QRectF(104.5, 15, 111, 111));
}

// Only the sex is changed, yet the request must carry the other profile fields too, with the
// values the member already had.
TEST_F(ProfileTest, AnAcceptedEditIsSentWholeAndStored)
{
    LoginedSettingVC* page = open();
    page->setPetSex(0);
    EXPECT_EQ(user()->isMale(), 0); // at once, before the reply
    ASSERT_TRUE(waitForRequests(QStringLiteral("user/modifyProfile"), 1));
    const QJsonObject sent = lastSent(QStringLiteral("user/modifyProfile"));
    EXPECT_EQ(sent.value("woId").toInt(), 7);
    EXPECT_EQ(sent.value("phone").toString(), QString(""));
    // A missing key would also read as an empty string through toString(), so the line above
    // cannot tell the two apart. This check proves that the key is sent and holds a string.
    EXPECT_TRUE(sent.value("phone").isString());
    EXPECT_EQ(sent.value("sex").toInt(), 0);
    EXPECT_EQ(sent.value("name").toString(), QStringLiteral("旺财"));
    EXPECT_EQ(sent.value("raceId").toInt(), 1);
    EXPECT_EQ(sent.value("familyId").toInt(), 2);
    EXPECT_EQ(sent.value("birthday").toString(), QStringLiteral("2012-05-20"));
    EXPECT_EQ(sent.value("sign").toString(), QStringLiteral("爱晒太阳"));
    // The request reaching the service is not enough, since the row is written on the reply. The
    // page's request pointer becomes null when the reply has been dealt with.
    ASSERT_TRUE(waitFor([&] { return !page->modifyProfileRequest(); }));
    const auto row = storedMember(7);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("isMale").toInt(), 0);
}

// Three ways for an edit to fail, one after the other on the same page: a refusal with a message,
// a lost connection and a success code without a member. Each must put back the last accepted
// values, not those from the login.
TEST_F(ProfileTest, RefusedOrLostEditsGoBackToTheLastAcceptedProfile)
{
    LoginedSettingVC* page = open();
    service().enqueue(QStringLiteral("user/modifyProfile"), fixture::Reply::code(4, QStringLiteral("名字含有敏感词")));
    // The new name is put on the session member first and poboNameViewData then sends it. Until
    // the reply comes the session therefore holds a name that nobody has accepted, and the refusal
    // has to undo it.
    user()->setNickname(QStringLiteral("坏名字"));
    page->poboNameViewData(*user());
    ASSERT_TRUE(waitFor([&] { return user()->nickname() == QStringLiteral("旺财"); }));
    EXPECT_EQ(promptText(), QStringLiteral("名字含有敏感词"));
    EXPECT_EQ(storedMember(7)->value("nickname").toString(), QStringLiteral("旺财"));
    EXPECT_EQ(page->namelab()->text(), QStringLiteral("旺财"));

    // Accepted, then lost: the accepted one stays.
    page->setPetSex(0);
    // The accepted edit must be finished before the dropped connection is queued, or the drop
    // could answer the wrong request. It also makes sex 0 the value to return to: the lost edit
    // tries 1, and both session and row must end at 0.
    ASSERT_TRUE(waitFor([&] { return !page->modifyProfileRequest(); }));
    service().enqueue(QStringLiteral("user/modifyProfile"), fixture::Reply::dropConnection());
    page->setPetSex(1);
    ASSERT_TRUE(waitFor([&] { return !page->modifyProfileRequest(); }));
    EXPECT_EQ(user()->isMale(), 0);
    // A lost connection has no message from the service to show, so the network error prompt
    // appears instead of the text prompt used for a refusal.
    EXPECT_TRUE(PromptManager::sharedInstance()->netErrorPromptView());
    EXPECT_EQ(storedMember(7)->value("isMale").toInt(), 0);

    // A code-0 reply without a member is no acceptance.
    service().enqueue(QStringLiteral("user/modifyProfile"), fixture::Reply::code(0));
    user()->setValue(VBUser::Sign, QStringLiteral("新签名"));
    page->SignViewData(*user());
    ASSERT_TRUE(waitFor([&] { return !page->modifyProfileRequest(); }));
    EXPECT_EQ(user()->sign(), QStringLiteral("爱晒太阳"));
}

TEST_F(ProfileTest, OnlyTheReplyToTheLatestEditCounts)
{
    LoginedSettingVC* page = open();
    // The first reply comes late and carries an older name.
    QJsonObject old{{"id", 7}, {"name", QStringLiteral("旧名字")}, {"sex", 1}, {"raceId", 1}, {"familyId", 2}};
    // Only the first request gets this reply, held back for 500 ms. The second edit is answered
    // normally and so finishes first, which makes the replies arrive in the reverse order of the
    // edits.
    service().enqueue(QStringLiteral("user/modifyProfile"),
                      fixture::Reply::code(0, QString(), QJsonObject{{"user", old}}).withDelay(500));
    user()->setNickname(QStringLiteral("小白"));
    page->poboNameViewData(*user());
    user()->setNickname(QStringLiteral("小黑"));
    page->poboNameViewData(*user());
    ASSERT_TRUE(waitForRequests(QStringLiteral("user/modifyProfile"), 2));
    ASSERT_TRUE(waitFor([&] { return !page->modifyProfileRequest(); }));
    // Waits longer than the 500 ms delay. Without it the checks would pass simply because the old
    // reply had not arrived yet.
    testing_support::spin(700);
    EXPECT_EQ(user()->nickname(), QStringLiteral("小黑"));
    EXPECT_EQ(storedMember(7)->value("nickname").toString(), QStringLiteral("小黑"));
}

// One page is used throughout, because the remembered wheel rows are what is being tested. Each
// step starts from the species and breed that the step before it confirmed.
TEST_F(ProfileTest, SpeciesChangeResetsTheBreedAndWheelsReopenWhereConfirmed)
{
    LoginedSettingVC* page = open();
    const PetFamilyTable& table = page->familyTable();
    page->raceButPress();
    PetChooserSheet* sheet = page->pickerView();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->frame(), QRectF(0, page->view()->height() - 206, 320, 206));
    // The tag tells the three sheets apart: 0 for species, 1 for breed and 2 for the birthday.
    EXPECT_EQ(sheet->tag(), 0);
    EXPECT_EQ(sheet->picker()->tag(), 999);
    EXPECT_EQ(sheet->titles().value(1), QStringLiteral("猫"));
    shot(QStringLiteral("settings-species-sheet-568"));
    turnDown(sheet);
    // The turned row is held here, counted from 0, until the sheet is confirmed. Row 1 is "猫",
    // which the member stores as raceId 2.
    EXPECT_EQ(page->tempSpecies(), 1);
    sheet->confirm();
    EXPECT_FALSE(page->pickerView());
    EXPECT_EQ(page->racelab()->text(), QStringLiteral("猫"));
    // A breed of the old species would make no sense under the new one, so confirming a species
    // also selects the first breed of its group: group 1, row 0.
    EXPECT_EQ(page->framilylab()->text(), table.familyName(1, 0));
    EXPECT_EQ(user()->raceId().toInt(), 2);
    EXPECT_EQ(user()->familyId(), table.familyId(1, 0));
    ASSERT_TRUE(waitForRequests(QStringLiteral("user/modifyProfile"), 1));
    EXPECT_EQ(lastSent(QStringLiteral("user/modifyProfile")).value("raceId").toInt(), 2);
    EXPECT_EQ(lastSent(QStringLiteral("user/modifyProfile")).value("familyId").toVariant(), table.familyId(1, 0));

    // Reopened: the wheel shows the remembered row and confirms it.
    page->raceButPress();
    EXPECT_EQ(page->pickerView()->selectedRow(), 1);
    page->pickerView()->confirm();
    EXPECT_EQ(page->racelab()->text(), QStringLiteral("猫"));
    // After "取消" the wheel starts again at "狗".
    page->raceButPress();
    page->pickerView()->cancel();
    page->raceButPress();
    EXPECT_EQ(page->pickerView()->selectedRow(), 0);
    // Confirming here really changes the member from "猫" back to "狗". The breed checks below rely
    // on that, as they read group 0 of the table.
    page->pickerView()->confirm();
    EXPECT_EQ(page->racelab()->text(), QStringLiteral("狗"));

    // The breed wheel: one row down, confirmed, then reopened on that row.
    page->familyButPress();
    EXPECT_EQ(page->pickerView()->tag(), 1);
    turnDown(page->pickerView());
    page->pickerView()->confirm();
    EXPECT_EQ(page->framilylab()->text(), table.familyName(0, 1));
    EXPECT_EQ(user()->familyId(), table.familyId(0, 1));
    // The confirmed breed name is also kept in the user defaults, as a list with this one name.
    EXPECT_EQ(UserDefaults::standard().arrayForKey(QStringLiteral("petFamily")), QVariantList{table.familyName(0, 1)});
    page->familyButPress();
    EXPECT_EQ(page->pickerView()->selectedRow(), 1);
    // Opening another sheet replaces the open one.
    QPointer<PetChooserSheet> breedSheet = page->pickerView();
    page->brithButPress();
    EXPECT_EQ(page->pickerView()->tag(), 2);
    // Gives the event loop a turn, so that a deletion posted for later can take place.
    testing_support::spin(10);
    EXPECT_TRUE(!breedSheet || !breedSheet->superview());
    EXPECT_EQ(page->pickerView()->datePicker()->maximumDate(), QDate::currentDate());
    // The wheel opens on the member's stored birthday and not on today.
    EXPECT_EQ(page->pickerView()->datePicker()->date(), QDate(2012, 5, 20));
    page->pickerView()->datePicker()->setDate(QDate(2013, 2, 3));
    page->pickerView()->confirm();
    EXPECT_EQ(user()->birthday(), QStringLiteral("2013-02-03"));
}

// "Today" is the platform clock's, so a test can set it.
TEST_F(ProfileTest, TheDateWheelEndsOnTheClocksToday)
{
    // Must exist before the sheets are made, since their last date comes from it. Noon UTC is
    // still 20 May in zones from UTC-12 up to just below UTC+12, so the expected date does not
    // hang on the machine's zone there.
    platform::ManualClock clock(QDateTime(QDate(2014, 5, 20), QTime(12, 0), Qt::UTC));
    const struct {
        QDate given, shown;
    } cases[] = {
        {QDate(), QDate(2014, 5, 20)},                  // no birthday yet: today
        {QDate(2012, 5, 20), QDate(2012, 5, 20)},
        {QDate(2015, 1, 1), QDate(2014, 5, 20)},        // never past today
    };
    for (const auto& c : cases) {
        // The sheet is never put on a view, so the test owns it and frees it on each pass.
        std::unique_ptr<PetChooserSheet> sheet(PetChooserSheet::dateWheel(c.given, 320, 568));
        EXPECT_EQ(sheet->datePicker()->maximumDate(), QDate(2014, 5, 20));
        EXPECT_EQ(sheet->datePicker()->date(), c.shown) << c.given.toString().toStdString();
    }
}

TEST_F(ProfileTest, ASpeciesWithoutBreedsGivesAnEmptyBreed)
{
    // Race 9 is out of range, so the page starts out showing "其他" and treating the member as race
    // 5.
    LoginedSettingVC* page = open({{"raceId", 9}});
    const int otherBreeds = page->familyTable().familyCount(4);
    page->raceButPress();
    // Rows count from 0, so four turns from "狗" reach row 4, "其他", the last species.
    for (int i = 0; i < 4; ++i)
        turnDown(page->pickerView());
    page->pickerView()->confirm();
    EXPECT_EQ(page->racelab()->text(), QStringLiteral("其他"));
    // Whether the last group has breeds depends on the shipped table, so the check for an empty
    // breed and family id 0 runs only when the group is empty.
    if (otherBreeds == 0) {
        EXPECT_TRUE(page->framilylab()->text().isEmpty());
        EXPECT_EQ(user()->familyId().toInt(), 0);
    }
    // The breed wheel of race 5 confirms within its list.
    page->familyButPress();
    // Confirms without turning the wheel, so row 0 is taken. If the group has no breeds, the
    // result must still equal what the table itself returns for that row.
    page->pickerView()->confirm();
    EXPECT_EQ(page->framilylab()->text(), page->familyTable().familyName(4, 0));
}

TEST_F(ProfileTest, HeadPictureSheetOpensTheAlbumPicker)
{
    LoginedSettingVC* page = open();
    auto* home = BNPointers::singleton().homeNaviAs<NavigationController>();
    ASSERT_TRUE(home);
    auto* sheet = new ActionSheet(QString(), nullptr, QStringLiteral("取消"), QString(), {QStringLiteral("相册")});
    int album = -1;
    // The button is looked up by its title, because its index also depends on where the sheet
    // places the cancel button.
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
        if (sheet->buttonTitleAtIndex(i) == QStringLiteral("相册"))
            album = i;
    ASSERT_GE(album, 0);
    // Calls the page's handler directly, as a tap on the button would. The sheet itself is never
    // shown.
    page->actionSheetClickedButtonAtIndex(sheet, album);
    // Presented from the home stack, it shows over the side bar.
    auto picker = [&]() -> platform::ViewController* {
        // Either controller may report the picker as presented. When nothing is presented the
        // pointer is null, and qobject_cast passes null through, so the loop needs no check of its
        // own.
        for (platform::ViewController* vc : {home->presentedViewController(), m_sideBar->presentedViewController()})
            if (qobject_cast<VBImagePickerScreen*>(vc))
                return vc;
        return nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return picker() != nullptr; }));
    // Asks the picker for its presenter, because the test does not fix which of the two
    // controllers that is.
    picker()->presentingViewController()->dismissViewController(false);
    delete sheet;
}

TEST_F(ProfileTest, HeadPictureIsUploadedThenKeptOrDropped)
{
    LoginedSettingVC* page = open();
    QImage picked(200, 200, QImage::Format_RGB32);
    picked.fill(QColor(0x33, 0x99, 0xCC));
    PickedMedia media;
    media.originalImage = picked;
    media.editedImage = picked;
    page->imagePickerDidFinishPicking(nullptr, media);
    EXPECT_EQ(page->headImage(), picked); // shown at once
    ASSERT_TRUE(waitForRequests(QStringLiteral("user/justFillProfile"), 1));
    const fixture::DecodedRequest request = service().requests(QStringLiteral("user/justFillProfile")).last();
    EXPECT_TRUE(request.hasPicture);
    bool named = false;
    // The picture travels as a form part of its own beside the business fields. An empty part with
    // the right name would not count.
    for (const fixture::FormPart& part : request.parts)
        named = named || (part.name == QStringLiteral("file_pic") && !part.data.isEmpty());
    EXPECT_TRUE(named);
    EXPECT_EQ(request.business.value("ifThirdParty").toString(), QStringLiteral("1"));
    EXPECT_EQ(request.business.value("phone").toString(), QString(""));
    // After acceptance the member's icon is the path the service gave to the upload, and the
    // stored row must hold that same path.
    ASSERT_TRUE(waitFor([&] { return user()->icon().startsWith(QStringLiteral("/files/uploads/")); }));
    EXPECT_EQ(storedMember(7)->value("icon").toString(), user()->icon());
    shot(QStringLiteral("settings-head-picked-568"));

    // A refused upload drops the picked picture and keeps the stored one.
    const QString kept = user()->icon();
    service().enqueue(QStringLiteral("user/justFillProfile"), fixture::Reply::code(2, QStringLiteral("图片太大")));
    QImage second(100, 100, QImage::Format_RGB32);
    second.fill(Qt::red);
    // Only the edited picture is replaced, and originalImage still holds the first one. Seeing the
    // second picture on the page shows that the edited one is preferred.
    media.editedImage = second;
    page->imagePickerDidFinishPicking(nullptr, media);
    EXPECT_EQ(page->headImage(), second);
    // A null headImage means that no picked picture is held any more, so the page is back to the
    // member's icon, which the refusal left alone.
    ASSERT_TRUE(waitFor([&] { return page->headImage().isNull(); }));
    EXPECT_EQ(user()->icon(), kept);
    EXPECT_EQ(promptText(), QStringLiteral("图片太大"));
}

TEST_F(ProfileTest, AFieldAcceptedWhileAnEditWaitsStoresOnlyThatField)
{
    LoginedSettingVC* page = open();
    // A name waits for its (refused) reply while a head picture and a city are accepted.
    service().enqueue(QStringLiteral("user/modifyProfile"),
                      fixture::Reply::code(4, QStringLiteral("名字含有敏感词")).withDelay(700));
    // For the next 700 ms the session member carries a name that is still waiting for its reply.
    // Writing the whole member to the database in that time would store the name too.
    user()->setNickname(QStringLiteral("坏名字"));
    page->poboNameViewData(*user());
    ASSERT_TRUE(waitForRequests(QStringLiteral("user/modifyProfile"), 1));
    QImage picked(120, 120, QImage::Format_RGB32);
    picked.fill(Qt::darkGreen);
    PickedMedia media;
    media.editedImage = picked;
    page->imagePickerDidFinishPicking(nullptr, media);
    ASSERT_TRUE(waitFor([&] { return user()->icon().startsWith(QStringLiteral("/files/uploads/")); }));
    EXPECT_EQ(storedMember(7)->value("icon").toString(), user()->icon());
    // The picture was accepted while the session still said "坏名字". The row has the new icon and
    // the old name, so only the icon was written.
    EXPECT_EQ(storedMember(7)->value("nickname").toString(), QStringLiteral("旺财"));

    auto* city = push<VBCityModifyVC>();
    city->chooseCity(IndexPath::forRow(0, 0));
    ASSERT_TRUE(waitForRequests(QStringLiteral("user/setCity"), 1));
    // The name is taken from the session, since the first row of the chooser depends on its city
    // list.
    const QString chosen = user()->city();
    ASSERT_TRUE(waitFor([&] { return storedMember(7)->value("city").toString() == chosen; }));
    EXPECT_EQ(storedMember(7)->value("nickname").toString(), QStringLiteral("旺财"));

    // Refused: the session goes back, and the row never held the name.
    ASSERT_TRUE(waitFor([&] { return user()->nickname() == QStringLiteral("旺财"); }));
    EXPECT_EQ(storedMember(7)->value("nickname").toString(), QStringLiteral("旺财"));
    EXPECT_EQ(storedMember(7)->value("icon").toString(), user()->icon());
    EXPECT_EQ(storedMember(7)->value("city").toString(), chosen);
    // The next start has the accepted profile.
    VovePortal::share().setUser(nullptr);
    // Clearing the session and reading the member back from the database does what a new start
    // would do, so the checks below see only what was really stored.
    VBUserStoreEntity::recoverDatabaseCurrentUser();
    ASSERT_TRUE(user());
    EXPECT_EQ(user()->nickname(), QStringLiteral("旺财"));
    EXPECT_EQ(user()->city(), chosen);
}

TEST_F(ProfileTest, APickedHeadPictureBelongsToItsMember)
{
    LoginedSettingVC* page = open();
    // The 300 ms delay leaves time for member 8 to log in while the upload of member 7 is still
    // under way.
    service().enqueue(QStringLiteral("user/justFillProfile"),
                      fixture::Reply::code(0, QString(), {{"user", QJsonObject{{"icon", "/files/demo/head2.png"}}}})
                          .withDelay(300));
    QImage picked(120, 120, QImage::Format_RGB32);
    picked.fill(Qt::darkMagenta);
    PickedMedia media;
    media.editedImage = picked;
    page->imagePickerDidFinishPicking(nullptr, media);
    EXPECT_EQ(page->headImage(), picked);
    // Another member is logged in before the upload ends.
    logInStored(profileMember(8));
    showSettings();
    EXPECT_TRUE(page->headImage().isNull());
    // The picture was already dropped at the change of member. Waiting for the upload to end and
    // checking again shows that its late reply does not bring the picture back.
    ASSERT_TRUE(waitFor([&] { return !page->updataWoheadImgRequest(); }));
    EXPECT_TRUE(page->headImage().isNull());
    // Member 7's own upload did not land on member 8.
    EXPECT_NE(user()->icon(), QStringLiteral("/files/demo/head2.png"));
}

TEST_F(ProfileTest, CityRowFromTheMemberAFixOrAnInvitation)
{
    // Services off: the row invites to set the city.
    LoginedSettingVC* page = open({{"cityname", QString()}});
    EXPECT_EQ(page->citylab()->text(), QStringLiteral("设置城市"));

    // A fix names the city; it goes to the service and not into the account row.
    LocationServices::setEnabled(true);
    LocationServices::setAuthorizationStatus(AuthorizationStatus::Authorized);
    page->refreshCityInfo();
    LocationManager* manager = LocationController::sharedInstance()->locationManager();
    // A position can be delivered only once the manager has started its source, which need not
    // have happened when refreshCityInfo returns.
    ASSERT_TRUE(waitFor([&] { return manager->source() && manager->source()->isActive(); }));
    auto* fake = qobject_cast<FakePositionSource*>(manager->source());
    ASSERT_TRUE(fake);
    Location fix(39.9042, 116.4074);
    fix.horizontalAccuracy = 30;
    fix.timestamp = Clock::now();
    fake->deliver(fix);
    ASSERT_TRUE(waitFor([&] { return page->citylab()->text() == QStringLiteral("北京市"); }));
    EXPECT_EQ(user()->city(), QStringLiteral("北京市"));
    ASSERT_TRUE(waitForRequests(QStringLiteral("user/setCity"), 1));
    EXPECT_EQ(lastSent(QStringLiteral("user/setCity")).value("cityName").toString(), QStringLiteral("北京市"));
    // A located city lives in the session and at the service only. This differs from a city picked
    // in the chooser, which is also written to the row.
    EXPECT_TRUE(storedMember(7)->value("city").toString().isEmpty());
}

// The member edits his profile or picks a head picture and the page goes at
// once (the side bar with it): each write still reaches the service, and its
// accepted reply still settles the member and his stored account.
TEST_F(ProfileTest, AProfileWriteOutlivesThePageAndItsReplyIsStillStored)
{
    struct Case {
        const char* name;
        const char* path;
        QJsonObject accepted; // the member of the service's late reply
        // Starts the write on the open page. The matching settled function looks only at the
        // session and the row, because the page no longer exists when it runs.
        std::function<void(LoginedSettingVC*)> act;
        std::function<bool()> settled;
    };
    QImage picked(120, 120, QImage::Format_RGB32);
    picked.fill(Qt::darkCyan);
    const QString icon = QStringLiteral("/files/uploads/head-7.jpg");
    const Case cases[] = {
        {"name", "user/modifyProfile",
         {{"id", 7}, {"name", QStringLiteral("新名字")}, {"sex", 1}, {"raceId", 1}, {"familyId", 2},
          {"cityname", QStringLiteral("杭州市")}},
         [&](LoginedSettingVC* page) {
             user()->setNickname(QStringLiteral("新名字"));
             page->poboNameViewData(*user());
         },
         [&] {
             // The edit never touches the city, so "杭州市" can only come from the reply. It proves
             // that the reply was applied and not just the local edit kept.
             return user()->city() == QStringLiteral("杭州市")
                    && storedMember(7)->value("nickname").toString() == QStringLiteral("新名字");
         }},
        {"head picture", "user/justFillProfile", {{"id", 7}, {"icon", icon}, {"bigIcon", icon}},
         [&](LoginedSettingVC* page) {
             PickedMedia media;
             media.editedImage = picked;
             page->imagePickerDidFinishPicking(nullptr, media);
         },
         [&] { return user()->icon() == icon && storedMember(7)->value("icon").toString() == icon; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QString::fromLatin1(c.path);
        LoginedSettingVC* page = open();
        // Becomes null when the page is deleted, which is how the test knows that the page is
        // really gone.
        QPointer<LoginedSettingVC> guard(page);
        const int before = service().requestCount(path);
        // The 200 ms delay keeps the reply back until after the page has been removed.
        service().enqueue(path, fixture::Reply::code(0, QString(), QJsonObject{{"user", c.accepted}}).withDelay(200));
        c.act(page);
        // The client's window takes another root: the side bar and its pages go.
        m_window->setRootViewController(new MainBaseViewController);
        // The window lets go of the old side bar when it takes another root, so the fixture must
        // not keep pointing to it.
        m_sideBar = nullptr;
        // Runs the posted deletions now. Otherwise the page could live on until the reply comes,
        // and the test would prove nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(guard);
        // Exactly one more request is expected: the write is neither lost with the page nor sent
        // twice.
        EXPECT_TRUE(waitFor([&] { return service().requestCount(path) == before + 1; }));
        EXPECT_TRUE(waitFor(c.settled));
        // A new side bar for the next case.
        m_sideBar = new VBSideBarVC;
        m_window->setRootViewController(m_sideBar);
        QCoreApplication::processEvents();
    }
}
