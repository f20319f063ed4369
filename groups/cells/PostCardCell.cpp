/*
 * Draws one post as a card and measures the height its row needs. The layout step looks up the
 * views by name, styles them and records two measurements; configure then fills them for a post
 * from top to bottom. Two running positions carry the layout: m_fx along the badge line and m_fy
 * down the card, so each step starts where the one before it ended. heightFor repeats the vertical
 * sums without touching the views, and the two must change together. Taps are checked for a post,
 * and some for a login, before they are passed on through the report methods.
 */
#include "groups/cells/PostCardCell.h"

#include "accounts/social/MemberRows.h"
#include "core/session/CoreHooks.h"
#include "core/session/VBUtilityText.h"
#include "core/session/VovePortal.h"
#include "core/shell/RemoteImage.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

#include <QUrl>

using namespace platform;

namespace {

const QColor kGrey183(183, 183, 183);
const QColor kTagInTitle(255, 123, 128);

Font titleFont() { return Font::helveticaLight(16); }
Font descriptionFont() { return Font::helveticaLight(14); }

void setViewHidden(View* view, bool hidden)
{
    if (view)
        view->setHidden(hidden);
}

} // namespace

// Only the addresses of the look and the outlet names are kept, so both must outlive the cell. A
// temporary passed here would leave dangling pointers.
PostCardCell::PostCardCell(const QString& reuseIdentifier, const PostCardLook& look, const PostCardOutlets& outlets)
    : BNNibCell(reuseIdentifier), m_look(&look), m_names(&outlets)
{
}

PostCardCell::~PostCardCell()
{
    // Ends the loads still running for these two views, as their target is about to go.
    for (ImageView* view : {m_head.data(), m_picture.data()})
        if (view)
            RemoteImage::cancelImageRequestOperation(view);
}

