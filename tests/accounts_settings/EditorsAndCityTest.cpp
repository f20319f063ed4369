// The name and signature editors and the city chooser.
#include "accounts/settings/PoboNameVC.h"
#include "accounts/settings/VBCityModifyVC.h"
#include "platform/media/CityTable.h"
#include "tests/accounts_settings/SettingsTestSupport.h"

using namespace platform;
using testing_support::waitFor;

namespace {

class EditorTest : public SettingsTest {
protected:
    // The stack's root page counts as one, so a single open editor makes two and a finished save
    // brings it back to one.
    int depth() const { return int(settingsStack()->viewControllers().size()); }
};

// Counts the calls of both editors' delegates, which shows whether a save was reported and that a
// refused one was not.
class Recorder : public QObject, public PoboNameViewDelegate, public SignViewDelegate {
public:
    int names = 0, signs = 0;
    void poboNameViewData(VBUser&) override { ++names; }
    void SignViewData(VBUser&) override { ++signs; }
};

} // namespace

TEST_F(EditorTest, CountersOverATableOfLengths)
{
    // Name and signature start empty, so the counts depend only on the texts set below.
    logInStored(profileMember(7, {{"name", ""}, {"sign", ""}}));
    auto* name = push<PoboNameVC>();
    auto* sign = push<SignViewController>();
    struct Case {
        int length;
        QString name, sign;
        quint32 nameColour, signColour;
    };
    const quint32 grey = ProfileTextEditorVC::kCountColour, warn = ProfileTextEditorVC::kWarningColour;
    // The number is the limit less the length, 8 for the name and 24 for the signature: 25
    // characters give 8 - 25 = -17 and 24 - 25 = -1. Lengths 8 and 9 sit on either side of the
    // colour change, since zero is still grey and only a negative count warns.
    for (const Case& c : {Case{0, "8", "24", grey, grey}, Case{7, "1", "17", grey, grey}, Case{8, "0", "16", grey, grey},
                         Case{9, "-1", "15", warn, grey}, Case{10, "-2", "14", warn, grey},
                         Case{25, "-17", "-1", warn, warn}}) {
        const QString text(c.length, QChar(0x732B));
        // The name field counts the change about to be made.
        name->poNameText()->setText(QString());
        // The field is empty and the range has no length, so the text after the change is exactly
        // the inserted one.
        name->textFieldShouldChangeCharacters(name->poNameText(), TextRange{0, 0}, text);
        EXPECT_EQ(name->textNum()->text(), c.name) << c.length;
        EXPECT_EQ(name->textNum()->textColor(), colorWithHex(c.nameColour).qcolor()) << c.length;
        sign->SingView()->setText(text);
        // Unlike the name field, the signature counts what the view already holds, so the text is
        // set before the handler is called.
        sign->textViewDidChange(sign->SingView());
        EXPECT_EQ(sign->textNum()->text(), c.sign) << c.length;
        EXPECT_EQ(sign->textNum()->textColor(), colorWithHex(c.signColour).qcolor()) << c.length;
    }
    // A return key is let through uncounted.
    name->textFieldShouldChangeCharacters(name->poNameText(), TextRange{0, 0}, QStringLiteral("\n"));
    // Still the number for 25 characters; had the return key been counted, the number would have
    // changed.
    EXPECT_EQ(name->textNum()->text(), QStringLiteral("-17"));
    // Clearing resets the number; the colour waits for the next change.
    name->clearBtnPressed();
    EXPECT_EQ(name->textNum()->text(), QStringLiteral("8"));
    EXPECT_EQ(name->textNum()->textColor(), colorWithHex(warn).qcolor());
    EXPECT_EQ(sign->textNum()->frame(), QRectF(250, 170, 36, 14));
    EXPECT_EQ(name->textNum()->frame(), QRectF(260, 125, 36, 14));
}

