#include "core/shell/CoinPopups.h"

#include "core/net/NetLayer_Coin.h"
#include "core/net/NetOperation.h"
#include "core/session/VBMyCoinDetail.h"
#include "core/session/VovePortal.h"
#include "core/shell/ShellOverlay.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/interaction/Overlay.h"
#include "platform/ui/Font.h"

using namespace platform;

PromptRegisterLeadDelegate::~PromptRegisterLeadDelegate() = default;

namespace {

std::shared_ptr<VBCoinDetailItem> popupItem(VBHisCoinDetail::Item item)
{
    auto detail = VovePortal::share().currentCoinDetail();
    return detail ? detail->item(item) : nullptr;
}

void setLabelFont(Label* label, qreal size)
{
    if (label)
        label->setFont(Font::helveticaLight(size));
}

// The card centred on the screen (x fixed at the middle of a 320-point
// screen), both card views rounded.
void centreCard(View* promptbgView, View* promptView)
{
    if (promptbgView) {
        promptbgView->setCenter(QPointF(160, ShellOverlay::screenHeight() / 2));
        promptbgView->setCornerRadius(12);
    }
    if (promptView) {
        if (promptbgView)
            promptView->setCenter(promptbgView->center());
        promptView->setCornerRadius(12);
    }
}

void addTap(View* view, QObject* owner, void (*call)(QObject*))
{
    if (!view)
        return;
    QPointer<QObject> guard(owner);
    new TapGestureRecognizer(view, [guard, call](GestureRecognizer*) {
        if (guard)
            call(guard.data());
    });
}

// Height of a text wrapped to a width with no limit of lines.
qreal wrappedHeight(Label* label, qreal width)
{
    return label->sizeThatFits(QSizeF(width, kTextNoLimit)).height();
}

} // namespace

// --- CoinCommonPromptView ----------------------------------------------------------

// A closed popup's read is cancelled, so it never calls back.
CoinCommonPromptView::~CoinCommonPromptView() { NetOperation::cancelSlot(m_detailRequest); }

void CoinCommonPromptView::awakeFromLayout()
{
    platform::setEscapeAction(this, [this] { hidebgViewPressed(); });
    m_backgroundView = outlet<View>("backgroundView");
    m_promptView = outlet<View>("promptView");
    m_promptbgView = outlet<View>("promptbgView");
    m_titleLab = outlet<Label>("titleLab");
    m_coinCountLab = outlet<Label>("coinCountLab");
    m_desLab = outlet<Label>("desLab");
    m_tipsLab = outlet<Label>("tipsLab");
    m_tipsContent = outlet<Label>("tipsContent");
    m_promptBtn = outlet<Button>("promptBtn");
    if (m_promptView)
        m_layoutCardHeight = m_promptView->height();
    if (m_promptBtn)
        m_layoutButtonY = m_promptBtn->frame().y();
    centreCard(m_promptbgView, m_promptView);
    setLabelFont(m_titleLab, 24);
    setLabelFont(m_coinCountLab, 24);
    setLabelFont(m_desLab, 15);
    setLabelFont(m_tipsLab, 15);
    setLabelFont(m_tipsContent, 15);
    addTap(m_backgroundView, this, [](QObject* o) { static_cast<CoinCommonPromptView*>(o)->hidebgViewPressed(); });
    addTap(m_promptView, this, [](QObject* o) { static_cast<CoinCommonPromptView*>(o)->hidePromptPressed(); });
}

