/*
 * Builds the views of a thumbnail row once and refills them with each new set of items.
 * configWithContent stores the items, has cellInitOnce build the slots on the first call with a
 * positive column count, resets them, clears those without an item and loads the others. Item i
 * belongs to slot i throughout, and imageViewPressed relies on this to find the tapped item in
 * m_content. Picture requests are cancelled for slots left empty and when the cell is destroyed.
 */
#include "wall/tab/PhotosCell.h"

#include "core/shell/RemoteImage.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "wall/tab/GridBadges.h"

#include <cmath>

using namespace platform;

PhotosCell::PhotosCell(TableViewCellStyle style, const QString& reuseIdentifier) : TableViewCell(style, reuseIdentifier)
{
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    setSelectionStyle(TableViewCellSelectionStyle::None);
    m_placeHolderImage = Image::named(QStringLiteral("starDefaultImage"));
}

PhotosCell::~PhotosCell()
{
    for (const Slot& s : std::as_const(m_slots)) {
        if (s.imageView)
            RemoteImage::cancelImageRequestOperation(s.imageView);
        if (s.eventIV)
            RemoteImage::cancelImageRequestOperation(s.eventIV);
    }
}

void PhotosCell::setDelegate(PhotosCellDelegate* delegate)
{
    m_delegate = delegate;
    // A delegate that is not a QObject casts to null here, and imageViewPressed then ignores taps.
    // For a QObject the guarded pointer turns null on its destruction, which keeps the raw
    // m_delegate from being used afterwards.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
}

void PhotosCell::cellInitOnce()
{
    // Later rows keep within the slots of the first configuration.
    if (!m_slots.isEmpty() || m_columnCount <= 0)
        return;
    // Rounding up leaves no gap at the right edge: three columns give 106.67, so 107, and the
    // slots start at 0, 107 and 214, the last running one point past 320. Four columns give
    // exactly 80.
    m_picHeight = std::ceil(320.0 / m_columnCount); // on the 320-point-wide screen
    const qreal h = m_picHeight;
    const Color line = Color::whiteColor().withAlpha(0.2);
    for (int i = 0; i < m_columnCount; ++i) {
        Slot s;
        s.imageView = new ImageView(QRectF(h * i, 0, h, h));
        s.imageView->setTag(i);
        s.imageView->setUserInteractionEnabled(true);
        // The index is captured by value, so each recognizer keeps its own slot number after the
        // loop has moved on.
        new TapGestureRecognizer(s.imageView, [this, i](GestureRecognizer*) { imageViewPressed(i); });
        contentView()->addSubview(s.imageView);
        // Left, top, right and bottom edges, each half a point thick and inside the image view, so
        // neighbouring slots show their lines side by side.
        for (const QRectF& edge : {QRectF(0, 0, 0.5, h), QRectF(0, 0, h, 0.5), QRectF(h - 0.5, 0, 0.5, h),
                                   QRectF(0, h - 0.5, h, 0.5)}) {
            auto* hairline = new View(edge);
            hairline->setBackgroundColor(line);
            s.imageView->addSubview(hairline);
        }
        s.eventIV = new ImageView(QRectF(0, h - 31, 55, 27));
        s.eventIV->setHidden(true);
        s.imageView->addSubview(s.eventIV);

        s.playIcon = new ImageView(QRectF(0, 0, 37, 37));
        s.playIcon->setImage(Image::named(QStringLiteral("pbTvPlayButtonView")));
        s.playIcon->setCenter(QPointF(h / 2, h / 2));
        s.imageView->addSubview(s.playIcon);

        s.viewNumBg = new ImageView(QRectF(h - 50, h - 22, 50, 18));
        s.viewNumBg->setImage(Image::named(QStringLiteral("viewSmallImage@2x.png")));
        s.imageView->addSubview(s.viewNumBg);
        auto* eye = new ImageView(QRectF(5, 4, 16, 10));
        eye->setImage(Image::named(QStringLiteral("viewNumImage@2x.png")));
        s.viewNumBg->addSubview(eye);
        s.viewNum = new Label(QRectF(20, 0, 30, 18));
        s.viewNum->setBackgroundColor(Color::clearColor());
        s.viewNum->setTextColor(Color::whiteColor());
        s.viewNum->setFont(Font::helveticaLight(12));
        s.viewNum->setTextAlignment(TextAlignment::Center);
        s.viewNumBg->addSubview(s.viewNum);

        s.review = new ReviewStrip(s.imageView, 28, 8);
        m_slots << s;
    }
}

