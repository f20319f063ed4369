/*
 * Shows the finished pet profile and lets the member choose networks for an announcement. Loading
 * the view reads the user from the portal, the family name from the user defaults, and the age and
 * picture from properties, which therefore have to be set first. The bound record is fetched
 * afterwards; a tap on a network then opens the binding page if no account is bound, or flips a
 * choice, and the ticks are redrawn from record and choices together. Finishing asks the service
 * for the member's accounts, and the reply decides whether an announcement goes out before the
 * next page opens.
 */
#include "accounts/signup/CompleteController.h"

#include "core/net/NetOperation.h"
#include "core/session/ServiceReply.h"
#include "core/session/VBUser.h"
#include "core/session/VovePortal.h"
#include "core/shell/BNNibView.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/ShellOverlay.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/Layout.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "publish/NetLayer_Share.h"
#include "publish/SharePathRules.h"

using namespace platform;

namespace {

// Accepting a null button lets the ticks be refreshed before the view is loaded, for example when
// a binding is reported early.
void showTick(Button* button, bool on, const char* onImage, const char* offImage)
{
    if (button)
        button->setImage(Image::named(QString::fromLatin1(on ? onImage : offImage)), ControlStateNormal);
}

} // namespace

CompleteController::CompleteController(QObject* parent) : LoginRegisterBaseVC(parent) {}

// Drops a list request still under way, whose reply would have no page left to move on from.
CompleteController::~CompleteController() { NetOperation::cancelSlot(m_getShareListRequest); }

QString CompleteController::raceWord(int raceId)
{
    switch (raceId) {
    case 1:
        return QStringLiteral("狗");
    case 2:
        return QStringLiteral("猫");
    case 3:
        return QStringLiteral("鸟");
    case 4:
        return QStringLiteral("水族");
    default:
        return QStringLiteral("其他");
    }
}

void CompleteController::loadView()
{
    auto* root = new View(QRectF(QPointF(0, 0), ShellOverlay::screenSize()));
    applyNibLayout(QStringLiteral("CompleteController"), root);
    // Set again after the layout is applied, so the page fills the screen whatever frame the
    // layout gave its root.
    root->setFrame(QRectF(QPointF(0, 0), ShellOverlay::screenSize()));
    setView(root);
}

