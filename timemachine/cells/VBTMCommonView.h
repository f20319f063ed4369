#pragma once
#include "platform/ui/ImageView.h"
#include "timemachine/cells/VBTimePointView.h"

// A post written, a member followed, a group joined or a record kept: a
// round icon and three lines.
class VBTMCommonView : public VBTimePointView {
    Q_OBJECT
public:
    ~VBTMCommonView() override;
    void configWithPoint(const std::shared_ptr<VBTimelinePointDay>& point, bool isFirstCell, bool delVisible,
                         bool forMyTimeline) override;

    // The picture a record of this kind shows until (or instead of) its own,
    // and the line its date goes into; empty for a kind outside the table.
    static QString recordPlaceholderName(int ecode);
    static QString recordDateFormat(int ecode);

    // A record with a picture of its own.
    bool isTruePic() const { return m_isTruePic; }
    platform::ImageView* headerIV() const { return m_headerIV; }
    platform::Label* label1() const { return m_label1; }
    platform::Label* label2() const { return m_label2; }
    platform::Label* label3() const { return m_label3; }

protected:
    friend class BNNibView;
    VBTMCommonView() = default;
    void awakeFromLayout() override;

private:
    void show(const QString& iconUrl, const QString& placeholder, const QString& line1, const QString& line2,
              const QString& line3);

    bool m_isTruePic = false;
    QPointer<platform::ImageView> m_headerIV;
    QPointer<platform::Label> m_label1, m_label2, m_label3;
};
