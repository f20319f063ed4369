// The pet profile page and its choosers, pushed on the login screen's stack
// and saved against the fixture service's sign-up.
#include "tests/accounts_login/AccountsTestSupport.h"

#include "accounts/signup/PetCreateVC.h"
#include "core/session/VBUser.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "tools/fixture-service/demo/signup.h"

using namespace platform;
using namespace accounts_testing;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Fills in and saves the pet profile page as a member would, with the choosers opened by their
// buttons and the wheels turned by synthesized taps. The helpers build on each other: open()
// pushes the page, chooseRace() and chooseFamily() work the wheels, and fillAll() supplies what a
// save requires. A family belongs to the chosen race, so the race has to come first. Results are
// read from the page, from the fillProfile request and from the session's user, which is set only
// once a save is accepted. A separate test at the end checks how the family table is read from a
// dictionary.
class PetProfile : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        fixture::installSignupDemo(service());
        ASSERT_TRUE(openLoginGate());
    }
    // The optional values are set only when valid, so open(10090) leaves the page as an email
    // sign-up has it, while a tID and token make it a sign-up through an outside account.
    PetCreateVC* open(const QVariant& woId, const QVariant& tID = {}, const QVariant& token = {})
    {
        auto* page = qobject_cast<PetCreateVC*>(ScreenRegistry::create(QStringLiteral("PetCreateVC")));
        if (!page)
            return nullptr;
        page->setWoId(woId);
        if (tID.isValid())
            page->setTID(tID);
        if (token.isValid())
            page->setThToken(token);
        loginStack()->pushViewController(page, false);
        QCoreApplication::processEvents();
        return page;
    }
    Button* button(PetCreateVC* page, const char* name) { return page->buttonNamed(QString::fromLatin1(name)); }
    // Turns the open wheel one row down, as a tap below its band does.
    void turnDown(PetChooserSheet* sheet)
    {
        PickerView* picker = sheet->picker();
        // The point is in the picker's own coordinates: 40 below the middle lies outside the
        // selected band, on the next row, and the tap brings that row in.
        TouchSynthesizer(m_window.get()).tap(QPointF(picker->width() / 2, picker->height() / 2 + 40), picker);
        QCoreApplication::processEvents();
    }
    // Turns count from the row the wheel opens on, which is the remembered one, not from the top.
    // With row 0 remembered, two turns reach row 2. A failed ASSERT leaves only this helper, so
    // the calling test runs on.
    void chooseRace(PetCreateVC* page, int turns)
    {
        tap(button(page, "species"));
        ASSERT_TRUE(page->pickerView());
        for (int i = 0; i < turns; ++i)
            turnDown(page->pickerView());
        page->pickerView()->confirm();
    }
    // Needs a race chosen beforehand; without one the button opens no wheel and the ASSERT fails.
    void chooseFamily(PetCreateVC* page, int turns)
    {
        tap(button(page, "breed"));
        ASSERT_TRUE(page->pickerView());
        for (int i = 0; i < turns; ++i)
            turnDown(page->pickerView());
        page->pickerView()->confirm();
    }
    void fillAll(PetCreateVC* page, const QString& name)
    {
        page->petName()->setText(name);
        // Race before family, because opening the race wheel clears the family. On a fresh page
        // this confirms race row 1, then family row 2.
        chooseRace(page, 1);
        chooseFamily(page, 2);
        // Larger than 320 both ways, so a test can see that the picture is scaled down before it
        // is sent.
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(Qt::darkYellow);
        page->takeHeadPicture(picture);
    }
    void tapSave(PetCreateVC* page) { tap(button(page, "petInfoBut")); }
    // The prompt panel's text once its animation has run.
    QString prompt(PetCreateVC* page)
    {
        spin(30);
        return page->proptLab()->text();
    }
};

