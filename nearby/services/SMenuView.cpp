/*
 * Builds a grid of kind buttons over a full-size tap area and slides it open by animating the
 * height of a clipping container. A button's tag ties it to its kind: setup writes it, kindButton
 * looks it up and buttonDown turns it back into an index. The buttons are made once and reused
 * each time the menu is shown.
 */
#include "nearby/services/SMenuView.h"

#include "core/shell/ShellOverlay.h"
#include "nearby/services/ServiceKinds.h"
#include "platform/interaction/Animation.h"
#include "platform/ui/Color.h"

using namespace platform;

SMenuView::SMenuView(QWidget* parent) : View(QRectF(QPointF(0, 0), ShellOverlay::screenSize()), parent)
{
    // Added before the grid, so it lies beneath it and gets the taps that miss the buttons.
    m_bgView = new Control(bounds(), this);
    m_bgView->setBackgroundColor(Color::clearColor());
    m_bgView->addTarget(this, [this](Control*) { dismiss(); }, ControlEventTouchUpInside);
    m_contentView = new View(QRectF(0, 0, width(), 0), this);
    m_contentView->setClipsToBounds(true);
    setupContentView();
}

Button* SMenuView::kindButton(int index) const
{
    if (!m_contentView || index < 0 || index >= service_kinds::kCount)
        return nullptr;
    return qobject_cast<Button*>(m_contentView->viewWithTag(kFirstButtonTag + index));
}

void SMenuView::setupContentView()
{
    for (int i = 0; i < service_kinds::kCount; ++i) {
        Button* button = kindButton(i);
        if (!button) {
            button = new Button(ButtonType::Custom, m_contentView);
            button->setTag(kFirstButtonTag + i);
            button->setBackgroundColor(Color::white(1.0, 0.9));
            button->setImage(Image::named(QStringLiteral("turnplate_btn%1.png").arg(i + 1)), ControlStateNormal);
            const Image pressed = Image::named(QStringLiteral("turnplate_btn_press%1.png").arg(i + 1));
            button->setImage(pressed, ControlStateHighlighted);
            button->setImage(pressed, ControlStateSelected);
            button->addTarget(this, [this](Control* sender) { buttonDown(sender); }, ControlEventTouchUpInside);
        }
        // Four to a row: index 6 gives column 2, row 1, so its corner is at (160, 80). Twelve
        // kinds fill three rows, 240 points, which is kGridHeight.
        button->setFrame(QRectF(kButtonSide * (i % kColumns), kButtonSide * (i / kColumns), kButtonSide, kButtonSide));
        button->setSelected(i == m_selectedIndex);
    }
}

void SMenuView::showInView(View* view, qreal viewY)
{
    if (!view)
        return;
    setupContentView();
    // Starts closed; the container clips, so the buttons stay hidden until the height grows.
    m_contentView->setHeight(0);
    view->addSubview(this);
    setY(viewY + kBarsHeight);
    QPointer<View> grid = m_contentView;
    animate(kDuration, [grid] {
        if (grid)
            grid->setHeight(kGridHeight);
    });
}

void SMenuView::dismiss()
{
    if (superview())
        removeFromSuperview();
}

void SMenuView::buttonDown(Control* sender)
{
    if (!sender)
        return;
    // Tag 103 gives index 3. The buttons' selected look is refreshed by the next setupContentView,
    // not here.
    m_selectedIndex = sender->tag() - kFirstButtonTag;
    if (MenuViewDelegate* d = m_delegate.get())
        d->menuViewDidSelectedAtIndex(this, m_selectedIndex);
}