void PhotosCell::configWithContent(const QVariantList& content, int columnCount)
{
    m_content = content;
    m_columnCount = columnCount;
    // Has to come after m_columnCount is stored, since the slots are built from it.
    cellInitOnce();
    const int built = int(m_slots.size());
    // A reused cell still shows its previous row, so every slot goes back to the placeholder
    // before the new items are applied.
    for (const Slot& s : std::as_const(m_slots)) {
        s.imageView->setImage(m_placeHolderImage);
        s.playIcon->setHidden(false);
        s.review->setHidden(true);
    }
    // Slots beyond the last item: with three slots and one item, slots 1 and 2 are emptied. The
    // request is cancelled first, so that a picture still on its way for the earlier item does not
    // fill the blank slot.
    for (int i = int(content.size()); i < built; ++i) {
        const Slot& s = m_slots.at(i);
        RemoteImage::cancelImageRequestOperation(s.imageView);
        s.imageView->setImage(Image());
        s.imageView->setBackgroundColor(Color::clearColor());
        s.playIcon->setHidden(true);
        s.viewNumBg->setHidden(true);
        GridBadges::loadEventMark(s.eventIV, QString(), m_picHeight, 3);
    }
    // Items beyond the built slots are not shown; five items in a row built for three fill slots 0
    // to 2.
    for (int i = 0; i < qMin(built, int(content.size())); ++i) {
        const Slot& s = m_slots.at(i);
        const QVariantMap item = content.at(i).toMap();
        GridBadges::loadThumbnail(s.imageView, item.value(QStringLiteral("smallpath")).toString(),
                                  m_placeHolderImage);
        const QVariant viewnum = item.value(QStringLiteral("viewnum"));
        // A missing key yields an invalid variant and an explicit null a null one; both hide the
        // badge, while a count of 0 still shows it.
        s.viewNumBg->setHidden(!viewnum.isValid() || viewnum.isNull());
        if (!s.viewNumBg->isHidden())
            s.viewNum->setText(GridBadges::viewCountText(viewnum));
        // Called even for an item without an event, where the address comes out empty, so the
        // slot's earlier mark is not simply left alone.
        GridBadges::loadEventMark(s.eventIV,
                                  item.value(QStringLiteral("event")).toMap().value(QStringLiteral("icon")).toString(),
                                  m_picHeight, 3);
        const bool video = item.value(QStringLiteral("itemtype")).toString() == QLatin1String("video");
        const int status = item.value(QStringLiteral("status")).toInt();
        s.playIcon->setHidden(!video);
        s.review->showFor(video, status, {4, 5});
    }
}

void PhotosCell::imageViewPressed(int slot)
{
    // Emptied slots keep their tap recognizer, so the index is checked against the items as well:
    // with two items in three slots, a tap on slot 2 does nothing.
    if (!m_delegate || !m_delegateObject || slot < 0 || slot >= m_content.size() || slot >= m_slots.size())
        return;
    const QVariantMap item = m_content.at(slot).toMap();
    m_delegate->photosCellImageViewPressedWithContentID(item.value(QStringLiteral("id")).toLongLong(),
                                                        m_slots.at(slot).imageView->image(),
                                                        item.value(QStringLiteral("status")).toInt());
}
