#pragma once
#include <QImage>
#include <QPointer>
#include <QVariant>

#include "core/shell/BaseScreens.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

// A wall item's picture over the whole screen with the button that adds the
// item to the member's favourites. A tap on the picture closes it; a long
// press saves the picture to the photo album.
class CollectVC : public OtherBaseViewController, public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant picId READ picId WRITE setPicId)
    Q_PROPERTY(QVariant taId READ taId WRITE setTaId)
    Q_PROPERTY(platform::ImageView* imageView READ imageView)
    Q_PROPERTY(QImage image READ imageData WRITE setImageData)
public:
    static constexpr qreal kCollectButtonBottomGap = 68;

    explicit CollectVC(const platform::Image& image, QObject* parent = nullptr);

    platform::Image image() const { return m_image; }
    // By name, for screens that open it through the registry (before it shows).
    QImage imageData() const { return m_image.uprightPixels(); }
    void setImageData(const QImage& image) { m_image = platform::Image(image); }
    QVariant picId() const { return m_picId; }
    void setPicId(const QVariant& id) { m_picId = id; }
    QVariant taId() const { return m_taId; }
    void setTaId(const QVariant& id) { m_taId = id; }
    platform::ImageView* imageView() const { return m_imageView; }
    platform::Button* collectButton() const { return m_collectButton; }

    void collectBtnPressed();
    void imagePressed();
    void saveImageToPhotosAlbum();
    // The save's outcome shows nothing, saved or not.
    void imageDidFinishSaving(const QString& savedPath, const QString& error);
    // The login tips: open the gate; after the login the member taps again.
    void confirmButtonAction() override;
    void LoginSuccessed() {}

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    platform::Image m_image;
    QVariant m_picId;
    QVariant m_taId;
    QPointer<platform::ImageView> m_imageView;
    QPointer<platform::Button> m_collectButton;
};
