/*
 * Runs one long-lived client process and many short-lived starts of the same executable on a
 * shared sandbox, and checks how each start ends. commandTable() supplies the cases and
 * handOverMany() cycles through them by index while watching that the client stays alive. The
 * client is kept in m_client, so TearDown() can stop it even when an assertion leaves a test
 * early. The starts have to use the client's sandbox, since its lock file and channel are what
 * they meet.
 */
#pragma once
// The real `bobowo` executable on a sandbox of its own against the fixture
// service, and later starts of it handing over pushes and addresses, proper
// and malformed, each with the exit code and words it must end with.
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/screens/Application.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <memory>
#include <vector>

namespace handover_test {

// A null `said` leaves the wording unchecked, and only the exit code counts.
struct Command {
    QStringList arguments; // after --data-dir
    int exitCode;
    const char* said = nullptr; // expected in standard error
};

inline QString repeated(const QString& text, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// The table has 20 rows and start number n uses row n % 20, so start 23 repeats row 3. A run of 20
// covers each row once; with more rows, that run would leave the last ones out.
inline QList<Command> commandTable(const QString& baseUrl)
{
    const auto& settings = platform::Settings::instance();
    const QString wechat = settings.outside(QStringLiteral("wechatAppId")).toLower();
    const QString qq = QStringLiteral("tencent") + settings.outside(QStringLiteral("qqAppId"));
    const QString weibo = QStringLiteral("sinaweibosso.") + settings.outside(QStringLiteral("weiboAppKey"));
    // At 70000 characters this exceeds the 65535 named in the refusals: the push below comes to 19
    // + 70000 + 2 = 70021. It still fits in a single Linux command-line argument, so the process
    // starts and can refuse it itself.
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
        // The client is stopped before the base class tears down, so it does not lose its service
        // while still running. It gets ten seconds to leave by itself before it is killed, and the
        // last wait collects the process in either case.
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

    // Tells that somebody listens on the channel, not which process it is. The probe sends nothing
    // and disconnects on return; a refused or slow connection gives false, so callers can poll it.
    bool clientListens() const
    {
        QLocalSocket probe;
        probe.connectToServer(platform::Application::instanceChannelName());
        return probe.waitForConnected(200);
    }

    // Starts the client, then `commands` hand-overs, four at a time, each
    // checked for its exit code and what it said; the client must outlive
    // them all and still hold the sandbox.
    void handOverMany(int commands, qint64 timeLimitMs)
    {
        const QString sandbox = platform::Sandbox::root();
        m_client = std::make_unique<QProcess>();
        m_client->setProcessEnvironment(environment());
        m_client->start(QStringLiteral(BOBOWO_EXECUTABLE), {"--base-url", baseUrl(), "--data-dir", sandbox});
        ASSERT_TRUE(m_client->waitForStarted(10000));
        ASSERT_TRUE(testing_support::waitFor([&] { return clientListens(); }, 60000)) << "the client never listened";

        const QList<Command> table = commandTable(baseUrl());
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
        // Three things end the loop: all starts done, ten failures noted, or the time used up. The
        // failure cap keeps a broken build from repeating the same message a thousand times.
        while (finished < commands && failures.size() < 10 && total.elapsed() < timeLimitMs) {
            while (next < commands && running.size() < std::size_t(kAtOnce)) {
                Running r;
                r.index = next++;
                r.process = std::make_unique<QProcess>();
                r.process->setProcessEnvironment(environment());
                r.process->start(QStringLiteral(BOBOWO_EXECUTABLE),
                                 QStringList{"--data-dir", sandbox} + table[r.index % table.size()].arguments);
                r.started.start();
                running.push_back(std::move(r));
            }
            // QProcess learns of output and exits through the event loop, so without this turn the
            // states read below might never change.
            testing_support::spin(5);
            // `i` advances only past a process that still runs; erasing moves the next one into
            // the same slot. `r` refers into the vector and must not be used after the erase.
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
                        // A killed start counts as finished too, otherwise the outer loop would
                        // wait for it until the time limit.
                        ++finished;
                        continue;
                    }
                    ++i;
                    continue;
                }
                const QString err = QString::fromUtf8(r.process->readAllStandardError());
                // The exit status is checked first because the exit code means nothing after a
                // crash.
                if (r.process->exitStatus() != QProcess::NormalExit || r.process->exitCode() != c.exitCode)
                    failures << what + QStringLiteral(" ended with %1: %2").arg(r.process->exitCode()).arg(err.left(300));
                else if (c.said && !err.contains(QString::fromUtf8(c.said)))
                    failures << what + QStringLiteral(" said: ") + err.left(300);
                // Checked apart from the exit code, so a start that ended as expected still fails
                // on these words. One start can therefore add two failures.
                if (err.contains(QStringLiteral("QFontDatabase")) || err.contains(QStringLiteral("Sanitizer")))
                    failures << what + QStringLiteral(": ") + err.left(300);
                running.erase(running.begin() + std::ptrdiff_t(i));
                ++finished;
            }
            ASSERT_EQ(m_client->state(), QProcess::Running) << m_client->readAllStandardError().right(3000).constData();
        }
        // Starts are left here only when the loop stopped early, on failures or on time.
        for (Running& r : running) {
            r.process->kill();
            r.process->waitForFinished(5000);
        }
        EXPECT_EQ(finished, commands) << "in " << total.elapsed() << " ms";
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

        // The first client is still the one: it runs, holds the sandbox and answers.
        ASSERT_EQ(m_client->state(), QProcess::Running);
        qint64 holder = 0;
        QString host, program;
        // This lock object is never locked; it only reads the process id that the holder wrote
        // into the file.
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
        // Read after the exit, so that reports a sanitizer prints while the process shuts down are
        // included.
        const QByteArray clientErr = m_client->readAllStandardError();
        EXPECT_FALSE(clientErr.contains("Sanitizer") || clientErr.contains("runtime error"))
            << clientErr.right(3000).constData();
    }

    std::unique_ptr<QProcess> m_client;
};

} // namespace handover_test
