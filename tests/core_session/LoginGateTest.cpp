/*
 * Drives the portal's login gate with a recording presenter and recording services that write to
 * one log, so a test can compare the exact order of steps. A test opens the gate with
 * loginConfigDelegate, logs in by tapping the placeholder screen or by posting a notification, and
 * then plays the coin reply itself through pendingFetch. The portal and the notification center
 * are shared by the whole process, so the fixture puts the portal into a known state before a test
 * and empties it afterwards.
 */
#include "core/session/DataCenter.h"
#include "core/session/VBMyCoinDetail.h"
#include "core/session/VovePortal.h"
#include "tests/support/PlaceholderLoginScreen.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/support/TestSupport.h"

#include <QPushButton>
#include <QTest>

using testing_support::waitFor;

namespace {

// A screen that asks the gate and records its callback.
class AskingScreen : public QObject {
    Q_OBJECT
public:
    explicit AskingScreen(QStringList* log) : m_log(log) {}
    void followAfterLogin(const QVariant& who)
    {
        *m_log << QStringLiteral("callback:%1").arg(who.toString());
        ++calls;
    }
    void refreshAfterLogin()
    {
        *m_log << QStringLiteral("callback");
        ++calls;
    }
    int calls = 0;

private:
    // Not owned; the log has to outlive the screen.
    QStringList* m_log;
};

// Records the presentation and tells the placeholder screen who logs in.
class RecordingPresenter : public PlaceholderLoginPresenter {
public:
    explicit RecordingPresenter(QStringList* log) : m_log(log) {}
    void presentLoginScreen() override
    {
        *m_log << "present";
        PlaceholderLoginPresenter::presentLoginScreen();
    }
    void dismissLoginScreen() override
    {
        *m_log << "dismiss";
        PlaceholderLoginPresenter::dismissLoginScreen();
    }

private:
    QStringList* m_log;
};

class LoginGate : public ::testing::Test {
protected:
    void SetUp() override
    {
        VovePortal::setLoginPresenter(nullptr);
        // Has to come before the recording presenter is installed: opening the gate with that
        // presenter in place logs "present", which would upset each test that compares the log
        // from its start.
        VovePortal::share().loginConfigDelegate(LoginCallback(), QVariant()); // an idle gate
        presenter = std::make_shared<RecordingPresenter>(&log);
        // Builds a new user per call, so two calls give different objects with the same woid,
        // 4242.
        presenter->member = [] {
            auto u = std::make_shared<VBUser>();
            u->setWoid(qint64(4242));
            return u;
        };
        VovePortal::setLoginPresenter(presenter);
        SessionServices s;
        s.saveCurrentUserAccount = [this] { log << "save"; };
        // Keeps the reply callback instead of answering, which lets a test choose what happens
        // between request and reply, or never reply.
        s.fetchCoinDetail = [this](const QVariant& woid, std::function<void(std::shared_ptr<VBMyCoinDetail>)> done) {
            log << QStringLiteral("fetch:%1").arg(woid.toString());
            pendingFetch = std::move(done);
        };
        s.showCoinLoginRewardPrompt = [this] { log << "reward"; };
        s.showRegisterCompleteView = [this] { log << "registerView"; };
        s.applyRegistrationAward = [this](VBMyCoinDetail&) -> qint64 {
            log << "award";
            return 35;
        };
        s.cleanUserScore = [this](VBMyCoinDetail&) { log << "clean"; };
        VovePortal::setServices(s);
        platform::NotificationCenter::defaultCenter().addObserver(&observer, kNoteUserInfoRefreshed,
                                                                  [this](const platform::Notification&) { log << "refreshed"; });
        VovePortal::share().setUser(nullptr);
    }
    void TearDown() override
    {
        presenter->dismissLoginScreen();
        VovePortal::setLoginPresenter(nullptr);
        VovePortal::share().loginConfigDelegate(LoginCallback(), QVariant());
        // The lambdas from SetUp capture this and the portal outlives the fixture, so empty
        // services must replace them before the fixture is destroyed.
        VovePortal::setServices(SessionServices());
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        VovePortal::share().setNewCoinCount(0);
    }