void CoinCommonPromptView::fillTexts()
{
    if (m_type == 1) {
        auto login = popupItem(VBHisCoinDetail::Login);
        m_coinOnce = login ? login->once : 0;
        m_coindes = QStringLiteral("今日登录啵啵窝，获得%1啵啵币").arg(m_coinOnce);
        m_coinTips = QStringLiteral("        登录用户每天打开一下客户端就能自动获取%1个啵啵币").arg(m_coinOnce);
    } else {
        auto share = popupItem(VBHisCoinDetail::PicShare);
        m_coinOnce = share ? share->once : 0;
        const int limit = share ? share->limit : 0;
        m_coindes = QStringLiteral("分享成功，获得%1啵啵币").arg(m_coinOnce);
        m_coinTips = QStringLiteral("        1、将其他啵啵发布的图片或视频转发到新浪、QQ空间、腾讯微博、豆瓣任意一个就能获得%1啵啵币\n"
                                    "        2、该类奖励每天的上限为%2啵啵币")
                         .arg(m_coinOnce)
                         .arg(limit);
    }
    if (m_titleLab)
        m_titleLab->setText(QStringLiteral("恭喜您获得%1啵啵币").arg(m_coinOnce));
    if (m_coinCountLab)
        m_coinCountLab->setText(QStringLiteral("+%1").arg(m_coinOnce));
    if (m_desLab)
        m_desLab->setText(m_coindes);
    if (m_tipsContent) {
        m_tipsContent->setNumberOfLines(0);
        m_tipsContent->setText(m_coinTips);
        m_tipsContent->setHeight(wrappedHeight(m_tipsContent, 257));
        makeRoomForTips();
    }
}

void CoinCommonPromptView::makeRoomForTips()
{
    // The share explanation runs to six lines: the button moves below it and
    // the card grows by as much, so that the two never meet.
    if (!m_promptBtn || !m_promptView || m_tipsContent->superview() != m_promptBtn->superview())
        return;
    constexpr qreal kGap = 12;
    const qreal buttonY = std::max(m_layoutButtonY, m_tipsContent->frame().bottom() + kGap);
    QRectF button = m_promptBtn->frame();
    button.moveTop(buttonY);
    m_promptBtn->setFrame(button);
    const qreal cardHeight = m_layoutCardHeight + (buttonY - m_layoutButtonY);
    for (View* card : {m_promptView.data(), m_promptbgView.data()})
        if (card)
            card->setHeight(cardHeight);
    centreCard(m_promptbgView, m_promptView);
}

void CoinCommonPromptView::willMoveToSuperview(View* newSuperview)
{
    BNNibView::willMoveToSuperview(newSuperview);
    if (!newSuperview || superview())
        return;
    fillTexts();
    if (m_type == 1 && m_coinOnce == 0) {
        // No amount known: fetch the member's detail and tell it again.
        auto user = VovePortal::share().user();
        QPointer<CoinCommonPromptView> self(this);
        // The popup's own slot: its read never cancels the session's fetch
        // nor another popup's.
        NetLayer_Coin::getUserCoinDetailViaUserID(
            m_detailRequest, user ? user->woid() : QVariant(),
            [self](std::shared_ptr<VBMyCoinDetail> detail) {
                VovePortal::share().setCurrentCoinDetail(std::move(detail));
                if (self)
                    self->fillTexts();
            },
            {});
    }
}

void CoinCommonPromptView::promptBtnPressed() { ShellOverlay::removeAndRelease(this); }
void CoinCommonPromptView::hidebgViewPressed() { ShellOverlay::removeAndRelease(this); }
void CoinCommonPromptView::hidePromptPressed() { ShellOverlay::removeAndRelease(this); }

// --- VBKindCoinCompleteHintView ----------------------------------------------------

namespace {

std::shared_ptr<VBCoinDetailItem> hintItem(int type)
{
    static const QHash<int, VBHisCoinDetail::Item> kinds = {
        {3, VBHisCoinDetail::BljnrPublish}, {4, VBHisCoinDetail::PicPublish},  {5, VBHisCoinDetail::PostPublish},
        {6, VBHisCoinDetail::PicComment},   {7, VBHisCoinDetail::PicPraise},   {8, VBHisCoinDetail::PicShare},
        {10, VBHisCoinDetail::FollowUser},  {11, VBHisCoinDetail::GroupJoin}, {16, VBHisCoinDetail::PostComment},
    };
    auto it = kinds.find(type);
    return it == kinds.end() ? nullptr : popupItem(*it);
}

} // namespace

