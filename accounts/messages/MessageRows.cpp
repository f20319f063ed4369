/*
 * Builds list rows whose child views are created once in the constructor and then rewritten by a
 * config method for each message shown. Because a row can be filled again for another message, the
 * config methods handle the empty case of a field as well as the filled one. Remote pictures go
 * through two shared helpers, one that starts a load or falls back to the placeholder and one that
 * cancels. Only the system row has a variable height, and its text layout is kept apart from its
 * picture loading so that a row can be measured without a request.
 */
#include "accounts/messages/MessageRows.h"

#include "core/shell/RemoteImage.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "widgets/BNEmojiTextView_LITE.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

using namespace platform;

namespace {

const QColor kNameColor(214, 107, 125);
const QColor kDarkGray(0x55, 0x55, 0x55);

Color timeColor()
{
    return Color::colorWithHex(0x7A7A7A);
}

Label* label(const QRectF& frame, qreal size, const QColor& color, View* parent)
{
    // The parent view owns the label, as with the other child views here, so the cells hold
    // QPointers and delete nothing themselves. An empty frame is allowed for labels that are
    // placed when the row is filled.
    auto* l = new Label(frame, parent);
    l->setBackgroundColor(Color::clearColor());
    l->setFont(Font::helveticaLight(size));
    l->setTextColor(color);
    return l;
}

Image placeholder()
{
    return Image::named(QStringLiteral("commonDefaultBaseImg@2x.png"));
}

// A remote picture, or only the placeholder for an empty address.
void loadPicture(ImageView* view, const QString& url)
{
    if (!view)
        return;
    if (url.isEmpty()) {
        // A load started for the row's earlier message may still be running; without the cancel it
        // could finish later and replace the placeholder.
        RemoteImage::cancelImageRequestOperation(view);
        view->setImage(placeholder());
        return;
    }
    RemoteImage::setImageWithURL(view, QUrl(url), placeholder());
}

void cancel(ImageView* view)
{
    // The cells pass QPointers, which turn null once the view is destroyed, so a null view is
    // skipped.
    if (view)
        RemoteImage::cancelImageRequestOperation(view);
}

Image typePicture(int normalMsgType)
{
    switch (normalMsgType) {
    case 0:
        return Image::named(QStringLiteral("messageShuaiImage@2x.png"));
    case 1:
        return Image::named(QStringLiteral("messageMengImage@2x.png"));
    case 2:
        return Image::named(QStringLiteral("messageLoveImage@2x.png"));
    case 3:
        return Image::named(QStringLiteral("messagePoboImage@2x.png"));
    default:
        return Image();
    }
}

} // namespace

// --- Round heads --------------------------------------------------------------------

namespace {

// A head picture shown as a circle; the picture is cut round once for each
// picture and size, so a scrolled list does not clip every frame.
ImageView* roundHead(const QRectF& frame, QWidget* parent)
{
    auto* head = new ImageView(frame, parent);
    // Half the width gives a circle only for a square frame, so callers pass equal width and
    // height.
    head->setCornerRadius(frame.width() / 2);
    head->setClipsToBounds(true);
    return head;
}

} // namespace

// --- MyMessageCell -------------------------------------------------------------------

MyMessageCell::MyMessageCell(const QString& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    setBackgroundColor(Color::clearColor());
    View* content = contentView();
    m_priaseTypeImage = new ImageView(QRectF(18, 12, 40, 40), content);
    m_petName = label(QRectF(), 15, kNameColor, content);
    m_comcontent = label(QRectF(), 15, kDarkGray, content);
    m_createTime = label(QRectF(75, 35, 155, 20), 12, timeColor(), content);
    m_priaseHedImage = new ImageView(QRectF(255, 12, 45, 45), content);
}

MyMessageCell::~MyMessageCell()
{
    // The child views still exist here, because the base class deletes them only after this
    // destructor body has run.
    cancel(m_priaseHedImage);
}

void MyMessageCell::configLRMyMessage(const LRMessage& message, const IndexPath&)
{
    if (!message.name.isEmpty()) {
        m_petName->setText(QStringLiteral("%1:").arg(message.name));
        // The frame sets the label's origin before sizeToFit measures the text; the measured width
        // then decides whether the 150 limit applies.
        m_petName->setFrame(QRectF(75, 15, 1, 21));
        m_petName->sizeToFit();
        if (m_petName->width() > 150)
            m_petName->setFrame(QRectF(75, 5, 150, 21));
    } else {
        m_petName->setText(QString());
        // With zero width the right edge is 75, so the text below starts at its minimum of 145.
        m_petName->setFrame(QRectF(75, 15, 0, 21));
    }
    if (!message.content.isEmpty()) {
        m_comcontent->setText(message.content);
        // The text follows the name but never starts left of 145. A name 40 wide ends at 115, and
        // 120 is raised to 145; a name 100 wide ends at 175, so the text starts at 180. The name
        // must therefore be laid out first.
        m_comcontent->setFrame(QRectF(std::max<qreal>(145, m_petName->frame().right() + 5), 15, 50, 18));
    } else {
        m_comcontent->setText(QString());
    }
    // The match is on the exact text: this one content shows the sender's icon, and any other,
    // including empty, shows the message's picture.
    if (message.content == QStringLiteral("闻了你"))
        loadPicture(m_priaseHedImage, message.mIcon);
    else
        loadPicture(m_priaseHedImage, message.picUrl);
    m_createTime->setText(message.createTime);
    // A kind without a picture shows none, not the previous message's.
    m_priaseTypeImage->setImage(typePicture(message.normalMsgType));
}

