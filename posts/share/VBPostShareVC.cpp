/*
 * Turns the post composer into a share form: viewDidLoad hides what a share does not need, moves
 * the body up and fills in a starting text chosen by the post's tag. The share button first
 * fetches the bound accounts, and only with a record does it go on to thirdShare, which checks
 * that a service is ticked, sends the request and leaves the screen. The post's fields have to be
 * set before the view loads, since the title, text and thumbnail are taken from them there.
 */
#include "posts/share/VBPostShareVC.h"

#include "core/shell/PromptManager.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Values.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/ImageView.h"
#include "posts/share/ExpertKinds.h"
#include "publish/NetLayer_Share.h"

using namespace platform;

const QString VBPostShareVC::kNothingBoundTip = QStringLiteral("还木有选择分享的平台哦~");
const QString VBPostShareVC::kNothingTickedPrompt = QStringLiteral("还木有选择分享的平台哦");
const QString VBPostShareVC::kSharingPrompt = QStringLiteral("正在分享中...");

VBPostShareVC::VBPostShareVC(QObject* parent) : VBPostPublishVC(parent) {}

VBPostShareVC::~VBPostShareVC()
{
    if (thumbImagView())
        RemoteImage::cancelImageRequestOperation(thumbImagView());
}

QString VBPostShareVC::defaultText(const QString& postTag, const QString& postTitle)
{
    // The tag 训练师 puts #啵啵训练师# into the help text; a tag outside the table leads to the post's
    // title instead.
    if (const auto kind = ExpertKinds::byTag(postTag))
        return QStringLiteral(" [话筒] #%1# 回答的非常专业，在线求助功能真不错，赞一个[good] 宠物有问题就找啵啵窝")
            .arg(kind->word);
    return QStringLiteral(" %1").arg(postTitle);
}

QString VBPostShareVC::shareText(const QString& body, const QString& postCreaterName)
{
    // Both values go in with one arg call, so a "%2" typed in the body stays as typed. The body "
    // abc" and the name "n1" give "abc (分享自#啵啵窝#ID:n1)".
    return QStringLiteral(" %1 (分享自#啵啵窝#ID:%2)").arg(body, postCreaterName).trimmed();
}

void VBPostShareVC::viewDidLoad()
{
    VBPostPublishVC::viewDidLoad();
    if (!m_thumbnail.isNull())
        thumbImagView()->setImage(Image(m_thumbnail));
    else
        thumbImagView()->setHidden(true);

    // The body takes the title's place.
    const qreal rise = titleTextField()->height();
    QRectF body = publishTextView()->frame();
    // Moving the top edge leaves the bottom where it is, so the body grows: from 40 to 200 with a
    // rise of 40 it becomes 0 to 200.
    body.setTop(body.top() - rise);
    publishTextView()->setFrame(body);
    for (View* gone : {static_cast<View*>(titleTextField()), titleLine(), static_cast<View*>(eventMarkButton()),
                       static_cast<View*>(copiedToWallBtn()), static_cast<View*>(cameraButton()), cameraView()})
        gone->setHidden(true);

    publishTextView()->becomeFirstResponder();
    phizButton()->setImage(Image::named(QStringLiteral("commonPhizButHighlighted")), ControlStateNormal);
    hideWeixButton();
    usableSharePathsFetchAction();

    m_isOnlineHelp = ExpertKinds::byTag(m_postTag).has_value();
    navigationItem()->setTitle(m_isOnlineHelp ? QStringLiteral("求助分享") : QStringLiteral("帖子分享"));
    publishTextView()->setText(defaultText(m_postTag, m_postTitle));
}

void VBPostShareVC::viewWillAppear(bool animated)
{
    VBPostPublishVC::viewWillAppear(animated);
    // A binding made on the binding page shows on return.
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
}

void VBPostShareVC::hideWeixButton() { shareRow()->hideWeChat(); }

void VBPostShareVC::refreshButtonStatusViaSelectedSharePathsAndBoundRecord() { shareRow()->applyPictures(false); }

bool VBPostShareVC::isthirdShareSelect()
{
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    return shareRow()->anyServicePathSelected();
}

void VBPostShareVC::commonTipsView(const QString& text) { VBPoboTipsView::poboTipsWithText(text); }

void VBPostShareVC::rightButtonTapAction()
{
    shareRow()->fetchBoundRecord([this](std::shared_ptr<VBShareBoundRecord> record) {
        if (!record) {
            commonTipsView(kNothingBoundTip);
            return;
        }
        thirdShare();
    });
}

void VBPostShareVC::thirdShare()
{
    if (!isthirdShareSelect()) {
        VBUtility::promptJustText(kNothingTickedPrompt);
        return;
    }
    // Sharing one's own post earns nothing: the prompt is told whose it is.
    const QVariant owner = isNil(m_contentWoID) ? m_postCreaterID : m_contentWoID;
    // The screen is popped while the request may still be under way, so the callback holds only
    // the owner's id and not this screen. No callback is given for a failure.
    NetLayer_Share::postShareWithPostID(
        postID(), m_postCreaterID, shareText(publishTextView()->text(), m_postCreaterName), selectedSharePaths(),
        boundRecord(), [owner] { PromptManager::showSharePromptViewWithContentWoID(owner); }, nullptr);
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
    VBUtility::promptJustText(kSharingPrompt);
}
