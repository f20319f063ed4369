// The real `bobowo` executable: one client on a sandbox, and later starts
// handing it pushes and addresses. Every command ends with its own exit code
// and the client stays the only one. (The thousand-run soak is its own test
// binary, labelled "soak".)
#include "tests/app/HandOverSupport.h"

#include <QFile>
#include <algorithm>

namespace {

using handover_test::HandOver;

// Every case of the table once, beside the client.
TEST_F(HandOver, TwentyHandOversLeaveOneClientAndEveryCommandEnds)
{
    handOverMany(20, 240000);
}

// A start with an address while no client runs becomes the client itself
// (after the hand-over found nobody) and takes later hand-overs.
TEST_F(HandOver, AStartWithAnAddressAndNoClientBecomesTheClient)
{
    const QString sandbox = platform::Sandbox::root();
    const QString wechat = platform::Settings::instance().outside(QStringLiteral("wechatAppId")).toLower();
    m_client = std::make_unique<QProcess>();
    m_client->setProcessEnvironment(environment());
    m_client->start(QStringLiteral(BOBOWO_EXECUTABLE),
                    {"--base-url", baseUrl(), "--data-dir", sandbox, wechat + "://sendresp?errCode=-2"});
    ASSERT_TRUE(m_client->waitForStarted(10000));
    ASSERT_TRUE(testing_support::waitFor([&] { return clientListens(); }, 60000))
        << m_client->readAllStandardError().right(3000).constData();
    EXPECT_EQ(m_client->state(), QProcess::Running);

    // A hand-over opens no window system (and so reads no font list).
    QProcess later;
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    later.setProcessEnvironment(env);
    later.start(QStringLiteral(BOBOWO_EXECUTABLE), {"--data-dir", sandbox, "--push", R"({"msgId":3})"});
    ASSERT_TRUE(testing_support::waitFor([&] { return later.state() == QProcess::NotRunning; }, 60000));
    const QByteArray laterErr = later.readAllStandardError();
    EXPECT_EQ(later.exitCode(), 0) << laterErr.right(2000).constData();
    ASSERT_TRUE(laterErr.contains("libQt6Core")) << "the loader's log is missing";
    EXPECT_FALSE(laterErr.contains("/platforms/")) << "a window-system plugin was opened";
    EXPECT_EQ(m_client->state(), QProcess::Running);
    // The keyring is not there: said once, at start.
    QString err;
    const QString told = QStringLiteral("secrets are kept unencrypted in");
    EXPECT_TRUE(testing_support::waitFor(
        [&] {
            err += QString::fromUtf8(m_client->readAllStandardError());
            return err.contains(told);
        },
        60000));
    m_client->terminate();
    ASSERT_TRUE(testing_support::waitFor([&] { return m_client->state() == QProcess::NotRunning; }, 30000));
    err += QString::fromUtf8(m_client->readAllStandardError());
    EXPECT_EQ(err.count(told), 1) << err.toStdString();
}

// Clients and hand-overs started together on one sandbox: one client stays,
// every other start ends (a hand-over once handed, a client saying so).
TEST_F(HandOver, StartsAtTheSameTimeLeaveOneClient)
{
    const QString sandbox = platform::Sandbox::root();
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < 6; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(environment());
        QStringList args{"--base-url", baseUrl(), "--data-dir", sandbox};
        if (i % 2)
            args << "--push" << QStringLiteral(R"({"msgId":%1})").arg(i);
        p->start(QStringLiteral(BOBOWO_EXECUTABLE), args);
        starts.push_back(std::move(p));
    }
    const auto runningCount = [&] {
        return std::count_if(starts.begin(), starts.end(),
                             [](const auto& p) { return p->state() != QProcess::NotRunning; });
    };
    ASSERT_TRUE(testing_support::waitFor([&] { return runningCount() == 1 && clientListens(); }, 120000))
        << runningCount() << " still running";
    testing_support::spin(500);
    ASSERT_EQ(runningCount(), 1);
    for (auto& p : starts) {
        if (p->state() != QProcess::NotRunning) {
            qint64 holder = 0;
            QString host, program;
            QLockFile lock(sandbox + QStringLiteral("/tmp/bobowo-instance.lock"));
            ASSERT_TRUE(lock.getLockInfo(&holder, &host, &program));
            EXPECT_EQ(holder, p->processId());
            m_client = std::move(p);
            continue;
        }
        const bool handing = p->arguments().contains(QStringLiteral("--push"));
        const QByteArray err = p->readAllStandardError();
        EXPECT_EQ(p->exitCode(), handing ? 0 : 1) << err.right(1000).constData();
        if (!handing) {
            EXPECT_TRUE(err.contains("already runs")) << err.right(1000).constData();
        }
    }
}

// A client that died leaves its lock and socket behind; the next start takes
// the sandbox over and gets the hand-overs.
TEST_F(HandOver, AClientThatDiedLeavesTheSandboxToTheNext)
{
    const QString sandbox = platform::Sandbox::root();
    QProcess dead;
    dead.setProcessEnvironment(environment());
    dead.start(QStringLiteral(BOBOWO_EXECUTABLE), {"--base-url", baseUrl(), "--data-dir", sandbox});
    ASSERT_TRUE(testing_support::waitFor([&] { return clientListens(); }, 60000));
    dead.kill();
    ASSERT_TRUE(dead.waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(sandbox + QStringLiteral("/tmp/bobowo-instance.lock")));

    m_client = std::make_unique<QProcess>();
    m_client->setProcessEnvironment(environment());
    m_client->start(QStringLiteral(BOBOWO_EXECUTABLE), {"--base-url", baseUrl(), "--data-dir", sandbox});
    ASSERT_TRUE(testing_support::waitFor([&] { return clientListens(); }, 60000))
        << m_client->readAllStandardError().right(2000).constData();
    QProcess later;
    later.setProcessEnvironment(environment());
    later.start(QStringLiteral(BOBOWO_EXECUTABLE), {"--data-dir", sandbox, "--push", R"({"msgId":3})"});
    ASSERT_TRUE(testing_support::waitFor([&] { return later.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().constData();
    EXPECT_EQ(m_client->state(), QProcess::Running);
}

} // namespace
