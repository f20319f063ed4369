/*
 * Runs a screen that cuts a photo to a square or a free shape. The photo and the delegate are set
 * from outside; viewDidLoad() then finds the layout's views by object name, places them and builds
 * the first crop view. Switching the segment replaces that crop view with one of the other type,
 * and OK asks the current one for its cut. Views missing from the layout are skipped.
 */
#include "publish/PhotoTailorViewController.h"

#include "core/shell/ShellOverlay.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Font.h"

using namespace platform;

PhotoTailorViewController::PhotoTailorViewController(QObject* parent) : VBFilterViewController(parent) {}

void PhotoTailorViewController::loadView() { setView(loadLayoutView(QStringLiteral("PhotoTailorViewController"))); }

// The photo area's frame, the bottom bar's top and both kinds of crop view take their size from
// here, so they stay aligned. A screen height of 568 gives 320 by 518, with the bar at y 518.
QSizeF PhotoTailorViewController::cropAreaSize() const { return QSizeF(320, ShellOverlay::screenHeight() - 50); }

Button* PhotoTailorViewController::backButton() const
{
    // Null until the view is loaded, and also when the layout has no button of this name.
    return isViewLoaded() ? const_cast<PhotoTailorViewController*>(this)->view()->findChild<Button*>(QStringLiteral("backButton")) : nullptr;
}

Button* PhotoTailorViewController::okButton() const
{
    return isViewLoaded() ? const_cast<PhotoTailorViewController*>(this)->view()->findChild<Button*>(QStringLiteral("okButton")) : nullptr;
}

void PhotoTailorViewController::viewDidLoad()
{
    VBFilterViewController::viewDidLoad();
    View* v = view();
    m_tailorView = v->findChild<View*>(QStringLiteral("tailorView"));
    m_tailoActionbgView = v->findChild<View*>(QStringLiteral("tailoActionbgView"));
    m_leftLineView = v->findChild<View*>(QStringLiteral("leftLineView"));
    m_rightLineView = v->findChild<View*>(QStringLiteral("rightLineView"));
    m_segmentedControl = v->findChild<SegmentedControl*>(QStringLiteral("segmentedControl"));

    for (View* line : {m_leftLineView.data(), m_rightLineView.data()}) {
        if (!line)
            continue;
        line->setWidth(0.5);
        line->setBackgroundColor(colorWithHex(0xB7B7B7));
    }
    const qreal area = cropAreaSize().height();
    if (m_tailorView)
        m_tailorView->setFrame(QRectF(0, 0, 320, area));
    if (m_tailoActionbgView)
        m_tailoActionbgView->setY(area);
    if (m_segmentedControl) {
        // Titles are added only when the layout brings no segments. Their order matters:
        // segmentChange() reads index 1 as free and anything else as square.
        if (m_segmentedControl->numberOfSegments() == 0) {
            m_segmentedControl->insertSegment(QStringLiteral("方形"), 0);
            m_segmentedControl->insertSegment(QStringLiteral("自由"), 1);
        }
        m_segmentedControl->setTintColor(colorWithHex(0xB7B7B7).qcolor());
        TitleTextAttributes normal;
        normal.color = colorWithHex(0xB7B7B7).qcolor();
        normal.font = Font::systemFont(15);
        m_segmentedControl->setTitleTextAttributes(normal, ControlStateNormal);
        // The chosen segment's title stays readable on the tint.
        TitleTextAttributes selected;
        selected.color = QColor(Qt::white);
        selected.font = Font::systemFont(15);
        m_segmentedControl->setTitleTextAttributes(selected, ControlStateSelected);
        // Selected before the target is attached, so this first choice does not reach
        // segmentChange() through it.
        m_segmentedControl->setSelectedSegmentIndex(0);
        m_segmentedControl->addTarget(this, [this](Control*) { segmentChange(); }, ControlEventValueChanged);
    }
    if (Button* back = backButton())
        back->addTarget(this, [this](Control*) { backBtnPress(); }, ControlEventTouchUpInside);
    if (Button* ok = okButton())
        ok->addTarget(this, [this](Control*) { okBtnPress(); }, ControlEventTouchUpInside);

    // Type 0 matches the segment selected above. The photo is read here, so it has to be set
    // before the view loads; one set later shows up at the next segment change.
    m_showImgView = new ImageTailorCropView(m_tailorImage, cropAreaSize(), 0);
    if (m_tailorView)
        m_tailorView->addSubview(m_showImgView);
}

void PhotoTailorViewController::segmentChange()
{
    // A missing control or no selection falls back to 0, the square.
    const int type = m_segmentedControl && m_segmentedControl->selectedSegmentIndex() == 1 ? 1 : 0;
    QPointer<ImageTailorCropView> previous = m_showImgView;
    m_showImgView = new ImageTailorCropView(m_tailorImage, cropAreaSize(), type);
    if (m_tailorView)
        m_tailorView->addSubview(m_showImgView);
    // The new view covers the old one exactly; the old one goes.
    if (previous) {
        previous->removeFromSuperview();
        previous->deleteLater();
    }
}

void PhotoTailorViewController::backBtnPress()
{
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}

void PhotoTailorViewController::okBtnPress()
{
    // The cut and the delegate are taken into locals before the pop, so the steps after it need
    // nothing from this screen. Without a crop view the cut is a null image, and the delegate
    // still receives it.
    const QImage cut = m_showImgView ? m_showImgView->getCroppedImage() : QImage();
    TailorImageFilterdelegate* target = delegate();
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
    if (target)
        target->tailorImage(cut);
}
