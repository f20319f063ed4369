/*
 * Builds a drop-down panel when its view loads, then raises it over a host view each time it is
 * shown. Setup stacks a full-size mask, the panel above it and, last, the slider that the subclass
 * makes. Showing refits the view to the host and animates the panel up from below the bottom edge.
 * Confirm and mask taps both report through the subclass's virtuals first and take the view out of
 * the host afterwards.
 */
#include "nearby/services/FilterPanelVC.h"

#include "core/shell/ShellOverlay.h"
#include "platform/interaction/Animation.h"
#include "platform/ui/Font.h"
#include "widgets/SteppedSlider.h"

using namespace platform;

FilterPanelVC::FilterPanelVC(qreal tabBarHeight, QObject* parent)
    : OtherBaseViewController(parent), m_tabBarHeight(int(tabBarHeight))
{
}

FilterPanelVC::~FilterPanelVC() = default;

void FilterPanelVC::loadView()
{
    auto* view = new View(QRectF(QPointF(0, 0), ShellOverlay::screenSize() - QSizeF(0, m_tabBarHeight)));
    view->setClipsToBounds(true);
    setView(view);
}

void FilterPanelVC::viewDidLoad()
{
    OtherBaseViewController::viewDidLoad();
    setupContentView(view());
}

void FilterPanelVC::setupContentView(View* view)
{
    view->setClipsToBounds(true);

    m_controlMask = new Control(view->bounds());
    m_controlMask->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Turns null once the controller is destroyed, so a tap on a control that outlives it does
    // nothing.
    QPointer<FilterPanelVC> self(this);
    m_controlMask->addAction(ControlEventTouchUpInside, [self](Control*) {
        if (self)
            self->dismissMask();
    });
    view->addSubview(m_controlMask);

    m_contentView = new View(QRectF(0, 0, view->width(), kPanelHeight));
    m_contentView->setAutoresizingMask(FlexibleWidth);
    m_contentView->setBackgroundColor(Color::colorWithHex(kPanelColor, 0.9));
    view->addSubview(m_contentView);

    m_titleLabel = new Label(QRectF(0, 0, 60, 40));
    m_titleLabel->setBackgroundColor(Color::clearColor());
    m_titleLabel->setText(panelTitle());
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setTextColor(QColor(0x80, 0x80, 0x80));
    m_titleLabel->setFont(Font::helveticaLight(14));
    m_contentView->addSubview(m_titleLabel);

    m_confirmButton = new Button(QRectF(m_contentView->width() - 60, 5, 60, 30));
    m_confirmButton->setAutoresizingMask(FlexibleLeftMargin);
    m_confirmButton->setImage(Image::named(QStringLiteral("btn_confirm.png")), ControlStateNormal);
    m_confirmButton->addAction(ControlEventTouchUpInside, [self](Control*) {
        if (self)
            self->confirmStart();
    });
    m_contentView->addSubview(m_confirmButton);

    // Laid out for a 320-point screen: 10 points each side.
    QRectF sliderFrame = kSliderFrame;
    // A 320 wide panel gives max(300, 320 - 20) = 300, a 400 wide one gives 380. Below 320 the
    // width stays at 300.
    sliderFrame.setWidth(qMax(kSliderFrame.width(), m_contentView->width() - 2 * kSliderFrame.x()));
    if (SteppedSlider* slider = makeSlider(sliderFrame))
        m_contentView->addSubview(slider);
}

void FilterPanelVC::showInView(View* host)
{
    View* own = view();
    if (!own->superview() && host)
        host->addSubview(own);
    m_isShow = true;
    // Over the host down to its filter bar, whatever size the host has.
    if (View* over = own->superview())
        own->setFrame(QRectF(0, 0, over->width(), qMax<qreal>(0, over->height() - m_tabBarHeight)));
    // Ends a rise still running, then starts again from just below the view, which clips what lies
    // outside it. With a view 400 high the panel moves from y 400 to 280.
    Animations::removeAllAnimations(m_contentView);
    m_contentView->setY(own->height());
    QPointer<View> panel(m_contentView);
    const qreal top = own->height() - kPanelHeight;
    animate(kDuration, [panel, top] {
        if (panel)
            panel->setY(top);
    });
}

void FilterPanelVC::confirmStart()
{
    // The delegate told by confirmValue() may delete this controller, so the pointer is checked
    // before dismiss() touches any member.
    QPointer<FilterPanelVC> self(this);
    confirmValue();
    if (self)
        dismiss();
}

void FilterPanelVC::dismissMask()
{
    QPointer<FilterPanelVC> self(this);
    reportNothing();
    if (self)
        dismiss();
}

void FilterPanelVC::dismiss()
{
    m_isShow = false;
    if (isViewLoaded() && view()->superview())
        view()->removeFromSuperview();
}
