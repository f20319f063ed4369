// The rows of the store's page. Each builder measures its row for a width
// and, given the row's content view, also lays its views: the table asks the
// same code for heights and for views, so the two always agree.
#include "nearby/services/StoreDetailVC.h"

#include "core/shell/RemoteImage.h"
#include "nearby/services/StorePages.h"
#include "platform/interaction/Gestures.h"
#include "platform/screens/ScrollView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"

#include <cmath>

using namespace platform;

namespace {

// The accent marks the fee, the telephone and the opening hours. The strip grey is drawn at 70%
// opacity behind a row's heading, and the line grey makes the one-point separators.
constexpr quint32 kAccent = 0xD34456;
constexpr quint32 kStrip = 0xF3F3F3;
constexpr quint32 kLine = 0xB7B7B7;

// Texts are measured in the system font of the size they are drawn in.
QSizeF measure(const QString& text, qreal points, qreal maxWidth = kTextNoLimit)
{
    // The height is left unlimited, so a caller that passes a width gets the height of the wrapped
    // text, and one that passes none gets the natural width.
    return sizeOfText(text, Font::systemFont(points), QSizeF(maxWidth, kTextNoLimit));
}

// The label is returned so that the caller can tag it, align it or give it a background. Wrapping
// texts pass 0 for the lines and size the frame themselves from measure().
Label* addLabel(View* parent, const QRectF& frame, const QString& text, qreal points, const QColor& colour,
                int lines = 1)
{
    auto* label = new Label;
    label->setFrame(frame);
    label->setFont(Font::helveticaLight(points));
    label->setTextColor(colour);
    label->setBackgroundColor(Color::clearColor());
    label->setNumberOfLines(lines);
    label->setText(text);
    parent->addSubview(label);
    return label;
}

// Centred by default, so a frame may be taller than its icon: the address icon gets the height of
// the whole tap area and sits at its middle without being stretched.
ImageView* addPicture(View* parent, const QRectF& frame, const QString& name, ContentMode mode = ContentMode::Center)
{
    auto* picture = new ImageView(Image::named(name));
    picture->setFrame(frame);
    picture->setContentMode(mode);
    parent->addSubview(picture);
    return picture;
}

// Callers may use the returned control as the parent of icon and text, whose frames then count
// from the area's own corner and not from the row's.
Control* addTapArea(View* parent, const QRectF& frame, std::function<void()> action)
{
    auto* area = new Control(frame);
    area->addTarget(parent, [action = std::move(action)](Control*) { action(); }, ControlEventTouchUpInside);
    parent->addSubview(area);
    return area;
}

void addLine(View* parent, qreal y, qreal width)
{
    auto* line = new View(QRectF(0, y, width, 1));
    line->setBackgroundColor(colorWithHex(kLine));
    parent->addSubview(line);
}

// The height of 30 is fixed here and the rows count on it: the faces in the likes row and the
// hours in the business row both start at y 30.
void addStrip(View* parent, qreal width, int tag = 0)
{
    auto* strip = new View(QRectF(0, 0, width, 30));
    strip->setBackgroundColor(colorWithHex(kStrip, 0.7));
    strip->setTag(tag);
    parent->addSubview(strip);
}

} // namespace

// Unlike the numbered builders this one cannot measure: content must not be null, and the height
// comes from bannerRowHeight().
void StoreDetailVC::setupCellSubs(View* content)
{
    const qreal rowHeight = bannerRowHeight();
    const qreal width = m_tableView ? m_tableView->width() : view()->width();
    // Added first, so the badge, the picture count and the fee lie above it.
    addTapArea(content, QRectF(0, 0, width, kBannerHeight), [this] { pictureStart(); });
    if (m_record.isAuth)
        addPicture(content, QRectF(width - 27, 10, 17, 19), QStringLiteral("icon_auth_small.png"));
    // The test is for null, not for empty: a text that is set but empty still gets its label. The
    // label is 20 high and starts 30 above the row's bottom, which leaves 10 free below it.
    if (!m_record.imageNumText.isNull()) {
        const QString text = QStringLiteral("%1张").arg(m_record.imageNumText);
        Label* count = addLabel(content, QRectF(5, rowHeight - 30, measure(text, 12).width() + 10, 20), text, 12, Qt::white);
        count->setBackgroundColor(QColor(0, 0, 0, int(0.6 * 255)));
        count->setTextAlignment(TextAlignment::Center);
    }
    if (!m_record.priceText.isEmpty()) {
        const QString text = QStringLiteral("  费用：￥%1").arg(m_record.priceText);
        const qreal textWidth = measure(text, 16).width();
        // The right edge stays at x 320 whatever the text's length: a text 120 wide starts at 190
        // and gets a width of 130. The bottom edge is 10 above the row's end, level with the
        // picture count.
        Label* fee = addLabel(content, QRectF(310 - textWidth, rowHeight - 40, textWidth + 10, 30), text, 16,
                              colorWithHex(kAccent));
        fee->setBackgroundColor(QColor(255, 255, 255, int(0.8 * 255)));
    }
}

