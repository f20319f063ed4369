#pragma once
// The following feed pushed on the home stack of a shown side bar, against
// the fixture service with the demo feed.
#include "app/Snapshot.h"
#include "core/shell/ScreenRegistry.h"
#include "tests/core_shell_sidebar/SideBarTestSupport.h"
#include "tests/support/TapSupport.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/feed.h"
#include "wall/feed/PoBoPartnerVC.h"
#include "wall/feed/VBFollowHeadView.h"

#include <QJsonArray>

class FeedTest : public SideBarTest {
protected:
    static constexpr qint64 kMember = 7;

    void SetUp() override
    {
        SideBarTest::SetUp();
        fixture::installDemoData(service());
        platform::Animations::setCompletesImmediately(true);
        m_prompts = std::make_shared<testing_support::RecordingPrompts>();
        setCorePrompts(m_prompts);
    }
    void TearDown() override
    {
        setCorePrompts(nullptr);
        SideBarTest::TearDown();
    }

    platform::NavigationController* home() const
    {
        return qobject_cast<platform::NavigationController*>(BNPointers::singleton().homeNavi());
    }
    // The page as the client makes it, pushed on the home stack; with a
    // member, waits for its first page.
    PoBoPartnerVC* open(qreal screenHeight = 568)
    {
        DataCenter::setScreenSize(QSizeF(320, screenHeight));
        m_window->setFrame(QRectF(0, 0, 320, screenHeight));
        auto* page = qobject_cast<PoBoPartnerVC*>(ScreenRegistry::create(QStringLiteral("PoBoPartnerVC")));
        if (!page)
            return nullptr;
        home()->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        QCoreApplication::processEvents();
        if (VovePortal::share().isLogin())
            loaded(page, 1);
        return page;
    }
    // Waits until `requests` feed requests have been answered and the list
    // rests (its header closed back to the bar).
    bool loaded(PoBoPartnerVC* page, int requests)
    {
        return testing_support::waitFor([&] {
            return service().requestCount(QStringLiteral("share/friendNew")) >= requests &&
                   !page->friendDynamicRequest() && !page->tableView()->isLoading() &&
                   table(page)->contentInset().top == BNPullTableView::kTopInset;
        });
    }
    QJsonObject lastSent(const QString& path) const
    {
        const auto r = m_service->requests(path);
        return r.isEmpty() ? QJsonObject() : r.last().business;
    }
    platform::TableView* table(PoBoPartnerVC* page) const { return page->tableView()->tableView(); }
    MyFriendCell* cell(PoBoPartnerVC* page, int section, int row)
    {
        // The row's top just below the bar and its day's header, so that all of it takes taps.
        platform::TableView* t = table(page);
        const QRectF r = t->rectForRowAtIndexPath(platform::IndexPath::forRow(row, section));
        t->setContentOffset(QPointF(0, r.top() - BNPullTableView::kTopInset - PoBoPartnerVC::kHeaderHeight));
        t->layoutVisibleRows();
        return qobject_cast<MyFriendCell*>(t->cellForRowAtIndexPath(platform::IndexPath::forRow(row, section)));
    }
    // A feed reply of days given as (date, items).
    static fixture::Reply feedReply(const QList<QPair<QString, QJsonArray>>& days)
    {
        QJsonArray out;
        for (const auto& d : days)
            out.append(QJsonObject{{"date", d.first}, {"friendNews", d.second}});
        return fixture::Reply::code(0, QString(), QJsonObject{{"dateFriendNews", out}});
    }
    QJsonObject item(qint64 picId, const QJsonObject& extra = {}) const
    {
        QJsonObject o{{"picId", picId}, {"friendId", 1002}, {"friendName", QStringLiteral("豆豆")},
                      {"smallPath", baseUrl() + QStringLiteral("/files/demo/pet1.jpg")},
                      {"strCreateTime", "10:20"}, {"itemtype", "pic"}, {"status", 0}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            o.insert(it.key(), it.value());
        return o;
    }
    // A tap once the prompts of the last one are gone (a prompt on screen takes the touches).
    void tap(platform::View* view)
    {
        PromptManager::sharedInstance()->resetForTesting();
        testing_support::tapView(view);
    }
    // With BOBOWO_SHOT_DIR set, the window is also saved there as <name>.png.
    void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("BOBOWO_SHOT_DIR");
        if (!dir.isEmpty())
            app::snapshot(m_window.get()).save(dir + QStringLiteral("/") + name + QStringLiteral(".png"), "PNG");
    }

    std::shared_ptr<testing_support::RecordingPrompts> m_prompts;
};
