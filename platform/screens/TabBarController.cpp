/*
 * Shows one of several child view controllers at a time and paints the tab bar that switches
 * between them. A touch that goes down and up in the same cell reaches tapItem() through
 * onItemTapped; the delegate may refuse it there, and show() then swaps the views. Selection can
 * be set before the view exists: show() records the index and loadView() later puts the chosen
 * child on screen. Each tab's item hangs on its controller, and its changed signal makes the bar
 * repaint.
 */
#include "platform/screens/TabBarController.h"

#include <QPainter>

#include "platform/screens/NavigationController.h"
#include "platform/ui/Font.h"

namespace platform {

namespace {
const QColor kUnselected(0x92, 0x92, 0x92);
// Key of the dynamic property that ties an item to its controller; tabBarItemFor() must read and
// write under the same name.
const char* kItemProperty = "bobowoTabBarItem";
} // namespace

TabBarControllerDelegate::~TabBarControllerDelegate() = default;

// --- TabBarItem --------------------------------------------------------------------

TabBarItem::TabBarItem(QObject* parent) : QObject(parent) {}

TabBarItem::TabBarItem(const QString& title, const Image& image, const Image& selectedImage, QObject* parent)
    : QObject(parent), m_title(title), m_image(image), m_selectedImage(selectedImage)
{
}

// Like the other item setters, emits changed even when the value is the same, so a bar holding the
// item repaints each time.
void TabBarItem::setTitle(const QString& title)
{
    m_title = title;
    Q_EMIT changed();
}

void TabBarItem::setImage(const Image& image)
{
    m_image = image;
    Q_EMIT changed();
}

void TabBarItem::setSelectedImage(const Image& image)
{
    m_selectedImage = image;
    Q_EMIT changed();
}

void TabBarItem::setBadgeValue(const QString& badge)
{
    m_badge = badge;
    Q_EMIT changed();
}

void TabBarItem::setImageInsets(const EdgeInsets& insets)
{
    m_imageInsets = insets;
    Q_EMIT changed();
}

// --- TabBar ------------------------------------------------------------------------

TabBar::TabBar(QWidget* parent) : View(QRectF(0, 0, 320, kHeight), parent) {}

// Leaves out entries that have become null, so a position in this list can differ from the cell
// index used by rectForItem().
QList<TabBarItem*> TabBar::items() const
{
    QList<TabBarItem*> out;
    for (const auto& i : m_items)
        if (i)
            out << i.data();
    return out;
}

void TabBar::setItems(const QList<TabBarItem*>& items)
{
    // Items may stay in the new list. Without dropping the old connections first, each call would
    // add another repaint connection for them.
    for (const auto& i : m_items)
        if (i)
            disconnect(i, nullptr, this, nullptr);
    m_items.clear();
    for (TabBarItem* i : items) {
        m_items << i;
        connect(i, &TabBarItem::changed, this, [this] { setNeedsDisplay(); });
    }
    setNeedsDisplay();
}

// The index isn't checked: one that matches no cell, such as -1, just leaves every item in the
// unselected colour.
void TabBar::setSelectedIndex(int index)
{
    m_selected = index;
    setNeedsDisplay();
}

void TabBar::setTintColor(const QColor& color)
{
    m_tint = color;
    setNeedsDisplay();
}

void TabBar::setBarTintColor(const QColor& color)
{
    m_barTint = color;
    setNeedsDisplay();
}

void TabBar::setBackgroundImage(const Image& image)
{
    m_background = image;
    setNeedsDisplay();
}

void TabBar::setSelectionIndicatorImage(const Image& image)
{
    m_indicator = image;
    setNeedsDisplay();
}

void TabBar::setTranslucent(bool on)
{
    m_translucent = on;
    setNeedsDisplay();
}

// Splits the width evenly: 320 points and 4 items give cells 80 wide, so index 2 covers x 160 to
// 240. The range check also covers an empty bar, where the division would be by zero.
QRectF TabBar::rectForItem(int index) const
{
    const int n = int(m_items.size());
    if (index < 0 || index >= n)
        return QRectF();
    const qreal w = width() / n;
    return QRectF(index * w, 0, w, height());
}

void TabBar::drawRect(QPainter& p, const QRectF& r)
{
    // A background image replaces the bar colour, the translucency and the top hairline together;
    // an invalid bar tint falls back to light grey.
    if (!m_background.isNull()) {
        m_background.draw(p, r);
    } else {
        QColor c = m_barTint.isValid() ? m_barTint : QColor(0xF7, 0xF7, 0xF7);
        if (m_translucent)
            c.setAlphaF(c.alphaF() * 0.9);
        p.fillRect(r, c);
        // One device pixel tall, whatever the screen scale.
        p.fillRect(QRectF(r.x(), r.y(), r.width(), 1.0 / kMainScreenScale), QColor(0, 0, 0, 77));
    }
    const QFont font = Font::systemFont(10).qfont();
    for (int i = 0; i < m_items.size(); ++i) {
        TabBarItem* item = m_items[i];
        // A vanished item leaves its cell blank; the others keep their places because the cells
        // are counted from m_items.
        if (!item)
            continue;
        const QRectF cell = rectForItem(i);
        const bool selected = i == m_selected;
        if (selected && !m_indicator.isNull())
            m_indicator.draw(p, QRectF(cell.center().x() - m_indicator.width() / 2, 0, m_indicator.width(), cell.height()));
        const QColor colour = selected ? m_tint : kUnselected;
        Image picture = selected && !item->selectedImage().isNull() ? item->selectedImage() : item->image();
        if (!picture.isNull()) {
            // Pictures without a selected version take the bar's colours.
            if (!(selected && !item->selectedImage().isNull()))
                picture = picture.tinted(colour);
            const EdgeInsets in = item->imageInsets();
            QSizeF s = picture.size();
            // Only the height triggers scaling, but the result must fit 30 by 30: a 60x40 picture
            // becomes 30x20, while a 40x25 one keeps its size.
            if (s.height() > 30)
                s.scale(30, 30, Qt::KeepAspectRatio);
            // Insets move the picture and never resize it: top 6 with bottom -6 pushes it 12
            // points down.
            const QRectF pr(cell.center().x() - s.width() / 2 + in.left - in.right, 4 + in.top - in.bottom, s.width(),
                            s.height());
            picture.draw(p, pr);
        }
        if (!item->title().isEmpty()) {
            p.setFont(font);
            p.setPen(colour);
            p.drawText(QRectF(cell.x(), cell.bottom() - 15, cell.width(), 13), Qt::AlignHCenter | Qt::AlignBottom,
                       item->title());
        }
        if (!item->badgeValue().isEmpty()) {
            QFont bf = Font::systemFont(13).qfont();
            // The badge grows with its text plus 10 points of padding but is never narrower than
            // its height of 18, so with corner radius 9 a short value sits in a circle.
            const qreal bw = std::max<qreal>(18, QFontMetricsF(bf).horizontalAdvance(item->badgeValue()) + 10);
            const QRectF badge(cell.center().x() + 6, 2, bw, 18);
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xFF, 0x3B, 0x30));
            p.drawRoundedRect(badge, 9, 9);
            p.setPen(Qt::white);
            p.setFont(bf);
            p.drawText(badge, Qt::AlignCenter, item->badgeValue());
            p.restore();
        }
    }
}