void PostCardCell::awakeFromLayout()
{
    // An outlet may be missing from a layout, which leaves its pointer null. That is why the code
    // below tests a view before it uses it.
    const PostCardOutlets& n = *m_names;
    m_background = find<View>(n.background);
    m_container = find<View>(n.container);
    m_groupTitle = find<Label>(n.groupTitle);
    m_groupButton = find<Button>(n.groupButton);
    m_time = find<Label>(n.time);
    m_authorArea = find<View>(n.authorArea);
    m_head = find<ImageView>(n.head);
    m_headFrame = find<ImageView>(n.headFrame);
    m_sex = find<ImageView>(n.sex);
    m_name = find<Label>(n.name);
    m_info = find<Label>(n.info);
    m_follow = find<Button>(n.follow);
    m_eventBadge = find<ImageView>(n.eventBadge);
    m_bestBadge = find<ImageView>(n.bestBadge);
    m_topBadge = find<ImageView>(n.topBadge);
    m_questionBadge = find<ImageView>(n.questionBadge);
    m_tagLabel = find<Label>(n.tagLabel);
    m_title = find<Label>(n.title);
    m_picture = find<ImageView>(n.picture);
    m_videoMark = find<ImageView>(n.videoMark);
    m_description = find<Label>(n.description);
    m_buttonBar = find<View>(n.buttonBar);
    m_reply = find<Button>(n.reply);
    m_share = find<Button>(n.share);
    m_delete = find<Button>(n.remove);
    m_lineOne = find<View>(n.lineOne);
    m_lineTwo = find<View>(n.lineTwo);
    m_lineThree = find<View>(n.lineThree);

    setSelectionStyle(TableViewCellSelectionStyle::None);
    if (m_container)
        m_container->setBackgroundColor(Color::clearColor());
    if (m_look->header == PostCardLook::Header::GroupAndTime) {
        setBackgroundColor(Color::clearColor());
        contentView()->setBackgroundColor(Color::clearColor());
        for (View* v : {m_authorArea.data(), m_buttonBar.data()})
            if (v)
                v->setBackgroundColor(Color::clearColor());
        if (m_groupTitle)
            m_groupTitle->setFont(Font::helveticaLight(15));
    }
    if (m_background) {
        m_background->setCornerRadius(12);
        m_background->setClipsToBounds(true);
        // The rounded cut draws the whole card through a picture of its own;
        // kept while the card stays the same, a scrolled list only blits it.
        m_background->setShouldRasterize(true);
    }
    for (ImageView* round : {m_head.data(), m_headFrame.data()}) {
        if (!round)
            continue;
        // Half the width gives a full circle only for a square view, and the width is read once,
        // at layout time.
        round->setCornerRadius(round->width() / 2);
        round->setClipsToBounds(true);
        // Rounded views keep their cut picture while it stays the same.
        round->setShouldRasterize(true);
        round->setUserInteractionEnabled(true);
    }
    if (m_head)
        new TapGestureRecognizer(m_head, [this](GestureRecognizer*) { headImagePressed(); });
    if (m_name) {
        m_name->setFont(Font::helveticaLight(17));
        m_name->setTextColor(QColor(0x55, 0x55, 0x55));
        if (m_look->nameTapIsHeadTap) {
            m_name->setUserInteractionEnabled(true);
            new TapGestureRecognizer(m_name, [this](GestureRecognizer*) { petNamePressedAction(); });
        }
    }
    if (m_info) {
        m_info->setFont(Font::helveticaLight(12));
        m_info->setTextColor(kGrey183);
    }
    if (m_tagLabel) {
        m_tagLabel->setFont(Font::helveticaLight(16));
        m_tagLabel->setTextColor(colorWithHex(0xF96B61));
    }
    if (m_title) {
        m_title->setFont(titleFont());
        m_title->setTextColor(Qt::black);
        m_title->setNumberOfLines(0);
        m_title->setLineBreakMode(LineBreakMode::WordWrap);
        // The title's top is taken in the content view's coordinates, since the title may lie
        // inside nested views. heightFor needs the distance from the top of the row, not from the
        // title's parent.
        m_titleY = m_title->convertPointToView(QPointF(0, 0), contentView()).y();
    }
    if (m_description) {
        m_description->setFont(descriptionFont());
        m_description->setTextColor(colorWithHex(0x7B7B7B));
        m_description->setLineBreakMode(LineBreakMode::WordWrap);
    }
    if (m_time) {
        m_time->setFont(Font::helveticaLight(11));
        m_time->setTextColor(kGrey183);
    }
    for (Button* b : {m_reply.data(), m_share.data(), m_delete.data()})
        if (b)
            b->setTitleColor(colorWithHex(0x7B7B7B));
    if (m_lineOne)
        m_lineOne->setHeight(0.5);

    // The separator of posts without pictures, under the title.
    if (m_title) {
        // This is only a starting place; configPostImageAndDes moves the line under the title for
        // each post without pictures.
        const qreal y = m_look->header == PostCardLook::Header::Author ? 90 : m_title->y() + m_title->height() + 5;
        m_lineView = new View(QRectF(10, y, 280, 0.5));
        m_lineView->setBackgroundColor(kGrey183);
        if (View* holder = m_container ? m_container.data() : contentView())
            holder->addSubview(m_lineView);
    }
    // The review strip over a video's picture.
    if (m_picture) {
        // Kept for heightFor, which adds it for a post with pictures.
        m_pictureHeight = m_picture->height();
        m_picture->setClipsToBounds(true);
        m_picture->setContentMode(ContentMode::ScaleAspectFill);
        m_review = new ReviewStrip(m_picture, 115);
        // The mark must be a child of the picture, because configPostImageAndDes centres it in the
        // picture's own coordinates.
        if (m_videoMark && m_videoMark->superview() != m_picture)
            m_picture->addSubview(m_videoMark);
    }

    // Ties a button to a member function and skips a button the layout doesn't have.
    auto wire = [this](Button* button, void (PostCardCell::*action)()) {
        if (button)
            button->addTarget(this, [this, action](Control*) { (this->*action)(); }, ControlEventTouchUpInside);
    };
    wire(m_groupButton, &PostCardCell::groupBtnAction);
    wire(m_follow, &PostCardCell::poboBtnPressed);
    wire(m_reply, &PostCardCell::replayBtnPressed);
    wire(m_share, &PostCardCell::shareBtnPressed);
    wire(m_delete, &PostCardCell::deleteBtnPressedAction);
}

// --- Laying out --------------------------------------------------------------------------------

