/*
 * Shows one row of the stars grid as side-by-side trays, each with a thumbnail, its badges and a
 * two-line text. The first configuration with a positive column count builds the views, and later
 * ones only refill them, so every badge has to be set or hidden again for each item. A tap carries
 * just its column index, which is looked up in the contents stored last and passed on to the
 * delegate.
 */
#include "wall/tab/MengPetShowCell.h"

#include "core/shell/RemoteImage.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "wall/tab/GridBadges.h"

#include <cmath>

using namespace platform;

namespace {
// Side of the square thumbnail in points. Two trays and the 2-point gap between them fill the row:
// 159 + 2 + 159 = 320.
constexpr qreal kTray = 159;
const QString kShowPlaceholder = QStringLiteral("starDefaultImage");
} // namespace

MengPetShowCell::MengPetShowCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
{
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    setSelectionStyle(TableViewCellSelectionStyle::None);
}

// Ends the thumbnail and event mark loads still tied to this row's views.
MengPetShowCell::~MengPetShowCell()
{
    for (const Column& c : std::as_const(m_columns)) {
        if (c.imageView)
            RemoteImage::cancelImageRequestOperation(c.imageView);
        if (c.eventIV)
            RemoteImage::cancelImageRequestOperation(c.eventIV);
    }
}

// A delegate that isn't a QObject leaves m_delegateObject null, and imageViewPressed then drops
// every tap.
void MengPetShowCell::setDelegate(MengPetShowCellDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
}

// Does its work once, and only when the column count is positive; a call with zero leaves the flag
// unset, so a later call can still build. After that, a different count changes neither the trays
// nor m_picHeight.
void MengPetShowCell::cellInitOnce()
{
    if (m_inited || m_columnCount <= 0)
        return;
    m_inited = true;
    const qreal screenWidth = 320; // the client always lays out a 320-point-wide screen
    // Badges are placed from this rounded-up share of the width, not from kTray. Two columns give
    // 160, so the count badge spans 99 to 157 across and 138 to 156 down, inside the 159-point
    // picture.
    m_picHeight = std::ceil(screenWidth / m_columnCount);
    const qreal h = m_picHeight;
    for (int i = 0; i < m_columnCount; ++i) {
        Column c;
        // Odd columns shift by 2 points, so column 1 starts at 161 and ends at 320. The height of
        // 199 is the picture's 159 plus the 40-point text band.
        c.tray = new View(QRectF(kTray * i + (i % 2 ? 2 : 0), 0, kTray, 199));
        c.tray->setTag(i);
        c.tray->setUserInteractionEnabled(true);
        contentView()->addSubview(c.tray);

        c.imageView = new ImageView(QRectF(0, 0, kTray, kTray));
        c.imageView->setTag(i);
        c.imageView->setUserInteractionEnabled(true);
        // The gesture captures the index rather than an item, because the views outlive the
        // contents of one row.
        new TapGestureRecognizer(c.imageView, [this, i](GestureRecognizer*) { imageViewPressed(i); });
        c.tray->addSubview(c.imageView);

        c.playIcon = new ImageView(QRectF(0, 0, 37, 37));
        c.playIcon->setImage(Image::named(QStringLiteral("pbTvPlayButtonView")));
        c.playIcon->setCenter(QPointF(kTray / 2, kTray / 2));
        c.imageView->addSubview(c.playIcon);

        c.eventIV = new ImageView(QRectF(0, h - 31, 55, 27));
        c.eventIV->setHidden(true);
        c.imageView->addSubview(c.eventIV);

        c.gifMark = new ImageView(QRectF(h - 26, h - 26, 25, 25));
        c.imageView->addSubview(c.gifMark);

        c.viewNumBg = new ImageView(QRectF(h - 61, h - 22, 58, 18));
        c.viewNumBg->setImage(Image::named(QStringLiteral("viewSmallImage@2x.png")));
        c.imageView->addSubview(c.viewNumBg);
        auto* eye = new ImageView(QRectF(5, 4, 16, 10));
        eye->setImage(Image::named(QStringLiteral("viewNumImage@2x.png")));
        c.viewNumBg->addSubview(eye);
        c.viewNum = new Label(QRectF(20, 0, 38, 18));
        c.viewNum->setTextColor(Color::whiteColor());
        c.viewNum->setFont(Font::helveticaLight(12));
        c.viewNum->setTextAlignment(TextAlignment::Center);
        c.viewNum->setBackgroundColor(Color::clearColor());
        c.viewNumBg->addSubview(c.viewNum);

        c.review = new ReviewStrip(c.imageView, 50);

        auto* band = new View(QRectF(0, kTray, kTray, 40));
        band->setBackgroundColor(Color::whiteColor().withAlpha(0.7));
        c.tray->addSubview(band);
        auto* textBand = new View(QRectF(0, kTray, kTray, 40));
        textBand->setBackgroundColor(Color::clearColor());
        c.tray->addSubview(textBand);
        c.desInfo = new Label(QRectF(5, 3, 145, 36));
        c.desInfo->setTextColor(Color::darkGrayColor());
        c.desInfo->setFont(Font::helveticaLight(13));
        c.desInfo->setNumberOfLines(2);
        c.desInfo->setBackgroundColor(Color::clearColor());
        textBand->addSubview(c.desInfo);
        m_columns << c;
    }
}