// The height is 68 with or without kinds, so a store that has none still shows the icon.
qreal StoreDetailVC::setupCell0Subs(View* content, qreal width)
{
    constexpr qreal kHeight = 68;
    if (!content)
        return kHeight;
    addPicture(content, QRectF(0, 0, 40, kHeight), QStringLiteral("detail_service_icon.png"));
    if (m_record.tags.isEmpty())
        return kHeight;
    // The kinds scroll within the screen, right of the icon.
    auto* kinds = new platform::ScrollView(QRectF(40, 0, width - 40, kHeight));
    kinds->setShowsHorizontalScrollIndicator(false);
    // Each kind takes 60 after a margin of 20, and another 60 stay free at the end: three kinds
    // give a content width of 260, with the last picture ending at 200.
    kinds->setContentSize(QSizeF(80 + 60 * m_record.tags.size(), kHeight));
    const QStringList pictures = store_detail::serviceImages(m_record.tags);
    for (int i = 0; i < pictures.size(); ++i)
        addPicture(kinds, QRectF(20 + 60 * i, 0, 60, kHeight), pictures.at(i));
    content->addSubview(kinds);
    return kHeight;
}

qreal StoreDetailVC::setupCell1Subs(View* content, qreal width)
{
    const bool likes = m_record.likeNum >= 1;
    const bool likers = likes && !m_record.likeUsers.isEmpty();
    // Three heights: nothing without likes, 30 for the strip alone, 90 when faces follow below it.
    // Faces need a like count of at least 1 as well, so a list of likers with a count of 0 is not
    // shown.
    const qreal h = !likes ? 0 : likers ? 90 : 30;
    // The extra point is the separator, which is drawn even without likes; the row is then 1 high
    // and holds only the line.
    if (!content)
        return h + 1;
    if (likes) {
        addStrip(content, width, TagLikeStrip);
        addPicture(content, QRectF(20, 0, 30, 30), QStringLiteral("icon_favour.png"))->setTag(TagLikeIcon);
        addLabel(content, QRectF(50, 0, width - 50, 30), QStringLiteral("%1人喜欢").arg(m_record.likeNum), 18, Color::darkGrayColor())
            ->setTag(TagLikeText);
    }
    if (likers) {
        auto* heads = new platform::ScrollView(QRectF(0, 30, width, 60));
        heads->setTag(TagLikers);
        heads->setShowsHorizontalScrollIndicator(false);
        // The faces stand 50 apart from x 10, so the content is a little wider than they need:
        // four of them end at 200 in a content of 240.
        heads->setContentSize(QSizeF(60 * m_record.likeUsers.size(), 60));
        for (int i = 0; i < m_record.likeUsers.size(); ++i) {
            const StoreLiker& liker = m_record.likeUsers.at(i);
            auto* head = new ImageView(QRectF(10 + 50 * i, 10, 40, 40));
            // Half of the 40 point side, which makes the face a circle once clipping cuts the
            // picture to the rounded corners.
            head->setCornerRadius(20);
            head->setClipsToBounds(true);
            head->setTag(int(liker.woId));
            head->setUserInteractionEnabled(true);
            RemoteImage::setImageWithURL(head, QUrl(liker.icon), Image::named(QStringLiteral("icon_header.png")));
            // Copied because the closure outlives the loop's reference into the record. The tap
            // uses this 64-bit id and not the view's tag, which is narrowed to int.
            const qint64 woId = liker.woId;
            new TapGestureRecognizer(head, [this, woId](GestureRecognizer*) { tapLoverHeader(woId); });
            heads->addSubview(head);
        }
        content->addSubview(heads);
    }
    addLine(content, h, width);
    return h + 1;
}

