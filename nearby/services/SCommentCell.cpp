/*
 * Builds the subviews of a review row once and lays them out again for each review shown. The
 * static layout routine also returns the row height and works without a cell, so a table can ask
 * for heights before it has the row. A text taller than three lines is cut and gets an expand
 * button. Its tap only passes the row number to onExpand; opening the row is left to the owner.
 */
#include "nearby/services/SCommentCell.h"

#include "core/session/VBUtilityText.h"
#include "nearby/services/StorePages.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"

#include <cmath>

using namespace platform;

namespace {

Font textFont() { return Font::helveticaLight(14); }

} // namespace

SCommentCell::SCommentCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::None);
    View* content = contentView();
    // Added first, so it lies behind the labels, stars and button that follow.
    m_box = new View;
    m_box->setBackgroundColor(Color::white(0.98, 1.0));
    content->addSubview(m_box);

    m_nameLabel = new Label(QRectF(), Font::helveticaLight(16), QString());
    m_nameLabel->setTextColor(Color::darkGrayColor());
    content->addSubview(m_nameLabel);

    m_timeLabel = new Label(QRectF(), Font::helveticaLight(12), QString());
    m_timeLabel->setTextColor(Color::darkGrayColor());
    m_timeLabel->setTextAlignment(TextAlignment::Right);
    content->addSubview(m_timeLabel);

    m_stars = new store_pages::RateStars(QRectF(20, 30, 50, 30), QStringLiteral("star5_bg_small.png"),
                                         QStringLiteral("star5_small.png"));
    content->addSubview(m_stars);

    m_line = new View;
    m_line->setBackgroundColor(QColor(0xDD, 0xDD, 0xDD));
    content->addSubview(m_line);

    m_contentLabel = new Label(QRectF(), textFont(), QString());
    m_contentLabel->setTextColor(Color::darkGrayColor());
    content->addSubview(m_contentLabel);

    m_expandButton = new Button(ButtonType::Custom);
    m_expandButton->setImage(Image::named(QStringLiteral("btn_expandcorner.png")), ControlStateNormal);
    // The callback and the row are both read at tap time, so a cell reused for another row reports
    // the new one.
    m_expandButton->addTarget(this, [this](Control*) {
        if (onExpand)
            onExpand(m_row);
    }, ControlEventTouchUpInside);
    content->addSubview(m_expandButton);
}

qreal SCommentCell::threeLinesHeight()
{
    // Measured on the first call and kept from then on. The two newlines give three lines, as the
    // width has no limit to wrap at.
    static const qreal height =
        sizeOfText(QStringLiteral("啵\n啵\n啵"), textFont(), QSizeF(kTextNoLimit, kTextNoLimit)).height();
    return height;
}

QString SCommentCell::timeText(const QVariant& createtime)
{
    // A longer value is cut to its leading ten characters: 1400000000123 is read as 1400000000.
    const QString digits = toText(createtime).left(10);
    if (digits.size() < 10)
        return QString();
    return VBUtility::timeStringFromCreatedTimeInterval(double(toInteger(digits)));
}

qreal SCommentCell::setupCellSubs(SCommentCell* cell, const QVariantMap& review, bool expanded, qreal width)
{
    const QString text = textFor(review, QStringLiteral("content"));
    // Measured in the label's own font, so the lines measured are the lines drawn.
    const QSizeF measured = sizeOfText(text, textFont(), QSizeF(width - 40, kTextNoLimit));
    const qreal h = measured.height();
    // A text of just three lines is not cut, as the comparison is strict.
    const bool cut = !expanded && h > threeLinesHeight();
    // An uncut text 40 high gives int(40 + 66) + 5 = 111; the fraction is dropped before the 5 is
    // added.
    const qreal height = cut ? kCollapsedHeight : qreal(int(h + kTextTop) + 5);
    if (!cell)
        return height;

    cell->m_nameLabel->setFrame(QRectF(20, 0, width - 130, 30));
    cell->m_nameLabel->setText(textFor(review, QStringLiteral("username")));
    cell->m_timeLabel->setFrame(QRectF(width - 115, 0, 100, 30));
    cell->m_timeLabel->setText(timeText(valueFor(review, QStringLiteral("createtime"))));
    cell->m_stars->setRate(doubleFor(review, QStringLiteral("rate")));
    cell->m_line->setFrame(QRectF(10, 60, width - 20, 1));
    cell->m_contentLabel->setText(text);
    cell->m_contentLabel->setNumberOfLines(expanded ? 0 : 3);
    cell->m_contentLabel->setFrame(QRectF(20, kTextTop, measured.width(), cut ? threeLinesHeight() : h));
    // The control belongs to the row shown now.
    cell->m_expandButton->setHidden(!cut);
    // Fills the foot of a folded row: 125 + 30 is the collapsed height of 155.
    cell->m_expandButton->setFrame(QRectF(20, 125, width - 40, 30));
    cell->m_box->setFrame(QRectF(0, 30, width, height - 30));
    return height;
}
