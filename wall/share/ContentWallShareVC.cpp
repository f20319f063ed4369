#include "wall/share/ContentWallShareVC.h"

#include "core/shell/PromptManager.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/VBUtility.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Font.h"
#include "publish/NetLayer_Share.h"
#include "publish/SharePathRules.h"
#include "widgets/BNEmojiBoard.h"

#include <QTransform>

using namespace platform;

namespace {

constexpr qreal kButtonSide = 44;
constexpr qreal kRowY = 222;

void setButtonImages(Button* button, bool on, const QString& onImage, const QString& offImage, bool markSelected)
{
    if (!button)
        return;
    button->setImage(Image::named(on ? onImage : offImage), ControlStateNormal);
    if (markSelected)
        button->setSelected(on);
}

} // namespace

ContentWallShareVC::ContentWallShareVC(QObject* parent) : MainBaseViewController(parent) {}

ContentWallShareVC::~ContentWallShareVC()
{
    if (m_myphotoview)
        RemoteImage::cancelImageRequestOperation(m_myphotoview);
}

QString ContentWallShareVC::defaultDocketText(const QString& taName)
{
    return QStringLiteral(" [话筒]我在#啵啵窝#发现了[心]%1[心]的最新靓照，赶快让你的宠物也一起入住啵啵窝吧~你要是不来，"
                          "我就用弹弓弹你家玻璃哦 [偷笑]")
        .arg(taName);
}

QString ContentWallShareVC::shareText(const QString& text, const QString& taName)
{
    return QStringLiteral("%1(分享自#啵啵窝#ID:%2)").arg(text, taName).trimmed();
}

Button* ContentWallShareVC::networkButton(qreal x, qreal y, void (ContentWallShareVC::*tap)())
{
    auto* button = new Button(ButtonType::Custom);
    button->setFrame(QRectF(x, y, kButtonSide, kButtonSide));
    if (tap)
        button->addTarget(this, [this, tap](Control*) { (this->*tap)(); }, ControlEventTouchUpInside);
    view()->addSubview(button);
    return button;
}

void ContentWallShareVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("分享"));

    // The composer's screen: text with the emoji board, the item's picture,
    // the row of networks (WeChat first, then the four outside networks).
    m_publishTextView = new TextView(QRectF(10, 74, 212, 130));
    m_publishTextView->setBackgroundColor(Color::clearColor());
    m_publishTextView->setFont(Font::helveticaLight(15));
    m_publishTextView->setReturnKeyType(ReturnKeyType::Done);
    view()->addSubview(m_publishTextView);

    m_myphotoview = new ImageView(QRectF(230, 74, 80, 80));
    m_myphotoview->setContentMode(ContentMode::ScaleAspectFill);
    m_myphotoview->setClipsToBounds(true);
    view()->addSubview(m_myphotoview);

    auto* line = new View(QRectF(10, 210, 300, 1));
    line->setBackgroundColor(Color::colorWithHex(0xD3D3D3));
    view()->addSubview(line);

    m_weixFriend = networkButton(10, kRowY, nullptr);
    m_weixFriendCircle = networkButton(72, kRowY, nullptr);
    m_sinaweibo = networkButton(134, kRowY, &ContentWallShareVC::sinaWeiboTapped);
    m_tencentSpace = networkButton(196, kRowY, &ContentWallShareVC::tengxuSpaceTapped);
    m_tencentWeibo = networkButton(258, kRowY, &ContentWallShareVC::tengxWeiboTapped);
    m_douban = networkButton(320, kRowY, &ContentWallShareVC::doubanTapped);

    m_phizButton = new Button(ButtonType::Custom);
    m_phizButton->setFrame(QRectF(270, 166, 36, 36));
    m_phizButton->setImage(Image::named(QStringLiteral("commonPhizButHighlighted.png")), ControlStateNormal);
    m_phizButton->addTarget(this, [this](Control*) { phizTapped(); }, ControlEventTouchUpInside);
    view()->addSubview(m_phizButton);

    m_emojiBoard = new BNEmojiBoard;
    m_emojiBoard->setTextView(m_publishTextView);
    m_publishTextView->setDelegate(m_emojiBoard);

    if (Button* send = rightNaviButton()) {
        send->setImage(Image::named(QStringLiteral("navigationShare@2x.png")), ControlStateNormal);
        send->setImage(Image::named(QStringLiteral("navigationShareSelect@2x.png")), ControlStateHighlighted);
    }

    hideWeixButton();
    defaultDocket();
    if (!m_sharePhotoPath.isEmpty())
        RemoteImage::setImageWithURL(m_myphotoview, QUrl(m_sharePhotoPath));
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    usableSharePathsFetchAction();
    addContentPanToPop();
}

void ContentWallShareVC::viewWillAppear(bool animated)
{
    MainBaseViewController::viewWillAppear(animated);
    // A binding made on the binding page shows on return.
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
}

void ContentWallShareVC::hideWeixButton()
{
    m_weixFriend->setHidden(true);
    m_weixFriendCircle->setHidden(true);
    const QTransform shift = QTransform::fromTranslate(-kWeixShift, 0);
    for (Button* b : {m_sinaweibo.data(), m_tencentSpace.data(), m_tencentWeibo.data(), m_douban.data()})
        b->setTransform(shift);
}

void ContentWallShareVC::defaultDocket()
{
    m_publishTextView->setText(m_defaultText.isEmpty() ? defaultDocketText(m_taName) : m_defaultText);
}

void ContentWallShareVC::usableSharePathsFetchAction()
{
    QPointer<ContentWallShareVC> self(this);
    NetLayer_Share::usableSharePathsFetchComplete(
        [self](std::shared_ptr<VBShareBoundRecord> record) {
            if (!self)
                return;
            self->m_boundRecord = record;
            SharePathRules::selectUsable(*self->m_selectedSharePaths, record.get());
            self->refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
        },
        nullptr);
}

