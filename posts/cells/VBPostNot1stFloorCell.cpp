/*
 * Fills a reply row from a comment by moving a y cursor down through the quote, the media, the
 * text and the time row, skipping the space of a missing quote or picture. awakeFromLayout must
 * have run first, since it creates the quote box and the text view that configuring uses without a
 * test. The comment and index path kept by the last configuring are what the taps report to the
 * delegate. The floor number is set apart, through setFloorNum.
 */
#include "posts/cells/VBPostNot1stFloorCell.h"

#include "core/session/VovePortal.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "widgets/BNEmojiTextView_LITE.h"

#include <algorithm>

using namespace platform;

namespace {

const QColor kReplyGrey123(123, 123, 123);
const QColor kReplyGrey183(183, 183, 183);

// Narrows a range from both ends and copies what is left: a tab, "hi" and a blank give from 1 and
// to 3. A text of blanks alone ends with from equal to to and gives an empty string. Line breaks
// are kept.
QString trimBlanksAndTabs(const QString& text)
{
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text.at(from)))
        ++from;
    while (to > from && blank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

} // namespace

const FloorCell::Look& VBPostNot1stFloorCell::floorLook()
{
    static const Look look{20, 280, {4}, 115, 15, false, false};
    return look;
}

VBPostNot1stFloorCell::VBPostNot1stFloorCell(const QString& reuseIdentifier) : FloorCell(reuseIdentifier, floorLook())
{
}

QString VBPostNot1stFloorCell::quoteText(const QString& name, const QString& words)
{
    // Both values go in with one arg call, so a "%2" inside a name is not taken for a placeholder.
    return QStringLiteral("回复 %1: %2").arg(name, trimBlanksAndTabs(words));
}

void VBPostNot1stFloorCell::awakeFromLayout()
{
    FloorCell::awakeFromLayout();
    m_deleteButton = outlet<Button>("deleteButton");
    if (m_deleteButton) {
        m_deleteButton->setTitleColor(kReplyGrey123);
        m_deleteButton->addTarget(this, [this](Control*) { deleteButtonAction(); }, ControlEventTouchUpInside);
    }
    m_breplyView = new View(QRectF(20, 0, 275, 0));
    m_breplyView->setBackgroundColor(kReplyGrey183);
    m_breplyView->setCornerRadius(5);
    m_breplyView->setClipsToBounds(true);
    m_breplyView->setHidden(true);
    m_byReplyDesc = new Label(QRectF(2, 4, 266, 0));
    m_byReplyDesc->setFont(Font::helveticaLight(14));
    m_byReplyDesc->setTextColor(kReplyGrey123);
    m_byReplyDesc->setNumberOfLines(0);
    m_byReplyDesc->setBackgroundColor(Color::clearColor());
    m_breplyView->addSubview(m_byReplyDesc);
    contentView()->addSubview(m_breplyView);
    m_replyDesc = new BNEmojiTextView_LITE(QRectF(20, 0, 280, 0));
    m_replyDesc->setFont(Font::helveticaLight(15));
    m_replyDesc->setTextColor(Qt::black);
    m_replyDesc->setBackgroundColor(Color::clearColor());
    m_replyDesc->setUserInteractionEnabled(false);
    contentView()->addSubview(m_replyDesc);
}

void VBPostNot1stFloorCell::configWithPostComment(const std::shared_ptr<VBPostComment>& comment,
                                                  const IndexPath& indexPath)
{
    // Kept before the null test, so a null comment also silences the taps, though the views keep
    // their old content.
    m_comment = comment;
    m_curIndexPath = indexPath;
    if (!comment)
        return;
    beginItem(QStringLiteral("floor:") + comment->ID.toString());
    // A comment without its user is shown with a default author, so no views keep the author of an
    // earlier row.
    const VBPostCreater author = comment->replyUser ? *comment->replyUser : VBPostCreater();
    fillAuthor(author);
    // Decided anew on each configuring, because a reused cell may have shown another member's
    // floor.
    if (m_deleteButton)
        m_deleteButton->setHidden(!VovePortal::share().isLoggedInMember(author.ID));
    // The cursor starts 10 below the author's info label, or at 68 when the layout has no such
    // label.
    qreal y = posterInfoLabel() ? posterInfoLabel()->y() + posterInfoLabel()->height() + 10 : 68;

    // The quote of the floor answered.
    const bool quoted = !comment->pcommentContent.isEmpty();
    m_breplyView->setHidden(!quoted);
    if (quoted) {
        const QString name = comment->breplyUser ? comment->breplyUser->name : QString();
        AttributedString text(quoteText(name, comment->pcommentContent));
        // Blackens the lead-in up to the colon: two characters, a blank, the name and the colon,
        // so the name's length plus 4. For "Tom" that is 7. The quoted words keep the label's
        // grey.
        text.setColor(0, std::min<int>(int(name.size()) + 4, text.length()), Qt::black);
        m_byReplyDesc->setAttributedText(text);
        // The height is measured for at most two lines, while the label itself has no line limit.
        const qreal h = sizeOfText(text.text(), m_byReplyDesc->font(), QSizeF(266, kTextNoLimit),
                                   LineBreakMode::WordWrap, 2)
                            .height();
        m_byReplyDesc->setHeight(h);
        // The label starts 4 down inside the box, so h + 5 leaves 1 below it. With h 34 the box is
        // 39 high and the cursor moves on by 49.
        m_breplyView->setFrame(QRectF(20, y, 275, h + 5));
        y = m_breplyView->y() + m_breplyView->height() + 10;
    }

    // The media.
    const VBPostPicture* first = comment->pictureArray.isEmpty() ? nullptr : comment->pictureArray.first().get();
    // Called without a picture too, so the media views of a reused cell are brought up to date;
    // the cursor then stays.
    const int h = layoutMedia(first, y);
    if (first)
        y += h + 3;

    // The text.
    m_replyDesc->setY(y);
    m_replyDesc->setEmojiString(comment->content);
    m_replyDesc->sizeToFit();
    y = m_replyDesc->y() + m_replyDesc->height() + 10;

    // The buttons at the cursor, the date 5 below it.
    if (m_deleteButton)
        m_deleteButton->setY(y);
    m_rowHeight = layoutTime(y - 5, comment->createTime);
}

void VBPostNot1stFloorCell::setFloorNum(int floor)
{
    m_floorNum = floor;
    if (Label* label = floorNumLabel())
        label->setText(floorText(floor));
}

// Lays the comment out with an empty index path, which replaces the stored one, and leaves
// measuring on. A cell on screen should not be used for this.
qreal VBPostNot1stFloorCell::heightWithPostComment(const std::shared_ptr<VBPostComment>& comment)
{
    setMeasuring(true);
    configWithPostComment(comment, IndexPath());
    return comment ? m_rowHeight : 0;
}

void VBPostNot1stFloorCell::reportHead()
{
    // A comment without its user still reports the tap, with an invalid QVariant as the id.
    if (m_comment && delegate())
        delegate()->notFirstFloorHeaderPressedActionWithUserID(m_comment->replyUser ? m_comment->replyUser->ID
                                                                                    : QVariant());
}

void VBPostNot1stFloorCell::reportReply()
{
    if (m_comment && delegate())
        delegate()->notFirstFloorReplyAction(m_comment->ID, m_comment->commentWoID);
}

void VBPostNot1stFloorCell::deleteButtonAction()
{
    // The index path dates from the last configuring, so it names the right row only while the
    // rows have not moved since.
    if (m_comment && delegate())
        delegate()->notFirstFloorDeleteActionWithUserID(m_comment->ID, m_curIndexPath);
}