void TabBar::touchesBegan(const TouchSet& touches, const TouchEvent&)
{
    const QPointF at = touches.first()->locationInView(this);
    m_pressed = -1;
    // QRectF::contains() counts the edges, so a touch exactly between two cells matches both; with
    // no break in the loop, the right-hand one wins.
    for (int i = 0; i < m_items.size(); ++i)
        if (rectForItem(i).contains(at))
            m_pressed = i;
}

void TabBar::touchesEnded(const TouchSet& touches, const TouchEvent&)
{
    const QPointF at = touches.first()->locationInView(this);
    // The pressed cell is cleared before the callback runs, so whatever the callback sets off
    // starts from a clean state. Lifting outside the cell where the touch began selects nothing.
    const int pressed = m_pressed;
    m_pressed = -1;
    if (pressed >= 0 && rectForItem(pressed).contains(at) && onItemTapped)
        onItemTapped(pressed);
}

// --- TabBarController -----------------------------------------------------------------

TabBarController::TabBarController(QObject* parent) : ViewController(parent) {}

TabBarControllerDelegate* TabBarController::delegate() const
{
    // A delegate that is a QObject is tracked by a guarded pointer; once that goes null, the raw
    // pointer dangles and must not be returned. Other delegates have to be unset by their owner
    // before they die.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void TabBarController::setDelegate(TabBarControllerDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

// Creates the item on first use and returns the same one afterwards. The controller is its parent,
// so the two die together. The title is copied only at creation.
TabBarItem* TabBarController::tabBarItemFor(ViewController* vc)
{
    if (!vc)
        return nullptr;
    auto* item = vc->property(kItemProperty).value<TabBarItem*>();
    if (!item) {
        item = new TabBarItem(vc);
        item->setTitle(vc->title());
        vc->setProperty(kItemProperty, QVariant::fromValue(item));
    }
    return item;
}

QList<ViewController*> TabBarController::viewControllers() const
{
    QList<ViewController*> out;
    for (const auto& vc : m_controllers)
        if (vc)
            out << vc.data();
    return out;
}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers, bool)
{
    // Must be read before m_controllers is rebuilt, since the selection is an index into the old
    // list.
    ViewController* old = selectedViewController();
    const bool visible = isAppearing();
    for (ViewController* vc : viewControllers()) {
        if (!controllers.contains(vc)) {
            // A shown controller that is being dropped gets its whole disappearance pair here,
            // because show() later starts with no previous controller.
            if (vc == old && visible) {
                vc->beginAppearanceTransition(false, false);
                vc->endAppearanceTransition();
            }
            if (vc->isViewLoaded())
                vc->view()->setHidden(true);
            vc->removeFromParentViewController();
            // Dropping a controller from the list destroys it, so callers must not keep using it.
            // The deferred delete lets code still running inside it finish.
            vc->deleteLater();
        }
    }
    m_controllers.clear();
    QList<TabBarItem*> items;
    for (ViewController* vc : controllers) {
        if (!vc)
            continue;
        if (vc->parentViewController() != this)
            addChildViewController(vc);
        m_controllers << vc;
        items << tabBarItemFor(vc);
    }
    if (m_tabBar)
        m_tabBar->setItems(items);
    // The shown controller stays selected at its new position: with C selected, going from A, B, C
    // to C, D gives index 0. If it is gone, the first one is taken.
    const int keep = int(m_controllers.indexOf(old));
    // Resetting the index keeps show() from returning early when the new index equals the old one.
    m_selected = -1;
    if (!m_controllers.isEmpty())
        show(keep >= 0 ? keep : 0);
}

