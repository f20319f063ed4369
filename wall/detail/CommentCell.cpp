/*
 * Lays out and fills the rows of two comment lists. The base class does the work from a Style of
 * outlet names and measures; the two subclasses supply the Style and pass taps on the head to
 * their delegates. awakeFromLayout has to find the outlets before the first fill, which runs the
 * one-time setup and then places names, time, text and separator, each from the one before.
 * heightForContent repeats the text's measuring outside a row, so its sum must stay in step with
 * fill.
 */
#include "wall/detail/CommentCell.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include "core/session/VBUtilityText.h"
#include "core/shell/RemoteImage.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "widgets/BNEmojiTextView_LITE.h"

using namespace platform;

namespace {

const QColor kNameColour(0xD3, 0x44, 0x56);
const QColor kTimeColour(0x7A, 0x7A, 0x7A);
const QColor kTextColour(0x55, 0x55, 0x55); // dark grey
const quint32 kSeparator = 0xB7B7B7;

// A head picture cut to a circle once, kept for the next rows that show it:
// a clipped round view would be drawn through an offscreen layer each frame.
Image roundHead(const Image& image)
{
    // Shared by all rows and not locked, so this must be called from one thread. A hit depends on
    // uprightPixels() returning the same shared QImage data for a picture; a fresh copy has a new
    // key and is cut again.
    static QHash<qint64, Image> cache;
    const QImage pixels = image.uprightPixels();
    if (pixels.isNull())
        return image;
    const auto it = cache.constFind(pixels.cacheKey());
    if (it != cache.cend())
        return *it;
    QImage round(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is wrapped and cached. The circle
        // follows the image's rectangle, so an 80 by 60 picture comes out as an ellipse.
        QPainter p(&round);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(round.rect()));
        p.setClipPath(circle);
        p.drawImage(0, 0, pixels);
    }
    // Checked before the insert, so the cache holds at most 257 pictures. Dropping them all costs
    // no more than cutting them again when next shown.
    if (cache.size() > 256)
        cache.clear();
    const Image out(round, image.scale());
    cache.insert(pixels.cacheKey(), out);
    return out;
}

// Only ever narrows the fitted label; a maxWidth of zero or less means no limit.
void fitLabel(Label* label, qreal maxWidth)
{
    label->sizeToFit();
    if (maxWidth > 0 && label->width() > maxWidth)
        label->setWidth(maxWidth);
}

} // namespace

CommentRowCell::CommentRowCell(const QString& reuseIdentifier, const Style& style)
    : BNNibCell(reuseIdentifier), m_style(style)
{
}

CommentRowCell::~CommentRowCell()
{
    // Requests are cancelled by their view, so a head still loading is given up together with its
    // row.
    if (m_head)
        RemoteImage::cancelImageRequestOperation(m_head);
}

Font CommentRowCell::textFont() { return Font::helveticaLight(15); }

// The origin and width have to be those of the row's Style, or heightForContent measures other
// line breaks or another top than the row draws.
BNEmojiTextView_LITE* CommentRowCell::makeMeasuringView(const QPointF& origin, qreal width)
{
    auto* view = new BNEmojiTextView_LITE(QRectF(origin, QSizeF(width, 0)));
    view->setFont(textFont());
    view->setTextColor(kTextColour);
    return view;
}

qreal CommentRowCell::heightForContent(const QString& content, BNEmojiTextView_LITE* measure)
{
    measure->setEmojiString(content);
    measure->sizeToFit();
    // fill puts the separator 15 below the text and makes it 0.5 high, so 15.6 just holds it. Text
    // at y 33 and 18 high gives 66.6, with the separator from 66 to 66.5.
    return measure->y() + measure->height() + 15.6;
}

void CommentRowCell::awakeFromLayout()
{
    m_head = outlet<ImageView>(m_style.headOutlet);
    m_name = outlet<Label>(m_style.nameOutlet);
    m_reply = outlet<Label>(m_style.replyOutlet);
    m_replyName = outlet<Label>(m_style.replyNameOutlet);
    m_time = outlet<Label>(m_style.timeOutlet);
    // A Style may name no line view; m_line then stays unset, and later code checks for that.
    if (m_style.lineOutlet)
        m_line = outlet<View>(m_style.lineOutlet);
}

