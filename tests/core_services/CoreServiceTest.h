/*
 * Gives the core service tests two fixtures that swap the app's hooks for recorders and bring the
 * shared session back to logged out around each test. CoreSessionTest does this in memory;
 * CoreServiceTest adds a fixture service whose requests can be counted and read. Code under test
 * writes to the recorders through the installed hooks, and the test reads the same objects through
 * m_prompts and m_scheduler. The session is shared by the whole process, so without the clearing
 * one test's member would still be logged in for the next.
 */
#pragma once
#include "core/net/NetLayer.h"
#include "core/session/BNDB.h"
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/VBMyCoinDetail.h"
#include "core/session/VBUserStoreEntity.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QJsonObject>

using testing_support::RecordingPrompts;

// Records the scheduled local notifications instead of waiting for them.
class RecordingScheduler : public LocalNotificationScheduler {
public:
    // Emptying the list leaves in it just what is still pending, so a plan that cancels first
    // shows one entry however often it is made.
    void cancelAllLocalNotifications() override
    {
        ++cancelCount;
        scheduled.clear();
    }
    quint64 scheduleLocalNotification(const QDateTime& fireDate, const QVariantMap& userInfo) override
    {
        scheduled.append({fireDate, userInfo});
        return quint64(scheduled.size());
    }
    int cancelCount = 0;
    QList<QPair<QDateTime, QVariantMap>> scheduled;
};

inline std::shared_ptr<VBUser> demoMember(qint64 id, const QString& name = QStringLiteral("旺财"))
{
    return testing_support::demoMember(id, {{"name", name}});
}

using testing_support::coinDetailWith;
inline std::shared_ptr<VBMyCoinDetail> detailWith(VBHisCoinDetail::Item item, int score, int once, int limit)
{
    return coinDetailWith(item, score, once, limit);
}

// The session and the hooks reset around each test.
class CoreSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_prompts = std::make_shared<RecordingPrompts>();
        setCorePrompts(m_prompts);
        m_scheduler = std::make_shared<RecordingScheduler>();
        setLocalNotificationScheduler(m_scheduler);
        clear();
    }
    // Clears the session while the recorders are still installed, so that whatever the clearing
    // sets off still reaches them.
    void TearDown() override
    {
        clear();
        setCorePrompts(nullptr);
        setLocalNotificationScheduler(nullptr);
    }
    static void clear()
    {
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        VovePortal::share().setNewCoinCount(0);
    }
    static void logIn(std::shared_ptr<VBUser> user) { VovePortal::share().setUser(std::move(user)); }

    std::shared_ptr<RecordingPrompts> m_prompts;
    std::shared_ptr<RecordingScheduler> m_scheduler;
};

// The same against the fixture service, with the stored-account table ready.
class CoreServiceTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        DataCenter::singleton().setBaseUrlString(baseUrl());
        // The date outlives a test; a recent one would make the unread-count throttle hold back
        // the next test's request.
        DataCenter::singleton().setUnreadMsgCountLastFetchDate(QDateTime());
        m_prompts = std::make_shared<RecordingPrompts>();
        setCorePrompts(m_prompts);
        m_scheduler = std::make_shared<RecordingScheduler>();
        setLocalNotificationScheduler(m_scheduler);
        NetLayer::installCoreServices();
        // On failure GoogleTest skips the test body but still runs TearDown().
        ASSERT_TRUE(BNDB::createTableIfNotExistsViaEntityClass(VBUserStoreEntity::staticClassInfo()));
        CoreSessionTest_clear();
    }
    void TearDown() override
    {
        testing_support::spin(50); // let cancelled requests end while the service still runs
        CoreSessionTest_clear();
        setCorePrompts(nullptr);
        setLocalNotificationScheduler(nullptr);
        ServiceTest::TearDown();
    }
    static void CoreSessionTest_clear()
    {
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        VovePortal::share().setNewCoinCount(0);
    }
    static void logIn(std::shared_ptr<VBUser> user) { VovePortal::share().setUser(std::move(user)); }
    int count(const QString& path) { return service().requestCount(path); }
    // Without a request this is an empty object, whose fields read as 0 or empty text; check
    // count() as well where 0 is the expected value.
    QJsonObject lastBusiness(const QString& path)
    {
        const auto reqs = service().requests(path);
        return reqs.isEmpty() ? QJsonObject() : reqs.last().business;
    }
    // n is a running total, not the number still to come: take count() first and add to it.
    bool waitForRequests(const QString& path, int n, int ms = 5000)
    {
        return testing_support::waitFor([&] { return count(path) >= n; }, ms);
    }

    std::shared_ptr<RecordingPrompts> m_prompts;
    std::shared_ptr<RecordingScheduler> m_scheduler;
};
