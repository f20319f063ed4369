/*
 * Turns the publish page into one that forwards an existing wall item to outside networks. Loading
 * dresses the inherited controls and fills in a text and a picture from the properties, which
 * therefore have to be set before the view loads. A tap on the share button fetches the bound
 * accounts, then checks the selected networks, sends the request and leaves the page without
 * waiting for the reply.
 */
#include "wall/share/ContentWallShareVC.h"

#include "core/shell/PromptManager.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/VBUtility.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/ImageView.h"
#include "publish/NetLayer_Share.h"


using namespace platform;

ContentWallShareVC::ContentWallShareVC(QObject* parent) : ContentWallPublishVC(parent) {}

ContentWallShareVC::~ContentWallShareVC()
{
    // The picture may still be on its way when the page goes, so its load is cancelled while the
    // view is still known.
    if (myphotoview())
        RemoteImage::cancelImageRequestOperation(myphotoview());
}

QString ContentWallShareVC::defaultDocketText(const QString& taName)
{
    return QStringLiteral(" [话筒]我在#啵啵窝#发现了[心]%1[心]的最新靓照，赶快让你的宠物也一起入住啵啵窝吧~你要是不来，"
                          "我就用弹弓弹你家玻璃哦 [偷笑]")
        .arg(taName);
}

QString ContentWallShareVC::shareText(const QString& text, const QString& taName)
{
    // Both places are filled in one pass, so a "%2" typed by the member stays as typed. The trim
    // works on the joined string: " hi " and "Bo" give "hi (分享自#啵啵窝#ID:Bo)", with the inner space
    // kept.
    return QStringLiteral("%1(分享自#啵啵窝#ID:%2)").arg(text, taName).trimmed();
}

void ContentWallShareVC::viewDidLoad()
{
    ContentWallPublishVC::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("分享"));
    // No event tags here: the bar holds the emoji panel.
    eventMarkButton()->setHidden(true);
    phizButton()->setTag(0);
    phizButton()->setImage(Image::named(QStringLiteral("commonPhizButHighlighted")), ControlStateNormal);
    showPhizPanel(false);
    hideWeixButton();
    defaultDocket();
    if (!sharePhotoPath().isEmpty())
        RemoteImage::setImageWithURL(myphotoview(), QUrl(sharePhotoPath()));
    usableSharePathsFetchAction();
}

void ContentWallShareVC::viewWillAppear(bool animated)
{
    ContentWallPublishVC::viewWillAppear(animated);
    // A binding made on the binding page shows on return.
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
}

void ContentWallShareVC::hideWeixButton()
{
    shareRow()->hideWeChat();
}

void ContentWallShareVC::defaultDocket()
{
    publishTextView()->setText(m_defaultText.isEmpty() ? defaultDocketText(m_taName) : m_defaultText);
}

void ContentWallShareVC::refreshButtonStatusViaSelectedSharePathsAndBoundRecord()
{
    applyShareButtonPictures(false);
}

bool ContentWallShareVC::isthirdShareSelect()
{
    // The answer is read from the buttons themselves, so they are refreshed before they are asked.
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    return sinaweibo()->isSelected() || douban()->isSelected() || tencentSpace()->isSelected();
}

void ContentWallShareVC::thirdShare()
{
    if (!isthirdShareSelect()) {
        VBUtility::promptJustText(QStringLiteral("还木有选择分享的平台哦"));
        return;
    }
    // The callback gets a copy of the owner instead of the page, because the page is popped below
    // and may be gone when it runs.
    const QVariant owner = m_contentWoID;
    NetLayer_Share::picVideoShareWithContentID(
        contentID(), shareText(publishTextView()->text(), m_taName), NetLayer_Share::OthersWallItem, m_bywoId,
        selectedSharePaths(), boundRecord(), [owner] { PromptManager::showSharePromptViewWithContentWoID(owner); },
        nullptr);
    // Without a navigation controller the page stays, but the prompt still tells that the share is
    // under way.
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
    VBUtility::promptJustText(QStringLiteral("正在分享中..."));
}

void ContentWallShareVC::rightButtonTapAction()
{
    shareRow()->fetchBoundRecord([this](std::shared_ptr<VBShareBoundRecord> record) {
        // Nothing bound: nothing to share to, and nothing said.
        if (record)
            thirdShare();
    });
}
