/*
 * Fills the first floor from a post, working down a y cursor: media, then text, then the time row,
 * whose result becomes the row height. Measuring runs the same path, so a measured height and a
 * shown row follow the same rules. Subclasses change the text part by overriding layoutBody.
 */
#include "posts/cells/VBPost1stFloorCell.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "widgets/BNEmojiTextView_LITE.h"

using namespace platform;

const FloorCell::Look& VBPost1stFloorCell::floorLook()
{
    static const Look look{0, 320, {4, 5}, 125, 17, true, true};
    return look;
}

VBPost1stFloorCell::VBPost1stFloorCell(const QString& reuseIdentifier) : FloorCell(reuseIdentifier, floorLook()) {}

void VBPost1stFloorCell::awakeFromLayout()
{
    FloorCell::awakeFromLayout();
    if (Label* floor = floorNumLabel())
        floor->setText(floorText(1));
    m_postDescription = new BNEmojiTextView_LITE(QRectF(10, 10, 300, 0));
    m_postDescription->setFont(Font::helveticaLight(15));
    m_postDescription->setTextColor(QColor(123, 123, 123));
    m_postDescription->setBackgroundColor(Color::clearColor());
    m_postDescription->setUserInteractionEnabled(false);
    contentView()->addSubview(m_postDescription);
    m_lineView = new View(QRectF(10, 65, 300, 0.5));
    m_lineView->setBackgroundColor(QColor(183, 183, 183));
    contentView()->addSubview(m_lineView);
}

void VBPost1stFloorCell::configWithEntity(const std::shared_ptr<VBPost>& post)
{
    // Stored before the null test, so a null post also stops the head and reply reports.
    m_post = post;
    if (!post)
        return;
    beginItem(QStringLiteral("post:") + post->ID.toString());
    if (post->postCreater)
        fillAuthor(*post->postCreater);
    // The media, then the text below it.
    const VBPostPicture* first = post->pictureArray.isEmpty() ? nullptr : post->pictureArray.first().get();
    qreal y = kMediaTop;
    const int h = layoutMedia(first, y);
    // The line shows for a post without media; with media, the text starts 3 below it.
    m_lineView->setHidden(first != nullptr);
    if (first)
        y = kMediaTop + h + 3;
    y = layoutBody(*post, y);
    m_rowHeight = layoutTime(y, post->createdTime);
}

qreal VBPost1stFloorCell::layoutBody(const VBPost& post, qreal y)
{
    m_postDescription->setY(y + 5);
    m_postDescription->setEmojiString(post.content);
    m_postDescription->sizeToFit();
    // An empty text returns y untouched, without the 5 above or the 10 below, so the time row
    // moves up.
    if (post.content.isEmpty())
        return y;
    return m_postDescription->y() + m_postDescription->height() + 10;
}

qreal VBPost1stFloorCell::heightWithEntity(const std::shared_ptr<VBPost>& post)
{
    // Measuring is switched on here and not off again, so this belongs on a cell kept for
    // measuring.
    setMeasuring(true);
    configWithEntity(post);
    return post ? m_rowHeight : 0;
}

void VBPost1stFloorCell::reportHead()
{
    if (m_post && delegate())
        delegate()->firstFloorHeaderPressedActionWithUserID(m_post->createrID);
}

void VBPost1stFloorCell::reportReply()
{
    if (m_post && delegate())
        delegate()->firstFloorReplyAction(m_post->ID, m_post->createrID);
}