// y runs down the row and must advance the same way with and without content; only the adding of
// views depends on content. An address 34 high with a distance ends at y 64, a telephone brings it
// to 104, and the row measures 105 with its line.
qreal StoreDetailVC::setupCell2Subs(View* content, qreal width)
{
    qreal y = 5;
    if (!m_record.address.isEmpty()) {
        const QSizeF address = measure(m_record.address, 14, 220);
        const QString distance = store_detail::distanceText(m_distance);
        // The distance line takes 20 more points. When distanceText() answers an empty text, the
        // area holds the address alone.
        const qreal areaHeight = address.height() + (distance.isEmpty() ? 5 : 25);
        if (content) {
            Control* area = addTapArea(content, QRectF(0, 5, width, areaHeight), [this] { addressStart(); });
            // Without a position the address can still be read, but the area takes no tap and gets
            // no arrow.
            area->setEnabled(m_record.hasPosition());
            addPicture(area, QRectF(20, 0, 30, areaHeight), QStringLiteral("icon_location.png"));
            addLabel(area, QRectF(50, 0, address.width(), address.height() + 5), m_record.address, 14, Color::darkGrayColor(), 0);
            if (!distance.isEmpty()) {
                // As wide as the address, or as its own text where the address is shorter.
                const qreal lineWidth = qMax(address.width(), measure(distance, 14).width());
                addLabel(area, QRectF(50, address.height() + 5, lineWidth, 20), distance, 14, Color::grayColor());
            }
            if (m_record.hasPosition())
                addPicture(area, QRectF(width - 40, 0, 20, areaHeight), QStringLiteral("arrow.png"));
        }
        // The 5 above the area is included here, and the sum is cut to a whole point so that the
        // telephone and the line start on one.
        y = std::floor(address.height() + (distance.isEmpty() ? 10 : 30));
    }
    if (!m_record.tel.isEmpty()) {
        if (content) {
            // Capped so that a long number ends 20 before the right edge: at a width of 320 the
            // text gets at most 250, from x 50 to 300.
            const qreal telWidth = qMin(measure(m_record.tel, 14).width(), width - 70);
            Control* area = addTapArea(content, QRectF(0, y, 50 + telWidth, 40), [this] { telStart(); });
            addPicture(area, QRectF(20, 0, 30, 40), QStringLiteral("icon_tel.png"));
            addLabel(area, QRectF(50, 0, telWidth, 40), m_record.tel, 14, colorWithHex(kAccent));
        }
        y += 40;
    } else {
        y += 5;
    }
    // With neither address nor telephone the row is a bare gap of 10 without a separator.
    if (m_record.address.isEmpty() && m_record.tel.isEmpty())
        return y;
    if (content)
        addLine(content, y, width);
    return y + 1;
}

// The height depends only on whether there is a review, not on its length: the text is held to two
// lines in a box of 50 below the rating line.
qreal StoreDetailVC::setupCell3Subs(View* content, qreal width)
{
    const bool review = !m_record.comment.isEmpty();
    const qreal h = review ? 90 : 40;
    if (!content)
        return h;
    addTapArea(content, QRectF(0, 0, width, h), [this] { commentListStart(); })->setTag(TagRateArea);
    addLabel(content, QRectF(20, 0, 40, 40), QStringLiteral("评分"), 16, Color::darkGrayColor())->setTag(TagRateTitle);
    auto* stars = new store_pages::RateStars(QRectF(60, 0, 75, 40), QStringLiteral("star5_bg.png"), QStringLiteral("star5.png"));
    stars->setRate(m_record.praiseRate);
    stars->setTag(TagStars);
    content->addSubview(stars);
    if (!m_record.commentNumText.isEmpty()) {
        // From x 135 this width ends 20 before the right edge, where the text is aligned.
        Label* count = addLabel(content, QRectF(135, 0, width - 155, 40),
                                QStringLiteral("%1条评论").arg(m_record.commentNumText), 16, Color::darkGrayColor());
        count->setTextAlignment(TextAlignment::Right);
        count->setTag(TagCommentNum);
    }
    if (review) {
        addLabel(content, QRectF(20, 40, 250, 50), m_record.comment, 14, Color::darkGrayColor(), 2)->setTag(TagComment);
        addPicture(content, QRectF(width - 40, 40, 20, 50), QStringLiteral("arrow.png"))->setTag(TagCommentArrow);
    }
    return h;
}

