/*
 * Runs the publish tray from its layout to its removal. Entering a window starts the slide up; a
 * press, a background tap or Escape starts the slide down, after which the tray removes itself.
 * One table ties each option to its button, publish type, badge and first-use key, and the other
 * methods look their option up in it. A press stores the publish state, starts the hiding, tells
 * the delegate, and last marks a record option as used.
 */
#include "timemachine/drawer/VBPublishOptionView.h"

#include "core/session/DataCenter.h"
#include "core/shell/ShellOverlay.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Overlay.h"
#include "platform/ui/Font.h"

using namespace platform;

namespace {

// Badge and key are either both set, for a record option, or both null.
struct OptionInfo {
    VBPublishOptionView::Option option;
    const char* button;
    int publishType; // 0: left as it was
    const char* badge;
    const char* key;
};

// A new option needs a row here and a case in tellDelegate; without the row, infoOf would answer
// with the first one.
const OptionInfo kOptions[] = {
    {VBPublishOptionView::Option::LocalAlbum, "localAlbumBtn", 1, nullptr, nullptr},
    {VBPublishOptionView::Option::TakePic, "takePicBtn", 1, nullptr, nullptr},
    {VBPublishOptionView::Option::Post, "postBtn", 2, nullptr, nullptr},
    {VBPublishOptionView::Option::LocalVideo, "localVideoBtn", 1, nullptr, nullptr},
    {VBPublishOptionView::Option::TakeVideo, "takeVideoBtn", 1, nullptr, nullptr},
    {VBPublishOptionView::Option::MarkDay, "markDayBtn", 0, "coinForMarkDay", "KEY_COIN_MARKDAY_ENTERED"},
    {VBPublishOptionView::Option::Vaccin, "vaccinBtn", 0, "coinForVaccine", "KEY_COIN_VACCINE_ENTERED"},
    {VBPublishOptionView::Option::Drug, "drugBtn", 0, "coinForDrug", "KEY_COIN_DRUG_ENTERED"},
    {VBPublishOptionView::Option::Illness, "illnessBtn", 0, "coinForIllness", "KEY_COIN_ILLNESS_ENTERED"},
};

const OptionInfo& infoOf(VBPublishOptionView::Option option)
{
    for (const OptionInfo& info : kOptions)
        if (info.option == option)
            return info;
    // Every option has a row, so this is reached only by a value outside the enum.
    return kOptions[0];
}

// The picture over the title, both centred: the title takes the picture's
// width back on its left and starts under it; the picture gives up the
// title's share of the row on its right and the title's height below.
void stackPictureOverTitle(Button* button)
{
    const QSizeF picture = button->currentImage().isNull() ? QSizeF() : button->currentImage().size();
    // The title gets at most the width the picture leaves. With a button 80 wide and 70 high, a 40
    // by 40 picture and a title wanting 60, the width is 40 and the title starts at 42, so the
    // picture's insets are 28 below and -40 on the right.
    const qreal titleWidth =
        qMin(button->titleLabel()->sizeThatFits(QSizeF(kTextNoLimit, kTextNoLimit)).width(),
             qMax<qreal>(0, button->width() - picture.width()));
    const qreal titleTop = picture.height() + 2;
    button->setImageEdgeInsets(EdgeInsets{0, 0, button->height() - titleTop, -titleWidth});
    button->setTitleEdgeInsets(EdgeInsets{titleTop, -picture.width(), 0, 0});
}

} // namespace

QString VBPublishOptionView::firstUseKey(Option option)
{
    const char* key = infoOf(option).key;
    return key ? QString::fromLatin1(key) : QString();
}

Button* VBPublishOptionView::button(Option option) const { return outlet<Button>(infoOf(option).button); }

ImageView* VBPublishOptionView::coinBadge(Option option) const
{
    const char* badge = infoOf(option).badge;
    return badge ? outlet<ImageView>(badge) : nullptr;
}

