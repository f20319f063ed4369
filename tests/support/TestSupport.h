#pragma once
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "tools/fixture-service/FixtureService.h"

namespace testing_support {

// Runs the event loop until the condition holds or the time runs out.
// Returns whether the condition held.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
// Runs the event loop for the given time.
void spin(int ms);

// A fresh application sandbox for one test, removed afterwards.
class FreshSandbox {
public:
    FreshSandbox();
    ~FreshSandbox();
    QString root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// An accepted "pobo/info" reply with the profile of member `id` (tId id + 1,
// a token, a name); `extra` keys are laid over the profile.
inline fixture::Reply memberInfoReply(qint64 id, const QJsonObject& extra = {})
{
    QJsonObject info{{"id", id}, {"tId", id + 1}, {"token", QStringLiteral("tok-%1").arg(id)},
                     {"name", QStringLiteral("会员%1").arg(id)}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        info.insert(it.key(), it.value());
    return fixture::Reply::code(0, QString(), QJsonObject{{"info", info}});
}

// Base fixture: a fresh sandbox and the fixture service on an ephemeral
// loopback port.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    fixture::FixtureService& service() { return *m_service; }
    QString baseUrl() const { return m_service->baseUrl(); }

    std::unique_ptr<FreshSandbox> m_sandbox;
    std::unique_ptr<fixture::FixtureService> m_service;
};

} // namespace testing_support
