/*
 * Declares a table row that shows up to two memorial entries and hands a choice on to a delegate
 * as a category id and a title. The table's owner sets the delegate and then calls
 * configWithEntity twice for each row, since one call fills a single half. Both halves use the
 * same struct, so the same code can serve either side.
 */
#pragma once
#include <memory>

#include "core/shell/BNNibView.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "timemachine/models/VBCategory.h"

class VBMemorialDayCellDelegate {
public:
    virtual ~VBMemorialDayCellDelegate() = default;
    virtual void memorialDayCellPublishWithCateId(const QVariant& cateId, const QString& title) = 0;
};

// Two memorial entries side by side; entry 0 is the member's own naming.
class VBMemorialDayCell : public BNNibCell {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 130;

    explicit VBMemorialDayCell(const QString& reuseIdentifier = QStringLiteral("VBMemorialDayCell"));

    VBMemorialDayCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBMemorialDayCellDelegate* delegate) { m_delegate.set(delegate); }
    std::shared_ptr<VBCategory> category() const { return m_category; }

    struct Half {
        // These are guarded pointers: each turns null when its view is destroyed, so a half owns
        // none of its views.
        QPointer<platform::View> bgView;
        QPointer<platform::ImageView> imageView;
        QPointer<platform::Label> titleLab;
        QPointer<platform::Button> button;
    };
    const Half& left() const { return m_halves[0]; }
    const Half& right() const { return m_halves[1]; }

    // The left half for even numbers, the right for odd; no entry hides the half.
    void configWithEntity(const std::shared_ptr<VBCategory>& cate, int number);
    void prepareForReuse() override;

public Q_SLOTS:
    void leftbuttonAction();
    void rightbuttonAction();

protected:
    void awakeFromLayout() override;

private:
    void publish(const Half& half);

    platform::WeakDelegate<VBMemorialDayCellDelegate> m_delegate;
    std::shared_ptr<VBCategory> m_category;
    // Index 0 is the left half and 1 the right, as left() and right() return them.
    Half m_halves[2];
    QColor m_titleColor;
    platform::Color m_bgColor;
};