void PostCardCell::configure(const std::shared_ptr<VBPost>& post)
{
    // The post is stored before the null check, so a null post turns the taps off, as each handler
    // tests m_post first. The views keep what they last showed.
    m_post = post;
    if (!post)
        return;
    const bool groupHeader = m_look->header == PostCardLook::Header::GroupAndTime;
    if (groupHeader) {
        if (m_groupTitle)
            m_groupTitle->setText(post->groupName);
        if (m_time)
            m_time->setText(VBUtility::timeStringFromCreatedTimeInterval(double(post->createdTime)));
    }
    if (post->postCreater)
        postCreaterInfo(*post->postCreater);
    // Must run before the tag label is placed: it leaves m_fx just past the last visible badge,
    // which is where the label starts.
    configPostType(post->type);
    if (m_tagLabel) {
        const bool tagged = m_look->tag == PostCardLook::Tag::Label && PostCard::hasTag(*post);
        m_tagLabel->setHidden(!tagged);
        if (tagged) {
            m_tagLabel->setText(PostCard::tagText(*post));
            m_tagLabel->sizeToFit();
            m_tagLabel->setX(m_fx);
        }
    }
    // Sets m_fy to the bottom of the title, from which the picture or the separator is placed
    // next.
    postTitleContent(*post);
    // The text has to be in the label before configPostImageAndDes, which measures the label's
    // current text.
    if (m_description)
        m_description->setText(PostCard::descriptionText(*post));
    configPostImageAndDes();
    // Comes last, because the bar is placed at the final m_fy and the card's height follows from
    // the bar.
    configButtonView(post->postCreater ? *post->postCreater : VBPostCreater());
}

void PostCardCell::postCreaterInfo(const VBPostCreater& author)
{
    if (m_head) {
        // No placeholder: an empty head until the picture comes.
        m_head->setImage(Image());
        // A reused cell may still be loading the former author's picture. Without the cancel, that
        // picture could appear on an author who has none.
        if (author.icon.isEmpty())
            RemoteImage::cancelImageRequestOperation(m_head);
        else
            RemoteImage::setImageWithURL(m_head, QUrl(author.icon));
    }
    if (m_name)
        m_name->setText(author.name);
    if (m_info)
        m_info->setText(PostCard::authorInfo(*m_look, author));
    if (m_sex)
        m_sex->setImage(MemberRows::sexImage(author.sex));
    configIsFriend(author.isMyFriend, author.ID);
}

void PostCardCell::configIsFriend(bool isFriend, const QVariant& pwoid)
{
    if (!m_follow)
        return;
    // Members can't follow themselves, so their own posts hide the button and its picture is left
    // alone.
    const bool own = VovePortal::share().isLoggedInMember(pwoid);
    m_follow->setHidden(own);
    if (!own)
        m_follow->setBackgroundImage(Image::named(isFriend ? QStringLiteral("poboUnTaBut") : QStringLiteral("poboTaBut")));
}

// A hidden badge returns before m_fx changes, so it leaves no gap. With m_fx at 17, a shown badge
// 20 wide is put at 17 and moves m_fx to 17 + 20 + 3 = 40. A badge that keeps its place sets m_fx
// from its own layout position instead.
void PostCardCell::placeBadge(ImageView* badge, bool shown, const char* picture, bool keepsPlace)
{
    if (!badge)
        return;
    badge->setHidden(!shown);
    if (!shown)
        return;
    if (!keepsPlace)
        badge->setX(m_fx);
    badge->setImage(Image::named(QString::fromLatin1(picture)));
    m_fx = badge->x() + badge->width() + PostCard::kBadgeGap;
}

void PostCardCell::configPostType(const VBPostType& type)
{
    // Starts afresh for each post, or the badges of a reused cell would move further right every
    // time.
    m_fx = PostCard::kBadgeStartX;
    // The event badge stays where the layout puts it, at the line's start.
    placeBadge(m_eventBadge, type.event, "groupActivity@2x.png", true);
    placeBadge(m_bestBadge, type.best, "grouphandpick@2x.png", false);
    placeBadge(m_topBadge, type.top, "groupTop@2x.png", false);
    placeBadge(m_questionBadge, type.question, "zixunIcon.png", false);
}

qreal PostCardCell::textHeight(const QString& text, const Font& font, qreal width, const PostCardLook::TextBox& box)
{
    // An empty text takes no height at all, not one blank line. Layout and heightFor both measure
    // through here, which keeps their results equal.
    if (text.isEmpty())
        return 0;
    // The line count bounds the box: the Chinese fonts here run taller than
    // the ones the box heights were measured with, and a 63-point title box
    // would otherwise show two lines of a three-line title.
    const qreal height = std::max<qreal>(box.height, kTextNoLimit);
    return sizeOfText(text, font, QSizeF(width, height), LineBreakMode::WordWrap, box.lines).height();
}

// Uses m_title without a check; postTitleContent has already returned if there is no title label.
void PostCardCell::setTitleText(const PostCard::TitleText& text)
{
    if (text.tagLength == 0) {
        m_title->setText(text.text);
        return;
    }
    AttributedString styled(text.text);
    styled.setColor(text.tagStart, text.tagLength, kTagInTitle);
    m_title->setAttributedText(styled);
}

