#pragma once
#include <QPointer>
#include <memory>

#include "core/shell/BNNibView.h"
#include "platform/interaction/Gestures.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "timemachine/models/VBTimelinePoint.h"
#include "timemachine/timeline/TimelineRows.h"

class VBTimePointView;

// The screen behind the point rows.
class VBTimePointViewDelegate {
public:
    virtual ~VBTimePointViewDelegate() = default;
    virtual void timePointViewSwippedLeft() = 0;
    virtual void timePointViewSwippedRight() = 0;
    virtual void timePointViewDeleteButtonPressedWithPoint(const std::shared_ptr<VBTimelinePointDay>& point) = 0;
};

// One entry of a timeline: the row's content over a delete button that a
// left swipe uncovers. The screen keeps whether the buttons are uncovered and
// passes it on every display, so a row shown in turn for many entries never
// remembers one of them.
class VBTimePointView : public BNNibView {
    Q_OBJECT
public:
    // How far the content slides to uncover the delete button.
    static constexpr qreal kDeleteShift = 50;
    // How far the first row's time line starts lower (a separator's: 23).
    static constexpr qreal kFirstRowLineDrop = 50;

    // The view of an entry's kind; nullptr for an unknown kind.
    static VBTimePointView* createFor(timeline_rows::RowView kind);

    VBTimePointViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBTimePointViewDelegate* delegate) { m_delegate.set(delegate); }

    // Fills the row; called on every display.
    virtual void configWithPoint(const std::shared_ptr<VBTimelinePointDay>& point, bool isFirstCell,
                                 bool delVisible, bool forMyTimeline);
    // Swipes only on the own timeline of a logged-in member.
    void configForMyTimeline(bool mine);
    void enableSwip();
    void disableSwip();
    void showDelButton();
    void hideDelButton();

    std::shared_ptr<VBTimelinePointDay> point() const { return m_point.lock(); }
    platform::Button* deleteButton() const { return m_deleteButton; }
    platform::View* timePointInfoView() const { return m_contentView; }
    platform::View* contentView() const { return m_contentView; }
    platform::View* vLine() const { return m_vLine; }
    platform::Label* createHourLabel() const { return m_createHourLabel; }
    platform::SwipeGestureRecognizer* swipLeftOnCommonView() const { return m_swipLeft; }
    platform::SwipeGestureRecognizer* swipRightOnCommonView() const { return m_swipRight; }

public Q_SLOTS:
    void swipLeft();
    void swipRight();
    void deleteButtonPressed();

protected:
    VBTimePointView() = default;
    void awakeFromLayout() override;
    // The first row's drop of the time line.
    virtual qreal firstRowLineDrop() const { return kFirstRowLineDrop; }
    // Grey 123, the rows' text colour.
    static QColor grey123();

    QPointer<platform::View> m_contentView;
    QPointer<platform::View> m_vLine;
    QPointer<platform::Label> m_createHourLabel;

private:
    platform::WeakDelegate<VBTimePointViewDelegate> m_delegate;
    std::weak_ptr<VBTimelinePointDay> m_point;
    QPointer<platform::Button> m_deleteButton;
    platform::SwipeGestureRecognizer* m_swipLeft = nullptr;
    platform::SwipeGestureRecognizer* m_swipRight = nullptr;
};
