#pragma once
#include <QImage>
#include <QPointer>

#include "platform/media/WeakDelegate.h"
#include "platform/ui/Controls.h"
#include "publish/ImageTailorCropView.h"
#include "publish/VBFilterViewController.h"

// Receives the cut picture of the crop screen.
class TailorImageFilterdelegate {
public:
    virtual ~TailorImageFilterdelegate() = default;
    virtual void tailorImage(const QImage& image) = 0;
};

// The crop screen: the photo in the crop area over a bottom bar with back,
// OK and the square/free switch. OK pops the screen and hands the cut
// picture, at the photo's own resolution, to the delegate.
class PhotoTailorViewController : public VBFilterViewController {
    Q_OBJECT
    Q_PROPERTY(QImage tailorImage READ tailorImage WRITE setTailorImage)
public:
    explicit PhotoTailorViewController(QObject* parent = nullptr);

    QImage tailorImage() const { return m_tailorImage; }
    void setTailorImage(const QImage& image) { m_tailorImage = image; }
    void setDelegate(TailorImageFilterdelegate* delegate) { m_delegate.set(delegate); }
    TailorImageFilterdelegate* delegate() const { return m_delegate.get(); }

    platform::View* tailorView() const { return m_tailorView; }
    platform::View* tailoActionbgView() const { return m_tailoActionbgView; }
    platform::SegmentedControl* segmentedControl() const { return m_segmentedControl; }
    ImageTailorCropView* showImgView() const { return m_showImgView; }
    platform::Button* backButton() const;
    platform::Button* okButton() const;
    // The crop area: the screen less the bottom bar.
    QSizeF cropAreaSize() const;

    void segmentChange();
    void backBtnPress();
    void okBtnPress();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QImage m_tailorImage;
    platform::WeakDelegate<TailorImageFilterdelegate> m_delegate;
    QPointer<platform::View> m_tailorView;
    QPointer<platform::View> m_tailoActionbgView;
    QPointer<platform::View> m_leftLineView, m_rightLineView;
    QPointer<platform::SegmentedControl> m_segmentedControl;
    QPointer<ImageTailorCropView> m_showImgView;
};
