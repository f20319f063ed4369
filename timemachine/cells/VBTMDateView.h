/*
 * Declares the day separator row. It reuses the base's filling and only changes how far the time
 * line drops when the separator is the first row.
 */
#pragma once
#include "timemachine/cells/VBTimePointView.h"

// The separator that closes a day: its day and a rule.
class VBTMDateView : public VBTimePointView {
    Q_OBJECT
public:
    void configWithPoint(const std::shared_ptr<VBTimelinePointDay>& point, bool isFirstCell, bool delVisible,
                         bool forMyTimeline) override;

    platform::Label* dayLabel() const { return m_dayLabel; }
    platform::View* hLine() const { return m_hLine; }

    // Replaces the base's 50, through the override below, when configWithPoint() gets isFirstCell.
    static constexpr qreal kFirstRowDateLineDrop = 23;

protected:
    friend class BNNibView;
    VBTMDateView() = default;
    void awakeFromLayout() override;
    qreal firstRowLineDrop() const override { return kFirstRowDateLineDrop; }

private:
    QPointer<platform::Label> m_dayLabel;
    QPointer<platform::View> m_hLine;
};
