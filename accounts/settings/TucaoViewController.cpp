/*
 * A screen for writing a remark and sending it to the service. Typing and clearing both lead to
 * showCount, which keeps the remaining-length label in step with the text box. The right
 * navigation button sends the text; a successful reply raises a thank-you alert, and closing that
 * alert leaves the screen, by a tab switch or a pop depending on backStyle.
 */
#include "accounts/settings/TucaoViewController.h"

#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Gestures.h"
#include "platform/screens/TabBarController.h"
#include "platform/ui/Font.h"

using namespace platform;

namespace {

constexpr int kMaxLength = 140;

} // namespace

TucaoViewController::TucaoViewController(QObject* parent) : MainBaseViewController(parent) {}

TucaoViewController::~TucaoViewController()
{
    // Drops a send still under way when the screen is destroyed.
    NetOperation::cancelSlot(m_tucaoRequest);
}

void TucaoViewController::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("吐槽"));

    m_tucaoView = new TextView(QRectF(10, 70, 300, 160));
    m_tucaoView->setBackgroundColor(Color::clearColor());
    m_tucaoView->setFont(Font::helveticaLight(16));
    m_tucaoView->setDelegate(this);
    view()->addSubview(m_tucaoView);

    auto* line = new View(QRectF(10, 230, 300, 1));
    line->setBackgroundColor(Color::colorWithHex(0xD3D3D3));
    view()->addSubview(line);

    // On tall screens the label and the clear button below both sit 9 points lower (244 against
    // 235, 234 against 225), so change the two together.
    m_textNum = new Label(QRectF(245, ShellOverlay::isTallScreen() ? 244 : 235, 36, 14));
    m_textNum->setFont(Font::helveticaLight(14));
    m_textNum->setText(QString::number(kMaxLength));
    view()->addSubview(m_textNum);

    m_clearBut = new Button(ButtonType::Custom);
    m_clearBut->setFrame(QRectF(275, ShellOverlay::isTallScreen() ? 234 : 225, 40, 40));
    m_clearBut->setBackgroundColor(Color::clearColor());
    // The icon is 12 points wide inside a 40-point button, which leaves a touch area much larger
    // than the picture.
    auto* revoke = new ImageView(QRectF(1, 12, 12, 12));
    revoke->setImage(Image::named(QStringLiteral("revokeWord.png")));
    m_clearBut->addSubview(revoke);
    m_clearBut->addTarget(this, [this](Control*) { clearBtnPressed(); }, ControlEventTouchUpInside);
    view()->addSubview(m_clearBut);

    if (Button* send = rightNaviButton()) {
        send->setImage(Image::named(QStringLiteral("navigationShare@2x.png")), ControlStateNormal);
        send->setImage(Image::named(QStringLiteral("navigationShareSelect@2x.png")), ControlStateHighlighted);
    }

    // A touch outside the box puts the keyboard away.
    auto* tap = new TapGestureRecognizer(view(), [this](GestureRecognizer*) {
        if (m_tucaoView)
            m_tucaoView->resignFirstResponder();
    });
    // Touches still reach the views underneath, so the clear button keeps working while the tap
    // closes the keyboard.
    tap->setCancelsTouchesInView(false);
    addContentPanToPop();
    m_tucaoView->becomeFirstResponder();
}

void TucaoViewController::viewWillAppear(bool animated)
{
    MainBaseViewController::viewWillAppear(animated);
    // Empties the box at each appearance, so a draft doesn't survive leaving the screen and coming
    // back to the same object.
    clearBtnPressed();
}

// Works in UTF-16 units, as QString::size() does: 5 Chinese characters leave 135, an emoji usually
// takes 2 or more, and 150 units show -10.
void TucaoViewController::showCount()
{
    // A display only: a longer text goes below zero and is still sent.
    if (m_textNum && m_tucaoView)
        m_textNum->setText(QString::number(kMaxLength - m_tucaoView->text().size()));
}

void TucaoViewController::textViewDidChange(TextView*)
{
    showCount();
}

void TucaoViewController::clearBtnPressed()
{
    if (m_tucaoView)
        m_tucaoView->setText(QString());
    // Called directly, so that the label is right whether or not setting the text from code
    // triggers textViewDidChange.
    showCount();
}

void TucaoViewController::rightButtonTapAction()
{
    QVariantMap params;
    // Without a logged-in user the remark goes out with no "woId".
    if (const auto user = VovePortal::share().user())
        platform::setObject2(params, QStringLiteral("woId"), user->woid());
    params.insert(QStringLiteral("content"), m_tucaoView ? m_tucaoView->text() : QString());
    QPointer<TucaoViewController> self(this);
    m_tucaoRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("feedback/add"), params,
        [self](HttpOperation&, const ServiceReply&, qint64 code) {
            // On another code the text stays in the box, so the user can send it again.
            if (!self || code != 0)
                return;
            // This controller is the alert's delegate: the way out continues in
            // alertViewClickedButtonAtIndex.
            auto* alert = new AlertView(QString(), QStringLiteral("感谢啵啵的吐槽，我们会化吐槽为动力，继续努力"), self.data(),
                                        QStringLiteral("确定"), {});
            alert->show();
        },
        nullptr);
}

void TucaoViewController::alertViewClickedButtonAtIndex(AlertView*, int index)
{
    if (index != 0)
        return;
    // As the root of its stack the screen has nothing to pop back to, so a non-zero style switches
    // tabs instead.
    if (backStyle() != 0) {
        // From the side bar: back to the photo wall of the home stack.
        if (auto* sideBar = BNPointers::singleton().sideBarAs<VBSideBarVC>(); sideBar && sideBar->sideBarTabBarCtrl())
            sideBar->sideBarTabBarCtrl()->setSelectedIndex(0);
        if (auto* home = qobject_cast<TabBarController*>(BNPointers::singleton().homeTabBarCtrl()))
            home->setSelectedIndex(0);
        return;
    }
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}