void CompleteController::viewDidLoad()
{
    LoginRegisterBaseVC::viewDidLoad();
    View* v = view();
    m_headImageView = v->findChild<ImageView*>(QStringLiteral("headImageView"));
    m_myname = v->findChild<Label*>(QStringLiteral("myname"));
    m_mySex = v->findChild<Label*>(QStringLiteral("mySex"));
    m_myBirth = v->findChild<Label*>(QStringLiteral("myBirth"));
    m_myAge = v->findChild<Label*>(QStringLiteral("myAge"));
    m_myFamily = v->findChild<Label*>(QStringLiteral("myFamily"));
    m_myRace = v->findChild<Label*>(QStringLiteral("myRace"));
    m_completeView = v->findChild<View*>(QStringLiteral("completeView"));
    m_shareButView = v->findChild<View*>(QStringLiteral("shareButView"));
    m_completeBut = v->findChild<Button*>(QStringLiteral("completeBut"));
    m_sinaweibo = v->findChild<Button*>(QStringLiteral("sinaweibo"));
    m_tencentSpace = v->findChild<Button*>(QStringLiteral("tencentSpace"));
    m_tencentWeibo = v->findChild<Button*>(QStringLiteral("tencentWeibo"));
    m_douban = v->findChild<Button*>(QStringLiteral("douban"));
    Button* back = v->findChild<Button*>(QStringLiteral("goBackBut"));
    // The code below uses these views without further checks, so a layout missing one of them
    // stops the program here, with a message that names the cause.
    if (!m_headImageView || !m_myname || !m_mySex || !m_myBirth || !m_myAge || !m_myFamily || !m_myRace
        || !m_completeView || !m_shareButView || !m_completeBut || !m_sinaweibo || !m_tencentSpace || !m_tencentWeibo
        || !m_douban || !back)
        qFatal("CompleteController: the layout lacks its summary");

    const Image bg = Image::named(QStringLiteral("commonLoginbgView@2x.png"));
    // A missing background picture falls back to a flat colour.
    v->setBackgroundColor(bg.isNull() ? colorWithHex(0xF96B61) : Color::colorWithPatternImage(bg.pixels(), 2));

    // Without a current user these labels keep the text the layout gave them.
    if (const auto user = VovePortal::share().user()) {
        m_myname->setText(user->nickname());
        m_mySex->setText(user->isMale() == 1 ? QStringLiteral("男生") : QStringLiteral("女生"));
        m_myBirth->setText(user->birthdayDate().toString(QStringLiteral("yyyy-MM-dd")));
        // The label myFamily carries the race word, and myRace below carries the family name; keep
        // this pairing in mind when moving either in the layout.
        m_myFamily->setText(raceWord(user->raceId().toInt()));
    }
    // The pet form stores the family as a list of one name under this key. A missing or empty list
    // yields an empty text through value(0).
    m_myRace->setText(UserDefaults::standard().objectForKey(QStringLiteral("petFamily")).toList().value(0).toString());
    m_myAge->setText(m_mypetAge);
    m_headImageView->setImage(Image(m_headImage));
    // Half the width turns a square view into a circle, so the frame must already have its final
    // size here.
    m_headImageView->setCornerRadius(m_headImageView->width() / 2);
    m_headImageView->setClipsToBounds(true);

    for (const char* name : {"myname", "mySex", "myBirth", "myFamily", "myRace", "myAge", "completeProptLab",
                             "completeShareLab"})
        if (auto* label = v->findChild<Label*>(QString::fromLatin1(name)))
            label->setFont(Font::helveticaLight(16));
    for (Label* label : {m_myname.data(), m_mySex.data(), m_myBirth.data(), m_myFamily.data(), m_myRace.data(),
                         m_myAge.data()})
        label->setTextColor(colorWithHex(0xFD8188));
    for (const char* name : {"completeProptLab", "completeShareLab"})
        if (auto* label = v->findChild<Label*>(QString::fromLatin1(name))) {
            label->setTextColor(colorWithHex(0xF96B61));
            label->setTextAlignment(TextAlignment::Center);
        }
    m_myname->setTextAlignment(TextAlignment::Center);
    m_completeBut->setTitleColor(Qt::white);
    m_completeBut->setBackgroundColor(colorWithHex(0xF96B61));
    m_completeBut->titleLabel()->setFont(Font::helveticaLight(18));
    back->setImage(Image::named(QStringLiteral("navigationBack")));

    // On a shorter screen the three blocks move up by 15, 22 and 40 points. Transforms are used,
    // so the frames from the layout stay as they are.
    if (!ShellOverlay::isTallScreen()) {
        m_completeView->setTransform(QTransform::fromTranslate(0, -15));
        m_completeBut->setTransform(QTransform::fromTranslate(0, -22));
        m_shareButView->setTransform(QTransform::fromTranslate(0, -40));
    }

    // Pairs a button with a method of this page; the method pointer is captured by value, so it
    // outlives this local helper.
    auto wire = [this](Button* b, void (CompleteController::*action)()) {
        b->addTarget(this, [this, action](Control*) { (this->*action)(); }, ControlEventTouchUpInside);
    };
    wire(m_completeBut, &CompleteController::complete);
    wire(m_sinaweibo, &CompleteController::sinaWeibo);
    wire(m_douban, &CompleteController::douban);
    wire(m_tencentWeibo, &CompleteController::tengxuweibo);
    wire(m_tencentSpace, &CompleteController::tengxunSpace);
    wire(back, &CompleteController::goBackPage);

    // The record has normally not arrived yet, and without one the four ticks are drawn as off.
    // The request started next redraws them when it answers.
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    requestBangdingShare();
}

void CompleteController::viewWillAppear(bool animated)
{
    LoginRegisterBaseVC::viewWillAppear(animated);
    // Repeated at each appearance, because choices or bindings may have changed while another page
    // was on top.
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    setPrefersStatusBarHidden(true);
}

// --- Share paths ---------------------------------------------------------------------------

void CompleteController::requestBangdingShare()
{
    // The order matters: the choices are derived from the new record, and the ticks from both.
    // Drawing sooner would show the state before the reply.
    SharePathRules::fetchBoundRecord(this, [this](std::shared_ptr<VBShareBoundRecord> record) {
        m_boundRecord = std::move(record);
        setPathsSelectedWhenUsable();
        refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    });
}

void CompleteController::setPathsSelectedWhenUsable()
{
    // The choices object is passed by reference and is not replaced, so the announcement later
    // receives this same object.
    SharePathRules::selectUsable(*m_selectedSharePaths, m_boundRecord.get());
}

void CompleteController::refreshButtonStatusViaSelectedSharePathsAndBoundRecord()
{
    const VBUserSelectedSharePaths& paths = *m_selectedSharePaths;
    const VBShareBoundRecord* bound = m_boundRecord.get();
    // One Tencent binding serves two buttons, the microblog and the space.
    const bool tencent = bound && bound->isTencentBound();
    // A tick needs both a bound account and a choice. A network that is chosen but not bound is
    // drawn as off, and so is one that is bound but not chosen.
    showTick(m_sinaweibo, bound && bound->isSinaWeiboBound() && paths.isSinaWeiboSelected(),
             "sharePhotoSinaWeiboSelect@2x.png", "sharePhotoSinaWeibo@2x.png");
    showTick(m_douban, bound && bound->isDoubanBound() && paths.isDoubanSelected(), "sharePhotoDoubanSelect@2x.png",
             "sharePhotoDouban@2x.png");
    showTick(m_tencentWeibo, tencent && paths.isTencentWeiboSelected(), "sharePhotoTenWeiboSelect@2x.png",
             "sharePhotoTenWeibo@2x.png");
    showTick(m_tencentSpace, tencent && paths.isQQSpaceSelected(), "sharePhotoQQSpaceSelect@2x.png",
             "sharePhotoQQSpace@2x.png");
}

