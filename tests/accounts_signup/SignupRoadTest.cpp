// The whole sign-up as the client runs it (app::ClientSetup, the start-up
// `main` calls) against the fixture service: a feature asks for a login, the
// member registers, fills the pet profile, passes the summary and the
// recommended members, and the gate finishes: the account stored, the login
// screens closed, the feature called back and the registration coins given,
// once. The new account then logs in.
#include "accounts/login/MemberController.h"
#include "accounts/signup/CompleteController.h"
#include "accounts/signup/PetCreateVC.h"
#include "accounts/signup/RegisterController.h"
#include "accounts/social/RecomFriendController.h"
#include "app/AppDelegate.h"
#include "app/ClientSetup.h"
#include "platform/foundation/UserDefaults.h"
#include "wall/tab/ContentWallVC.h"
#include "app/VBDoorOpenningView.h"
#include "core/session/BNDB.h"
#include "core/session/DataCenter.h"
#include "core/session/VBMyCoinDetail.h"
#include "core/session/VBUser.h"
#include "core/session/VBUserStoreEntity.h"
#include "core/session/VovePortal.h"
#include "core/shell/CoinPopups.h"
#include "core/shell/PromptManager.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SecretStore.h"
#include "platform/media/LocationManager.h"
#include "platform/screens/NavigationController.h"
#include "tests/support/TapSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewTestSupport.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/signup.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using testing_support::spin;
using testing_support::waitFor;

namespace {

// The test later searches the sandbox files for kPassword, so it has to be a text that would not
// turn up there by chance.
const QString kMail = QStringLiteral("niuniu@bobowo.cn");
const QString kPassword = QStringLiteral("niu2014pw");

// The fixture launches the real client against the fixture service and waits for the door splash
// before the test acts. From there askForLogin() opens the gate, topIs() waits for each next
// screen of the login stack, and storedRows() and filesHolding() look at what was left on disk.
// The user and the coin detail live in shared objects that outlast a test, so they are cleared
// both before the launch and after the client is gone.
class SignupRoad : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        fixture::installDemoData(service());
        // With the file backend the secrets lie at a known path, which the test can read for
        // itself and leave out of its search.
        platform::SecretStore::setBackend(platform::SecretStore::Backend::File);
        // The address is set before launch(), so that requests made during start-up already go to
        // the fixture service.
        DataCenter::singleton().setBaseUrlString(baseUrl());
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        // A fake source takes the place of the machine's real position, which would make the run
        // depend on where it happens.
        platform::LocationServices::setSourceFactory(
            [](QObject* parent) { return new platform::FakePositionSource(parent); });
        // The observer is added before the launch; added later, it could miss the notification and
        // the wait below would run out.
        platform::NotificationCenter::defaultCenter().addObserver(
            &m_feature, kNoteDoorOpened, [this](const platform::Notification&) { m_doorOpened = true; });
        // An installation that has seen the wall's first-use guide: it lies
        // over the window and takes the touches until tapped.
        platform::UserDefaults::standard().setBool(ContentWallVC::kGuideShownKey, true);
        m_client = std::make_unique<app::ClientSetup>(QSizeF(320, 568));
        ASSERT_TRUE(m_client->launch());
        // The member taps once the door splash has opened.
        ASSERT_TRUE(waitFor([&] { return m_doorOpened; }, 10000));
    }
    void TearDown() override
    {
        spin(50);
        // The callback captures this fixture, so it is removed before the members it writes to are
        // destroyed.
        platform::NotificationCenter::defaultCenter().removeObserver(&m_feature);
        m_client.reset();
        platform::LocationServices::reset();
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        PromptManager::sharedInstance()->resetForTesting();
        // Objects waiting for deletion are freed now, while the service of the base fixture still
        // exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ServiceTest::TearDown();
    }
    VBSideBarVC* sideBar() { return m_client->delegate().sideBar(); }
    platform::NavigationController* loginStack()
    {
        // Null when the side bar presents nothing, which is the case before the gate opens and
        // again after it closes.
        return qobject_cast<platform::NavigationController*>(sideBar()->presentedViewController());
    }
    template <class T>
    T* topIs()
    {
        // Pushed or presented animated: a tap lands once it has come to rest,
        // however long a loaded machine takes to get there.
        T* page = nullptr;
        // The stack and its top screen are looked up again on each poll, because the stack may not
        // be presented yet and the earlier screen may still be on top. The result is null if the
        // last look found neither.
        waitFor(
            [&] {
                page = loginStack() ? qobject_cast<T*>(loginStack()->topViewController()) : nullptr;
                return page && page->isVisible() && !loginStack()->isTransitioning();
            },
            15000);
        return page;
    }
    // The gate asked by a feature; the login screen comes up over the side bar.
    MemberController* askForLogin(int* calls)
    {
        // The counter belongs to the caller and is written when the gate finishes, so it must live
        // until then.
        VovePortal::share().loginConfigDelegate(LoginCallback(&m_feature, [calls](const QVariant&) { ++*calls; }));
        return topIs<MemberController>();
    }
    // The day's coin detail with the registration award open.
    fixture::Reply coinDetailWithRegistration()
    {
        // The reply is built from the fixture's stored coin detail, so its other items keep their
        // usual values. "regist" is put in with a score of 0 and a single award of 10, which means
        // not yet earned.
        QFile file(service().fixtureRoot() + QStringLiteral("/service/uscore/current.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonObject reply = QJsonDocument::fromJson(file.readAll()).object();
        QJsonObject data = reply.value("data").toObject();
        QJsonObject current = data.value("current").toObject();
        current.insert("regist", QJsonObject{{"type", "regist"},
                                             {"once", 10},
                                             {"limit", 0},
                                             {"duration", "once"},
                                             {"desc", QStringLiteral("注册")},
                                             {"score", 0}});
        // QJsonObject works by value: current and data are copies, so each changed object has to
        // be put back into its parent or the award would be missing from the reply.
        data.insert("current", current);
        reply.insert("data", data);
        return fixture::Reply::json(reply);
    }
    static QList<std::shared_ptr<VBUserStoreEntity>> storedRows()
    {
        // A failed select is turned into an empty list and so reads the same as a table without
        // rows.
        return BNDB::selectWhereAs(VBUserStoreEntity()).value_or(QList<std::shared_ptr<VBUserStoreEntity>>());
    }
    // Files of the sandbox holding `text`, the secret store aside.
    QStringList filesHolding(const QByteArray& text) const
    {
        QStringList found;
        QDirIterator it(m_sandbox->root(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The secret store is where the token is meant to be, so finding it there would not
            // count as a leak into another file.
            if (path == platform::SecretStore::filePath())
                continue;
            QFile f(path);
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text))
                found << path;
        }
        return found;
    }

    std::unique_ptr<app::ClientSetup> m_client;
    QObject m_feature;
    bool m_doorOpened = false;
};

