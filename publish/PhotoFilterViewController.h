#pragma once
#include <QImage>
#include <QPointer>
#include <memory>

#include "platform/media/WeakDelegate.h"
#include "platform/screens/ScrollView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "publish/FilterCamera.h"
#include "publish/PhotoTailorViewController.h"
#include "publish/VBFilterViewController.h"

namespace platform { class NavigationController; }

// What a composer gets back from the editor. A delegate that wants the
// filtered picture overrides the call and answers true; one that answers
// false (or does not override it) leaves the picture to the wall publish
// page, as no delegate does.
class PhotoFilterViewControllerDelegate {
public:
    virtual ~PhotoFilterViewControllerDelegate() = default;
    virtual bool PhotoFilterViewControllerHasResultImage(const QImage& image) { return false; }
};

// The photo filter editor: the picture through the filter camera, a strip
// of 17 filters, quarter turns, the crop screen, confirm and cancel. The
// confirmed picture goes to the delegate, or into the wall publish page on
// `cameraNavi`.
class PhotoFilterViewController : public VBFilterViewController,
                                  public FilterCameraDelegate,
                                  public TailorImageFilterdelegate {
    Q_OBJECT
    Q_PROPERTY(QImage image READ image WRITE setImage)
    Q_PROPERTY(QObject* cameraNavi READ cameraNavi WRITE setCameraNavi)
public:
    static constexpr int kStripRows = 17;
    static constexpr qreal kStripHeight = 70;
    static constexpr double kStripDuration = 0.3;
    static const char* const kPromptDefaultsKey;
    static const char* const kFailureText;

    explicit PhotoFilterViewController(QObject* parent = nullptr);
    ~PhotoFilterViewController() override;

    QImage image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }
    QObject* cameraNavi() const { return m_cameraNavi; }
    void setCameraNavi(QObject* navi) { m_cameraNavi = navi; }
    // A composer's picked photo: the editor pushed on `navi`, its picture
    // going back to `delegate`.
    static void pushForPhoto(platform::NavigationController* navi, const QImage& photo,
                             PhotoFilterViewControllerDelegate* delegate);
    void setDelegate(PhotoFilterViewControllerDelegate* delegate) { m_delegate.set(delegate); }
    PhotoFilterViewControllerDelegate* delegate() const { return m_delegate.get(); }

    int currentType() const { return m_currentType; }
    bool isFiltersViewVisible() const { return m_isFiltersViewVisible; }
    FilterCamera* videoCamera() const { return m_videoCamera.get(); }
    QImage filterImage() const { return m_filterImage; }
    qreal filterWidth() const { return m_filterWidth; }
    qreal filterHeight() const { return m_filterHeight; }
    platform::View* camerabgView() const { return m_camerabgView; }
    platform::View* filterbgAlphaView() const { return m_filterbgAlphaView; }
    platform::View* filterTypeView() const { return m_filterTypeView; }
    platform::View* filterActionButbgView() const { return m_filterActionButbgView; }
    platform::Button* filterbutton() const { return m_filterbutton; }
    platform::ScrollView* filterScrollView() const { return m_filterScrollView; }
    platform::ImageView* guideImageView() const { return m_guideImageView; }
    platform::Button* button(const char* name) const;

    // Actions.
    void filterImagePressed(int row);
    void filterBtnPress();
    void hideFilterScrollView();
    void hidefilterScrollView();
    void showfilterScrollView();
    void rotateBtnPress();
    void tailorBtnPress();
    void tailorImage(const QImage& image) override;
    void okBtnPress();
    void cancelBtnPress();
    void showPhotoEditorPrompt();
    void removePhotoEditorPrompt();
    void SaveFilterImage(const QImage& image) { m_filterImage = image; }

    // The preview size of a picture on this screen (stored as filterWidth
    // and filterHeight) and its upright copy.
    QImage praserImageSize(const QImage& image);
    static QSizeF previewSize(const QImage& image, qreal screenHeight);
    // The picture turned by an orientation code (3: a quarter turn clockwise,
    // 2: counter-clockwise, 1: half a turn, any other: unchanged).
    static QImage imageRotation(const QImage& image, int code);
    void initFilterCameraView(const QImage& image, int type);

    // Row labels and thumbnail names, in type order.
    static QStringList stripLabels();
    static QStringList stripThumbnails();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void buildStrip();

    QImage m_image;
    QPointer<QObject> m_cameraNavi;
    platform::WeakDelegate<PhotoFilterViewControllerDelegate> m_delegate;
    int m_currentType = 0;
    bool m_isFiltersViewVisible = false;
    std::unique_ptr<FilterCamera> m_videoCamera;
    QImage m_filterImage;
    QPointer<platform::View> m_camerabgView, m_filterbgAlphaView, m_filterTypeView, m_filterActionButbgView;
    QPointer<platform::View> m_leftLineView, m_rightLineView, m_topLineView;
    QPointer<platform::Button> m_filterbutton;
    QPointer<platform::ScrollView> m_filterScrollView;
    qreal m_filterWidth = 0, m_filterHeight = 0;
    QPointer<platform::Label> m_lastStripLabel;
    QPointer<platform::ImageView> m_guideImageView;
};
