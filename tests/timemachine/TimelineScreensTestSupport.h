#pragma once
// The two timeline screens pushed on a shown stack against the fixture
// service: open one, wait for its loads, read its rows.
#include "tests/timemachine/TimelineViewsTestSupport.h"

#include "core/net/NetOperation.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "tests/support/ViewTestSupport.h"
#include "platform/screens/TableView.h"
#include "timemachine/cells/VBTimePointView.h"
#include "timemachine/screens/HisTimeMachineVC.h"
#include "timemachine/screens/MyTimeMachineVC.h"

namespace timeline_screens_test {

class TimelineScreensTest : public timeline_views_test::TimelineViewsTest {
protected:
    void SetUp() override
    {
        TimelineViewsTest::SetUp();
        registerAppScreens(); // points and shortcuts open the client's own screens
        // As at start: every reply takes the loading prompt away.
        NetOperation::setLoadingPromptHider([] { PromptManager::hideLoadingPromptView(); });
    }
    void TearDown() override
    {
        NetOperation::setLoadingPromptHider(nullptr);
        testing_support::spin(50); // requests cancelled by the screens end while the service runs
        TimelineViewsTest::TearDown();
    }
    // The views of a kind on the window (guides, trays, tips lie over it).
    template <class T>
    QList<T*> onWindow() const
    {
        return testing_support::subviewsOfType<T>(m_window.get());
    }
    template <class S>
    S* open(S* screen)
    {
        m_navi->pushViewController(screen, false);
        screen->view()->layoutIfNeeded();
        return screen;
    }
    // Waits until `path` has been asked `n` times and the list has ended its load.
    bool loadsEnded(TimelineList* list, const QString& path, int n)
    {
        return testing_support::waitFor([&] {
            return count(path) >= n && list && list->tableView() && !list->tableView()->isLoading() &&
                   !list->netLayer()->request(path == QLatin1String("timeline/mine") ? NetLayer_TimeMachine::MyTimeline
                                                                                     : NetLayer_TimeMachine::HisTimeline);
        });
    }
    static platform::TableView* table(TimelineList* list) { return list->tableView()->tableView(); }
    static int rows(TimelineList* list) { return table(list)->numberOfRowsInSection(0); }
    // The row's view (tag 99) while the row is on screen.
    template <class V = VBTimePointView>
    static V* rowView(TimelineList* list, int row)
    {
        table(list)->layoutIfNeeded();
        platform::TableViewCell* cell = table(list)->cellForRowAtIndexPath(platform::IndexPath{0, row});
        return cell ? qobject_cast<V*>(cell->contentView()->viewWithTag(99)) : nullptr;
    }
    // The entry row of the first listed point of `kind`, or -1.
    static int rowOf(TimelineList* list, VBTimelinePointDay::Kind kind, int skip = 0)
    {
        for (int i = 0; i < list->array().size(); ++i)
            if (list->array().at(i)->kind() == kind && skip-- == 0)
                return i + timeline_rows::kHeaderRows;
        return -1;
    }
    QJsonObject lastBusiness(const QString& path)
    {
        const auto asked = service().requests(path);
        return asked.isEmpty() ? QJsonObject() : asked.last().business;
    }
    // Selects a row as a tap does.
    static void select(TimelineList* list, int row)
    {
        list->didSelectRowAtIndexPath(table(list), platform::IndexPath{0, row});
    }
};

} // namespace timeline_screens_test