// Fills the row from item maps. The contents and count must be stored before cellInitOnce, which
// reads the count. Fewer items than columns hide the spare trays: one item in a two-column row
// leaves tray 1 hidden. Items beyond the built columns are not shown.
void MengPetShowCell::configWithContents(const QVariantList& contents, int columnCount)
{
    m_contents = contents;
    m_columnCount = columnCount;
    cellInitOnce();
    const int built = int(m_columns.size());
    for (int i = 0; i < built; ++i) {
        const Column& c = m_columns.at(i);
        c.tray->setHidden(i >= contents.size());
        // Hidden for every column first; showFor decides again below for the columns that have an
        // item.
        c.review->setHidden(true);
        if (i >= contents.size()) {
            // Nothing of an earlier row may arrive later in a hidden tray.
            RemoteImage::cancelImageRequestOperation(c.imageView);
            GridBadges::loadEventMark(c.eventIV, QString(), m_picHeight, 3);
        }
    }
    const Image placeholder = Image::named(kShowPlaceholder);
    for (int i = 0; i < qMin(built, int(contents.size())); ++i) {
        const Column& c = m_columns.at(i);
        const QVariantMap item = contents.at(i).toMap();
        GridBadges::loadThumbnail(c.imageView, item.value(QStringLiteral("smallpath")).toString(), placeholder);
        c.desInfo->setText(item.value(QStringLiteral("info")).toString());
        const QVariant viewnum = item.value(QStringLiteral("viewnum"));
        // Only a missing or null count hides the badge; a count of 0 is still shown.
        c.viewNumBg->setHidden(!viewnum.isValid() || viewnum.isNull());
        if (!c.viewNumBg->isHidden())
            c.viewNum->setText(GridBadges::viewCountText(viewnum));
        const QString itemtype = item.value(QStringLiteral("itemtype")).toString();
        const bool gif = itemtype == QLatin1String("gif");
        c.gifMark->setImage(gif ? Image::named(QStringLiteral("common_gif_mark.png")) : Image());
        c.gifMark->setHidden(!gif);
        // An item without an event yields an empty map and so an empty address, which clears the
        // mark. With two columns the mark's bottom edge lies at 160 - 3 = 157.
        GridBadges::loadEventMark(c.eventIV,
                                  item.value(QStringLiteral("event")).toMap().value(QStringLiteral("icon")).toString(),
                                  m_picHeight, 3);
        const bool video = itemtype == QLatin1String("video");
        const int status = item.value(QStringLiteral("status")).toInt();
        c.playIcon->setHidden(!video);
        c.review->showFor(video, status, {4, 5});
    }
}

// The column is checked against both lists, since a row can hold fewer items than it has trays.
// The image passed on is whatever the view shows at that moment, which is the placeholder for an
// item without an address. A missing status reaches the delegate as 0.
void MengPetShowCell::imageViewPressed(int column)
{
    if (!m_delegate || !m_delegateObject || column < 0 || column >= m_contents.size() || column >= m_columns.size())
        return;
    const QVariantMap item = m_contents.at(column).toMap();
    m_delegate->MengPetShowCellImageViewPressedWithContentID(item.value(QStringLiteral("id")).toLongLong(),
                                                             m_columns.at(column).imageView->image(),
                                                             item.value(QStringLiteral("status")).toInt());
}
