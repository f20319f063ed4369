/*
 * Lets the user put a filter on one photo, turn it or crop it, and then hands the filtered result
 * on. The unfiltered picture lives in a FilterCamera, which also draws the preview; picking a
 * filter switches that camera, while turning or cropping replaces it with a new one. The preview
 * size is worked out into m_filterWidth and m_filterHeight first, because each new camera is built
 * from these two fields. m_currentType carries the chosen filter over to the new camera. On OK the
 * screen leaves the stack, and the picture goes to the delegate or, if that does not take it, to
 * the publish screen.
 */
#include "publish/PhotoFilterViewController.h"

#include "core/shell/ScreenRegistry.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imaging/ImageOps.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Font.h"

using namespace platform;

const char* const PhotoFilterViewController::kPromptDefaultsKey = "isFirstPhotoEditorPrompt";
const char* const PhotoFilterViewController::kFailureText = "图片处理失败了~";

PhotoFilterViewController::PhotoFilterViewController(QObject* parent) : VBFilterViewController(parent) {}

// Everything is set before the push, since viewDidLoad already reads the image. Without a
// navigation controller no screen is created.
void PhotoFilterViewController::pushForPhoto(NavigationController* navi, const QImage& photo,
                                             PhotoFilterViewControllerDelegate* delegate)
{
    if (!navi)
        return;
    auto* filter = new PhotoFilterViewController;
    filter->setImage(photo);
    filter->setCameraNavi(navi);
    filter->setDelegate(delegate);
    navi->pushViewController(filter, true);
}

PhotoFilterViewController::~PhotoFilterViewController()
{
    // The preview lives in this screen's view; the camera goes first.
    if (m_videoCamera && m_videoCamera->previewView())
        m_videoCamera->previewView()->removeFromSuperview();
    m_videoCamera.reset();
}

// The position in this list is the filter type given to switchFilter, and stripThumbnails runs
// parallel to it. A new filter therefore needs an entry at the same position in both lists, and
// both must hold at least kStripRows entries.
QStringList PhotoFilterViewController::stripLabels()
{
    return {QStringLiteral("拍立得"), QStringLiteral("原图"), QStringLiteral("唯美"), QStringLiteral("阳光"),
            QStringLiteral("日系"),   QStringLiteral("哥特"), QStringLiteral("秋色"), QStringLiteral("粉嫩"),
            QStringLiteral("淡雅"),   QStringLiteral("流年"), QStringLiteral("电影"), QStringLiteral("古堡"),
            QStringLiteral("梦幻"),   QStringLiteral("柔和"), QStringLiteral("吐司"), QStringLiteral("优格"),
            QStringLiteral("回忆")};
}

// Only the position counts, not the number in the file name: "Toaster_4" is at position 3 and
// belongs to the fourth label.
QStringList PhotoFilterViewController::stripThumbnails()
{
    return {QStringLiteral("proII_3"),   QStringLiteral("Normal_1"),  QStringLiteral("Nashville_2"),
            QStringLiteral("Toaster_4"), QStringLiteral("Amaro_5"),   QStringLiteral("1997_6"),
            QStringLiteral("Lo-fi_7"),   QStringLiteral("Walden_8"),  QStringLiteral("Hudson_9"),
            QStringLiteral("Hefe_10"),   QStringLiteral("Brannan_11"), QStringLiteral("Sutro_12"),
            QStringLiteral("Rise_13"),   QStringLiteral("Valencia_14"), QStringLiteral("Earlybird_15"),
            QStringLiteral("Sierra_16"), QStringLiteral("Inkwell_17")};
}

void PhotoFilterViewController::loadView() { setView(loadLayoutView(QStringLiteral("PhotoFilterViewController"))); }

// Gives null until the view is loaded, or when the layout has no button of that name, so callers
// test the result.
Button* PhotoFilterViewController::button(const char* name) const
{
    if (!isViewLoaded())
        return nullptr;
    return const_cast<PhotoFilterViewController*>(this)->view()->findChild<Button*>(QString::fromLatin1(name));
}

