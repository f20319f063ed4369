/*
 * Holds the root screen's view at the bottom, whatever is added later above it, and the status bar
 * kept in front by didAddSubview. The root hears appearance calls when it is swapped while the
 * window is on screen, and when the window itself comes or goes. The front controller, found by
 * following presented and child screens from the root, decides the status bar's look. Taps on the
 * bar come back as scrollToTop, and its spinner can follow the running requests.
 */
#include "platform/screens/Window.h"

#include <QPainter>
#include <QTime>

#include "platform/foundation/Http.h"
#include "platform/screens/ScrollView.h"
#include "platform/ui/Font.h"

namespace platform {

namespace {
// A weak pointer, so a key window that has been destroyed reads as null.
QPointer<Window>& keyWindowSlot()
{
    static QPointer<Window> key;
    return key;
}

// Checks the view and all its ancestors, since one hidden or nearly transparent ancestor is enough
// to make it unseen.
bool reallyShown(const View* v)
{
    for (; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() <= 0.01)
            return false;
    }
    return true;
}

void collectScrollViews(View* v, QList<ScrollView*>& out)
{
    // Skips a whole branch at once. This covers the views below the starting one; reallyShown
    // later adds the ancestors above it.
    if (v->isHidden() || v->alpha() <= 0.01)
        return;
    if (auto* sv = qobject_cast<ScrollView*>(v); sv && sv->scrollsToTop())
        out << sv;
    for (View* c : v->subviews())
        collectScrollViews(c, out);
}
} // namespace

// --- StatusBar -----------------------------------------------------------------------

StatusBar::StatusBar(QWidget* parent) : View(QRectF(0, 0, 320, kHeight), parent)
{
    // Twelve steps of 80 ms make one turn in 960 ms.
    m_spin.setInterval(80);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % 12;
        setNeedsDisplay();
    });
}

void StatusBar::setStyle(StatusBarStyle style)
{
    m_style = style;
    setNeedsDisplay();
}

void StatusBar::setNetworkActivityIndicatorVisible(bool visible)
{
    // Starting a running timer would restart its interval, so repeated calls with the same value
    // stop here.
    if (m_spinning == visible)
        return;
    m_spinning = visible;
    if (visible)
        m_spin.start();
    else
        m_spin.stop();
    setNeedsDisplay();
}

void StatusBar::drawRect(QPainter& p, const QRectF& r)
{
    const QColor ink = m_style == StatusBarStyle::LightContent ? QColor(Qt::white) : QColor(Qt::black);
    p.setPen(ink);
    p.setFont(Font::boldSystemFont(12).qfont());
    p.drawText(r, Qt::AlignCenter, QTime::currentTime().toString(QStringLiteral("HH:mm")));
    p.setFont(Font::systemFont(12).qfont());
    p.drawText(r.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("啵啵窝"));
    // Battery.
    p.setRenderHint(QPainter::Antialiasing);
    // In a bar 320 wide the battery spans x 290 to 312, which leaves 8 at the right edge.
    const QRectF battery(r.right() - 30, r.center().y() - 4.5, 22, 9);
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(battery, 2, 2);
    p.fillRect(battery.adjusted(1.5, 1.5, -1.5, -1.5), ink);
    if (m_spinning) {
        // Twelve spokes, the brightest turning.
        const QPointF c(52, r.center().y());
        for (int i = 0; i < 12; ++i) {
            QColor spoke = ink;
            // Opacity runs from 0.25 at spoke m_phase up to 1.0 at the spoke just before it. With
            // m_phase 3, spoke 3 gets 0.25 and spoke 2 gets 1.0. Adding 12 keeps the remainder
            // from going negative when i is below m_phase.
            spoke.setAlphaF(0.25 + 0.75 * (((i - m_phase + 12) % 12) / 11.0));
            p.setPen(QPen(spoke, 1.5, Qt::SolidLine, Qt::RoundCap));
            // Spokes stand 30 degrees apart; as y grows downwards, rising i goes clockwise.
            const qreal a = i * M_PI / 6;
            p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 3, c + QPointF(std::cos(a), std::sin(a)) * 6);
        }
    }
}

void StatusBar::touchesEnded(const TouchSet&, const TouchEvent&)
{
    if (onTap)
        onTap();
}

// --- Window -----------------------------------------------------------------------------

Window::Window(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    setBackgroundColor(Color::blackColor());
    setClipsToBounds(true);
    m_statusBar = new StatusBar(this);
    m_statusBar->onTap = [this] { scrollToTop(); };
    // The spinner follows the running requests.
    connect(&HttpActivity::instance(), &HttpActivity::runningCountChanged, this,
            [this](int count) {
                if (m_followRequests)
                    m_statusBar->setNetworkActivityIndicatorVisible(count > 0);
            });
}

void Window::setNetworkActivityFollowsRequests(bool on)
{
    m_followRequests = on;
    // The signal reports only changes, so requests already running have to be picked up here.
    // Switching off leaves the spinner as it is, for the caller to set.
    if (on)
        m_statusBar->setNetworkActivityIndicatorVisible(HttpActivity::instance().runningCount() > 0);
}