void VBKindCoinCompleteHintView::awakeFromLayout()
{
    platform::setEscapeAction(this, [this] { bgCoverTapped(); });
    m_bgCover = outlet<View>("bgCover");
    m_contentView = outlet<View>("contentView");
    m_titleLabel = outlet<Label>("titleLabel");
    m_detailLabel = outlet<Label>("detailLabel");
    m_okButton = outlet<Button>("okButton");
    const QSizeF screen = ShellOverlay::screenSize();
    if (m_contentView) {
        m_contentView->setCenter(QPointF(screen.width() / 2, screen.height() / 2));
        m_contentView->setAlpha(0);
        m_contentView->setClipsToBounds(true);
        m_contentView->setCornerRadius(12);
    }
    setBackgroundColor(Color::clearColor());
    setAlpha(0);
    if (m_bgCover)
        m_bgCover->setAlpha(0.1);
    if (m_titleLabel) {
        m_titleLabel->setFont(Font::helveticaLight(18));
        m_titleLabel->setTextColor(colorWithHex(0x7CD16C));
    }
    setLabelFont(m_detailLabel, 15);
    m_type = 0;
}

void VBKindCoinCompleteHintView::willMoveToSuperview(View* newSuperview)
{
    BNNibView::willMoveToSuperview(newSuperview);
    if (!newSuperview || superview())
        return;
    auto item = hintItem(m_type);
    const QString desc = item ? item->coinDesc : QString();
    const int limit = item ? item->limit : 0;
    if (m_titleLabel) {
        m_titleLabel->setNumberOfLines(0);
        m_titleLabel->setText(QStringLiteral("%1奖励\n今日已领取完毕").arg(desc));
        m_titleLabel->sizeToFit();
        if (View* parent = m_titleLabel->superview())
            m_titleLabel->setCenterX(parent->width() / 2);
    }
    if (m_detailLabel) {
        m_detailLabel->setNumberOfLines(0);
        m_detailLabel->setText(QStringLiteral("%1每日最高上限为%2啵啵币今日全部领取完毕喽，好厉害耶！").arg(desc).arg(limit));
        m_detailLabel->setHeight(wrappedHeight(m_detailLabel, 227));
    }
}

void VBKindCoinCompleteHintView::didMoveToSuperview()
{
    BNNibView::didMoveToSuperview();
    if (!superview() || alpha() != 0 || m_dying)
        return;
    QPointer<VBKindCoinCompleteHintView> self(this);
    animate(0.25, [self] {
        if (!self)
            return;
        self->setAlpha(1);
        if (self->m_bgCover)
            self->m_bgCover->setAlpha(0.1);
        if (self->m_contentView)
            self->m_contentView->setAlpha(1);
    });
}

void VBKindCoinCompleteHintView::dieAction()
{
    if (m_dying)
        return;
    m_dying = true;
    QPointer<VBKindCoinCompleteHintView> self(this);
    animate(
        0.25,
        [self] {
            if (!self)
                return;
            self->setAlpha(0);
            if (self->m_bgCover)
                self->m_bgCover->setAlpha(0.1);
            if (self->m_contentView)
                self->m_contentView->setAlpha(0);
        },
        [self](bool) {
            if (self)
                ShellOverlay::removeAndRelease(self.data());
        });
}

VBKindCoinCompleteHintView* VBKindCoinCompleteHintView::showOnAppWindow(int type)
{
    auto* hint = create<VBKindCoinCompleteHintView>();
    hint->setType(type);
    ShellOverlay::addToAppWindow(hint);
    for (View* v : ShellOverlay::appWindowSubviews())
        if (qobject_cast<CoinCommonPromptView*>(v)) {
            ShellOverlay::insertBelow(hint, v);
            break;
        }
    return hint;
}