void PhotoFilterViewController::viewDidLoad()
{
    VBFilterViewController::viewDidLoad();
    View* v = view();
    // A name the layout lacks gives null, which is why the views found here are tested before use.
    auto find = [v](const char* name) { return v->findChild<View*>(QString::fromLatin1(name)); };
    m_camerabgView = find("camerabgView");
    m_filterbgAlphaView = find("filterbgAlphaView");
    m_filterTypeView = find("filterTypeView");
    m_filterActionButbgView = find("filterActionButbgView");
    m_leftLineView = find("leftLineView");
    m_rightLineView = find("rightLineView");
    m_topLineView = find("topLineView");
    m_filterbutton = button("filterbutton");

    for (View* line : {m_leftLineView.data(), m_rightLineView.data()}) {
        if (line) {
            line->setWidth(0.5);
            line->setBackgroundColor(colorWithHex(0xB7B7B7));
        }
    }
    if (m_topLineView) {
        m_topLineView->setHeight(0.5);
        m_topLineView->setBackgroundColor(colorWithHex(0xB7B7B7));
    }
    // The picture area is the screen less 50 points at the bottom: 518 on a screen 568 high. The
    // strip is placed so that its lower edge meets the end of this area.
    const qreal area = ShellOverlay::screenHeight() - 50;
    if (m_camerabgView)
        m_camerabgView->setFrame(QRectF(0, 0, 320, area));
    for (View* strip : {m_filterbgAlphaView.data(), m_filterTypeView.data()})
        if (strip)
            strip->setY(area - kStripHeight);
    // Reads the strip's position, so it has to come after the strip has been moved above.
    if (m_filterActionButbgView && m_filterTypeView)
        m_filterActionButbgView->setY(m_filterTypeView->y() + m_filterTypeView->height());

    const struct {
        const char* name;
        void (PhotoFilterViewController::*action)();
    } actions[] = {{"cancelButton", &PhotoFilterViewController::cancelBtnPress},
                   {"okButton", &PhotoFilterViewController::okBtnPress},
                   {"rotateButton", &PhotoFilterViewController::rotateBtnPress},
                   {"tailorButton", &PhotoFilterViewController::tailorBtnPress},
                   {"filterbutton", &PhotoFilterViewController::filterBtnPress}};
    for (const auto& a : actions) {
        if (Button* b = button(a.name)) {
            // The member pointer is copied for the block, because the table is local and gone by
            // the time a button is pressed.
            auto action = a.action;
            b->addTarget(this, [this, action](Control*) { (this->*action)(); }, ControlEventTouchUpInside);
        }
    }

    const QImage upright = praserImageSize(m_image);
    // The size has to be computed before the camera is built. The editor opens with type 0, the
    // first row of the strip.
    initFilterCameraView(upright, 0);
    buildStrip();
    // Matches the place the strip was given above. The show and hide methods move it relative to
    // where it is, so flag and position must agree from the start.
    m_isFiltersViewVisible = true;
}

// Lays out one thumbnail with its label per filter, in steps of 50 points: row 3 starts at x = 160
// and ends at 200.
void PhotoFilterViewController::buildStrip()
{
    m_filterScrollView = new ScrollView;
    m_filterScrollView->setFrame(QRectF(0, 0, 320, kStripHeight));
    m_filterScrollView->setBackgroundColor(Color::clearColor());
    m_filterScrollView->setIndicatorStyle(ScrollIndicatorStyle::Black);
    m_filterScrollView->setShowsHorizontalScrollIndicator(false);
    m_filterScrollView->setShowsVerticalScrollIndicator(false);
    m_filterScrollView->setBounces(false);
    const QStringList labels = stripLabels();
    const QStringList thumbnails = stripThumbnails();
    for (int n = 0; n < kStripRows; ++n) {
        const qreal x = 10 + 50 * n;
        auto* thumb = new ImageView(QRectF(x, 10, 40, 40));
        thumb->setImage(Image::named(thumbnails[n] + QStringLiteral(".png")));
        thumb->setTag(n);
        thumb->setUserInteractionEnabled(true);
        // The row is captured by value, so each thumbnail keeps its own filter type.
        new TapGestureRecognizer(thumb, [this, n](GestureRecognizer*) { filterImagePressed(n); });
        m_filterScrollView->addSubview(thumb);
        auto* label = new Label;
        label->setFrame(QRectF(x, 55, 40, 10));
        label->setBackgroundColor(Color::clearColor());
        label->setText(labels[n]);
        label->setFont(Font::helveticaLight(12));
        label->setTextColor(Qt::white);
        label->setTextAlignment(TextAlignment::Center);
        m_filterScrollView->addSubview(label);
        m_lastStripLabel = label;
    }
    // The last thumbnail ends at kStripRows * 50; the extra 10 points give the right end the same
    // margin as the left.
    m_filterScrollView->setContentSize(QSizeF(kStripRows * 50 + 10, kStripHeight));
    if (m_filterTypeView)
        m_filterTypeView->addSubview(m_filterScrollView);
}