void VBPublishOptionView::awakeFromLayout()
{
    setEscapeAction(this, [this] { bgControlPressed(); });
    m_bgControl = outlet<Control>("bgControl");
    m_trayView = outlet<View>("trayView");
    const QSizeF screen = ShellOverlay::screenSize();
    setFrame(QRectF(QPointF(0, 0), screen));
    if (m_bgControl) {
        m_bgControl->setFrame(QRectF(QPointF(0, 0), screen));
        // Invisible background and lowered tray are the starting values that menuShowAction
        // animates away from.
        m_bgControl->setAlpha(0);
    }
    // A tray laid out at y 300 sits 268 above 568, so on a screen 667 high it moves to 399. The
    // drop is a transform on top of that, so clearing the transform brings the tray to its place.
    if (m_trayView) {
        m_trayView->setClipsToBounds(true);
        m_trayView->setCornerRadius(10);
        // The tray keeps its distance from the bottom on every screen.
        m_trayView->setY(screen.height() - (568 - m_trayView->y()));
        m_trayView->setTransform(QTransform::fromTranslate(0, kTrayDrop));
    }
    for (const OptionInfo& info : kOptions) {
        if (Button* b = outlet<Button>(info.button)) {
            // The font comes first, because the stacking measures the title with it.
            b->titleLabel()->setFont(Font::helveticaLight(15));
            stackPictureOverTitle(b);
        }
        // An option already used on this device loses its badge before the tray is seen.
        if (info.key && UserDefaults::standard().boolForKey(QString::fromLatin1(info.key)))
            removeBadge(info.option);
    }
}

void VBPublishOptionView::didMoveToWindow()
{
    BNNibView::didMoveToWindow();
    // This also runs on leaving a window, and a tray on its way out must not slide up again.
    if (isInWindow() && !m_hiding)
        menuShowAction();
}

void VBPublishOptionView::menuShowAction()
{
    QPointer<Control> background = m_bgControl;
    QPointer<View> tray = m_trayView;
    animate(kDuration, [background, tray] {
        if (background)
            background->setAlpha(0.5);
        if (tray)
            tray->setTransform(QTransform());
    });
}

void VBPublishOptionView::menuHideAction()
{
    // A second press or tap during the slide must not start another removal. The flag is never
    // cleared, so a hidden tray cannot be shown again.
    if (m_hiding)
        return;
    m_hiding = true;
    QPointer<Control> background = m_bgControl;
    QPointer<View> tray = m_trayView;
    QPointer<VBPublishOptionView> self = this;
    animate(
        kDuration,
        [background, tray] {
            if (background)
                background->setAlpha(0);
            if (tray)
                tray->setTransform(QTransform::fromTranslate(0, kTrayDrop));
        },
        [self](bool) {
            // The tray may be gone before the animation ends, hence the guarded pointer.
            if (self)
                ShellOverlay::removeAndRelease(self);
        });
}

void VBPublishOptionView::pressed(Option option)
{
    const OptionInfo& info = infoOf(option);
    DataCenter& centre = DataCenter::singleton();
    // Entrance and type are stored before the delegate is told, so its handler already finds them
    // set.
    centre.setPublishEntrance(1);
    if (info.publishType)
        centre.setPublishType(info.publishType);
    menuHideAction();
    tellDelegate(option);
    // The publishing options have no key and end here.
    if (!info.key)
        return;
    UserDefaults& defaults = UserDefaults::standard();
    const QString key = QString::fromLatin1(info.key);
    if (defaults.boolForKey(key))
        return;
    // Written on the first use only; later presses return above.
    defaults.setBool(key, true);
    defaults.synchronize();
    removeBadge(option);
}

void VBPublishOptionView::removeBadge(Option option)
{
    // Null for an option without a badge or one already removed, so repeated calls are harmless.
    if (ImageView* badge = coinBadge(option)) {
        badge->removeFromSuperview();
        badge->deleteLater();
    }
}

void VBPublishOptionView::tellDelegate(Option option)
{
    auto* d = delegate();
    // Without a delegate the tray still hides and the first use is still recorded.
    if (!d)
        return;
    switch (option) {
    case Option::LocalAlbum: d->publishOptionMenuLocalAlbumBtnPressed(); break;
    case Option::TakePic: d->publishOptionMenuTakePicBtnPressed(); break;
    case Option::Post: d->publishOptionMenuPostBtnPressed(); break;
    case Option::LocalVideo: d->publishOptionMenuLocalVideoBtnPressed(); break;
    case Option::TakeVideo: d->publishOptionMenuTakeVideoBtnPressed(); break;
    case Option::MarkDay: d->publishOptionMenuMarkDayBtnPressed(); break;
    case Option::Vaccin: d->publishOptionMenuVaccinBtnPressed(); break;
    case Option::Drug: d->publishOptionMenuDrugBtnPressed(); break;
    case Option::Illness: d->publishOptionMenuIllnessBtnPressed(); break;
    }
}