    // Taps the placeholder login screen's button.
    void tapLogin()
    {
        // A failed ASSERT only returns from this helper; the calling test carries on.
        ASSERT_NE(presenter->screen(), nullptr);
        QTest::mouseClick(presenter->screen()->loginButton(), Qt::LeftButton);
    }

    // Declared first and therefore destroyed last, because the presenter holds a pointer to it.
    QStringList log;
    QObject observer;
    std::shared_ptr<RecordingPresenter> presenter;
    // Empty until a coin request is made, so testing it for truth shows whether the gate got that
    // far.
    std::function<void(std::shared_ptr<VBMyCoinDetail>)> pendingFetch;
};

TEST_F(LoginGate, WholeRoadInOrder)
{
    AskingScreen screen(&log);
    VovePortal::share().loginConfigDelegate(LoginCallback(&screen, &AskingScreen::followAfterLogin), QStringLiteral("friend-7"));
    EXPECT_EQ(log, QStringList{"present"});
    EXPECT_FALSE(VovePortal::share().isLogin()) << "the gate does not log in by itself";
    tapLogin();
    EXPECT_TRUE(VovePortal::share().isLogin());
    EXPECT_EQ(VovePortal::share().user()->woid().toLongLong(), 4242);
    ASSERT_TRUE(pendingFetch);
    auto detail = std::make_shared<VBMyCoinDetail>();
    // Stands for the server's reply; "reward" and "refreshed" enter the log only through this
    // call.
    pendingFetch(detail);
    // The argument given at the opening, friend-7, comes back in the callback. The account is
    // saved and the screen dismissed before that, and the coin request follows the callback.
    EXPECT_EQ(log, (QStringList{"present", "save", "dismiss", "callback:friend-7", "fetch:4242", "reward", "refreshed"}));
    EXPECT_EQ(screen.calls, 1);
    EXPECT_EQ(VovePortal::share().currentCoinDetail(), detail);
    // The screen may outlast the logged dismissal, hence a wait instead of a direct check.
    EXPECT_TRUE(waitFor([&] { return presenter->screen() == nullptr; }));
    // The gate's fields are kept after the callback.
    EXPECT_EQ(VovePortal::share().objectForLoginSEL().toString(), QStringLiteral("friend-7"));
}

TEST_F(LoginGate, CallbackWithoutArgument)
{
    AskingScreen screen(&log);
    VovePortal::share().loginConfigDelegate(LoginCallback(&screen, &AskingScreen::refreshAfterLogin));
    tapLogin();
    EXPECT_EQ(log.mid(0, 4), (QStringList{"present", "save", "dismiss", "callback"}));
}

TEST_F(LoginGate, RegistrationAwardsAndShowsTheCompleteView)
{
    AskingScreen screen(&log);
    VovePortal::share().loginConfigDelegate(LoginCallback(&screen, &AskingScreen::refreshAfterLogin));
    // Registration skips the button, so the test sets the member itself, and does so before the
    // post because the request that follows asks for his woid.
    VovePortal::share().setUser(presenter->member());
    platform::NotificationCenter::defaultCenter().post(kNoteRegisterSuccess);
    ASSERT_TRUE(pendingFetch);
    pendingFetch(std::make_shared<VBMyCoinDetail>());
    // Compared with a plain login, "award" and "registerView" are added between the request and
    // the reward.
    EXPECT_EQ(log, (QStringList{"present", "save", "dismiss", "callback", "fetch:4242", "award", "registerView",
                                "reward", "refreshed"}));
    // The 35 is what applyRegistrationAward returns in SetUp.
    EXPECT_EQ(VovePortal::share().newCoinCount(), 35);
}

TEST_F(LoginGate, GoneScreenIsNotCalledButTheLoginCompletes)
{
    // On the heap, so that it can be destroyed while the gate still holds its callback.
    auto* screen = new AskingScreen(&log);
    VovePortal::share().loginConfigDelegate(LoginCallback(screen, &AskingScreen::refreshAfterLogin));
    delete screen;
    tapLogin();
    // With the callback skipped, the request moves up from fifth place to fourth.
    EXPECT_EQ(log.mid(0, 4), (QStringList{"present", "save", "dismiss", "fetch:4242"}))
        << "saved and dismissed, callback skipped";
}

TEST_F(LoginGate, LoginWithoutTheGateDoesNothingHere)
{
    // SetUp left the gate idle, so a member and a success notification alone must cause no save,
    // callback or coin request.
    VovePortal::share().setUser(presenter->member());
    platform::NotificationCenter::defaultCenter().post(kNoteLoginSuccess);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(pendingFetch);
}

TEST_F(LoginGate, FailedCoinFetchChangesNothing)
{
    AskingScreen screen(&log);
    VovePortal::share().loginConfigDelegate(LoginCallback(&screen, &AskingScreen::refreshAfterLogin));
    tapLogin();
    // The fetch never calls back (a failure has no callback).
    EXPECT_EQ(VovePortal::share().currentCoinDetail(), nullptr);
    // The log already holds the steps up to the request, so only the entry that depends on the
    // reply is ruled out.
    EXPECT_FALSE(log.contains("refreshed"));
}

TEST_F(LoginGate, ACoinDetailForAMemberNoLongerLoggedInChangesNothing)
{
    struct Row {
        const char* name;
        // Ends the member's session after the coin request has gone out and before its reply
        // arrives.
        std::function<void()> leave;
    };
    const Row rows[] = {
        {"logged out", [] { VovePortal::share().resetUserData(); }},
        {"another member",
         [] {
             auto other = std::make_shared<VBUser>();
             other->setWoid(qint64(5151));
             VovePortal::share().setUser(other);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        // Without this the check below could pass on the previous row's request.
        pendingFetch = nullptr;
        AskingScreen screen(&log);
        VovePortal::share().loginConfigDelegate(LoginCallback(&screen, &AskingScreen::refreshAfterLogin));
        tapLogin();
        ASSERT_TRUE(pendingFetch);
        row.leave();
        // Drops the login steps and anything logged while leaving, so an entry found later can
        // only come from the late reply.
        log.clear();
        pendingFetch(std::make_shared<VBMyCoinDetail>());
        EXPECT_EQ(VovePortal::share().currentCoinDetail(), nullptr);
        EXPECT_TRUE(log.isEmpty()) << log.join(',').toStdString(); // no reward, no refresh
        // SetUp runs once for both rows, so the screen and the member are undone here before the
        // next one.
        presenter->dismissLoginScreen();
        VovePortal::share().setUser(nullptr);
    }
}

TEST_F(LoginGate, ResetUserDataKeepsTheDetailWithScoresCleared)
{
    auto detail = std::make_shared<VBMyCoinDetail>();
    VovePortal::share().setUser(presenter->member());
    VovePortal::share().setCurrentCoinDetail(detail);
    VovePortal::share().setNewCoinCount(12);
    VovePortal::share().resetUserData();
    EXPECT_FALSE(VovePortal::share().isLogin());
    EXPECT_EQ(VovePortal::share().currentCoinDetail(), detail);
    EXPECT_EQ(VovePortal::share().newCoinCount(), 0);
    // Clearing the scores is left to the service, which only logs here; the portal itself sets the
    // count from 12 to 0 and keeps the same detail object.
    EXPECT_EQ(log, QStringList{"clean"});
}

TEST_F(LoginGate, IsLoginFollowsTheMember)
{
    EXPECT_FALSE(VovePortal::share().isLogin());
    // A user without a woid still counts as logged in: having a member is enough.
    VovePortal::share().setUser(std::make_shared<VBUser>());
    EXPECT_TRUE(VovePortal::share().isLogin());
}

} // namespace

#include "LoginGateTest.moc"