// --- MyCommentCell -------------------------------------------------------------------

MyCommentCell::MyCommentCell(const QString& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    setBackgroundColor(Color::clearColor());
    auto* container = new View(QRectF(0, 0, 300, 70), contentView());
    container->setBackgroundColor(Color::clearColor());
    // A circle of radius 22.5.
    m_commentHedImage = roundHead(QRectF(18, 12, 45, 45), container);
    m_petName = label(QRectF(70, 8, 76, 21), 15, kNameColor, container);
    m_createTime = label(QRectF(156, 8, 150, 20), 12, timeColor(), container);
    m_comcontent = label(QRectF(70, 25, 177, 44), 15, kDarkGray, container);
    m_comcontent->setNumberOfLines(2);
    // The emoji view inside this label is created with zero height, and clipping keeps whatever it
    // draws within the label's 44 points.
    m_comcontent->setClipsToBounds(true);
    m_desc = new BNEmojiTextView_LITE(QRectF(0, 5, 177, 0), m_comcontent);
    m_desc->setFont(Font::helveticaLight(15));
    m_desc->setTextColor(kDarkGray);
    m_desc->setRowInterval(3);
    m_desc->setBackgroundColor(Color::clearColor());
    m_commentPicImage = new ImageView(QRectF(255, 12, 45, 45), this);
}

MyCommentCell::~MyCommentCell()
{
    cancel(m_commentHedImage);
    cancel(m_commentPicImage);
}

void MyCommentCell::configLRMyComment(const LRMessage& comment, const IndexPath&)
{
    m_desc->setEmojiString(comment.content);
    m_petName->setText(comment.name);
    loadPicture(m_commentHedImage, comment.mIcon);
    m_createTime->setText(comment.createTime);
    if (!comment.picUrl.isEmpty()) {
        m_commentPicImage->setHidden(false);
        loadPicture(m_commentPicImage, comment.picUrl);
    } else {
        // Cancelling comes before clearing, so that a late result cannot put the earlier comment's
        // picture back into the hidden view.
        cancel(m_commentPicImage);
        m_commentPicImage->setImage(Image());
        m_commentPicImage->setHidden(true);
    }
}

// --- MySystemCell --------------------------------------------------------------------

MySystemCell::MySystemCell(const QString& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    setBackgroundColor(Color::clearColor());
    m_dateView = new View(QRectF(0, 1, 320, 68), contentView());
    m_dateView->setBackgroundColor(Color::clearColor());
    m_systemImage = roundHead(QRectF(17, 11, 45, 45), m_dateView);
    // This head is the same for every notice, so it is set once here and needs no load or cancel.
    m_systemImage->setImage(Image::named(QStringLiteral("poboHousekeeper@2x.jpg")));
    m_senderLabel = label(QRectF(70, 11, 76, 20), 15, Color::colorWithHex(0xFF7A81), m_dateView);
    m_createTime = label(QRectF(145, 11, 175, 20), 12, timeColor(), m_dateView);
    m_systemInfo = label(QRectF(), 15, kDarkGray, m_dateView);
    m_systemInfo->setNumberOfLines(0);
    m_picImage = new ImageView(QRectF(258, 13, 45, 45), m_dateView);
    m_picImage->setHidden(true);
}

MySystemCell::~MySystemCell()
{
    cancel(m_picImage);
}

qreal MySystemCell::configLRMyMessage(const LRSystem& message, const IndexPath&)
{
    if (!message.picUrl.isEmpty()) {
        m_picImage->setHidden(false);
        loadPicture(m_picImage, message.picUrl);
    } else {
        cancel(m_picImage);
        m_picImage->setImage(Image());
        m_picImage->setHidden(true);
    }
    // Returning the value of layoutText keeps the height of a filled row equal to the one measured
    // for the same message.
    return layoutText(message);
}

qreal MySystemCell::layoutText(const LRSystem& message)
{
    qreal textBottom = 0;
    if (!message.content.isEmpty()) {
        // The full width of 176 is restored on each call because sizeToFit may have narrowed the
        // label to an earlier, shorter text, which would make the new text wrap too soon.
        m_systemInfo->setFrame(QRectF(70, 33, 176, 160));
        m_systemInfo->setText(message.content);
        m_systemInfo->sizeToFit();
        textBottom = m_systemInfo->frame().bottom();
    } else {
        m_systemInfo->setText(QString());
        m_systemInfo->setFrame(QRectF(70, 33, 176, 0));
    }
    m_createTime->setText(message.createTime);
    m_senderLabel->setText(QStringLiteral("啵啵管家"));
    // The head's bottom edge at 56 sets the minimum, so an empty or short text gives 56 + 32 = 88.
    // A text whose bottom edge is at 93 gives 125.
    const qreal height = std::max(textBottom, m_systemImage->frame().bottom()) + 32;
    m_dateView->setFrame(QRectF(m_dateView->x(), m_dateView->y(), m_dateView->width(), height));
    return height;
}
