/*
 * Lays out the title row from a post: badges are set side by side over the first line, and the
 * title begins with enough blanks to clear them. The title's measured height then places the tag,
 * the time and the reply count, and the reply count's bottom sets the height of the background and
 * the row. heightWithEntity takes the same path, so the blanks count in the measured height as
 * well.
 */
#include "posts/cells/VBPostTitleCell.h"

#include "core/session/VBUtilityText.h"
#include "groups/cells/PostCard.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

#include <algorithm>

using namespace platform;

namespace {

const QColor kRed(249, 107, 97);

} // namespace

VBPostTitleCell::VBPostTitleCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

int VBPostTitleCell::postTypeSize(const VBPostType& type)
{
    // The clamp keeps the index inside the five entries whatever the count; two badges give 12
    // blanks.
    static const int blanks[] = {0, 7, 12, 17, 22};
    return blanks[std::clamp(PostCard::badgeCount(type), 0, 4)];
}

QString VBPostTitleCell::postTitleContent(const VBPost& post)
{
    return QString(postTypeSize(post.type), QLatin1Char(' ')) + post.title;
}

void VBPostTitleCell::awakeFromLayout()
{
    m_bgView = outlet<View>("bgView");
    m_huoDongIV = outlet<ImageView>("huoDongIV");
    m_jingPinIV = outlet<ImageView>("jingPinIV");
    m_zhiDingIV = outlet<ImageView>("zhiDingIV");
    m_zixunIV = outlet<ImageView>("zixunIV");
    m_titleLabel = outlet<Label>("titleLabel");
    m_tagButton = outlet<Button>("tagButton");
    m_timeLabel = outlet<Label>("timeLabel");
    m_replayCountLabel = outlet<Label>("replayCountLabel");
    m_replyTagImage = outlet<ImageView>("replyTagImage");
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    if (m_titleLabel) {
        m_titleLabel->setFont(Font::helveticaLight(16));
        m_titleLabel->setNumberOfLines(kTitleLines);
        m_titleLabel->setLineBreakMode(LineBreakMode::WordWrap);
    }
    if (m_tagButton) {
        m_tagButton->setBackgroundColor(kRed);
        m_tagButton->titleLabel()->setFont(Font::helveticaLight(13));
        m_tagButton->setTitleColor(Qt::white);
        m_tagButton->addTarget(this, [this](Control*) { tagButtonPressed(); }, ControlEventTouchUpInside);
    }
    if (m_timeLabel) {
        m_timeLabel->setFont(Font::helveticaLight(11));
        m_timeLabel->setTextColor(QColor(123, 123, 123));
    }
    if (m_replayCountLabel) {
        m_replayCountLabel->setFont(Font::helveticaLight(13));
        m_replayCountLabel->setTextColor(kRed);
    }
}

// Shows or clears one badge and answers where the next one starts. An unset or missing badge
// returns x as it came, so the later ones close up. With move false the badge stays at its place
// and the next start is reckoned from there.
qreal VBPostTitleCell::placeBadge(ImageView* badge, bool set, const char* picture, qreal x, qreal gap, bool move)
{
    if (!badge)
        return x;
    badge->setImage(set ? Image::named(QString::fromLatin1(picture)) : Image());
    if (!set)
        return x;
    if (move)
        badge->setX(x);
    return badge->x() + badge->width() + gap;
}

void VBPostTitleCell::configPostType(const VBPostType& type)
{
    // With best and top set and badges 24 wide, best stands at 12 and top at 12 + 24 + 3 = 39. The
    // calls must keep this order, since each start comes from the badge before.
    qreal x = kBadgeStartX;
    // The event badge keeps its place from the layout.
    x = placeBadge(m_huoDongIV, type.event, "groupActivity@2x.png", x, 3, false);
    x = placeBadge(m_jingPinIV, type.best, "grouphandpick@2x.png", x, 3, true);
    x = placeBadge(m_zhiDingIV, type.top, "groupTop@2x.png", x, 3, true);
    if (m_zixunIV)
        m_zixunIV->setHidden(!type.question);
    placeBadge(m_zixunIV, type.question, "zixunIcon.png", x, 6, true);
}

void VBPostTitleCell::configWithEntity(const std::shared_ptr<VBPost>& post)
{
    // A null post is stored too, which stops the tag button from reporting an earlier post's tag.
    m_post = post;
    if (!post || !m_titleLabel)
        return;
    configPostType(post->type);
    const QString title = postTitleContent(*post);
    m_titleLabel->setText(title);
    // Trimmed first because a post with badges but no title still has its leading blanks, which
    // would otherwise measure as a line.
    const qreal h = title.trimmed().isEmpty() ? 0
                                              : sizeOfText(title, m_titleLabel->font(), QSizeF(kTitleWidth, kTextNoLimit),
                                                           LineBreakMode::WordWrap, kTitleLines)
                                                    .height();
    m_titleLabel->setHeight(h);
    const qreal y = m_titleLabel->y() + h;
    // The tag's name is read only under this test; an untagged post hides the button and leaves
    // its old title.
    const bool tagged = PostCard::hasTag(*post);
    if (m_tagButton) {
        m_tagButton->setHidden(!tagged);
        m_tagButton->setY(y + 10);
        if (tagged)
            m_tagButton->setTitle(QStringLiteral("# %1 #").arg(post->groupTag->name));
    }
    if (m_timeLabel) {
        m_timeLabel->setY(y + 8);
        m_timeLabel->setText(VBUtility::timeStringFromCreatedTimeInterval(double(post->createdTime)));
    }
    // Used when the layout has no reply count. With the label, 21 high for example, bottom becomes
    // y + 8 + 21 + 5 = y + 34.
    qreal bottom = y + 30;
    if (m_replayCountLabel) {
        m_replayCountLabel->setY(y + 8);
        m_replayCountLabel->setText(QString::number(post->commentNum));
        bottom = m_replayCountLabel->y() + m_replayCountLabel->height() + 5;
    }
    if (m_replyTagImage)
        m_replyTagImage->setY(y + 10);
    // The background keeps its top and stretches to the bottom; the further 10 in the row height
    // is the gap below it.
    if (m_bgView)
        m_bgView->setHeight(bottom - m_bgView->y());
    m_rowHeight = bottom + 10;
}

// Replaces the post and all the texts of the cell, so a cell on screen would change what it shows.
qreal VBPostTitleCell::heightWithEntity(const std::shared_ptr<VBPost>& post)
{
    configWithEntity(post);
    return post ? m_rowHeight : 0;
}

void VBPostTitleCell::tagButtonPressed()
{
    if (m_post && delegate())
        delegate()->titleTagButtonPressedWithTagID(m_post->tagID);
}
