#pragma once
// The composer, the chooser and the share page in the shown window over a
// plain page, against the fixture service, with the composer's member (five
// groups, Sina Weibo and Tencent bound) logged in.
#include "core/shell/PromptView.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBPoboTipsViews.h"
#include "groups/GroupScreens.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Values.h"
#include "platform/foundation/UserDefaults.h"
#include "posts/compose/VBPostPublishGuideVC.h"
#include "posts/compose/VBPostPublishVC.h"
#include "posts/share/VBPostShareVC.h"
#include "publish/VBPostPublishEntity.h"
#include "publish/VBPublishModel.h"
#include "tests/support/WallWindowTest.h"
#include "tools/fixture-service/demo/groups.h"
#include "tools/fixture-service/demo/postcompose.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace posts_compose_test {

using fixture::postcompose_demo::kComposer;
using platform::toInteger;
using testing_support::waitFor;

class PostComposeTest : public testing_support::WallWindowTest {
protected:
    void SetUp() override
    {
        WallWindowTest::SetUp();
        registerGroupScreens();
        DataCenter::setAppWindow(m_window.get());
        BNPointers::singleton().setHomeNavi(m_navi);
        platform::UserDefaults::standard().setObject2(QString::fromLatin1(VBPostPublishVC::kGuideKey), true);
        logIn(kComposer);
    }
    void TearDown() override
    {
        while (VBPublishModel::publishTaskCount() > 0 && !VBPublishModel::singleton().isCancelling())
            VBPublishModel::cancelFirstPublishItem();
        testing_support::spin(50); // let cancelled requests end while the service still runs
        DataCenter::singleton().setPublishEntrance(0);
        DataCenter::singleton().setPublishType(0);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        BNPointers::singleton().setHomeNavi(nullptr);
        DataCenter::setAppWindow(nullptr);
        platform::Settings::reload();
        WallWindowTest::TearDown();
    }

    void logIn(qint64 id) { VovePortal::share().setUser(testing_support::demoMember(id)); }

    // A screen of the client by class name, filled and pushed.
    template <class T>
    T* push(const char* className, const QVariantMap& properties = {})
    {
        auto* page = qobject_cast<T*>(ScreenRegistry::create(QString::fromLatin1(className)));
        EXPECT_TRUE(page && ScreenRegistry::isExactly(page, className));
        if (!page)
            return nullptr;
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            EXPECT_TRUE(ScreenRegistry::set(page, it.key().toLatin1().constData(), it.value())) << it.key().toStdString();
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        return page;
    }
    // The tags of a group as the group page hands them.
    static QVariantList tagsOf(int count)
    {
        QVariantList tags;
        for (int i = 0; i < count; ++i)
            tags << QVariantMap{{"id", 700 + i}, {"name", QStringLiteral("标签%1").arg(i)}};
        return tags;
    }
    // The composer for a group, its bound accounts read.
    VBPostPublishVC* openComposer(int tagCount = 4, qint64 group = fixture::groups_demo::kTenTagsGroup)
    {
        auto* page = push<VBPostPublishVC>("VBPostPublishVC", {{"groupID", group}, {"postTagArray", tagsOf(tagCount)}});
        if (page) {
            EXPECT_TRUE(waitFor([page] { return page->boundRecord() != nullptr; }));
        }
        return page;
    }
    std::shared_ptr<VBPostPublishEntity> queued() const
    {
        return std::dynamic_pointer_cast<VBPostPublishEntity>(VBPublishModel::currentPublishItem());
    }
    QString textPrompt() const
    {
        PromptView* v = PromptManager::sharedInstance()->textPromptView();
        return v ? v->label()->text() : QString();
    }
    // A text prompt shown through the core or the prompt manager.
    bool prompted(const QString& text) const
    {
        return textPrompt() == text || m_prompts->shown.contains(QStringLiteral("text:") + text);
    }
    QStringList tipTexts() const
    {
        QStringList out;
        for (VBPoboTipsView* t : m_window->findChildren<VBPoboTipsView*>())
            out << t->text();
        return out;
    }
    static void press(platform::Button* b) { b->sendActionsForControlEvents(platform::ControlEventTouchUpInside); }
    // Another staff account in the settings.
    void setStaff(qint64 id, const QTemporaryDir& dir)
    {
        QJsonObject json = platform::Settings::instance().json();
        QJsonObject service = json.value("service").toObject();
        service.insert("staffWoId", id);
        json.insert("service", service);
        QFile f(dir.filePath("settings.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(json).toJson());
        f.close();
        platform::Settings::reload(f.fileName());
    }
};

} // namespace posts_compose_test
