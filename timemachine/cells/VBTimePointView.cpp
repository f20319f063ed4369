/*
 * Builds the view for a row kind and holds what all point rows share: time line, hour, swipes and
 * the delete button under the content. awakeFromLayout() must run before configWithPoint(), which
 * switches the swipe recognizers made there. Swipes and delete taps go to the delegate; the row
 * does not slide itself, but waits for showDelButton(), hideDelButton() or the next
 * configWithPoint().
 */
#include "timemachine/cells/VBTimePointView.h"

#include "core/session/VovePortal.h"
#include "platform/interaction/Animation.h"
#include "platform/ui/Font.h"
#include "timemachine/cells/VBPublishRecordView.h"
#include "timemachine/cells/VBResidencePermitView.h"
#include "timemachine/cells/VBTMCommonView.h"
#include "timemachine/cells/VBTMDateView.h"
#include "timemachine/cells/VBTMFakeView.h"

using namespace platform;

// The switch has no default; a value outside the listed kinds falls through to nullptr, which
// callers must expect.
VBTimePointView* VBTimePointView::createFor(timeline_rows::RowView kind)
{
    switch (kind) {
    case timeline_rows::RowView::PublishRecord:
        return BNNibView::create<VBPublishRecordView>();
    case timeline_rows::RowView::ResidencePermit:
        return BNNibView::create<VBResidencePermitView>();
    case timeline_rows::RowView::Date:
        return BNNibView::create<VBTMDateView>();
    case timeline_rows::RowView::Fake:
        return BNNibView::create<VBTMFakeView>();
    case timeline_rows::RowView::Common:
        return BNNibView::create<VBTMCommonView>();
    }
    return nullptr;
}

QColor VBTimePointView::grey123() { return QColor(123, 123, 123); }

void VBTimePointView::awakeFromLayout()
{
    m_contentView = outlet<View>("contentView");
    m_vLine = outlet<View>("vLine");
    m_createHourLabel = outlet<Label>("createHourLabel");
    // The content is blitted as one picture while it shows the same point:
    // scaling its pictures again on every frame made scrolling slow.
    if (m_contentView)
        m_contentView->setShouldRasterize(true);

    // Both recognizers are used unchecked by enableSwip() and disableSwip(), so they have to exist
    // before the first display.
    m_swipLeft = new SwipeGestureRecognizer(this, SwipeDirectionLeft, [this](GestureRecognizer*) { swipLeft(); });
    m_swipRight = new SwipeGestureRecognizer(this, SwipeDirectionRight, [this](GestureRecognizer*) { swipRight(); });

    // Made here, behind the content, so the content covers it until it slides.
    auto* del = new Button(ButtonType::Custom);
    del->setObjectName(QStringLiteral("deleteButton"));
    del->setFrame(QRectF(268, 20, 40, 40));
    del->setBackgroundImage(Image::named(QStringLiteral("cellDel")));
    del->addTarget(this, [this](Control*) { deleteButtonPressed(); }, ControlEventTouchUpInside);
    addSubview(del);
    // addSubview() puts the button on top, so it has to be sent back afterwards.
    sendSubviewToBack(del);
    m_deleteButton = del;

    if (m_createHourLabel) {
        m_createHourLabel->setFont(Font::helveticaLight(14));
        m_createHourLabel->setTextColor(grey123());
    }
}

void VBTimePointView::configWithPoint(const std::shared_ptr<VBTimelinePointDay>& point, bool isFirstCell,
                                      bool delVisible, bool forMyTimeline)
{
    configForMyTimeline(forMyTimeline);
    // Kept as a weak pointer: the row does not keep its entry alive, and point() gives null once
    // the entry is gone.
    m_point = point;
    // The drop is virtual: 50 for most rows, 23 for a day separator. Other rows get the identity,
    // which undoes the drop when a first row is reused further down.
    if (m_vLine)
        m_vLine->setTransform(isFirstCell ? QTransform::fromTranslate(0, firstRowLineDrop()) : QTransform());
    if (m_contentView) {
        // A row drawn while the buttons are uncovered is shifted at once.
        Animations::removeAllAnimations(m_contentView);
        // Set as a whole, not added to the present shift, so repeated displays stay at -50 or 0. A
        // slide still running is removed first, or it could go on moving the content of the new
        // entry.
        m_contentView->setTransform(delVisible ? QTransform::fromTranslate(-kDeleteShift, 0) : QTransform());
    }
    if (m_createHourLabel) {
        // Not every entry has an hour; for one without, or for no point, the label is cleared.
        const auto* timed = dynamic_cast<const VBTimelinePoint*>(point.get());
        m_createHourLabel->setText(timed ? timed->createdHour : QString());
    }
}

void VBTimePointView::configForMyTimeline(bool mine)
{
    // Both are needed: the demo timeline of a logged-out user and another member's timeline do not
    // swipe.
    if (mine && VovePortal::share().isLogin())
        enableSwip();
    else
        disableSwip();
}

void VBTimePointView::enableSwip()
{
    m_swipLeft->setEnabled(true);
    m_swipRight->setEnabled(true);
}

void VBTimePointView::disableSwip()
{
    m_swipLeft->setEnabled(false);
    m_swipRight->setEnabled(false);
}

void VBTimePointView::showDelButton()
{
    QPointer<View> content = m_contentView;
    if (!content)
        return;
    // Ends at the same -50 that configWithPoint() sets for delVisible, so rows that slid and rows
    // displayed later line up.
    animate(0.25, [content] { content->setTransform(QTransform::fromTranslate(-kDeleteShift, 0)); });
}

void VBTimePointView::hideDelButton()
{
    QPointer<View> content = m_contentView;
    if (!content)
        return;
    animate(0.25, [content] { content->setTransform(QTransform()); });
}

void VBTimePointView::swipLeft()
{
    // Only reports the swipe; the delegate decides which rows slide.
    if (auto* d = delegate())
        d->timePointViewSwippedLeft();
}

void VBTimePointView::swipRight()
{
    if (auto* d = delegate())
        d->timePointViewSwippedRight();
}

void VBTimePointView::deleteButtonPressed()
{
    // The point passed may be null if the timeline has dropped the entry since the last display.
    if (auto* d = delegate())
        d->timePointViewDeleteButtonPressedWithPoint(point());
}