void CompleteController::sinaWeibo()
{
    // With no record, or no account in it, the tap leads to binding and leaves the choice
    // untouched. The second argument tells which button asked.
    if (!m_boundRecord || !m_boundRecord->isSinaWeiboBound())
        return bindPageWithShareType(NetLayer_Share::SinaWeibo, 0);
    m_selectedSharePaths->setSinaWeiboSelected(!m_selectedSharePaths->isSinaWeiboSelected());
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
}

void CompleteController::douban()
{
    if (!m_boundRecord || !m_boundRecord->isDoubanBound())
        return bindPageWithShareType(NetLayer_Share::Douban, 1);
    // A bound Douban toggles like the other networks.
    m_selectedSharePaths->setDoubanSelected(!m_selectedSharePaths->isDoubanSelected());
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
}

void CompleteController::tengxuweibo()
{
    if (!m_boundRecord || !m_boundRecord->isTencentBound())
        return bindPageWithShareType(NetLayer_Share::Tencent, 2);
    // One Tencent account: its two paths go together.
    m_selectedSharePaths->setQQSpaceSelected(!m_selectedSharePaths->isQQSpaceSelected());
    // Both flags are flipped, not set to one value, so they stay equal as long as they start
    // equal: off and off become on and on.
    m_selectedSharePaths->setTencentWeiboSelected(!m_selectedSharePaths->isTencentWeiboSelected());
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
}

void CompleteController::tengxunSpace()
{
    // Differs from tengxuweibo in the button number, 3 instead of 2; the network to bind is the
    // same.
    if (!m_boundRecord || !m_boundRecord->isTencentBound())
        return bindPageWithShareType(NetLayer_Share::Tencent, 3);
    m_selectedSharePaths->setQQSpaceSelected(!m_selectedSharePaths->isQQSpaceSelected());
    m_selectedSharePaths->setTencentWeiboSelected(!m_selectedSharePaths->isTencentWeiboSelected());
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
}

void CompleteController::bindPageWithShareType(int thirdType, int buttonType)
{
    SharePathRules::openBindPage(this, thirdType, buttonType);
}

void CompleteController::boundOKWithButtonType(int buttonType)
{
    // The record and choices are updated first, and the buttons are redrawn if markBound reports
    // success.
    if (SharePathRules::markBound(buttonType, m_boundRecord, *m_selectedSharePaths))
        refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
}

// --- Finishing -----------------------------------------------------------------------------

void CompleteController::complete()
{
    QVariantMap params;
    // The id is left out of the request when there is no user or the user has no id yet.
    if (const auto user = VovePortal::share().user(); user && user->woid().isValid() && !user->woid().isNull())
        params.insert(QStringLiteral("woId"), user->woid());
    // A second tap replaces the first request, so two replies cannot both push the next page.
    NetOperation::cancelSlot(m_getShareListRequest);
    QPointer<CompleteController> self(this);
    // A transport failure leaves the member here to tap again.
    m_getShareListRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("pobo/shareList"), params,
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            // Ignores a reply for a deleted page, or from an operation that is no longer in the
            // slot.
            if (self && self->m_getShareListRequest && &op == self->m_getShareListRequest.get())
                self->requestFinished(reply, code);
        },
        nullptr);
}

void CompleteController::requestFinished(const ServiceReply& reply, qint64 code)
{
    // Emptied before the branches, so the slot is free again whichever way the sign-up continues.
    m_getShareListRequest.reset();
    if (code != 0)
        return toRecomFriend(); // no announcement, sign-up goes on
    const QVariant accounts = reply.value(QStringLiteral("thirdAccounts"));
    // Anything but a filled list counts as no accounts: a missing key, an empty list or a single
    // map leads straight to the next page.
    if (accounts.typeId() == QMetaType::QVariantList && !accounts.toList().isEmpty())
        thirdShare();
    else
        toRecomFriend();
}

void CompleteController::thirdShare()
{
    // The announcement's outcome is not awaited.
    NetLayer_Share::picVideoShareWithContentID(QStringLiteral("0"), QString(), NetLayer_Share::SignUp, QVariant(),
                                               m_selectedSharePaths, m_boundRecord, nullptr, nullptr);
    toRecomFriend();
}

void CompleteController::toRecomFriend()
{
    // Tested before the page is created, so no page is made that nothing would take over.
    NavigationController* navi = navigationController();
    if (!navi)
        return;
    // The page is created by its registered name, which avoids a dependency on its class; a null
    // result leaves the member on this page.
    ViewController* page = ScreenRegistry::create(QStringLiteral("RecomFriendController"));
    if (page)
        navi->pushViewController(page, true);
}

void CompleteController::goBackPage()
{
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}
