#pragma once
#include "core/session/DataCenter.h"
#include "core/session/VBMyCoinDetail.h"
#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "platform/screens/Window.h"
#include "platform/interaction/Animation.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <memory>

// A coin detail whose one item has the score, amount and limit.
inline std::shared_ptr<VBMyCoinDetail> coinDetailWith(VBHisCoinDetail::Item item, int score, int once, int limit)
{
    auto d = std::make_shared<VBMyCoinDetail>();
    auto i = std::make_shared<VBCoinDetailItem>();
    i->once = once;
    i->limit = limit;
    i->setScore(score);
    d->setItem(item, i);
    return d;
}

// A shown 320 x 568 application window and a clean session around each test.
class ShellWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<platform::Window>(QRectF(0, 0, 320, 568));
        m_window->makeKeyAndVisible();
        DataCenter::setAppWindow(m_window.get());
        DataCenter::setScreenSize(QSizeF(320, 568));
        PromptManager::sharedInstance()->resetForTesting();
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        VovePortal::share().setNewCoinCount(0);
    }
    void TearDown() override
    {
        PromptManager::sharedInstance()->resetForTesting();
        VovePortal::share().setUser(nullptr);
        VovePortal::share().setCurrentCoinDetail(nullptr);
        DataCenter::setAppWindow(nullptr);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class T>
    QList<T*> onWindow() const
    {
        QList<T*> out;
        for (platform::View* v : m_window->subviews())
            if (auto* t = qobject_cast<T*>(v))
                out << t;
        return out;
    }
    static std::shared_ptr<VBUser> member(qint64 id)
    {
        return std::make_shared<VBUser>(VBUser::userFromJsonDic(
            QVariantMap{{"id", id}, {"tId", id + 1}, {"token", QStringLiteral("tok-%1").arg(id)}, {"score", 100}}));
    }
    static std::shared_ptr<VBMyCoinDetail> detailWith(VBHisCoinDetail::Item item, int score, int once, int limit)
    {
        return coinDetailWith(item, score, once, limit);
    }
    std::unique_ptr<platform::Window> m_window;
};
