/*
 * Shows the logged-in member, or the login button, at the top of the side menu. The layout
 * callback collects the outlets, styles them, adds the new-coins badge and registers for two
 * notifications; from then on refresh() rewrites the header from VovePortal and DataCenter. The
 * badges are sized again after each change of their text. Taps go the other way: each action slot
 * passes a method name to tellDelegate(), which calls it on the delegate if it exists there.
 */
#include "core/shell/VBSideBarHeaderCellView.h"

#include "core/net/NetLayer.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Font.h"

#include <QMetaObject>

using namespace platform;

namespace {

// A red pill badge: sized to its text, at least 12 points wide, 5 more than
// the text; without text it has no height, so nothing shows.
void sizeBadge(Label* badge, const QPointF& origin)
{
    if (!badge)
        return;
    // Measured without a limit so that the text stays on one line. A text 20 wide gives a badge of
    // 25; one 5 wide would give 10 and is raised to 12.
    const QSizeF fitted =
        badge->text().isEmpty() ? QSizeF(0, 0) : badge->sizeThatFits(QSizeF(kTextNoLimit, kTextNoLimit));
    badge->setFrame(QRectF(origin, QSizeF(qMax<qreal>(12, fitted.width() + 5), fitted.height())));
}

void styleBadge(Label* badge, qreal height)
{
    badge->setTextAlignment(TextAlignment::Center);
    badge->setFont(Font::helveticaLight(10));
    badge->setBackgroundColor(colorWithHex(0xFF0C19));
    badge->setTextColor(Qt::white);
    // This height is a starting value: sizeBadge() later replaces the whole frame, height
    // included.
    badge->setHeight(height);
    badge->setClipsToBounds(true);
    badge->setCornerRadius(6);
}

} // namespace

void VBSideBarHeaderCellView::awakeFromLayout()
{
    m_iconBgIV = outlet<ImageView>("iconBgIV");
    m_iconIV = outlet<ImageView>("iconIV");
    m_sexIV = outlet<ImageView>("sexIV");
    m_nameLabel = outlet<Label>("nameLabel");
    m_noLoginButton = outlet<Button>("noLoginButton");
    m_familyAndAgeLabel = outlet<Label>("familyAndAgeLabel");
    m_view1 = outlet<View>("view1");
    m_messageButton = outlet<Button>("messageButton");
    m_partnerButton = outlet<Button>("partnerButton");
    m_unreadMsgNumLabel = outlet<Label>("unreadMsgNumLabel");
    m_coinbgView = outlet<View>("coinbgView");
    m_coinButton = outlet<Button>("coinButton");
    m_goldView = outlet<View>("goldView");
    m_goldLab = outlet<Label>("goldLab");
    m_lineView = outlet<View>("lineView");

    if (m_coinbgView)
        m_coinbgView->setBackgroundColor(Color::clearColor());
    if (m_nameLabel)
        m_nameLabel->setFont(Font::helveticaLight(17));
    if (m_noLoginButton)
        m_noLoginButton->titleLabel()->setFont(Font::helveticaLight(17));
    if (m_familyAndAgeLabel)
        m_familyAndAgeLabel->setFont(Font::helveticaLight(15));
    if (m_messageButton)
        m_messageButton->titleLabel()->setFont(Font::helveticaLight(16));
    if (m_goldLab)
        m_goldLab->setFont(Font::helveticaLight(14));
    // Half the height gives a circle only for a square picture, and it is worked out once here, so
    // a later change of size needs a new radius.
    for (ImageView* round : {m_iconBgIV.data(), m_iconIV.data()})
        if (round) {
            round->setClipsToBounds(true);
            round->setCornerRadius(round->height() / 2);
        }
    if (m_unreadMsgNumLabel)
        styleBadge(m_unreadMsgNumLabel, 16);
    if (m_goldView) {
        m_goldView->setCornerRadius(5);
        m_goldView->setClipsToBounds(true);
        m_goldView->setBorderWidth(1);
        m_goldView->setBorderColor(QColor(255, 255, 255, 128));
    }
    if (m_lineView)
        m_lineView->setWidth(0.5);

    // This badge is made in code rather than taken from the layout, and it has to exist before the
    // refresh() below, which fills it.
    auto* coins = new Label;
    styleBadge(coins, 18);
    if (m_coinbgView)
        m_coinbgView->addSubview(coins);
    else
        addSubview(coins);
    m_coinNewCountLabel = coins;

    // The nib base removes every observer of the view when it goes.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, kNoteUnreadMsgCountChanged,
                       [this](const Notification&) { unreadMsgCountLabelAssignValueAndSizeToFit(); });
    center.addObserver(this, kNoteUserInfoRefreshed, [this](const Notification&) { refresh(); });
    // Shows the present state at once; the observers report later changes only.
    refresh();
}