void CommentRowCell::cellInitOnce()
{
    // fill calls this every time. Without the flag each call would add another text view,
    // separator and tap recogniser.
    if (m_initOK)
        return;
    m_initOK = true;
    setBackgroundColor(colorWithHex(0xFFFFFF, 0.5));
    contentView()->setBackgroundColor(Color::clearColor());
    // A row is blitted as one picture while it shows the same comment: its
    // half-white fill, texts and head cost one blit a frame.
    setShouldRasterize(true);
    setSelectionStyle(TableViewCellSelectionStyle::None);
    if (m_line) {
        m_line->setBackgroundColor(Color(QColor(183, 183, 183)));
        m_line->setHeight(0.5);
    }
    if (m_head) {
        // The pictures are cut round themselves (roundHead).
        m_head->setClipsToBounds(false);
        // A negative radius in the Style stands for half the head's width.
        m_head->setCornerRadius(m_style.headCornerRadius < 0 ? m_head->width() / 2 : m_style.headCornerRadius);
        m_head->setUserInteractionEnabled(true);
        auto* tap = new TapGestureRecognizer(m_head, [this](GestureRecognizer* g) { headTapped(g); });
        Q_UNUSED(tap);
    }
    for (Label* label : {m_name.data(), m_replyName.data()}) {
        if (label) {
            label->setTextColor(kNameColour);
            label->setFont(Font::helveticaLight(15));
        }
    }
    if (m_reply) {
        // The reply word sits between the two names at its own width.
        m_reply->setFont(Font::helveticaLight(13));
        m_reply->setTextColor(kTimeColour);
        // This width is set once here; fill relies on it to place the second name.
        m_reply->sizeToFit();
        m_reply->setCenterY(m_name ? m_name->centerY() : m_reply->centerY());
    }
    if (m_time && m_style.timeInParentheses)
        m_time->setTextColor(kTimeColour);
    if (m_time && !m_style.timeInParentheses) {
        // The full "yyyy-MM-dd HH:mm" fits its box at the row's right edge.
        m_time->setTextColor(kTimeColour);
        m_time->setFont(Font::helveticaLight(12));
        m_time->setTextAlignment(TextAlignment::Right);
    }
    // Starts with no height; sizeToFit in fill gives it one for each comment.
    m_text = new BNEmojiTextView_LITE(QRectF(m_style.textOrigin, QSizeF(m_style.textWidth, 0)));
    m_text->setFont(textFont());
    m_text->setTextColor(kTextColour);
    m_text->setHeightAutosizing(true);
    m_text->setUserInteractionEnabled(false);
    contentView()->addSubview(m_text);
    m_sep = new View(QRectF());
    m_sep->setBackgroundColor(colorWithHex(kSeparator));
    contentView()->addSubview(m_sep);
}

