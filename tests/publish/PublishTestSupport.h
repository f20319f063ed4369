#pragma once
// Publishing against the fixture service: a logged-in demo member who has
// bound Sina Weibo and Tencent, the video cloud beside the service, the
// prompts and the queue's statuses recorded.
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SecretStore.h"
#include "platform/interaction/Animation.h"
#include "platform/vendors/OutsideConfig.h"
#include "publish/PublishNotes.h"
#include "publish/VBPublishModel.h"
#include "publish/VBVideoModel.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/publish.h"
#include "tools/fixture-service/outside/OutsideServices.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>

// One status of the queue as the notification carried it; an empty status
// reads as text "<empty>".
struct PublishStatus {
    QString text;
    float progress = -1;
    bool thumbnail = false;
    QSize thumbnailSize;
};

class PublishTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        platform::SecretStore::setBackend(platform::SecretStore::Backend::File);
        DataCenter::singleton().setBaseUrlString(baseUrl());
        platform::vendors::setOutsideBaseUrl(QUrl(baseUrl()));
        fixture::installPublishDemo(service());
        fixture::publish_demo::bindSharingMember(service());
        m_outside = &fixture::OutsideServices::of(service());
        // A new cloud each test, and a sandbox without stored tokens: the
        // client forgets the last test's, as at a launch.
        VBVideoModel::singleton().configVCOPAuthData();
        m_prompts = std::make_shared<testing_support::RecordingPrompts>();
        setCorePrompts(m_prompts);
        logIn(fixture::publish_demo::kSharingMember);
        platform::NotificationCenter::defaultCenter().addObserver(
            &m_observer, kNotePublishStatusChanged, [this](const platform::Notification& note) {
                PublishStatus s;
                if (note.userInfo.isEmpty()) {
                    s.text = QStringLiteral("<empty>");
                } else {
                    s.text = note.userInfo.value(VBPublishModel::kTextKey).toString();
                    s.progress = note.userInfo.value(VBPublishModel::kProgressKey).toFloat();
                    const QVariant thumb = note.userInfo.value(VBPublishModel::kThumbnailKey);
                    s.thumbnail = thumb.isValid();
                    if (s.thumbnail)
                        s.thumbnailSize = thumb.value<platform::Image>().pixels().size();
                }
                statuses << s;
            });
        platform::NotificationCenter::defaultCenter().addObserver(
            &m_observer, kNotePublishComplete, [this](const platform::Notification&) { ++completes; });
    }
    void TearDown() override
    {
        platform::NotificationCenter::defaultCenter().removeObserver(&m_observer);
        // Nothing of this test may run into the next.
        while (VBPublishModel::publishTaskCount() > 0 && !VBPublishModel::singleton().isCancelling())
            VBPublishModel::cancelFirstPublishItem();
        // The bar's fade and the flags' reset after the last item end here,
        // not in the next test.
        testing_support::waitFor([] { return platform::Animations::runningCount() == 0; }, 2000);
        testing_support::spin(200);
        setCorePrompts(nullptr);
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        ServiceTest::TearDown();
    }

    // The member acts with "tok-<id>", which the service takes.
    void logIn(qint64 id)
    {
        fixture::AccountsDemo::of(service()).setMemberToken(id, QStringLiteral("tok-%1").arg(id));
        VovePortal::share().setUser(testing_support::demoMember(id, {{"name", QStringLiteral("豆豆")}}));
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto& s : statuses)
            out << s.text;
        return out;
    }
    QList<float> progresses() const
    {
        QList<float> out;
        for (const auto& s : statuses)
            out << s.progress;
        return out;
    }
    QStringList prompts() const { return m_prompts->shown; }
    // A movie file of `bytes` bytes in the sandbox.
    static QUrl movieFile(qint64 bytes, const QString& name = QStringLiteral("clip.mov"))
    {
        const QString dir = platform::Sandbox::root() + QStringLiteral("/tmp");
        QDir().mkpath(dir);
        QFile f(dir + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray chunk(4096, '\0');
        for (int i = 0; i < chunk.size(); ++i)
            chunk[i] = char(i * 31 + 7);
        for (qint64 written = 0; written < bytes; written += chunk.size())
            f.write(chunk.constData(), std::min<qint64>(chunk.size(), bytes - written));
        return QUrl::fromLocalFile(f.fileName());
    }
    static platform::Image picture(int w = 64, int h = 48, QColor colour = QColor(0x88, 0xCC, 0xEE))
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        return platform::Image(img);
    }
    QJsonObject lastBusiness(const QString& path) const
    {
        const auto log = m_service->requests(path);
        return log.isEmpty() ? QJsonObject() : log.last().business;
    }

    fixture::OutsideServices* m_outside = nullptr;
    std::shared_ptr<testing_support::RecordingPrompts> m_prompts;
    QObject m_observer;
    QList<PublishStatus> statuses;
    int completes = 0;
};
