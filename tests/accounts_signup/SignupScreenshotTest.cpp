// The registration page and the pet profile with each chooser open, drawn
// offscreen at both heights. With BOBOWO_SHOTS_DIR set the pictures are also
// written there to be looked at.
#include "tests/accounts_login/AccountsTestSupport.h"

#include "accounts/signup/PetCreateVC.h"
#include "accounts/signup/CompleteController.h"
#include "accounts/signup/RegisterController.h"
#include "accounts/social/RecomFriendController.h"
#include "accounts/social/SocialScreens.h"
#include "platform/foundation/UserDefaults.h"
#include "tools/fixture-service/DemoData.h"

using namespace platform;
using namespace accounts_testing;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Draws sign-up pages inside a window of 320 points by the parameter's height and checks both the
// picture and the frames of the views in it. Each test first opens the login gate, which provides
// the navigation stack, then brings its page onto that stack and calls shoot(). Frames are
// converted to window points before they are compared, while the pictures hold two pixels per
// point. The summary test also needs a logged-in member and demo data in place before its page is
// pushed.
class SignupShots : public AccountsShotTest {};

TEST_P(SignupShots, RegistrationPage)
{
    MemberController* login = openLoginGate();
    ASSERT_TRUE(login);
    tap(login->buttonNamed(QStringLiteral("registerButton")));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<RegisterController*>(loginStack()->topViewController()); }));
    auto* page = qobject_cast<RegisterController*>(loginStack()->topViewController());
    // The wait above ends as soon as the stack names the page as its top, so without this pause
    // the picture and the field's frame could be taken halfway through the slide.
    spin(700); // the push slides in
    const QImage shot = shoot(QStringLiteral("register"));
    // Two pixels per point: the 568 height gives 640 x 1136, the 480 height 640 x 960.
    ASSERT_EQ(shot.size(), QSize(640, GetParam() * 2));
    const QRectF field = page->accountTextField()->convertRectToView(page->accountTextField()->bounds(), m_window.get());
    EXPECT_GE(field.top(), 0);
    EXPECT_LE(field.bottom(), GetParam());
    // Sampled 4 points inside the left edge at mid-height. Lightness runs from 0 to 255, so above
    // 230 means nearly white.
    EXPECT_GT(at(shot, field.left() + 4, field.center().y()).lightness(), 230);
    EXPECT_EQ(at(shot, 160, GetParam() - 4).lightness() > 200, true); // the light ground
}

TEST_P(SignupShots, PetProfileWithEachChooserOpen)
{
    ASSERT_TRUE(openLoginGate());
    auto* page = qobject_cast<PetCreateVC*>(ScreenRegistry::create(QStringLiteral("PetCreateVC")));
    ASSERT_TRUE(page);
    page->setWoId(10090);
    // Pushed without animation, so the picture needs no pause for a slide. The id is set
    // beforehand so that the page has it when it appears.
    loginStack()->pushViewController(page, false);
    shoot(QStringLiteral("petcreate"));
    const QRectF save = page->buttonNamed(QStringLiteral("petInfoBut"))->convertRectToView(
        page->buttonNamed(QStringLiteral("petInfoBut"))->bounds(), m_window.get());
    // The lower height is the tight case: the button has to end within 480 points there.
    EXPECT_LE(save.bottom(), GetParam());

    // Each pair is the button to tap and the name of the picture it leads to.
    const std::pair<const char*, const char*> choosers[] = {
        {"species", "petcreate-race"}, {"breed", "petcreate-family"}, {"birthday", "petcreate-birthday"}};
    for (const auto& [button, name] : choosers) {
        // The species round ended in cancel(), so a species is confirmed here before the breed
        // chooser is opened.
        if (QLatin1String(button) == QLatin1String("breed")) {
            tap(page->buttonNamed(QStringLiteral("species")));
            page->pickerView()->confirm();
        }
        tap(page->buttonNamed(QString::fromLatin1(button)));
        ASSERT_TRUE(page->pickerView()) << button;
        const QImage shot = shoot(QString::fromLatin1(name));
        const QRectF panel = page->pickerView()->convertRectToView(page->pickerView()->bounds(), m_window.get());
        // The panel sits flush with the bottom edge: its top is at 362 for the 568 height and at
        // 274 for 480. Less the toolbar, 162 points remain for the wheels.
        EXPECT_EQ(panel, QRectF(0, GetParam() - 206, 320, 206)) << button;
        // The white wheel area under the 44-point toolbar.
        EXPECT_GT(at(shot, 10, GetParam() - 10).lightness(), 240) << button;
        page->pickerView()->cancel();
    }
}