void CommentRowCell::fill(const std::shared_ptr<VBContentComment>& comment)
{
    cellInitOnce();
    // A page reloads every row after a praise or a comment: a row that shows
    // this comment as it is already stays as it is.
    const QStringList shown = comment ? QStringList{comment->content, comment->nickName, comment->oriNickName,
                                                    comment->woIconUrl, toText(comment->createtime),
                                                    toText(comment->cwoid), comment->isReply() ? "1" : "0"}
                                      : QStringList();
    // The pointer alone is not enough, because the same comment object may have been changed in
    // place; the remembered texts reveal that. Another object with equal texts is filled afresh.
    if (comment && comment == m_comment && shown == m_shown)
        return;
    m_comment = comment;
    m_shown = shown;
    // A null comment leaves the old texts on show but clears the record, so the next comment is
    // filled in full.
    if (!comment)
        return;
    if (m_head) {
        // The picture can arrive after the row has been destroyed, so the callback holds the head
        // weakly.
        QPointer<ImageView> head(m_head);
        // The placeholder is looked up on disk once per row, not per comment.
        if (m_placeholder.isNull())
            m_placeholder = roundHead(Image::named(m_style.placeholder));
        RemoteImage::setImageWithURL(
            m_head, QUrl(comment->woIconUrl), m_placeholder,
            [head](const ImageRequest*, const HttpOperation*, const Image& image) {
                if (head)
                    head->setImage(roundHead(image));
            },
            {});
        // CommentCell passes its delegate only the recogniser, so the tag carries the comment's
        // cwoid along with the head view.
        m_head->setTag(int(toInteger(comment->cwoid)));
    }
    // Tracks the rightmost name on show; a time in parentheses is placed after it.
    Label* last = m_name;
    if (m_name) {
        m_name->setText(comment->nickName);
        fitLabel(m_name, m_style.nameMaxWidth);
    }
    const bool reply = comment->isReply();
    if (m_reply)
        m_reply->setHidden(!reply);
    if (m_replyName)
        m_replyName->setHidden(!reply);
    if (reply && m_name && m_reply && m_replyName) {
        // Works from left to right, so the name must be fitted first. With a gap of 2, a name at x
        // 60 and 65 wide puts the reply word at 127.
        m_reply->setX(m_name->x() + m_name->width() + m_style.replyGap);
        m_replyName->setText(comment->oriNickName);
        fitLabel(m_replyName, m_style.nameMaxWidth);
        m_replyName->setX(m_reply->x() + m_reply->width());
        last = m_replyName;
    } else if (m_name && m_style.nameWidthWithoutReply > 0) {
        // With no second name to make room for, the name gets this wider fixed width in place of
        // the fitted one; the next reply in a reused row fits it again.
        m_name->setWidth(m_style.nameWidthWithoutReply);
    }
    if (m_time) {
        const QString when = VBUtility::timeStringFromMillisecondTime(toDouble(comment->createtime));
        if (m_style.timeInParentheses) {
            m_time->setText(QStringLiteral("(%1)").arg(when));
            m_time->sizeToFit();
            // Placed by its centre, which leaves a gap of 4: after a name ending at 140, a time 50
            // wide is centred on 169 and begins at 144.
            if (last)
                m_time->setCenter(QPointF(last->x() + last->width() + m_time->width() / 2 + 4, last->centerY() + 2));
        } else {
            m_time->setText(when);
        }
    }
    m_text->setEmojiString(comment->content);
    m_text->sizeToFit();
    // Needs the text's fitted height, so it comes after sizeToFit.
    m_sep->setFrame(QRectF(10, m_text->y() + m_text->height() + 15, 300, 0.5));
}

// --- The detail page's row ----------------------------------------------------------

CommentCell::CommentCell(const QString& reuseIdentifier) : CommentRowCell(reuseIdentifier, style()) {}

const CommentRowCell::Style& CommentCell::style()
{
    // Built on the first call and then shared. The values are given by position, so they must keep
    // to the order of Style's members.
    static const Style s{"headerIV", "nickerLabel", "huifu", "beCommentNicker", "timeLabel", "lineView",
                         QStringLiteral("commonDefaultBaseImg@2x.png"), -1, 78, -1, 0, true, QPointF(51, 33), 250};
    return s;
}

void CommentCell::setDelegate(PhotoDetailHeaderViewDelegate* delegate)
{
    m_delegate = delegate;
    // The delegate interface need not be a QObject. When it is, the guard turns null once the
    // object is destroyed; m_isObject tells that case from a delegate that never could be guarded.
    m_delegateGuard = dynamic_cast<QObject*>(delegate);
    m_isObject = m_delegateGuard != nullptr;
}

void CommentCell::headTapped(GestureRecognizer* tap)
{
    if (auto* d = delegate())
        d->headerImageViewPressed(tap);
}

// --- The pet TV's row -----------------------------------------------------------------

CommentViewCell::CommentViewCell(const QString& reuseIdentifier) : CommentRowCell(reuseIdentifier, style()) {}

const CommentRowCell::Style& CommentViewCell::style()
{
    // There is no line outlet here, and the time stands without parentheses in its laid-out place
    // instead of following the names.
    static const Style s{"commentHeadImageView", "commentNameLab", "replyLab", "replyNameLab", "commentTimeLab",
                         nullptr, QStringLiteral("commonDefaultBaseImg"), 22.5, 65, 130, 2, false,
                         QPointF(63, 40), 247};
    return s;
}

void CommentViewCell::setDelegate(CommentViewCellDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateGuard = dynamic_cast<QObject*>(delegate);
    m_isObject = m_delegateGuard != nullptr;
}

void CommentViewCell::headTapped(GestureRecognizer*)
{
    // A row without a comment, before its first fill or after a null one, has no cwoid to hand on,
    // so the tap does nothing.
    if (auto* d = delegate(); d && comment())
        d->commentCellHeadTimeMachine(comment()->cwoid);
}
