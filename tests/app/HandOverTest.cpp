// The real `bobowo` executable: one client on a sandbox, and a thousand
// later starts handing it pushes and addresses, proper and malformed. Every
// command ends with its own exit code and the client stays the only one.
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/screens/Application.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct Command {
    QStringList arguments; // after --data-dir
    int exitCode;
    const char* said = nullptr; // expected in standard error
};

QString repeated(const QString& text, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

QList<Command> commandTable(const QString& baseUrl)
{
    const auto& settings = platform::Settings::instance();
    const QString wechat = settings.outside(QStringLiteral("wechatAppId")).toLower();
    const QString qq = QStringLiteral("tencent") + settings.outside(QStringLiteral("qqAppId"));
    const QString weibo = QStringLiteral("sinaweibosso.") + settings.outside(QStringLiteral("weiboAppKey"));
    const QString big(70000, QLatin1Char('x'));
    return {
        // Proper ones.
        {{"--push", R"({"msgId":3,"aps":{"sound":"default","alert":"新消息"}})"}, 0},
        {{"--push", R"({"aps":{"sound":"default"}})"}, 0},
        {{wechat + "://wechat/sendresp?errCode=-2&scene=0"}, 0},
        {{wechat + "://wechat/sendresp?errCode=0&scene=1"}, 0},
        {{qq + "://qzapp/mqzone/0?generalpastboard=1"}, 0},
        {{weibo + "://response?sso_error_user_cancelled=1"}, 0},
        // Malformed, yet handed over: the client decides.
        {{"--push", "{}"}, 0},
        {{"--push", R"({"msgId":[1,2],"aps":"loud"})"}, 0},
        {{"--push", repeated("{\"a\":", 400) + "1" + repeated("}", 400)}, 0},
        {{"evil://steal?token=1"}, 0},
        {{wechat + "://wechat/sendresp?errCode=%00%ff"}, 0},
        {{wechat + "://sendresp?errCode=0"}, 0},
        // Refused by the command itself.
        {{"--push", "{"}, 2, "not a JSON object"},
        {{"--push", "[1]"}, 2, "not a JSON object"},
        {{"--push", R"({"msgId":1,"text":")" + big + "\"}"}, 1, "65535"},
        {{wechat + "://wechat/sendresp?x=" + big}, 1, "65535"},
        {{"--push"}, 2},
        {{wechat + "://platformId=wechat&errCode=0"}, 2, "not an address"},
        // A second client of the same sandbox.
        {{"--base-url", baseUrl}, 1, "already runs"},
        {{"--base-url", baseUrl, "--screen", "480"}, 1, "already runs"},
    };
}

class HandOver : public testing_support::ServiceTest {
protected:
    void TearDown() override
    {
        if (m_client && m_client->state() != QProcess::NotRunning) {
            m_client->terminate();
            if (!m_client->waitForFinished(10000))
                m_client->kill();
            m_client->waitForFinished(10000);
        }
        ServiceTest::TearDown();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("BOBOWO_SECRET_BACKEND"), QStringLiteral("file"));
        return env;
    }

    bool clientListens() const
    {
        QLocalSocket probe;
        probe.connectToServer(platform::Application::instanceChannelName());
        return probe.waitForConnected(200);
    }

    std::unique_ptr<QProcess> m_client;
};

TEST_F(HandOver, AThousandHandOversLeaveOneClientAndEveryCommandEnds)
{
    const QString sandbox = platform::Sandbox::root();
    m_client = std::make_unique<QProcess>();
    m_client->setProcessEnvironment(environment());
    m_client->start(QStringLiteral(BOBOWO_EXECUTABLE), {"--base-url", baseUrl(), "--data-dir", sandbox});
    ASSERT_TRUE(m_client->waitForStarted(10000));
    ASSERT_TRUE(testing_support::waitFor([&] { return clientListens(); }, 60000)) << "the client never listened";

    const QList<Command> table = commandTable(baseUrl());
    constexpr int kCommands = 1000;
    constexpr int kAtOnce = 4;
    struct Running {
        std::unique_ptr<QProcess> process;
        int index = 0;
        QElapsedTimer started;
    };
    std::vector<Running> running;
    int next = 0, finished = 0;
    QStringList failures;
    QElapsedTimer total;
    total.start();
    while (finished < kCommands && failures.size() < 10 && total.elapsed() < 540000) {
        while (next < kCommands && running.size() < std::size_t(kAtOnce)) {
            Running r;
            r.index = next++;
            r.process = std::make_unique<QProcess>();
            r.process->setProcessEnvironment(environment());
            r.process->start(QStringLiteral(BOBOWO_EXECUTABLE),
                             QStringList{"--data-dir", sandbox} + table[r.index % table.size()].arguments);
            r.started.start();
            running.push_back(std::move(r));
        }
        testing_support::spin(5);
        for (std::size_t i = 0; i < running.size();) {
            Running& r = running[i];
            const Command& c = table[r.index % table.size()];
            const QString what = QStringLiteral("#%1 (case %2)").arg(r.index).arg(r.index % table.size());
            if (r.process->state() != QProcess::NotRunning) {
                if (r.started.elapsed() > 60000) {
                    failures << what + QStringLiteral(" did not end");
                    r.process->kill();
                    r.process->waitForFinished(5000);
                    running.erase(running.begin() + std::ptrdiff_t(i));
                    ++finished;
                    continue;
                }
                ++i;
                continue;
            }
            const QString err = QString::fromUtf8(r.process->readAllStandardError());
            if (r.process->exitStatus() != QProcess::NormalExit || r.process->exitCode() != c.exitCode)
                failures << what + QStringLiteral(" ended with %1: %2").arg(r.process->exitCode()).arg(err.left(300));
            else if (c.said && !err.contains(QString::fromUtf8(c.said)))
                failures << what + QStringLiteral(" said: ") + err.left(300);
            if (err.contains(QStringLiteral("QFontDatabase")) || err.contains(QStringLiteral("Sanitizer")))
                failures << what + QStringLiteral(": ") + err.left(300);
            running.erase(running.begin() + std::ptrdiff_t(i));
            ++finished;
        }
        ASSERT_EQ(m_client->state(), QProcess::Running) << m_client->readAllStandardError().right(3000).constData();
    }
    for (Running& r : running) {
        r.process->kill();
        r.process->waitForFinished(5000);
    }
    EXPECT_EQ(finished, kCommands) << "in " << total.elapsed() << " ms";
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

    // The first client is still the one: it runs, holds the sandbox and answers.
    ASSERT_EQ(m_client->state(), QProcess::Running);
    qint64 holder = 0;
    QString host, program;
    QLockFile lock(sandbox + QStringLiteral("/tmp/bobowo-instance.lock"));
    ASSERT_TRUE(lock.getLockInfo(&holder, &host, &program));
    EXPECT_EQ(holder, m_client->processId());
    QProcess last;
    last.setProcessEnvironment(environment());
    last.start(QStringLiteral(BOBOWO_EXECUTABLE), {"--data-dir", sandbox, "--push", R"({"msgId":3})"});
    ASSERT_TRUE(testing_support::waitFor([&] { return last.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(last.exitCode(), 0) << last.readAllStandardError().constData();

    m_client->terminate();
    ASSERT_TRUE(testing_support::waitFor([&] { return m_client->state() == QProcess::NotRunning; }, 30000));
    const QByteArray clientErr = m_client->readAllStandardError();
    EXPECT_FALSE(clientErr.contains("Sanitizer") || clientErr.contains("runtime error"))
        << clientErr.right(3000).constData();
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