void VBSideBarHeaderCellView::refresh()
{
    VovePortal& portal = VovePortal::share();
    const std::shared_ptr<VBUser> user = portal.user();
    // Both are required: a login flag without a user object gets the logged-out look.
    if (portal.isLogin() && user) {
        if (m_noLoginButton)
            m_noLoginButton->setHidden(true);
        if (m_coinNewCountLabel)
            m_coinNewCountLabel->setHidden(false);
        if (m_iconIV)
            RemoteImage::setImageWithURL(m_iconIV, QUrl(user->icon()));
        if (m_sexIV)
            m_sexIV->setImage(Image::named(user->isMale() ? QStringLiteral("userSexMale")
                                                          : QStringLiteral("userSexFemale")));
        if (m_nameLabel && m_sexIV) {
            m_nameLabel->setText(user->nickname());
            m_nameLabel->sizeToFit();
            // Sex icon and name are centred as one group with a gap of 5. With a width of 270, an
            // icon of 15 and a name of 80, the icon goes to 85 and the name to 105. A longer name
            // is cut to 250, which puts the icon at 0 and the name at 20.
            const qreal room = width() - m_sexIV->width() - 5;
            if (m_nameLabel->width() > room)
                m_nameLabel->setWidth(room);
            m_sexIV->setX((width() - (m_sexIV->width() + m_nameLabel->width() + 5)) / 2);
            m_nameLabel->setX(m_sexIV->x() + m_sexIV->width() + 5);
        }
        if (m_familyAndAgeLabel) {
            // An unknown family shows as an empty name.
            const QString family = DataCenter::singleton().petFamilies().value(toText(user->familyId()));
            const QString city = user->city();
            // The parts are filled in with a single arg() call, so a percent sign inside a family
            // name or city is not taken for another placeholder.
            m_familyAndAgeLabel->setText(
                city.isEmpty() ? QStringLiteral("%1 | %2").arg(family, user->age())
                               : QStringLiteral("%1 | %2 | %3").arg(family, user->age(), city));
        }
        if (m_goldLab)
            m_goldLab->setText(QString::number(user->score()));
        coinNewCountLabelAssignValueAndSizeToFit();
    } else {
        if (m_noLoginButton)
            m_noLoginButton->setHidden(false);
        if (m_iconIV) {
            // A picture still loading for the former member must not arrive after the icon has
            // been emptied.
            RemoteImage::cancelImageRequestOperation(m_iconIV);
            m_iconIV->setImage(Image());
        }
        if (m_sexIV)
            m_sexIV->setImage(Image());
        if (m_nameLabel)
            m_nameLabel->setText(QString());
        if (m_familyAndAgeLabel)
            m_familyAndAgeLabel->setText(QString());
        if (m_goldLab)
            m_goldLab->setText(QStringLiteral("今日获得"));
        if (m_coinNewCountLabel)
            m_coinNewCountLabel->setHidden(true);
        // Reset before the badge is redrawn below, so the badge comes out empty.
        DataCenter::singleton().setUnreadMsgCount(0);
    }
    unreadMsgCountLabelAssignValueAndSizeToFit();
}

void VBSideBarHeaderCellView::unreadMsgCountLabelAssignValueAndSizeToFit()
{
    if (!m_unreadMsgNumLabel)
        return;
    const int count = DataCenter::singleton().unreadMsgCount();
    m_unreadMsgNumLabel->setText(count != 0 ? VBMethods::fixedCountStringFromCount(count) : QString());
    sizeBadge(m_unreadMsgNumLabel, QPointF(64, 5));
}

void VBSideBarHeaderCellView::coinNewCountLabelAssignValueAndSizeToFit()
{
    if (!m_coinNewCountLabel)
        return;
    const qint64 coins = VovePortal::share().newCoinCount();
    // Three new coins show as "+3"; zero or less leaves the text empty and so hides the badge. No
    // observer here follows the coin count, so a change shows at the next refresh().
    m_coinNewCountLabel->setText(coins >= 1 ? QStringLiteral("+%1").arg(coins) : QString());
    sizeBadge(m_coinNewCountLabel, QPointF(17, 1));
}

void VBSideBarHeaderCellView::tellDelegate(const char* method)
{
    QObject* d = m_delegate;
    if (!d)
        return;
    // Each delegate call is optional: only a delegate that has it is called.
    const QByteArray signature = QByteArray(method) + "()";
    // The lookup goes by Qt's meta-object, so a delegate's method must be a slot or invokable and
    // take no arguments.
    if (d->metaObject()->indexOfMethod(signature.constData()) < 0)
        return;
    QMetaObject::invokeMethod(d, method);
}

void VBSideBarHeaderCellView::messageAction() { tellDelegate("sideBarHeaderMessageButtonAction"); }
void VBSideBarHeaderCellView::partnerAction() { tellDelegate("sideBarHeaderPartnerButtonAction"); }
void VBSideBarHeaderCellView::noLoginButtonPressedAction() { tellDelegate("sideBarHeaderNotLoginButtonPressedAction"); }
void VBSideBarHeaderCellView::headerTapAction() { tellDelegate("sideBarHeaderHeaderTapAction"); }
// The capitals in this name and the next differ from the others. The lookup is exact, so a
// delegate has to spell them the same way.
void VBSideBarHeaderCellView::goldViewBtnPressed() { tellDelegate("sideBarheaderGoldViewButtonAction"); }
void VBSideBarHeaderCellView::storeViewBtnPressed() { tellDelegate("sidebarheaderStoreViewButtonAction"); }