// --- Preview size and turning ------------------------------------------------------------

QSizeF PhotoFilterViewController::previewSize(const QImage& image, qreal screenHeight)
{
    // Without a picture there are no proportions to keep, and the divisions below would have a
    // zero divisor, so a square is used.
    if (image.isNull())
        return QSizeF(320, 320);
    const qreal a = screenHeight - 50;
    const qreal w = image.width(), h = image.height();
    if (w < h) {
        if (h <= a)
            return QSizeF(w, h);
        // Tall pictures are fitted to the height first. With an area of 518, a 480 x 960 picture
        // becomes 259 x 518. A 600 x 800 one would be 388.5 wide, so it is fitted to the width
        // instead and becomes 320 x 426.7.
        const qreal fitted = a * w / h;
        if (fitted <= 320)
            return QSizeF(fitted, a);
        return QSizeF(320, 320 * h / w);
    }
    // From here on the picture is at least as wide as it is high, so limiting the width is enough
    // to shrink it: 800 x 600 becomes 320 x 240.
    if (w > 320)
        return QSizeF(320, 320 * h / w);
    // A small square is enlarged to the full width, whereas a small landscape picture, say 200 x
    // 100, keeps its size.
    if (w == h)
        return QSizeF(320, 320);
    return QSizeF(w, h);
}

// Its effect lies in the two size fields; the picture comes back unchanged. Call it before
// initFilterCameraView whenever the picture has changed, or the new camera gets the old
// proportions.
QImage PhotoFilterViewController::praserImageSize(const QImage& image)
{
    const QSizeF size = previewSize(image, ShellOverlay::screenHeight());
    m_filterWidth = size.width();
    m_filterHeight = size.height();
    // Our pictures are stored upright already.
    return image;
}

// Maps a turn code to an angle; rotateBtnPress uses code 3, a turn by 90 degrees. Any code not
// listed gives a detached copy without a turn.
QImage PhotoFilterViewController::imageRotation(const QImage& image, int code)
{
    if (image.isNull())
        return image;
    switch (code) {
    case 3: return imaging::rotated(image, 90);
    case 2: return imaging::rotated(image, -90);
    case 1: return imaging::rotated(image, 180);
    default: return image.copy();
    }
}

// Replaces the camera and its preview. It is used for the first picture as well as after a turn or
// a crop, and relies on m_filterWidth and m_filterHeight being up to date. The old preview is
// taken out of the view first, so that two previews never lie on top of each other.
void PhotoFilterViewController::initFilterCameraView(const QImage& image, int type)
{
    if (m_videoCamera && m_videoCamera->previewView())
        m_videoCamera->previewView()->removeFromSuperview();
    m_videoCamera = std::make_unique<FilterCamera>(FilterCamera::SessionPreset::Photo, FilterCamera::Position::Back,
                                                   true, m_filterWidth, m_filterHeight);
    m_videoCamera->setRawImage(image);
    m_videoCamera->switchFilter(type);
    View* preview = m_videoCamera->previewView();
    // Each camera brings its own preview view, so the tap that hides the strip has to be attached
    // anew every time.
    new TapGestureRecognizer(preview, [this](GestureRecognizer*) { hideFilterScrollView(); });
    if (m_camerabgView) {
        m_camerabgView->setUserInteractionEnabled(true);
        // Under the strip, which lies over the picture area.
        m_camerabgView->addSubview(preview);
    }
}

