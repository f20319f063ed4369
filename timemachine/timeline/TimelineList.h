#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/screens/ViewController.h"
#include "timemachine/cells/VBTimePointView.h"
#include "timemachine/cells/VBWonderCountView.h"
#include "timemachine/data/NetLayer_TimeMachine.h"
#include "timemachine/drawer/TimeDrawer.h"
#include "timemachine/timeline/TimelineEntries.h"
#include "widgets/BNPullTableView.h"
#include "widgets/VBSwithImageView.h"

// What sets a timeline screen apart from the other one. The own timeline
// adds the placeholder beside a lone point, lets the member swipe to delete
// and opens the "+" tray from its count row; another member's does none of
// that and opens its points for anybody.
struct TimelineTraits {
    bool mine = false;
};

// The screen behind a timeline list: its card row, its drawer's numbers and
// what it makes of a delete. The own timeline also shows fixed rows while
// nobody is logged in.
class TimelineListHost {
public:
    virtual ~TimelineListHost() = default;
    // Row 1, configured for this display.
    virtual platform::TableViewCell* timelineCardCell(platform::TableView* table) = 0;
    // A refresh starts (a pull, an appearance or a call).
    virtual void timelineWillRefresh() {}
    // Before every row count.
    virtual void timelineRowsCounted() = 0;
    // The head picture the slideshow shows after the banners.
    virtual QString timelineBigIcon() const = 0;
    // Whom the banners and record pages are for.
    virtual QVariant timelineMemberId() const = 0;
    // Whether a reply asked for that member may still fill the list (one
    // that may not counts as failed).
    virtual bool timelineAnswersFor(const QVariant& asked) const
    {
        Q_UNUSED(asked)
        return true;
    }
    // Sends a page: start and count, with the layer's callbacks.
    virtual void timelineRequest(NetLayer_TimeMachine* layer, int start, int count,
                                 NetLayer_TimeMachine::TimelineSuccess success,
                                 NetLayer_TimeMachine::Callback failure) = 0;
    // A refresh accepted: the reply's counters, moment count and card.
    virtual void timelineRefreshed(const std::shared_ptr<VBTimelineStatusNum>& status,
                                   const std::shared_ptr<VBTimeUser>& card) = 0;
    virtual void timelineDeletePressed(const std::shared_ptr<VBTimelinePointDay>&) {}
    // The logged-out own timeline: its own rows instead (nullptr: the usual ones).
    virtual bool timelineShowsDemo() const { return false; }
    // Its rows 1 and 7; rows 2 to 6 show these entries.
    virtual platform::TableViewCell* timelineDemoCell(platform::TableView*, int) { return nullptr; }
    virtual const VBTimelineEntries* timelineDemoEntries() const { return nullptr; }
    virtual void timelineScrolled(platform::ScrollView*) {}
};

// The one list both timelines show: the slideshow, the card, the drawer's
// place, the moment count, then the entries with their day separators,
// paged by six. It owns the entries, the counters and the screen's own data
// layer; only an accepted reply of the request still current changes them.
class TimelineList : public QObject,
                     public BNPullTableViewDelegate,
                     public VBTimePointViewDelegate {
    Q_OBJECT
public:
    static constexpr int kCountPerPage = 6;

    TimelineList(platform::ViewController* screen, TimelineListHost* host, TimelineTraits traits);
    ~TimelineList() override;

    // Makes the paged list over the screen's view, with the drawer in its table.
    void build(TimeDrawer* drawer, VBWonderCountViewDelegate* countDelegate);

    BNPullTableView* tableView() const { return m_tableView; }
    TimeDrawer* drawer() const { return m_drawer; }
    NetLayer_TimeMachine* netLayer() const { return m_netLayer; }
    const VBTimelineEntries& array() const { return m_entries.entries(); }
    VBTimelineEntries& array() { return m_entries.entries(); }
    int wonderCount() const { return m_wonderCount; }
    bool isCellDeleteButtonVisible() const { return m_delVisible; }
    // Nil (empty and not set) until a banner reply came.
    const std::optional<QStringList>& bannerPicUrlStrings() const { return m_banners; }
    VBSwithImageView* switchIV() const { return m_switchIV; }

    // The slideshow's addresses by the banner rule.
    QList<QUrl> slideshowUrls() const;
    // The entry a row shows, or null.
    std::shared_ptr<VBTimelinePointDay> entryAtRow(int row) const;
    // Creates the screen registered under `name`, gives it `properties` and
    // pushes it on `from`'s stack, or on the home stack.
    static void openScreen(platform::ViewController* from, const QString& name, const QVariantMap& properties,
                           bool onHomeStack = false);
    // Banners, then the first page.
    void tableRefreshAction();
    void bannerPicsRequest();
    // 1 a refresh, 2 the next page.
    void timelineRequestWithRequestType(int type);
    // Empties the list of what it holds for a member: entries, count,
    // banners and the delete buttons, as before its first load.
    void dropMemberData();
    void reloadData();

    // Paged list.
    void BNPullTableViewDidTriggerRefreshment() override { tableRefreshAction(); }
    void BNPullTableViewDidTriggerNextPageLoading() override { timelineRequestWithRequestType(2); }
    int numberOfRowsInSection(platform::TableView*, int) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& p) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    void willDisplayCell(platform::TableView* table, platform::TableViewCell* cell,
                         const platform::IndexPath& p) override;
    bool canEditRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return false; }
    void scrollViewDidScroll(platform::ScrollView* scrollView) override;
    void scrollViewWillBeginDragging(platform::ScrollView*) override;

    // Point rows.
    void timePointViewSwippedLeft() override;
    void timePointViewSwippedRight() override;
    void timePointViewDeleteButtonPressedWithPoint(const std::shared_ptr<VBTimelinePointDay>& point) override;

private:
    platform::TableViewCell* bannerCell(platform::TableView* table);
    platform::TableViewCell* countCell(platform::TableView* table);
    platform::TableViewCell* entryCell(platform::TableView* table, const std::shared_ptr<VBTimelinePointDay>& entry,
                                       bool isFirst);
    void openEntry(const std::shared_ptr<VBTimelinePointDay>& entry, VBTimePointView* view);
    void setDelVisible(bool visible);
    // Ends the load of a request the layer is about to cancel: it never answers.
    void endPending();

    platform::ViewController* m_screen;
    TimelineListHost* m_host;
    TimelineTraits m_traits;
    NetLayer_TimeMachine* m_netLayer;
    TimelineEntries m_entries;
    int m_wonderCount = 0;
    bool m_delVisible = false;
    int m_pendingType = 0;
    std::optional<QStringList> m_banners;
    QPointer<BNPullTableView> m_tableView;
    QPointer<TimeDrawer> m_drawer;
    QPointer<VBSwithImageView> m_switchIV;
    QPointer<VBWonderCountView> m_countView;
    VBWonderCountViewDelegate* m_countDelegate = nullptr;
};