TEST_F(PetProfile, TheSaveChecksSpeakInOrder)
{
    // Each step supplies just the item last asked for, so the next save must name the following
    // one: name, race, family, picture.
    PetCreateVC* page = open(10090);
    ASSERT_TRUE(page);
    tapSave(page);
    EXPECT_EQ(prompt(page), QStringLiteral("     还木有填写名字~"));
    page->petName()->setText(QStringLiteral("小白"));
    tapSave(page);
    EXPECT_EQ(prompt(page), QStringLiteral("     还木有选择种族"));
    // Confirming an unturned wheel counts as a choice, of row 0.
    chooseRace(page, 0);
    tapSave(page);
    EXPECT_EQ(prompt(page), QStringLiteral("     还木有选择家族"));
    chooseFamily(page, 0);
    tapSave(page);
    EXPECT_EQ(prompt(page), QStringLiteral("     还木有设定头像"));
    // Opening the race again asks for the family again, even when cancelled.
    tap(button(page, "species"));
    page->pickerView()->cancel();
    EXPECT_EQ(button(page, "breed")->currentTitle(), QStringLiteral("家族选择"));
    // With the picture now present, the family is the one item left to complain about.
    page->takeHeadPicture(QImage(10, 10, QImage::Format_RGB32));
    tapSave(page);
    EXPECT_EQ(prompt(page), QStringLiteral("     还木有选择家族"));
    // None of the incomplete saves may reach the service.
    EXPECT_EQ(service().requestCount(QStringLiteral("user/fillProfile")), 0);
}