TEST_F(EditorTest, SavingCutsToTheLimitAndRefusesAnEmptyName)
{
    logInStored(profileMember(7));
    Recorder recorder;
    auto* name = push<PoboNameVC>();
    name->setPbNameViewDelegate(&recorder, &recorder);
    // It opens on the current name.
    EXPECT_EQ(name->poNameText()->text(), QStringLiteral("旺财"));
    // Two characters of eight are used, so six remain.
    EXPECT_EQ(name->textNum()->text(), QStringLiteral("6"));
    struct Case {
        QString typed, saved;
    };
    // This character takes two QChars, and the limit counts QChars, so a plain cut could split it
    // in half.
    const QString dog = QString::fromUcs4(U"\U0001F436");
    for (const Case& c : {Case{QStringLiteral("一二三四五六七八九十"), QStringLiteral("一二三四五六七八")},
                          Case{QStringLiteral("一二三四五六七") + dog, QStringLiteral("一二三四五六七")},
                          Case{QStringLiteral("一二三四五六") + dog, QStringLiteral("一二三四五六") + dog}}) {
        // Seven characters and the dog make 9, and cutting at 8 would keep half of the dog, so it
        // goes entirely and 7 remain. Six and the dog make exactly 8 and stay whole.
        EXPECT_EQ(ProfileTextEditorVC::cutToLimit(c.typed, 8), c.saved) << c.typed.toStdString();
    }
    // Typing may go past the limit; the cut is made on saving, so ten characters are stored as
    // eight.
    name->setText(QStringLiteral("一二三四五六七八九十"));
    name->rightButtonTapAction();
    EXPECT_EQ(VovePortal::share().user()->nickname(), QStringLiteral("一二三四五六七八"));
    EXPECT_EQ(recorder.names, 1);
    // The editor leaves the stack while events run. Waiting for that keeps the depth checks below
    // from counting it.
    ASSERT_TRUE(waitFor([&] { return depth() == 1; }));

    // Empty or blank: refused with a prompt, the editor stays.
    name = push<PoboNameVC>();
    name->setPbNameViewDelegate(&recorder, &recorder);
    // Spaces alone are refused just as an empty name is, and the stored name, the depth and the
    // delegate's count all stay as they were.
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        name->setText(blank);
        name->rightButtonTapAction();
        EXPECT_EQ(promptText(), QStringLiteral("名字不能为空哦~"));
        EXPECT_EQ(VovePortal::share().user()->nickname(), QStringLiteral("一二三四五六七八"));
        EXPECT_EQ(depth(), 2);
    }
    EXPECT_EQ(recorder.names, 1);

    // The signature may be emptied; logged out, saving only goes back.
    auto* sign = push<SignViewController>();
    sign->setSignViewDelegate(&recorder, &recorder);
    EXPECT_EQ(sign->SingView()->text(), QStringLiteral("爱晒太阳"));
    sign->clearBtnPressed();
    sign->rightButtonTapAction();
    EXPECT_TRUE(VovePortal::share().user()->sign().isEmpty());
    EXPECT_EQ(recorder.signs, 1);
    // Without a user there is nothing to write the signature to, so the save below must neither
    // store nor report anything.
    VovePortal::share().setUser(nullptr);
    sign = push<SignViewController>(480);
    // On the 480-point screen the counter sits at 160, ten points above the 170 checked in the
    // counter test.
    EXPECT_EQ(sign->textNum()->frame(), QRectF(250, 160, 36, 14));
    EXPECT_EQ(sign->clearBut()->frame(), QRectF(275, 150, 40, 40));
    // The refused name editor is still on the stack, so the depth is compared with its value
    // before the save instead of with 1.
    const int before = depth();
    sign->rightButtonTapAction();
    ASSERT_TRUE(waitFor([&] { return depth() == before - 1; }));
    EXPECT_EQ(recorder.signs, 1);
}

TEST_F(EditorTest, CityFileAgreesWithTheShippedCityTable)
{
    const QVariantList provinces = VBCityModifyVC::readCitiesData();
    ASSERT_FALSE(provinces.isEmpty());
    // Turns the file's provinces, each with its list of cities, into a lookup from city title to
    // province. A title occurring twice would keep the province inserted last.
    QHash<QString, QString> provinceOf;
    for (const QVariant& p : provinces) {
        const QString province = p.toMap().value("prov").toMap().value("title").toString();
        for (const QVariant& c : p.toMap().value("citys").toList())
            provinceOf.insert(c.toMap().value("title").toString(), province);
    }
    const CityTable& table = CityTable::shared();
    // With an empty table the loop below would pass without comparing anything.
    ASSERT_FALSE(table.cities().isEmpty());
    // Only this direction is checked: each city in the table must be in the file under the same
    // province, while the file may hold cities the table lacks.
    for (const auto& city : table.cities())
        EXPECT_EQ(provinceOf.value(city.name), city.province) << city.name.toStdString();
}

