/*
 * Shows the media panel over a dimmed background and takes itself off the screen once a choice is
 * made or the background is pressed. Entering a window starts the slide-in; every way out goes
 * through menuHideAction(), whose finished animation removes and releases the view. The panel
 * reports choices to this view as its delegate, and choose() hands them on to the outer delegate
 * by method name.
 */
#include "publish/VBCameraMenu.h"

#include "core/session/DataCenter.h"
#include "core/shell/ShellOverlay.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Overlay.h"

using namespace platform;

VBCameraMenu::VBCameraMenu(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    m_bgControl = new Control;
    m_bgControl->setFrame(bounds());
    m_bgControl->setBackgroundColor(Color::blackColor());
    m_bgControl->setAlpha(0);
    m_bgControl->addTarget(this, [this](Control*) { bgControlPressed(); }, ControlEventTouchUpInside);
    setEscapeAction(this, [this] { bgControlPressed(); });
    addSubview(m_bgControl);

    m_menuViewNoBG = VBCameraMenuNoBG::create();
    m_menuViewNoBG->setDelegate(this);
    // Moved down before the first show, so the slide-in starts off screen: the 192-point panel
    // sits 84 above the bottom edge, its top thus 276 above it, and a shift of 300 hides it
    // completely.
    m_menuViewNoBG->setTransform(QTransform::fromTranslate(0, kHiddenOffset));
    addSubview(m_menuViewNoBG);
    layoutSubviews();
}

VBCameraMenu::~VBCameraMenu() = default;

void VBCameraMenu::layoutSubviews()
{
    View::layoutSubviews();
    if (m_bgControl)
        m_bgControl->setFrame(bounds());
    // 64 points plus 20 above the bottom edge.
    if (m_menuViewNoBG)
        m_menuViewNoBG->setFrame(QRectF(10, height() - m_menuViewNoBG->height() - 84, m_menuViewNoBG->width(),
                                        m_menuViewNoBG->height()));
}

void VBCameraMenu::didMoveToWindow()
{
    View::didMoveToWindow();
    if (isInWindow())
        menuShowAction();
}

void VBCameraMenu::menuShowAction()
{
    QPointer<Control> bg = m_bgControl;
    QPointer<VBCameraMenuNoBG> panel = m_menuViewNoBG;
    animate(kSlideDuration, [bg, panel] {
        if (bg)
            bg->setAlpha(0.5);
        if (panel)
            panel->setTransform(QTransform());
    });
}

void VBCameraMenu::menuHideAction()
{
    // A second press during the slide-out must not start another animation, which would release
    // the view twice. The flag is not reset, since a hidden menu is on its way out for good.
    if (m_hiding)
        return;
    m_hiding = true;
    QPointer<Control> bg = m_bgControl;
    QPointer<VBCameraMenuNoBG> panel = m_menuViewNoBG;
    QPointer<VBCameraMenu> self(this);
    animate(
        kSlideDuration,
        [bg, panel] {
            if (bg)
                bg->setAlpha(0);
            if (panel)
                panel->setTransform(QTransform::fromTranslate(0, kHiddenOffset));
        },
        [self](bool) {
            if (self)
                ShellOverlay::removeAndRelease(self);
        });
}

void VBCameraMenu::bgControlPressed() { menuHideAction(); }

void VBCameraMenu::choose(const char* choice)
{
    DataCenter::singleton().setPublishEntrance(2);
    // Copied before hiding, so the call below does not depend on this menu still existing.
    QPointer<QObject> target = m_delegate;
    menuHideAction();
    // Only a slot or invokable method without arguments is found here. A delegate that lacks the
    // choice is skipped, but the menu has closed all the same.
    if (target && target->metaObject()->indexOfMethod(QByteArray(choice) + "()") >= 0)
        QMetaObject::invokeMethod(target.data(), choice);
}