Window::~Window()
{
    // Deleted here while the window is still whole, instead of among the other children in the
    // base destructor. The controller's destructor deletes its view too.
    if (m_root)
        delete m_root.data();
}

Window* Window::keyWindow()
{
    return keyWindowSlot().data();
}

void Window::makeKeyAndVisible()
{
    keyWindowSlot() = this;
    // The window can be a top-level widget or sit inside a host widget; in the second case the
    // host's top-level widget is the one to show.
    if (QWidget::window() == this)
        show();
    else
        QWidget::window()->show();
    updateStatusBarAppearance();
}

// The old root finishes disappearing before the new one begins to appear. Off screen neither hears
// anything here, and didMoveToWindow makes the calls once the window is shown. The old controller
// is hidden at once and deleted later.
void Window::setRootViewController(ViewController* vc)
{
    if (m_root == vc)
        return;
    ViewController* old = m_root;
    const bool shown = isInWindow();
    if (old) {
        if (shown) {
            old->beginAppearanceTransition(false, false);
            old->endAppearanceTransition();
        }
        if (old->isViewLoaded())
            old->view()->setHidden(true);
        old->deleteLater();
    }
    m_root = vc;
    if (!vc)
        return;
    // Gives the window ownership without setting a parent controller, so the root stays the
    // outermost screen when presentViewController climbs.
    vc->QObject::setParent(this);
    View* v = vc->view();
    v->setFrame(QRectF(QPointF(), size()));
    v->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    if (shown)
        vc->beginAppearanceTransition(true, false);
    // Index 0 puts the view below overlays and the status bar. It goes in between the begin and
    // end calls, so viewWillAppear comes before the view is in the window and viewDidAppear after.
    insertSubview(v, 0);
    v->setHidden(false);
    if (shown)
        vc->endAppearanceTransition();
    updateStatusBarAppearance();
}

void Window::didMoveToWindow()
{
    View::didMoveToWindow();
    if (!m_root)
        return;
    // If the root is already in the matching state, begin is ignored and end finds nothing to
    // settle, so no call is repeated.
    m_root->beginAppearanceTransition(isInWindow(), false);
    m_root->endAppearanceTransition();
}

void Window::addOverlay(View* view)
{
    if (view)
        addSubview(view);
}

QList<View*> Window::overlays() const
{
    QList<View*> out;
    // Asks whether the view is loaded first, because view() would otherwise create one just for
    // this comparison.
    View* rootView = m_root && m_root->isViewLoaded() ? m_root->view() : nullptr;
    for (View* v : subviews()) {
        if (v == m_statusBar || v == rootView)
            continue;
        // Presented screens' views are not overlays.
        bool presented = false;
        for (ViewController* p = m_root ? m_root->presentedViewController() : nullptr; p; p = p->presentedViewController())
            presented = presented || (p->isViewLoaded() && p->view() == v);
        if (!presented)
            out << v;
    }
    return out;
}

void Window::didAddSubview(View* subview)
{
    View::didAddSubview(subview);
    // m_raising keeps the raise from setting off another one should it report back here. The
    // pointer test covers subviews that arrive before the bar exists.
    if (subview != m_statusBar && !m_raising && m_statusBar) {
        m_raising = true;
        bringSubviewToFront(m_statusBar);
        m_raising = false;
    }
}

void Window::layoutSubviews()
{
    m_statusBar->setFrame(QRectF(0, 0, width(), StatusBar::kHeight));
}

// At each level a presented screen goes before a child. If a container has top child T and
// presents P, the walk goes on to P and T is not asked.
ViewController* Window::frontViewController() const
{
    ViewController* vc = m_root;
    while (vc) {
        if (ViewController* p = vc->presentedViewController()) {
            vc = p;
            continue;
        }
        if (ViewController* c = vc->childViewControllerForStatusBarStyle()) {
            vc = c;
            continue;
        }
        break;
    }
    return vc;
}

void Window::updateStatusBarAppearance()
{
    ViewController* front = frontViewController();
    // Without a root the bar keeps its last look.
    if (!front)
        return;
    m_statusBar->setStyle(front->preferredStatusBarStyle());
    m_statusBar->setHidden(front->prefersStatusBarHidden());
}

bool Window::scrollToTop()
{
    QList<ScrollView*> found;
    for (View* v : subviews()) {
        if (v != m_statusBar)
            collectScrollViews(v, found);
    }
    // Leaves out scroll views that cannot be seen because the window or something above it is
    // hidden.
    QList<ScrollView*> shown;
    for (ScrollView* sv : found)
        if (reallyShown(sv))
            shown << sv;
    // As on the platform: only when exactly one scroll view asks for it.
    if (shown.size() != 1)
        return false;
    // With a root list hidden under a presented list, one candidate remains and scrolls. Two lists
    // side by side give false, and nothing moves.
    return shown.first()->scrollToTopFromStatusBar();
}

} // namespace platform