// --- PromptCoinRegisterCompleteView ------------------------------------------------

void PromptCoinRegisterCompleteView::awakeFromLayout()
{
    platform::setEscapeAction(this, [this] { hidebgViewPressed(); });
    m_backgroundView = outlet<View>("backgroundView");
    m_promptbgView = outlet<View>("promptbgView");
    m_promptView = outlet<View>("promptView");
    m_promptTitleLab = outlet<Label>("promptTitleLab");
    m_promptGoldNumLab = outlet<Label>("promptGoldNumLab");
    m_promptDescLab = outlet<Label>("promptDescLab");
    centreCard(m_promptbgView, m_promptView);
    setLabelFont(m_promptTitleLab, 24);
    setLabelFont(m_promptGoldNumLab, 16);
    setLabelFont(m_promptDescLab, 16);
    addTap(m_backgroundView, this,
           [](QObject* o) { static_cast<PromptCoinRegisterCompleteView*>(o)->hidebgViewPressed(); });
    addTap(m_promptView, this,
           [](QObject* o) { static_cast<PromptCoinRegisterCompleteView*>(o)->hidePromptPressed(); });
}

void PromptCoinRegisterCompleteView::promptBtnPressed() { ShellOverlay::removeAndRelease(this); }
void PromptCoinRegisterCompleteView::hidebgViewPressed() { ShellOverlay::removeAndRelease(this); }
void PromptCoinRegisterCompleteView::hidePromptPressed() { ShellOverlay::removeAndRelease(this); }

// --- PromptCoinRegisterLeadView ----------------------------------------------------

void PromptCoinRegisterLeadView::awakeFromLayout()
{
    platform::setEscapeAction(this, [this] { hidebgViewPressed(); });
    m_backgroundView = outlet<View>("backgroundView");
    m_promptbgView = outlet<View>("promptbgView");
    m_promptView = outlet<View>("promptView");
    m_promptTitleLab = outlet<Label>("promptTitleLab");
    m_goldNumLab = outlet<Label>("goldNumLab");
    m_goldNumInfoLab = outlet<Label>("goldNumInfoLab");
    m_goldDescLab = outlet<Label>("goldDescLab");
    centreCard(m_promptbgView, m_promptView);
    setLabelFont(m_promptTitleLab, 24);
    setLabelFont(m_goldNumLab, 24);
    setLabelFont(m_goldNumInfoLab, 16);
    setLabelFont(m_goldDescLab, 16);
    addTap(m_backgroundView, this, [](QObject* o) { static_cast<PromptCoinRegisterLeadView*>(o)->hidebgViewPressed(); });
    addTap(m_promptView, this, [](QObject* o) { static_cast<PromptCoinRegisterLeadView*>(o)->hidePromptPressed(); });
}

PromptRegisterLeadDelegate* PromptCoinRegisterLeadView::delegate() const
{
    if (m_delegateIsObject && !m_delegateGuard)
        return nullptr;
    return m_delegate;
}

void PromptCoinRegisterLeadView::setDelegate(PromptRegisterLeadDelegate* delegate)
{
    m_delegate = delegate;
    auto* object = dynamic_cast<QObject*>(delegate);
    m_delegateGuard = object;
    m_delegateIsObject = object != nullptr;
}

void PromptCoinRegisterLeadView::storeBtnPressed()
{
    if (PromptRegisterLeadDelegate* d = delegate())
        d->coinStoreButtonPressedAction();
    ShellOverlay::removeAndRelease(this);
}

void PromptCoinRegisterLeadView::registerBtnPressed()
{
    if (PromptRegisterLeadDelegate* d = delegate())
        d->registerButtonPressedAction();
    ShellOverlay::removeAndRelease(this);
}

void PromptCoinRegisterLeadView::hidebgViewPressed() { ShellOverlay::removeAndRelease(this); }
void PromptCoinRegisterLeadView::hidePromptPressed() { ShellOverlay::removeAndRelease(this); }
