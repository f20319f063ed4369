#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/ui/Label.h"

class LRDateFriendNews;

// The header of one day of the following feed: the day's first number large,
// " / " and the rest beside it. Make it with BNNibView::create<VBFollowHeadView>().
class VBFollowHeadView : public BNNibView {
    Q_OBJECT
public:
    VBFollowHeadView() = default;

    void configHeadViewWithNews(const LRDateFriendNews& news);

    platform::Label* timeDateLab() const { return m_timeDateLab; }
    platform::Label* timeMonthLab() const { return m_timeMonthLab; }

protected:
    void awakeFromLayout() override;

private:
    QPointer<platform::Label> m_timeDateLab;
    QPointer<platform::Label> m_timeMonthLab;
    // The labels' frames as laid out, from which each day is placed.
    QRectF m_dateFrame;
    QRectF m_monthFrame;
};