// --- The strip -----------------------------------------------------------------------------

void PhotoFilterViewController::filterImagePressed(int row)
{
    // Remembered even without a camera, because turning and cropping pass it to the next one.
    m_currentType = row;
    if (m_videoCamera)
        m_videoCamera->switchFilter(row);
}

void PhotoFilterViewController::filterBtnPress()
{
    if (m_isFiltersViewVisible)
        hidefilterScrollView();
    else
        showfilterScrollView();
}

// Differs from hidefilterScrollView only by a capital letter and by its test. Taps on the picture
// come here; without the test, a tap with the strip already down would push it another
// kStripHeight lower.
void PhotoFilterViewController::hideFilterScrollView()
{
    if (m_isFiltersViewVisible)
        hidefilterScrollView();
}

// Moves the strip down from wherever it is, so it may run only while the strip is shown.
void PhotoFilterViewController::hidefilterScrollView()
{
    QPointer<View> back = m_filterbgAlphaView, strip = m_filterTypeView;
    // The blocks hold guarded pointers instead of this, so a view that has been deleted is simply
    // skipped.
    animate(kStripDuration, [back, strip] {
        if (back)
            back->setY(back->y() + kStripHeight);
        if (strip)
            strip->setY(strip->y() + kStripHeight);
    });
    // Set right away, not when the animation ends, so a quick second press already takes the
    // opposite direction.
    m_isFiltersViewVisible = false;
    if (m_filterbutton)
        m_filterbutton->setImage(Image::named(QStringLiteral("photoFilterNormal.png")), ControlStateNormal);
}

// The exact reverse of hidefilterScrollView: the same distance upwards, hence only for a hidden
// strip.
void PhotoFilterViewController::showfilterScrollView()
{
    QPointer<View> back = m_filterbgAlphaView, strip = m_filterTypeView;
    animate(kStripDuration, [back, strip] {
        if (back)
            back->setY(back->y() - kStripHeight);
        if (strip)
            strip->setY(strip->y() - kStripHeight);
    });
    m_isFiltersViewVisible = true;
    if (m_filterbutton)
        m_filterbutton->setImage(Image::named(QStringLiteral("photoFilterHighlighted.png")), ControlStateNormal);
}

// --- Turning and cropping ------------------------------------------------------------------

void PhotoFilterViewController::rotateBtnPress()
{
    if (!m_videoCamera)
        return;
    // Starts from the unfiltered picture, so the filter is not baked in. The turned picture
    // becomes the raw image of the next camera, and so repeated presses add up: two of them turn
    // it by 180 degrees.
    const QImage turned = imageRotation(m_videoCamera->rawImage(), 3);
    if (m_videoCamera->previewView())
        m_videoCamera->previewView()->removeFromSuperview();
    // A quarter turn swaps the sides, so the size must be worked out again. On a screen 568 high,
    // an 800 x 600 picture goes from a 320 x 240 preview to 320 x 426.7.
    const QImage upright = praserImageSize(turned);
    if (turned.isNull() || turned.width() == turned.height()) {
        m_filterWidth = 320;
        m_filterHeight = 320;
    }
    initFilterCameraView(upright, m_currentType);
}

// Passes the unfiltered picture to the crop screen; the result comes back through tailorImage, as
// this screen is its delegate.
void PhotoFilterViewController::tailorBtnPress()
{
    NavigationController* navi = navigationController();
    if (!navi || !m_videoCamera)
        return;
    auto* tailor = new PhotoTailorViewController;
    tailor->setDelegate(this);
    tailor->setTailorImage(m_videoCamera->rawImage());
    navi->pushViewController(tailor, true);
}