void ContentWallShareVC::refreshButtonStatusViaSelectedSharePathsAndBoundRecord()
{
    if (!m_sinaweibo)
        return;
    const VBUserSelectedSharePaths& paths = *m_selectedSharePaths;
    const VBShareBoundRecord* bound = m_boundRecord.get();
    const bool sina = bound && bound->isSinaWeiboBound() && paths.isSinaWeiboSelected();
    const bool douban = bound && bound->isDoubanBound() && paths.isDoubanSelected();
    const bool tencentWeibo = bound && bound->isTencentBound() && paths.isTencentWeiboSelected();
    const bool qqSpace = bound && bound->isTencentBound() && paths.isQQSpaceSelected();
    setButtonImages(m_sinaweibo, sina, QStringLiteral("sharePhotoSinaWeiboSelect@2x.png"),
                    QStringLiteral("sharePhotoSinaWeibo@2x.png"), true);
    setButtonImages(m_douban, douban, QStringLiteral("sharePhotoDoubanSelect@2x.png"),
                    QStringLiteral("sharePhotoDouban@2x.png"), true);
    setButtonImages(m_tencentWeibo, tencentWeibo, QStringLiteral("sharePhotoTenWeiboSelect@2x.png"),
                    QStringLiteral("sharePhotoTenWeibo@2x.png"), true);
    setButtonImages(m_tencentSpace, qqSpace, QStringLiteral("sharePhotoQQSpaceSelect@2x.png"),
                    QStringLiteral("sharePhotoQQSpace@2x.png"), true);
    setButtonImages(m_weixFriend, paths.isWeiXinFriendSelected(),
                    QStringLiteral("sharePhotoWeixFriendHighlighted@2x.png"),
                    QStringLiteral("sharePhotoWeixFriendNormal@2x.png"), false);
    setButtonImages(m_weixFriendCircle, paths.isWeiXinTimelineSelected(),
                    QStringLiteral("sharePhotoWeixCircFriendHighlighted@2x.png"),
                    QStringLiteral("sharePhotoWeixCircFriendNormal@2x.png"), false);
}

bool ContentWallShareVC::isthirdShareSelect()
{
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    return m_sinaweibo->isSelected() || m_douban->isSelected() || m_tencentSpace->isSelected();
}

void ContentWallShareVC::thirdShare()
{
    if (!isthirdShareSelect()) {
        VBUtility::promptJustText(QStringLiteral("还木有选择分享的平台哦"));
        return;
    }
    const QVariant owner = m_contentWoID;
    NetLayer_Share::picVideoShareWithContentID(
        m_contentID, shareText(m_publishTextView->text(), m_taName), NetLayer_Share::OthersWallItem, m_bywoId,
        m_selectedSharePaths, m_boundRecord, [owner] { PromptManager::showSharePromptViewWithContentWoID(owner); },
        nullptr);
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
    VBUtility::promptJustText(QStringLiteral("正在分享中..."));
}

void ContentWallShareVC::rightButtonTapAction()
{
    QPointer<ContentWallShareVC> self(this);
    NetLayer_Share::usableSharePathsFetchComplete(
        [self](std::shared_ptr<VBShareBoundRecord> record) {
            if (!self)
                return;
            self->m_boundRecord = record;
            // Nothing bound: nothing to share to, and nothing said.
            if (!record)
                return;
            self->thirdShare();
        },
        nullptr);
}

void ContentWallShareVC::sinaWeiboTapped()
{
    if (m_boundRecord && m_boundRecord->isSinaWeiboBound()) {
        m_selectedSharePaths->setSinaWeiboSelected(!m_selectedSharePaths->isSinaWeiboSelected());
        refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    } else {
        bindPageWithShareType(NetLayer_Share::SinaWeibo, 0);
    }
}

void ContentWallShareVC::doubanTapped()
{
    // A bound Douban toggles like the other networks.
    if (m_boundRecord && m_boundRecord->isDoubanBound()) {
        m_selectedSharePaths->setDoubanSelected(!m_selectedSharePaths->isDoubanSelected());
        refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    } else {
        bindPageWithShareType(NetLayer_Share::Douban, 1);
    }
}

void ContentWallShareVC::tengxWeiboTapped()
{
    if (m_boundRecord && m_boundRecord->isTencentBound()) {
        m_selectedSharePaths->setTencentWeiboSelected(!m_selectedSharePaths->isTencentWeiboSelected());
        refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    } else {
        bindPageWithShareType(NetLayer_Share::Tencent, 2);
    }
}

void ContentWallShareVC::tengxuSpaceTapped()
{
    if (m_boundRecord && m_boundRecord->isTencentBound()) {
        m_selectedSharePaths->setQQSpaceSelected(!m_selectedSharePaths->isQQSpaceSelected());
        refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    } else {
        bindPageWithShareType(NetLayer_Share::Tencent, 3);
    }
}

void ContentWallShareVC::phizTapped()
{
    // The emoji board takes the keyboard's place, and gives it back.
    const bool emoji = m_publishTextView->inputView() == nullptr;
    m_publishTextView->setInputView(emoji ? m_emojiBoard.data() : nullptr);
    m_publishTextView->becomeFirstResponder();
    m_publishTextView->reloadInputViews();
}

void ContentWallShareVC::bindPageWithShareType(int shareType, int buttonType)
{
    SharePathRules::openBindPage(this, shareType, buttonType);
}

void ContentWallShareVC::boundOKWithButtonType(int buttonType)
{
    if (!SharePathRules::markBound(buttonType, m_boundRecord, *m_selectedSharePaths))
        return;
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
}
