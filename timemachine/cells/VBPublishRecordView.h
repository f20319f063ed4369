#pragma once
#include "platform/ui/ImageView.h"
#include "timemachine/cells/VBTimePointView.h"

// A picture, video or GIF published: the thumbnail, the play mark, the
// review strip of a video still under review, the text and the event mark.
class VBPublishRecordView : public VBTimePointView {
    Q_OBJECT
public:
    ~VBPublishRecordView() override;
    void configWithPoint(const std::shared_ptr<VBTimelinePointDay>& point, bool isFirstCell, bool delVisible,
                         bool forMyTimeline) override;

    platform::ImageView* thumbnail() const { return m_thumbnail; }
    platform::ImageView* videoPlayIconIV() const { return m_videoPlayIconIV; }
    platform::Label* descriptionLabel() const { return m_descriptionLabel; }
    platform::View* videoReviewingView() const { return m_videoReviewingView; }
    platform::Label* reviewLabel() const { return m_reviewLabel; }
    platform::ImageView* eventIV() const { return m_eventIV; }

protected:
    friend class BNNibView;
    VBPublishRecordView() = default;
    void awakeFromLayout() override;

private:
    QPointer<platform::ImageView> m_thumbnail, m_videoPlayIconIV, m_eventIV;
    QPointer<platform::Label> m_descriptionLabel, m_reviewLabel;
    QPointer<platform::View> m_videoReviewingView;
};
