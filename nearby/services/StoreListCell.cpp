/*
 * Builds one store row once and refills it for each record it is given. The constructor lays out a
 * translucent left panel with logo and stars and puts the texts over a right panel;
 * setupCellWithData then writes the record into those same views. Price and distance have no fixed
 * place: placePriceAndDistance measures their texts and sets them leftwards from kLineRight. The
 * logo arrives through RemoteImage, so reuse and destruction both cancel a request that is still
 * tied to the image view.
 */
#include "nearby/services/StoreListCell.h"

#include "core/shell/RemoteImage.h"
#include "nearby/services/StorePages.h"
#include "nearby/services/StoreRecord.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <algorithm>

using namespace platform;

namespace {

constexpr quint32 kPink = 0xFF7788;

Label* makeLabel(View* parent, const QRectF& frame, const Font& font, const QColor& colour)
{
    auto* label = new Label(frame, parent);
    label->setFont(font);
    label->setTextColor(colour);
    label->setBackgroundColor(Color::clearColor());
    label->setHighlightedTextColor(QColor(Qt::white));
    return label;
}

} // namespace

StoreListCell::StoreListCell(const QString& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    setBackgroundColor(Color::clearColor());
    setSelectionStyle(TableViewCellSelectionStyle::None);
    View* content = contentView();

    auto* left = new View(QRectF(0, 0, 100, 170), content);
    left->setBackgroundColor(Color::white(1.0, 0.5));
    m_headImageView = new ImageView(QRectF(20, 40, 65, 65), left);
    m_headImageView->setClipsToBounds(true);
    // Half the side makes a circle; the division is done in floating point to give 32.5 rather
    // than 32.
    m_headImageView->setCornerRadius(65 / 2.0);
    m_headImageView->setContentMode(ContentMode::ScaleAspectFill);
    // The round logo keeps its picture while the row shows the same store:
    // clipping it again on every scrolled frame is what costs.
    m_headImageView->setShouldRasterize(true);
    auto* stars = new ImageView(QRectF(15, 120, kStarsWidth, 15), left);
    stars->setImage(Image::named(QStringLiteral("star5_bg.png")));
    // The filled stars lie over the empty ones and start with no width. Widening this frame
    // uncovers them from the left: the left content mode keeps the picture unscaled and clipping
    // cuts off the rest.
    m_starImageView = new ImageView(QRectF(0, 0, 0, 15), stars);
    m_starImageView->setImage(Image::named(QStringLiteral("star5.png")));
    m_starImageView->setContentMode(ContentMode::Left);
    m_starImageView->setClipsToBounds(true);

    auto* right = new View(QRectF(100, 0, 220, 170), content);
    right->setBackgroundColor(Color::white(1.0, 0.7));

    // The texts belong to the content view, not to the right panel, so their x counts from the
    // row's edge: 110 is 10 inside the panel that starts at 100.
    m_titleLabel = makeLabel(content, QRectF(110, 5, 200, 30), Font::systemFont(18), Color::colorWithHex(kPink));
    m_contentLabel = makeLabel(content, QRectF(110, 35, 200, 40), Font::systemFont(14), Color::grayColor());
    m_contentLabel->setNumberOfLines(2);
    m_otherLabel = makeLabel(content, QRectF(110, kTagsTop, 200, 20), Font::systemFont(12), Color::grayColor());
    m_otherLabel->setTextAlignment(TextAlignment::Right);
    // Price, distance and "/" get an empty frame here because their places depend on the texts;
    // placePriceAndDistance sets them on each fill.
    m_priceLabel = makeLabel(content, QRectF(), Font::systemFont(22), Color::colorWithHex(kPink));
    m_distanceLabel = makeLabel(content, QRectF(), Font::systemFont(12), Color::grayColor());
    m_lineLabel = makeLabel(content, QRectF(), Font::systemFont(14), Color::grayColor());
    m_lineLabel->setTextAlignment(TextAlignment::Center);
    m_lineLabel->setText(QStringLiteral("/"));
    m_locationImageView = new ImageView(content);
    m_locationImageView->setImage(Image::named(QStringLiteral("icon_graylocation.png")));
    m_locationImageView->setContentMode(ContentMode::Center);
    m_infoView = new View(QRectF(110, 75, 200, 50), content);
}

StoreListCell::~StoreListCell()
{
    // The pointer is a QPointer, so it reads null if the image view was destroyed before the cell.
    if (m_headImageView)
        RemoteImage::cancelImageRequestOperation(m_headImageView);
}

void StoreListCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // Without this, the picture asked for by the previous store could land in a row that already
    // shows another one.
    if (m_headImageView)
        RemoteImage::cancelImageRequestOperation(m_headImageView);
}

ImageView* StoreListCell::authImageView() const
{
    return m_infoView ? qobject_cast<ImageView*>(m_infoView->viewWithTag(kAuthTag)) : nullptr;
}

void StoreListCell::setupCellWithData(const QVariantMap& record)
{
    const QString logo = textFor(record, QStringLiteral("storeLogo"));
    RemoteImage::setImageWithURL(m_headImageView, QUrl(logo), Image::named(QStringLiteral("icon_header.png")));

    const double rate = doubleFor(record, QStringLiteral("praiseRate"));
    m_starImageView->setFrame(QRectF(0, 0, store_pages::filledStarsWidth(rate, kStarsWidth), 15));

    m_titleLabel->setText(textFor(record, QStringLiteral("storeName")));
    m_contentLabel->setText(textFor(record, QStringLiteral("address")));
    placePriceAndDistance(record);
    m_otherLabel->setText(textFor(record, QStringLiteral("tags")));
    // The address label runs from 35 to 75, so this view covers 75 to 125. It has to be placed
    // before showAuth, which centres the mark by its size.
    m_infoView->setFrame(QRectF(110, m_contentLabel->frame().bottom(), 200, 50));
    showAuth(integerFor(record, QStringLiteral("isAuth")) == 1);
}

// The line right of the tags' top, right to left: distance, location mark,
// "/", price; what a store lacks is hidden and the rest closes up.
void StoreListCell::placePriceAndDistance(const QVariantMap& record)
{
    const QVariant distance = valueFor(record, QStringLiteral("distance"));
    const bool hasDistance = store_record::hasDistance(distance);
    m_distanceLabel->setText(store_record::distanceText(distance));
    const QSizeF d = m_distanceLabel->sizeThatFits(QSizeF(200, 40));
    // The right and bottom edges are fixed and the text grows left and up. A text 40 wide and 15
    // high gets x 270 and y 135; the mark then starts at 256, "/" at 246, and a price 60 wide at
    // 186.
    m_distanceLabel->setFrame(QRectF(kLineRight - d.width(), kTagsTop - d.height(), d.width(), d.height()));
    // An empty text still has a line's height: the mark and "/" stand level with it.
    const qreal lineHeight = d.height();

    m_locationImageView->setHidden(!hasDistance);
    // Placed even when hidden, since "/" takes its x from this frame.
    m_locationImageView->setFrame(QRectF(m_distanceLabel->x() - 14, kTagsTop - lineHeight, 14, lineHeight));

    const QVariant price = valueFor(record, QStringLiteral("price"));
    // A price of zero or less counts as no price.
    const bool hasPrice = toDouble(price) > 0;
    m_priceLabel->setHidden(!hasPrice);
    m_lineLabel->setHidden(!hasPrice || !hasDistance);
    // The frames of price and "/" may stay as the last store left them, because both are hidden
    // whenever there is no price.
    if (!hasPrice) {
        m_priceLabel->setText(QString());
        return;
    }
    m_priceLabel->setText(QStringLiteral("¥%1").arg(toText(price)));
    const QSizeF p = m_priceLabel->sizeThatFits(QSizeF(200, 40));
    qreal priceRight = m_distanceLabel->x();
    if (hasDistance) {
        m_lineLabel->setFrame(QRectF(m_locationImageView->x() - 10, kTagsTop - lineHeight, 10, lineHeight));
        priceRight = m_lineLabel->x();
    }
    m_priceLabel->setFrame(QRectF(priceRight - p.width(), kTagsTop - p.height(), p.width(), p.height()));
}

void StoreListCell::showAuth(bool certified)
{
    ImageView* mark = authImageView();
    // An uncertified store does not cause a mark to be made. Once made, the mark stays in the row
    // and is only shown or hidden.
    if (!mark && !certified)
        return;
    if (!mark) {
        mark = new ImageView(m_infoView);
        mark->setTag(kAuthTag);
        mark->setImage(Image::named(QStringLiteral("icon_auth.png")));
        mark->setContentMode(ContentMode::Center);
    }
    // Centred across the info view at its full height: with a width of 200 the mark starts at
    // 82.5.
    mark->setFrame(QRectF((m_infoView->width() - 35) / 2, 0, 35, m_infoView->height()));
    mark->setHidden(!certified);
}
