#pragma once
#include "platform/ui/ImageView.h"
#include "timemachine/cells/VBTimePointView.h"

// The first point of every timeline: the pet settling in, with its head,
// name, race, family and birthday. It cannot be deleted.
class VBResidencePermitView : public VBTimePointView {
    Q_OBJECT
public:
    ~VBResidencePermitView() override;
    void configWithPoint(const std::shared_ptr<VBTimelinePointDay>& point, bool isFirstCell, bool delVisible,
                         bool forMyTimeline) override;

    platform::ImageView* headerIV() const { return m_headerIV; }
    platform::Label* nicknameLabel() const { return m_nicknameLabel; }
    platform::Label* raceLabel() const { return m_raceLabel; }
    platform::Label* familyLabel() const { return m_familyLabel; }
    platform::Label* birthLabel() const { return m_birthLabel; }
    platform::Label* contentLabel() const { return m_contentLabel; }

protected:
    friend class BNNibView;
    VBResidencePermitView() = default;
    void awakeFromLayout() override;

private:
    QPointer<platform::ImageView> m_headerIV;
    QPointer<platform::Label> m_nicknameLabel, m_raceLabel, m_familyLabel, m_birthLabel, m_contentLabel;
};