TEST_F(PetProfile, TheNameIsCutToEightUnitsWithoutSplittingACharacter)
{
    struct Case {
        QString typed, kept;
    };
    // The limit is in UTF-16 units, and an emoji takes two. In "abcdefg😀x" it would fill units 8
    // and 9, so it goes whole and seven letters stay; in "abcdef😀x" it fills units 7 and 8 and is
    // kept.
    const Case cases[] = {
        {QStringLiteral("一二三四五六七八九十"), QStringLiteral("一二三四五六七八")},
        {QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh")},
        {QStringLiteral("abcdefg😀x"), QStringLiteral("abcdefg")},
        {QStringLiteral("abcdef😀x"), QStringLiteral("abcdef😀")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PetCreateVC::cutName(c.typed), c.kept) << c.typed.toStdString();
}

TEST_F(PetProfile, AnEmailSignUpSavesWithTheKeyboardUpAndBecomesTheMember)
{
    // Holds the date in 2014, so that the age expected below does not depend on the day the test
    // runs.
    ManualClock clock(QDateTime(QDate(2014, 5, 20), QTime(9, 0), Qt::UTC));
    // The located city is what leads to the setCity request and the member's city. It lives in a
    // singleton and is emptied at the end, so that it does not carry over into other tests.
    DataCenter::singleton().setLocatedCityName(QStringLiteral("上海"));
    PetCreateVC* page = open(10090);
    ASSERT_TRUE(page);
    fillAll(page, QStringLiteral("一二三四五六七八九十"));
    page->petName()->becomeFirstResponder();
    ASSERT_TRUE(page->petName()->isFirstResponder());
    // The keyboard lies over the button: its action runs with the field still editing.
    page->addInfoCompleteBut();
    ASSERT_TRUE(waitForRequest(QStringLiteral("user/fillProfile")));
    ASSERT_TRUE(waitFor([&] { return VovePortal::share().user() != nullptr; }));
    const auto request = sent(QStringLiteral("user/fillProfile")).last();
    EXPECT_EQ(request.business.value("woId").toVariant().toLongLong(), 10090);
    EXPECT_EQ(request.business.value("name").toString(), QStringLiteral("一二三四五六七八"));
    // The cut applies to the field as well as to the request, although editing had not ended.
    EXPECT_EQ(page->petName()->text(), QStringLiteral("一二三四五六七八"));
    // Wheel rows count from 0 and race ids from 1: the one turn in fillAll() gives row 1, sent as
    // race 2.
    EXPECT_EQ(request.business.value("raceId").toVariant().toInt(), 2);
    // The table takes rows, not ids: race row 1 and family row 2, as fillAll() turned them. What
    // is sent is the family's id from the table, not its row.
    const QVariant family = page->familyTable().familyId(1, 2);
    ASSERT_TRUE(family.isValid());
    EXPECT_EQ(request.business.value("familyId").toVariant().toLongLong(), family.toLongLong());
    EXPECT_EQ(request.business.value("ifThirdParty").toString(), QStringLiteral("0"));
    // No birthday or sex was chosen, so these are the values the page starts with.
    EXPECT_EQ(request.business.value("birthday").toString(), QStringLiteral("2012-12-21"));
    EXPECT_EQ(request.business.value("sex").toVariant().toInt(), 0);
    EXPECT_EQ(request.business.value("phone").toString(), QString());
    EXPECT_TRUE(request.hasPicture);
    const QImage sentPicture = QImage::fromData(request.picture);
    ASSERT_FALSE(sentPicture.isNull());
    // The 640 by 480 picture has to fit a square of 320.
    EXPECT_LE(sentPicture.width(), 320);
    EXPECT_LE(sentPicture.height(), 320);
    EXPECT_EQ(page->getPetAge(), QStringLiteral("2岁")); // 2012 to 2014 by calendar year
    const auto member = VovePortal::share().user();
    EXPECT_EQ(member->token(), fixture::AccountsDemo::of(service()).memberToken(10090));
    EXPECT_EQ(member->city(), QStringLiteral("上海"));
    ASSERT_TRUE(waitForRequest(QStringLiteral("user/setCity")));
    EXPECT_EQ(m_asker.calls, 0); // sign-up is not over yet
    DataCenter::singleton().setLocatedCityName(QString());
}

TEST_F(PetProfile, AnOutsideSignUpSendsItsFlagAndActsWithItsToken)
{
    PetCreateVC* page = open(10090, 12, QStringLiteral("outside-token"));
    ASSERT_TRUE(page);
    fillAll(page, QStringLiteral("小白"));
    tapSave(page);
    ASSERT_TRUE(waitFor([&] { return VovePortal::share().user() != nullptr; }));
    EXPECT_EQ(sent(QStringLiteral("user/fillProfile")).last().business.value("ifThirdParty").toString(),
              QStringLiteral("1"));
    // The token handed to open() stays in use, whereas an email sign-up takes the one the service
    // gives the member.
    EXPECT_EQ(VovePortal::share().user()->token(), QStringLiteral("outside-token"));
    EXPECT_EQ(VovePortal::share().user()->tId().toLongLong(), 12);
}

TEST_F(PetProfile, TheSummaryFollowsWhenTheCityRequestFails)
{
    // A stand-in summary page shows where sign-up goes next.
    ScreenRegistry::registerScreen(QStringLiteral("CompleteController"), [] { return new ViewController; });
    // Without a located city there would be no setCity request to fail.
    DataCenter::singleton().setLocatedCityName(QStringLiteral("北京"));
    service().enqueue(QStringLiteral("user/setCity"), fixture::Reply::dropConnection());
    PetCreateVC* page = open(10090);
    ASSERT_TRUE(page);
    fillAll(page, QStringLiteral("小白"));
    tapSave(page);
    // Three screens mean the summary was pushed above the profile page; the size check rules out a
    // top that changed because the page was popped.
    EXPECT_TRUE(waitFor([&] { return loginStack()->topViewController() != page && loginStack()->viewControllers().size() == 3; }));
    // The failed request is not repeated, and the member stays logged in.
    EXPECT_EQ(service().requestCount(QStringLiteral("user/setCity")), 1);
    EXPECT_NE(VovePortal::share().user(), nullptr);
    DataCenter::singleton().setLocatedCityName(QString());
}

TEST_F(PetProfile, ARefusalLeavesNobodyLoggedInAndTheFormFilled)
{
    // Only one refusal is queued, so the second save in this test gets the service's normal
    // answer.
    service().enqueue(QStringLiteral("user/fillProfile"), fixture::Reply::code(1, QStringLiteral("不行")));
    PetCreateVC* page = open(10090);
    ASSERT_TRUE(page);
    fillAll(page, QStringLiteral("小白"));
    tapSave(page);
    // A refusal sets no user to wait for, so the end of the request itself is the signal.
    ASSERT_TRUE(waitFor([&] { return page->petCreateRequest() && page->petCreateRequest()->isFinished(); }));
    spin(30);
    EXPECT_EQ(VovePortal::share().user(), nullptr);
    EXPECT_EQ(page->petName()->text(), QStringLiteral("小白"));
    EXPECT_EQ(page->pet().species, 2);
    // The account can still be completed.
    tapSave(page);
    EXPECT_TRUE(waitFor([&] { return VovePortal::share().user() != nullptr; }));
}

TEST_F(PetProfile, TheRaceWheelConfirmsTheRememberedRow)
{
    PetCreateVC* page = open(10090);
    ASSERT_TRUE(page);
    chooseRace(page, 0);
    EXPECT_EQ(button(page, "species")->currentTitle(), QStringLiteral("狗"));
    EXPECT_EQ(page->pet().species, 1);
    chooseRace(page, 2);
    EXPECT_EQ(button(page, "species")->currentTitle(), QStringLiteral("鸟"));
    // Reopened, the wheel shows the remembered row and confirms it.
    tap(button(page, "species"));
    ASSERT_TRUE(page->pickerView());
    // Row 2 is the third race, so confirming it untouched gives species 3 again.
    EXPECT_EQ(page->pickerView()->selectedRow(), 2);
    // The sheet sits on the bottom edge of the 320 by 568 window: 568 - 206 puts its top at 362.
    EXPECT_EQ(page->pickerView()->frame(), QRectF(0, 568 - 206, 320, 206));
    page->pickerView()->confirm();
    EXPECT_EQ(page->pet().species, 3);
    // Confirming also closes the sheet, after which the page no longer returns one.
    EXPECT_FALSE(page->pickerView());
}

TEST_F(PetProfile, AFamilyRowStaysInsideTheRaceChosenSince)
{
    PetCreateVC* page = open(10090);
    ASSERT_TRUE(page);
    chooseRace(page, 0);
    const int dogFamilies = page->familyTable().familyCount(0);
    // Makes sure there are enough rows for the remembered one to lie beyond another race's shorter
    // list.
    ASSERT_GT(dogFamilies, 3);
    tap(button(page, "breed"));
    // From row 0, one turn fewer than the number of families ends on the last row. The breed is
    // kept counting from 1, so it equals the count.
    for (int i = 0; i < dogFamilies - 1; ++i)
        turnDown(page->pickerView());
    page->pickerView()->confirm();
    EXPECT_EQ(page->pet().breed, dogFamilies);
    const QStringList dogs = page->familyTable().familyArray.value(0);
    // Stored as a list with the single name, under the key from which the sign-up summary's tests
    // expect the breed.
    EXPECT_EQ(UserDefaults::standard().objectForKey(QStringLiteral("petFamily")).toList(),
              QVariantList{dogs.last()});
    // Another race with fewer families: the unturned wheel opens inside its list.
    int smaller = -1;
    // Goes over race rows 1 to 4, passing over races without families, since those have no last
    // row to open on. If several fit, the last one is used.
    for (int race = 1; race < 5; ++race)
        if (page->familyTable().familyCount(race) > 0 && page->familyTable().familyCount(race) < dogFamilies)
            smaller = race;
    ASSERT_GE(smaller, 0);
    // The race wheel still remembers row 0, so the row number is also the number of turns.
    chooseRace(page, smaller);
    tap(button(page, "breed"));
    ASSERT_TRUE(page->pickerView());
    const int count = page->familyTable().familyCount(smaller);
    // The remembered row is held to the new list's end. If dogs had 5 families, row 4 would be
    // remembered, and a race with 3 would open on row 2.
    EXPECT_EQ(page->pickerView()->selectedRow(), count - 1);
    page->pickerView()->confirm();
    EXPECT_EQ(page->pet().breed, count);
    EXPECT_EQ(button(page, "breed")->currentTitle(), page->familyTable().familyArray.value(smaller).last());
}

TEST_F(PetProfile, TheFamilyWheelBeforeARaceOnlyPrompts)
{
    PetCreateVC* page = open(10090);
    ASSERT_TRUE(page);
    tap(button(page, "breed"));
    // No wheel opens, since there is no list to show until a race is known.
    EXPECT_FALSE(page->pickerView());
    EXPECT_EQ(prompt(page), QStringLiteral("     还木有选择种族"));
}

TEST_F(PetProfile, TwoBirthdaysLeaveOneAgeLine)
{
    ManualClock clock(QDateTime(QDate(2014, 5, 20), QTime(9, 0), Qt::UTC));
    PetCreateVC* page = open(10090);
    ASSERT_TRUE(page);
    // The second date has to replace the first in the age line, the button title and the request.
    for (const QDate date : {QDate(2013, 1, 2), QDate(2014, 5, 1)}) {
        tap(button(page, "birthday"));
        ASSERT_TRUE(page->pickerView() && page->pickerView()->datePicker());
        page->pickerView()->datePicker()->setDate(date);
        page->pickerView()->confirm();
    }
    QList<Label*> ages;
    // findChildren also returns labels that are hidden or sit deeper in the view, so the visible
    // ones directly on the form are picked out. A second match would mean the first date's line
    // was left behind.
    for (Label* l : page->petCreateView()->findChildren<Label*>(QStringLiteral("ageLab")))
        if (!l->isHidden() && l->superview() == page->petCreateView())
            ages << l;
    ASSERT_EQ(ages.size(), 1);
    // From 1 May to the clock's 20 May is only 19 days, yet the line reads one month.
    EXPECT_EQ(ages.first()->text(), QStringLiteral("我1个月了"));
    EXPECT_EQ(ages.first()->frame(), QRectF(230, 255, 100, 31));
    EXPECT_EQ(button(page, "birthday")->currentTitle(), QStringLiteral("2014-05-01"));
    // The remaining items are filled in just so that the save passes its checks and sends the
    // birthday.
    page->petName()->setText(QStringLiteral("小白"));
    chooseRace(page, 0);
    chooseFamily(page, 0);
    page->takeHeadPicture(QImage(10, 10, QImage::Format_RGB32));
    tapSave(page);
    ASSERT_TRUE(waitForRequest(QStringLiteral("user/fillProfile")));
    EXPECT_EQ(sent(QStringLiteral("user/fillProfile")).last().business.value("birthday").toString(),
              QStringLiteral("2014-05-01"));
}

} // namespace

namespace {

TEST(PetFamilyTableReading, OnlyRacesOneToFiveGetFamiliesInTableOrder)
{
    auto family = [](int id, const char* name, const QVariant& race) {
        return QVariantMap{{"id", id}, {"name", QString::fromUtf8(name)}, {"raceId", race}};
    };
    // The rows are out of race order and include race ids 0 and 6, which no wheel row stands for.
    // The empty raceInfo shows that the families are read without it.
    const QVariantMap dictionary{
        {"raceInfo", QVariantList{}},
        {"familyInfo", QVariantList{family(1, "金毛", 1), family(2, "无种族", 0), family(3, "英短", 2),
                                    family(4, "越界", 6), family(5, "泰迪", 1), family(6, "锦鲤", 4)}}};
    const PetFamilyTable table = PetFamilyTable::fromDictionary(dictionary);
    // Lists are indexed by race id minus 1, so race 1 is at 0. Its two families keep the order of
    // the table, although others stand between them.
    EXPECT_EQ(table.familyArray.value(0), (QStringList{QStringLiteral("金毛"), QStringLiteral("泰迪")}));
    // Ids run parallel to names: row 1 is 泰迪 in one list and 5 in the other, so a single row
    // number finds both.
    EXPECT_EQ(table.familyIdArray.value(0), (QVariantList{1, 5}));
    EXPECT_EQ(table.familyArray.value(1), QStringList{QStringLiteral("英短")});
    EXPECT_EQ(table.familyArray.value(3), QStringList{QStringLiteral("锦鲤")});
    // A race without families offers no row, and nothing outside its list.
    EXPECT_EQ(table.familyCount(2), 0);
    // Asking for row 0 of an empty race gives an empty name and an invalid id instead of reading
    // past the list.
    EXPECT_TRUE(table.familyName(2, 0).isEmpty());
    EXPECT_FALSE(table.familyId(2, 0).isValid());
    // Adds up the lists of all races: 2 for race 1, 1 for race 2 and 1 for race 4 make 4 of the 6
    // rows, so the other two were not filed under a wrong race.
    int shown = 0;
    for (const QStringList& names : table.familyArray)
        shown += int(names.size());
    EXPECT_EQ(shown, 4); // "raceId" 0 and 6 show nowhere
}

} // namespace
