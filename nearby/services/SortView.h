#pragma once
#include <QPointer>
#include <optional>

#include "nearby/services/FilterRadio.h"
#include "platform/media/WeakDelegate.h"
#include "platform/screens/TableView.h"
#include "platform/ui/Control.h"

class SortView;

class SortViewDelegate {
public:
    virtual ~SortViewDelegate() = default;
    // indexPath: the chosen row; nothing when the mask was tapped.
    virtual void sortViewDidSelectRowAtIndexPath(SortView* sortView,
                                                 const std::optional<platform::IndexPath>& indexPath) = 0;
};

// The store list's sort drop-down: a list of orders that rises from the top
// edge of the filter bar over a colourless mask. A row tap hands the row to
// the delegate and closes; a mask tap hands nothing and closes.
// Once it has gone down and left the host it releases itself: hold it in a
// QPointer. It may also be deleted while it animates.
class SortView : public platform::View, public platform::TableViewDataSource, public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 40;
    static constexpr quint32 kSelectedColor = 0xED6A71;
    static constexpr quint32 kTextColor = 0x434343;
    static constexpr quint32 kPanelColor = 0xF0F0F0;
    static constexpr double kDuration = 0.3;

    // The store list's rows: with a device position "推荐", "按距离",
    // "按评分", "按价格 △", "按价格 ▽"; without, the same less "按距离".
    static QStringList sortTitles(bool withPosition);
    // The panel's width: 106 beside three tabs, 160 beside two.
    static qreal panelWidth(bool withPosition);

    // The view spans the screen less the filter bar; the panel stands at x
    // with the width given.
    SortView(qreal sortViewX, qreal width, qreal tabBarHeight, QWidget* parent = nullptr);
    ~SortView() override;

    SortViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(SortViewDelegate* delegate) { m_delegate.set(delegate); }
    const FilterRadio& filterRadio() const { return m_filterRadio; }
    void setFilterRadio(const FilterRadio& filterRadio);

    // Adds itself to the host (fitted above the host's filter bar) and
    // raises the panel over 0.3 s.
    void showInView(platform::View* host);
    // Lowers the panel over 0.3 s, then leaves the host and is released.
    void dismiss();
    // The mask's action: reports nothing chosen, then closes.
    void dismissWithMask();
    bool isShow() const { return m_isShow; }

    platform::TableView* tableViewList() const { return m_tableViewList; }
    platform::Control* controlMask() const { return m_controlMask; }
    platform::View* viewContent() const { return m_viewContent; }
    QRectF sortFrame() const { return m_sortFrame; }
    qreal tabBarHeight() const { return m_tabBarHeight; }

    // Table data source and delegate.
    int numberOfRowsInSection(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath) override;

private:
    void setupViewRootSubs(platform::View* root);
    void setupviewContentSubs(platform::View* content);

    platform::WeakDelegate<SortViewDelegate> m_delegate;
    FilterRadio m_filterRadio;
    QPointer<platform::TableView> m_tableViewList;
    QPointer<platform::Control> m_controlMask;
    QPointer<platform::View> m_viewContent;
    QRectF m_sortFrame;
    qreal m_tabBarHeight = 0;
    bool m_isShow = false;
};