TEST_P(SignupShots, SummaryAndRecommendedMembers)
{
    fixture::installDemoData(service()); // with the members' pictures
    registerSocialScreens();
    ASSERT_TRUE(openLoginGate());
    logInAs(10086); // its Tencent account is bound
    UserDefaults::standard().setObject(QStringLiteral("petFamily"), QVariantList{QStringLiteral("柯基")});
    auto user = testing_support::demoMember(10086, {{"name", QStringLiteral("旺财")},
                                                    {"sex", 1},
                                                    {"raceId", 1},
                                                    {"birthday", QStringLiteral("2013-03-08")}});
    // The replacement user starts without the session, so the token is carried over from the
    // logged-in one before setUser() swaps them.
    user->setToken(VovePortal::share().user()->token());
    VovePortal::share().setUser(user);
    auto* summary = qobject_cast<CompleteController*>(ScreenRegistry::create(QStringLiteral("CompleteController")));
    ASSERT_TRUE(summary);
    QImage head(220, 220, QImage::Format_RGB32);
    head.fill(QColor(0xE8B36A));
    summary->setHeadImage(head);
    summary->setMypetAge(QStringLiteral("1岁"));
    loginStack()->pushViewController(summary, false);
    // The record arrives after the push, so the picture waits for it.
    ASSERT_TRUE(waitFor([&] { return summary->boundRecord() != nullptr; }));
    shoot(QStringLiteral("summary"));
    // The cast gives the braced list a single element type, which the loop needs to deduce it.
    for (View* block : {summary->completeView(), summary->shareButView(), static_cast<View*>(summary->completeBut())}) {
        const QRectF r = block->convertRectToView(block->bounds(), m_window.get());
        EXPECT_GE(r.top(), 0) << block->objectName().toStdString();
        EXPECT_LE(r.bottom(), GetParam()) << block->objectName().toStdString();
    }
    const QRectF card = summary->completeView()->convertRectToView(summary->completeView()->bounds(), m_window.get());
    const QRectF share = summary->shareButView()->convertRectToView(summary->shareButView()->bounds(), m_window.get());
    const QRectF button = summary->completeBut()->convertRectToView(summary->completeBut()->bounds(), m_window.get());
    // Card, share area and button must follow each other downwards without overlapping, at the
    // lower height too.
    EXPECT_LE(card.bottom(), share.top());
    EXPECT_LE(share.bottom(), button.top());

    tap(summary->completeBut());
    ASSERT_TRUE(waitFor([&] { return qobject_cast<RecomFriendController*>(loginStack()->topViewController()); }));
    auto* recommended = qobject_cast<RecomFriendController*>(loginStack()->topViewController());
    // The table stays hidden until there are members to show, so being on top of the stack is not
    // yet enough for a picture.
    ASSERT_TRUE(waitFor([&] { return !recommended->poFriendView()->isHidden(); }));
    spin(700); // the push slides in, the pictures load
    const QImage shot = shoot(QStringLiteral("recommended"));
    // The first row starts under the 64-point bar.
    const QRectF row = recommended->poFriendView()->convertRectToView(
        recommended->poFriendView()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)), m_window.get());
    EXPECT_EQ(row.top(), 64);
    EXPECT_EQ(row.height(), 100);
    EXPECT_EQ(shot.size(), QSize(640, GetParam() * 2));
}

// The values are window heights in points, and every test above runs once with each.
INSTANTIATE_TEST_SUITE_P(Heights, SignupShots, ::testing::Values(568, 480));

} // namespace