qreal StoreDetailVC::setupCell4Subs(View* content, qreal width)
{
    const QString hours = m_record.openTime.isEmpty() ? QStringLiteral("暂无") : m_record.openTime;
    const QSizeF size = measure(hours, 14, 230);
    const bool tall = size.height() > 40;
    // Up to 40 the hours share the caption's fixed box and the line stays at 70. Taller hours push
    // it down: a height of 50.2 puts the line at 80 and makes the row 81. At exactly 40 both
    // formulas would give 70.
    const qreal lineY = tall ? std::floor(size.height() + 30) : 70;
    if (!content)
        return lineY + 1;
    addStrip(content, width);
    addLabel(content, QRectF(20, 0, 80, 30), QStringLiteral("商家信息"), 18, Color::darkGrayColor());
    addLabel(content, QRectF(20, 30, 70, 40), QStringLiteral("营业时间："), 14, Color::darkGrayColor());
    addLabel(content, QRectF(90, 30, size.width(), tall ? size.height() : 40), hours, 14, colorWithHex(kAccent), 0);
    addLine(content, lineY, width);
    return lineY + 1;
}

// A missing description gives a notice without a tap. Otherwise d is the text's height plus 10: a
// text 67 high gives a row of 92, while a text 140 high is cut to a label of 120 in a row of 135,
// with an arrow and a tap to descriptionStart().
qreal StoreDetailVC::setupCell5Subs(View* content, qreal width)
{
    if (m_record.description.isEmpty()) {
        const QString none = QStringLiteral("该会所暂时没有介绍哦");
        const QSizeF size = measure(none, 14);
        if (content)
            addLabel(content, QRectF(20, 0, size.width(), size.height() + 10), none, 14, Color::darkGrayColor());
        return std::floor(size.height() + 10);
    }
    const QSizeF size = measure(m_record.description, 14, 240);
    const qreal d = size.height() + 10;
    if (content) {
        const qreal labelHeight = qMin<qreal>(d, 120);
        // Added before the texts, so it lies beneath them; the description and the arrow switch
        // off their own interaction to let the touch through to it.
        if (d > 120)
            addTapArea(content, QRectF(0, 0, width, 135), [this] { descriptionStart(); });
        addLabel(content, QRectF(20, 0, 80, 30), QStringLiteral("服务介绍："), 14, Color::darkGrayColor());
        addLabel(content, QRectF(20, 15, size.width(), labelHeight), m_record.description, 14, Color::darkGrayColor(), 6)
            ->setUserInteractionEnabled(false);
        if (d > 120)
            addPicture(content, QRectF(width - 40, 15, 20, labelHeight), QStringLiteral("arrow.png"))
                ->setUserInteractionEnabled(false);
    }
    // At exactly 120 the row already has its full 135, but the text still fits, so there is
    // neither arrow nor tap.
    return d < 120 ? std::floor(d + 15) : 135;
}

qreal StoreDetailVC::setupCell6Subs(View* content, qreal width)
{
    constexpr qreal kHeight = 45;
    if (content) {
        Label* line = addLabel(content, QRectF(0, 0, width, kHeight), QStringLiteral("商家合作请邮件到：%1").arg(businessEmail()),
                               14, Color::darkGrayColor());
        // The white is slightly see-through: 0.9 of 255 is cut to an alpha of 229.
        line->setBackgroundColor(QColor(255, 255, 255, int(0.9 * 255)));
        line->setTextAlignment(TextAlignment::Center);
    }
    return kHeight;
}