TEST_F(SignupRoad, FromTheRegisterButtonToTheStoredAccountAndBack)
{
    int calls = 0;
    MemberController* login = askForLogin(&calls);
    ASSERT_TRUE(login);
    testing_support::tapView(login->buttonNamed(QStringLiteral("registerButton")));
    auto* registration = topIs<RegisterController>();
    ASSERT_TRUE(registration);
    registration->accountTextField()->setText(kMail);
    registration->passwordTextField()->setText(kPassword);
    // The form is submitted without a tap on the button; topIs() below then waits for the
    // service's answer and the push.
    registration->confirm();

    auto* profile = topIs<PetCreateVC>();
    ASSERT_TRUE(profile);
    const qint64 id = fixture::signupAccountId(service(), kMail);
    ASSERT_GT(id, 0);
    EXPECT_EQ(profile->woId().toLongLong(), id);
    EXPECT_EQ(VovePortal::share().user(), nullptr); // nobody yet
    profile->petName()->setText(QStringLiteral("妞妞"));
    profile->maleTapped();
    // The pickers are confirmed without being moved, so each gives its first entry. Species comes
    // before breed, and the summary shows 狗 and familyName(0, 0), the first breed of the first
    // species.
    profile->speciesTapped();
    profile->pickerView()->confirm();
    profile->breedTapped();
    profile->pickerView()->confirm();
    QImage head(300, 300, QImage::Format_RGB32);
    head.fill(Qt::darkMagenta);
    profile->takeHeadPicture(head);
    profile->addInfoCompleteBut();

    auto* summary = topIs<CompleteController>();
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->myname()->text(), QStringLiteral("妞妞"));
    EXPECT_EQ(summary->mySex()->text(), QStringLiteral("男生"));
    EXPECT_EQ(summary->myFamily()->text(), QStringLiteral("狗"));
    EXPECT_EQ(summary->myRace()->text(), profile->familyTable().familyName(0, 0));
    EXPECT_EQ(summary->myAge()->text(), profile->getPetAge()); // no birthday: that of 2012-12-21
    EXPECT_FALSE(summary->headImageView()->image().isNull());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(storedRows().isEmpty()); // stored only when sign-up ends
    testing_support::tapView(summary->completeBut());

    auto* recommended = topIs<RecomFriendController>();
    ASSERT_TRUE(recommended);
    ASSERT_TRUE(waitFor([&] { return recommended->array().size() == 10; }));
    // The reply has to be in the queue before the tick, because the client asks for the coin
    // detail by itself once the gate has finished.
    service().enqueue(QStringLiteral("uscore/current"), coinDetailWithRegistration());
    testing_support::tapView(recommended->rightNaviButton());

    // The gate ends the sign-up.
    ASSERT_TRUE(waitFor([&] { return calls == 1; }));
    // This is checked without another wait: by the time the feature is called back the login
    // screens must already be closed.
    EXPECT_EQ(sideBar()->presentedViewController(), nullptr);
    ASSERT_TRUE(waitFor([&] { return VovePortal::share().currentCoinDetail() != nullptr; }));
    const auto detail = VovePortal::share().currentCoinDetail();
    ASSERT_TRUE(detail->registered());
    // The reply said 0, so the client itself has credited the award of 10. The new coin count
    // rises with it: if the seven daily items came to 5, it would be 15.
    EXPECT_EQ(detail->registered()->score(), 10);
    EXPECT_EQ(VovePortal::share().newCoinCount(), detail->currentCoinSevenItemsTotalCount() + 10);
    ASSERT_TRUE(waitFor([&] {
        return !testing_support::subviewsOfType<PromptCoinRegisterCompleteView>(m_client->delegate().window()).isEmpty();
    }));
    // The popup has appeared by now; the extra time lets a second callback, popup or request show
    // itself before the counts of one are checked.
    spin(300);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(testing_support::subviewsOfType<PromptCoinRegisterCompleteView>(m_client->delegate().window()).size(), 1);
    EXPECT_EQ(service().requestCount(QStringLiteral("friend/addFriends")), 1);
    EXPECT_EQ(service().requestCount(QStringLiteral("uscore/current")), 1);

    // One stored row; the token only in the secret store, the password nowhere.
    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->woID().toLongLong(), id);
    const QString token = VovePortal::share().user()->token();
    ASSERT_FALSE(token.isEmpty());
    // The token in use must be the one the service issued to this account, which ties the searches
    // below to the real value.
    EXPECT_EQ(token, fixture::AccountsDemo::of(service()).memberToken(id));
    EXPECT_FALSE(rows.first()->infoString().contains(token));
    EXPECT_TRUE(filesHolding(token.toUtf8()).isEmpty()) << filesHolding(token.toUtf8()).join(' ').toStdString();
    EXPECT_TRUE(filesHolding(kPassword.toUtf8()).isEmpty());
    // filesHolding() passes over the secret store, so the password is looked for there separately;
    // that file may hold the token but not the password.
    QFile secrets(platform::SecretStore::filePath());
    ASSERT_TRUE(secrets.open(QIODevice::ReadOnly));
    EXPECT_FALSE(secrets.readAll().contains(kPassword.toUtf8()));

    // Logged out, the new account logs in with its address and password.
    VovePortal::resetSharedUserData();
    int again = 0;
    login = askForLogin(&again);
    ASSERT_TRUE(login);
    login->accountText()->setText(kMail);
    login->passwordText()->setText(QStringLiteral("wrong-pass"));
    login->login();
    // A count of 1 also shows that sign-up sent no login request of its own. The short spin after
    // it leaves time for the refusal to be handled before the user is checked.
    ASSERT_TRUE(waitFor([&] { return service().requestCount(QStringLiteral("user/login")) == 1; }));
    spin(100);
    EXPECT_EQ(VovePortal::share().user(), nullptr);
    login->passwordText()->setText(kPassword);
    login->login();
    ASSERT_TRUE(waitFor([&] { return again == 1; }));
    ASSERT_TRUE(VovePortal::share().user());
    EXPECT_EQ(VovePortal::share().user()->woid().toLongLong(), id);
    EXPECT_EQ(VovePortal::share().user()->nickname(), QStringLiteral("妞妞"));
    // Logging in again reuses the row written at sign-up, so the account is still stored once.
    EXPECT_EQ(storedRows().size(), 1);
}

} // namespace
