#pragma once
#include "core/shell/BNNibView.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/ImageView.h"

class VBVaccineOptionTitleCellDelegate {
public:
    virtual ~VBVaccineOptionTitleCellDelegate() = default;
    // 0 the dog area, 1 the cat area.
    virtual void vaccineOptionTitleTappedWithIndex(int index) = 0;
};

// The dog/cat switch over the vaccine list, with a highlight that slides
// under the chosen tab.
class VBVaccineOptionTitleCell : public BNNibCell {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 95;
    static constexpr qreal kDogOffset = -220;
    static constexpr qreal kCatOffset = -100;

    explicit VBVaccineOptionTitleCell(const QString& reuseIdentifier = QStringLiteral("VBVaccineOptionTitleCell"));

    VBVaccineOptionTitleCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBVaccineOptionTitleCellDelegate* delegate) { m_delegate.set(delegate); }
    platform::ImageView* topBG() const { return m_topBG; }
    platform::View* dogBG() const { return m_dogBG; }
    platform::View* catBG() const { return m_catBG; }

    // Slides the highlight under tab 0 or 1; other indexes do nothing.
    void moveTopBGToIndex(int index);

public Q_SLOTS:
    void dogCateTapped();
    void catCateTapped();

protected:
    void awakeFromLayout() override;

private:
    void tapped(int index);

    platform::WeakDelegate<VBVaccineOptionTitleCellDelegate> m_delegate;
    QPointer<platform::ImageView> m_topBG;
    QPointer<platform::View> m_dogBG, m_catBG;
    QPointer<platform::ImageView> m_dogIconIV, m_catIconIV;
};