void PostCardCell::postTitleContent(const VBPost& post)
{
    if (!m_title)
        return;
    const PostCard::TitleText text = PostCard::titleText(*m_look, post);
    const PostCardLook::TextBox& box =
        PostCard::hasPictures(post) ? m_look->titleWithPictures : m_look->titleWithoutPictures;
    setTitleText(text);
    m_title->setNumberOfLines(box.lines);
    // The whole text is measured, with its leading blanks, since they take up room on the first
    // line and can push words to the next.
    m_title->setHeight(textHeight(text.text, titleFont(), m_look->textWidth, box));
    // From here m_fy counts in the coordinates of the title's parent.
    m_fy = m_title->y() + m_title->height();
}

// Example with pictures in the groupPost look: the title ends at 80, so a picture 100 high sits at
// 85 and m_fy becomes 85 + 100 + 10 = 195. A description 34 high ends at 229, and the gap of 5
// puts the time at 234. Without pictures the separator comes at 85 and the description at 90.
void PostCardCell::configPostImageAndDes()
{
    if (!m_post)
        return;
    const bool pictures = PostCard::hasPictures(*m_post);
    const PostCardLook::TextBox& box =
        pictures ? m_look->descriptionWithPictures : m_look->descriptionWithoutPictures;
    if (pictures) {
        const auto& first = m_post->pictureArray.first();
        if (m_picture) {
            m_picture->setHidden(false);
            m_picture->setY(m_fy + 5);
            RemoteImage::setImageWithURL(m_picture, QUrl(first->smallPath),
                                         Image::named(QStringLiteral("commonDefaultBaseImg@2x.png")));
            m_fy = m_picture->y() + m_picture->height() + 10;
        }
        // Any item type other than "pic" is treated as a video, an empty one included.
        const bool video = first->itemType != QLatin1String("pic");
        if (m_videoMark) {
            m_videoMark->setHidden(!video);
            if (m_picture)
                m_videoMark->setCenter(QPointF(m_picture->width() / 2, m_picture->height() / 2));
        }
        // The strip needs the look's own list of statuses: groupPost and question pass 4 and 5,
        // the other two only 4.
        setViewHidden(m_review, !ReviewStrip::marks(video, first->status, m_look->reviewStatuses));
        setViewHidden(m_lineView, true);
        if (m_description)
            m_description->setY(m_fy);
    } else {
        if (m_picture) {
            // Stops a load left from the former post. Hiding the view also matters to
            // shareBtnPressed, which passes on the picture only while it is visible.
            RemoteImage::cancelImageRequestOperation(m_picture);
            m_picture->setHidden(true);
        }
        setViewHidden(m_videoMark, true);
        setViewHidden(m_review, true);
        m_fy += 5;
        if (m_lineView) {
            m_lineView->setHidden(false);
            m_lineView->setY(m_fy);
        }
        if (m_description)
            m_description->setY(m_fy + m_look->descriptionBelowLine);
    }
    if (m_description) {
        // 0 lets the label wrap freely, but the height below is still measured with box.lines. In
        // the question look a long text without pictures therefore gets the height of 4 lines.
        m_description->setNumberOfLines(m_look->descriptionAnyLines && !pictures ? 0 : box.lines);
        m_description->setHeight(
            textHeight(m_description->text(), descriptionFont(), PostCard::kDescriptionWidth, box));
        m_fy = m_description->y() + m_description->height() +
               (pictures ? m_look->belowDescriptionWithPictures : m_look->belowDescriptionWithoutPictures);
    }
    // Looks with the time in the header have set it in configure, and m_fy then stays at the gap
    // below the description.
    if (m_look->timeBelowDescription && m_time) {
        m_time->setY(m_fy);
        m_time->setText(VBUtility::timeStringFromCreatedTimeInterval(double(m_post->createdTime)));
        m_fy = m_time->y() + m_time->height() + 5;
    }
}

