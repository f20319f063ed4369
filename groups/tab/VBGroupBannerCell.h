/*
 * Declares a table row with two banner pictures and the interface that hears which one was tapped.
 * The owner sets the delegate and then hands over the banners. The row holds them weakly, so they
 * must be kept alive elsewhere for as long as a tap should carry them.
 */
#pragma once
#include <QPointer>
#include <memory>

#include "core/shell/BNNibView.h"
#include "groups/models/VBGroupBanner.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/ImageView.h"

// Implementers must accept a null banner: the row sends whatever its weak pointer still yields at
// the time of the tap.
class VBGroupBannerCellDelegate {
public:
    virtual ~VBGroupBannerCellDelegate() = default;
    virtual void leftBannerTapedWithModel(const std::shared_ptr<VBGroupBanner>& banner) = 0;
    virtual void rightBannerTapedWithModel(const std::shared_ptr<VBGroupBanner>& banner) = 0;
};

// The two banner pictures over the all-groups list. A side without a banner
// or picture address keeps what it showed ("photoWallDefault" at first).
class VBGroupBannerCell : public BNNibCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "VBGroupBannerCell";

    explicit VBGroupBannerCell(const QString& reuseIdentifier = QString::fromLatin1(kReuseIdentifier));
    ~VBGroupBannerCell() override;
    static VBGroupBannerCell* create() { return BNNibCell::create<VBGroupBannerCell>(); }

    VBGroupBannerCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBGroupBannerCellDelegate* delegate) { m_delegate.set(delegate); }

    // May be called again for a reused row: both models are replaced each time, by null as well.
    void configWithLeftBannerModel(const std::shared_ptr<VBGroupBanner>& left,
                                   const std::shared_ptr<VBGroupBanner>& right);
    void leftBannerTaped();
    void rightBannerTaped();

    platform::ImageView* leftIV() const { return m_leftIV; }
    platform::ImageView* rightIV() const { return m_rightIV; }

protected:
    void awakeFromLayout() override;

private:
    platform::WeakDelegate<VBGroupBannerCellDelegate> m_delegate;
    // The page owns the banners.
    std::weak_ptr<VBGroupBanner> m_leftBannerModel;
    std::weak_ptr<VBGroupBanner> m_rightBannerModel;
    // Null until awakeFromLayout has looked up the outlets, and null again if the view is
    // destroyed first.
    QPointer<platform::ImageView> m_leftIV;
    QPointer<platform::ImageView> m_rightIV;
};