ViewController* TabBarController::selectedViewController() const
{
    if (m_selected < 0 || m_selected >= m_controllers.size())
        return nullptr;
    return m_controllers[m_selected];
}

void TabBarController::setSelectedIndex(int index)
{
    if (index < 0 || index >= m_controllers.size())
        return;
    show(index);
}

void TabBarController::setSelectedViewController(ViewController* vc)
{
    // A controller that isn't in the list gives -1, which setSelectedIndex() ignores.
    setSelectedIndex(int(m_controllers.indexOf(vc)));
}

TabBar* TabBarController::tabBar()
{
    // Asking for the view first makes loadView() run, which creates the bar.
    view();
    return m_tabBar;
}

void TabBarController::setTabBarHidden(bool hidden)
{
    // Remembered so that loadView() can apply it if the bar doesn't exist yet. The content needs
    // no new layout, as it already fills the full height.
    m_tabBarHidden = hidden;
    if (m_tabBar)
        m_tabBar->setHidden(hidden);
}

void TabBarController::loadView()
{
    auto* v = new View(QRectF(0, 0, 320, 568));
    setView(v);
    m_tabBar = new TabBar(v);
    m_tabBar->setHidden(m_tabBarHidden);
    m_tabBar->onItemTapped = [this](int i) { tapItem(i); };
    QList<TabBarItem*> items;
    for (ViewController* vc : viewControllers())
        items << tabBarItemFor(vc);
    m_tabBar->setItems(items);
    m_tabBar->setSelectedIndex(m_selected);
    connect(v, &View::frameChanged, this, [this] { layoutContent(); });
    if (ViewController* vc = selectedViewController()) {
        // Inserting below the bar keeps the bar on top, where it stays visible and touchable.
        v->insertSubviewBelow(vc->view(), m_tabBar);
        vc->view()->setHidden(false);
    }
    layoutContent();
}

void TabBarController::layoutContent()
{
    if (!m_view)
        return;
    const QSizeF s = m_view->size();
    m_tabBar->setFrame(QRectF(0, s.height() - TabBar::kHeight, s.width(), TabBar::kHeight));
    // Content runs under the translucent bar, as on the platform.
    if (ViewController* vc = selectedViewController(); vc && vc->isViewLoaded())
        vc->view()->setFrame(QRectF(QPointF(), s));
}

// Only the selected child is reported, so hidden tabs get no appearance calls when this controller
// itself appears or disappears.
QList<ViewController*> TabBarController::childrenForAppearance() const
{
    if (ViewController* vc = selectedViewController())
        return {vc};
    return {};
}

void TabBarController::show(int index)
{
    if (index == m_selected)
        return;
    ViewController* from = selectedViewController();
    ViewController* to = m_controllers.value(index);
    m_selected = index;
    if (m_tabBar)
        m_tabBar->setSelectedIndex(index);
    // Before the view is loaded only the index is recorded; loadView() does the rest.
    if (!isViewLoaded() || !to)
        return;
    const bool visible = isAppearing();
    View* toView = to->view();
    m_view->insertSubviewBelow(toView, m_tabBar);
    toView->setFrame(QRectF(QPointF(), m_view->size()));
    toView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Both transitions begin before the views swap and end after it, so each controller's
    // callbacks enclose the change. While this controller is off screen the views swap without
    // them.
    if (visible) {
        if (from)
            from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
    }
    toView->setHidden(false);
    if (from && from->isViewLoaded())
        from->view()->setHidden(true);
    if (visible) {
        if (from)
            from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
}

// Only taps ask and tell the delegate; setSelectedIndex() goes straight to show().
void TabBarController::tapItem(int index)
{
    ViewController* vc = m_controllers.value(index);
    if (!vc)
        return;
    if (TabBarControllerDelegate* d = delegate()) {
        if (!d->shouldSelectViewController(this, vc))
            return;
    }
    if (index == m_selected) {
        // A second tap on the shown tab takes its stack back to the root.
        if (auto* nav = qobject_cast<NavigationController*>(vc))
            nav->popToRootViewController(true);
    } else {
        show(index);
    }
    // Looked up again because the selection may have destroyed or replaced the delegate. It is
    // also told about a repeated tap on the current tab.
    if (TabBarControllerDelegate* d = delegate())
        d->didSelectViewController(this, vc);
}

} // namespace platform