// Whether the post is the member's own is read from m_post, so the delete button agrees with
// isOwnPost.
void PostCardCell::configButtonView(const VBPostCreater&)
{
    if (!m_buttonBar || !m_post)
        return;
    m_buttonBar->setY(m_fy);
    const bool own = PostCard::isOwnPost(*m_post);
    // The bar is shared out over 300 points: three buttons of 100 on the member's own post, or two
    // of 150 when delete is hidden.
    const qreal width = own ? 100 : 150;
    if (m_reply)
        m_reply->setWidth(width);
    if (m_share) {
        m_share->setX(width);
        m_share->setWidth(width);
    }
    if (m_lineTwo)
        m_lineTwo->setX(width);
    setViewHidden(m_delete, !own);
    setViewHidden(m_lineThree, !own);
    if (m_reply)
        m_reply->setTitle(QStringLiteral(" %1").arg(m_post->commentNum));
    if (m_share)
        m_share->setTitle(QStringLiteral(" %1").arg(m_post->shareNum));
    // The background ends where the bar ends, and the container takes the same height, so both
    // must be set after the bar has moved.
    if (m_background)
        m_background->setHeight(m_buttonBar->y() + m_buttonBar->height());
    if (m_container && m_background)
        m_container->setHeight(m_background->height());
}

// Needs awakeFromLayout to have run, as m_titleY and m_pictureHeight come from there. The cell's
// own post and views play no part, so one cell can measure many posts. In the groupPost look, with
// a title top of 90, a title 38 high and a description of 34, the result is 90 + 38 + 5 + 34 + 87
// = 254. With a picture 100 high it is 90 + 38 + 5 + 100 + 10 + 34 + 80 = 357.
qreal PostCardCell::heightFor(const VBPost& post) const
{
    const bool pictures = PostCard::hasPictures(post);
    const qreal title = textHeight(PostCard::titleText(*m_look, post).text, titleFont(), m_look->textWidth,
                                   pictures ? m_look->titleWithPictures : m_look->titleWithoutPictures);
    const qreal description =
        textHeight(PostCard::descriptionText(post), descriptionFont(), PostCard::kDescriptionWidth,
                   pictures ? m_look->descriptionWithPictures : m_look->descriptionWithoutPictures);
    qreal h = m_titleY + title + 5;
    if (pictures)
        return h + m_pictureHeight + 10 + description + m_look->heightTailWithPictures;
    // descriptionBelowLine is not added here, so the tail without pictures has to include it.
    // Changing that field, the gaps or the time line means adjusting the tails as well.
    return h + description + m_look->heightTailWithoutPictures;
}

// --- Taps --------------------------------------------------------------------------------------

void PostCardCell::headImagePressed()
{
    if (m_post)
        reportHead();
}

void PostCardCell::petNamePressedAction()
{
    if (m_look->nameTapIsHeadTap)
        headImagePressed();
}

void PostCardCell::groupBtnAction()
{
    if (m_post)
        reportGroup();
}

void PostCardCell::poboBtnPressed()
{
    if (!m_post)
        return;
    // Looks without followNeedsLogin report the tap even for a visitor, which leaves the login
    // question to the receiver.
    if (m_look->followNeedsLogin && !VovePortal::share().isLogin()) {
        commonPoboTipsView();
        return;
    }
    reportFollow();
}

void PostCardCell::replayBtnPressed()
{
    if (!m_post)
        return;
    if (!VovePortal::share().isLogin()) {
        commonPoboTipsView();
        return;
    }
    reportReply();
}

void PostCardCell::shareBtnPressed()
{
    if (!m_post)
        return;
    if (!VovePortal::share().isLogin()) {
        commonPoboTipsView();
        return;
    }
    // A hidden picture view may still hold the image of an earlier post, so a post without
    // pictures shares an empty image.
    const bool shown = m_picture && !m_picture->isHidden();
    reportShare(shown ? m_picture->image() : Image());
}

void PostCardCell::deleteBtnPressedAction()
{
    if (!m_post)
        return;
    m_type = 1;
    // Remembered apart from m_post, because the cell can be configured for another post while the
    // question is still open.
    m_deletingPost = m_post;
    VBPoboOperateTipsView::operateTipsWithText(QStringLiteral("您确定要删除吗？"), QStringLiteral("取消"),
                                               QStringLiteral("确定"), this);
}

void PostCardCell::commonPoboTipsView()
{
    // Marks the open prompt as the login one, so that confirming it can't be taken for a delete.
    m_type = 0;
    // The prompt may be answered after the cell is gone; the QPointer then reads null and nothing
    // happens.
    QPointer<PostCardCell> self(this);
    corePrompts().showLoginTips([self] {
        if (self)
            self->confirmButtonAction();
    });
}

void PostCardCell::confirmButtonAction()
{
    // Both prompts are confirmed here and m_type tells them apart: 1 is the delete question, 0 the
    // login tip.
    if (m_type != 0) {
        if (m_deletingPost)
            reportDelete();
        return;
    }
    // After the login the member taps again.
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &PostCardCell::LoginSuccessed));
}