TEST_F(EditorTest, LettersJumpToTheirProvince)
{
    logInStored(profileMember(7));
    auto* page = push<VBCityModifyVC>();
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("城市选择"));
    // The bar is 20 points wide at x 300 and starts below the 64 points of the navigation bar, so
    // its height is the table's less 64.
    EXPECT_EQ(page->indexBar()->frame(), QRectF(300, 64, 20, page->tableView()->height() - 64));
    // indexOf gives -1 if the letter is missing; chooseIndex would ignore that, and the wait below
    // would then fail.
    const int n = int(page->cityIndexes().indexOf(QStringLiteral("N")));
    const int section = page->sectionIndexForProvince(QStringLiteral("内蒙古"));
    EXPECT_TRUE(page->cities().at(section).toMap().value("prov").toMap().value("title").toString().contains("内蒙古"));
    // An unknown province falls back to the first section instead of a negative index.
    EXPECT_EQ(page->sectionIndexForProvince(QStringLiteral("火星")), 0);
    page->chooseIndex(n);
    // The table reaches under the navigation bar, so the offset stops 64 short of the section's
    // top: a section at 1000 needs an offset of 936. The wait lets the scrolling finish, with a
    // point of tolerance for rounding.
    ASSERT_TRUE(waitFor([&] {
        // The section's top under the navigation bar.
        return std::abs(page->tableView()->contentOffset().y() + 64 - page->tableView()->rectForSection(section).top()) < 1;
    }));
    shot(QStringLiteral("settings-city-chooser-568"));
    // Outside the letters nothing moves.
    const QPointF at = page->tableView()->contentOffset();
    // One index is past the last letter and one before the first; both must leave the offset
    // alone.
    page->chooseIndex(99);
    page->chooseIndex(-1);
    EXPECT_EQ(page->tableView()->contentOffset(), at);
}

TEST_F(EditorTest, ChosenCityIsStoredOnlyWhenTheServiceAccepts)
{
    logInStored(profileMember(7));
    auto* page = push<VBCityModifyVC>();
    // The first city of section 2, the same one the index path below picks with row 0 and section
    // 2.
    const QString first = page->cities().at(2).toMap().value("citys").toList().at(0).toMap().value("title").toString();
    page->chooseCity(IndexPath::forRow(0, 2));
    EXPECT_EQ(VovePortal::share().user()->city(), first); // at once
    ASSERT_TRUE(waitFor([&] { return depth() == 1; }));
    // The page shows the new city before the reply, so the service's own store is polled
    // separately to see that the change arrived there.
    ASSERT_TRUE(waitFor([&] { return storedMember(7)->value("city").toString() == first; }));
    EXPECT_EQ(lastSent(QStringLiteral("user/setCity")).value("cityName").toString(), first);

    // Refused: the old city comes back, the row keeps it, the reason shows.
    service().enqueue(QStringLiteral("user/setCity"), fixture::Reply::code(3, QStringLiteral("城市不存在")));
    page = push<VBCityModifyVC>();
    page->chooseCity(IndexPath::forRow(0, 3));
    // The choice takes effect at once here too, so the wait is for the refusal to put the earlier
    // city back.
    ASSERT_TRUE(waitFor([&] { return VovePortal::share().user()->city() == first; }));
    EXPECT_EQ(promptText(), QStringLiteral("城市不存在"));
    // After the refusal both sides agree again: the member stored at the service still has the
    // first city.
    EXPECT_EQ(storedMember(7)->value("city").toString(), first);

    // Lost: the same, with the network prompt.
    service().enqueue(QStringLiteral("user/setCity"), fixture::Reply::dropConnection());
    page = push<VBCityModifyVC>();
    page->chooseCity(IndexPath::forRow(1, 0));
    // The third setCity request of this test, after the accepted and the refused one. Waiting for
    // it makes sure the lost request was really sent before the city is checked.
    ASSERT_TRUE(waitFor([&] { return service().requestCount("user/setCity") >= 3; }));
    ASSERT_TRUE(waitFor([&] { return VovePortal::share().user()->city() == first; }));
    EXPECT_TRUE(PromptManager::sharedInstance()->netErrorPromptView());
    // Keeps events running a little longer, so that a late change to the city would be caught by
    // the two checks that follow.
    testing_support::spin(200);
    EXPECT_EQ(VovePortal::share().user()->city(), first);
    EXPECT_EQ(storedMember(7)->value("city").toString(), first);
}