// The cropped picture replaces the raw image for good, with the current filter applied again.
// Later turns and crops start from it.
void PhotoFilterViewController::tailorImage(const QImage& image)
{
    const QImage upright = praserImageSize(image);
    initFilterCameraView(upright, m_currentType);
}

// --- Leaving -------------------------------------------------------------------------------

void PhotoFilterViewController::okBtnPress()
{
    const QImage result = m_videoCamera ? m_videoCamera->saveCurrentStillImage() : QImage();
    // Nothing empty leaves the editor: before the first render there is no
    // filtered picture yet.
    if (result.isNull()) {
        VBUtility::promptJustText(QString::fromUtf8(kFailureText));
        return;
    }
    m_filterImage = result;
    // What the screen needs once it is off the stack.
    const QImage picture = m_filterImage;
    PhotoFilterViewControllerDelegate* target = delegate();
    // Guarded, because the camera's stack may be deleted while the calls below run; the cast then
    // gives null and the method ends.
    QPointer<QObject> cameraNavi = m_cameraNavi;
    // Popping may end this screen's life, so from here on only the local copies are used, no
    // members.
    if (NavigationController* navi = navigationController())
        navi->popViewController(false);
    // A delegate that answers true has taken the picture. With false, or without a delegate, the
    // publish screen is opened on the camera's stack.
    if (target && target->PhotoFilterViewControllerHasResultImage(picture))
        return;
    auto* stack = qobject_cast<NavigationController*>(cameraNavi.data());
    if (!stack)
        return;
    ViewController* publish = ScreenRegistry::create(QStringLiteral("ContentWallPublishVC"));
    if (!publish)
        return;
    // The stack and the picture are handed over before the push, so they are in place when the
    // screen appears.
    ScreenRegistry::set(publish, "cameraNavi", QVariant::fromValue<QObject*>(stack));
    ScreenRegistry::set(publish, "img", QVariant::fromValue(picture));
    stack->pushViewController(publish, true);
}

// Leaves without calling the delegate, so the edits are dropped.
void PhotoFilterViewController::cancelBtnPress()
{
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}

// --- First-use guide -----------------------------------------------------------------------

void PhotoFilterViewController::showPhotoEditorPrompt()
{
    // Shows the guide until it has been dismissed once. The stored flag is written on dismissal,
    // not here, so a guide that was never tapped away can appear again; the second test prevents
    // two guides at once.
    if (UserDefaults::standard().boolForKey(QString::fromLatin1(kPromptDefaultsKey)) || m_guideImageView)
        return;
    const QImage picture(Bundle::pathForResource(QStringLiteral("images/photoEditorPromptimage@2x.png")));
    auto* guide = new ImageView;
    guide->setImage(Image(picture, 2.0));
    // The file holds two pixels per point, so half its pixel size gives the size on screen: 640
    // pixels make 320 points.
    guide->setBounds(QRectF(0, 0, picture.width() / 2.0, picture.height() / 2.0));
    const QSizeF screen = ShellOverlay::screenSize();
    // Centred in the picture area above the lower 50 points: (160, 259) on a 320 x 568 screen.
    guide->setCenter(QPointF(screen.width() / 2, (screen.height() - 50) / 2));
    guide->setUserInteractionEnabled(true);
    new TapGestureRecognizer(guide, [this](GestureRecognizer*) { removePhotoEditorPrompt(); });
    view()->addSubview(guide);
    m_guideImageView = guide;
}

void PhotoFilterViewController::removePhotoEditorPrompt()
{
    // Stored before the fade starts, so leaving the screen halfway through does not bring the
    // guide back.
    UserDefaults::standard().setBool(QString::fromLatin1(kPromptDefaultsKey), true);
    QPointer<ImageView> guide = m_guideImageView;
    if (!guide)
        return;
    animate(
        0.25, [guide] { if (guide) guide->setAlpha(0); },
        [guide](bool) {
            // The guide may have gone together with the screen during the fade, so it is tested
            // again before it is removed and deleted.
            if (guide) {
                guide->removeFromSuperview();
                guide->deleteLater();
            }
        });
}
