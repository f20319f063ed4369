/*
 * Shows one table row of square thumbnails, with an event mark, a play icon and a status strip on
 * each. configWithContent stores the row's items, has cellInitOnce build the slots and then fills
 * them; a tap comes back by slot number, is looked up in the same items and goes to the delegate.
 * The slots are built once, so a later call with another column count does not change their number
 * or size.
 */
#include "wall/plaza/AlbumPhotosCell.h"

#include "core/shell/RemoteImage.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "wall/tab/GridBadges.h"

#include <cmath>

using namespace platform;

namespace {
const QString kAlbumPlaceholder = QStringLiteral("starDefaultImage");
} // namespace

AlbumPhotosCell::AlbumPhotosCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::None);
}

AlbumPhotosCell::~AlbumPhotosCell()
{
    // Image loads may still be under way for these views, so they are cancelled before the views
    // go.
    for (const Slot& s : std::as_const(m_slots)) {
        if (s.imageView)
            RemoteImage::cancelImageRequestOperation(s.imageView);
        if (s.eventIV)
            RemoteImage::cancelImageRequestOperation(s.eventIV);
    }
}

// Only a newly made cell gets the delegate and is added to made, through which the caller can
// reach the cells later. A reused cell keeps the delegate it was made with.
AlbumPhotosCell* AlbumPhotosCell::dequeueFrom(TableView* table, AlbumPhotosCellDelegate* delegate,
                                              QList<QPointer<AlbumPhotosCell>>& made)
{
    const QString identifier = QString::fromLatin1(kReuseIdentifier);
    auto* cell = qobject_cast<AlbumPhotosCell*>(table->dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = new AlbumPhotosCell(TableViewCellStyle::Default, identifier);
        cell->setDelegate(delegate);
        made << cell;
    }
    return cell;
}

void AlbumPhotosCell::setDelegate(AlbumPhotosCellDelegate* delegate)
{
    m_delegate = delegate;
    // Casts across from the interface to the QObject side of the same object. A delegate that is
    // no QObject gives null here, and imageViewPressed then reports nothing to it.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
}

// A column count of 0 or less returns before m_inited is set, so a later call with a valid count
// can still build the slots.
void AlbumPhotosCell::cellInitOnce()
{
    if (m_inited || m_columnCount <= 0)
        return;
    m_inited = true;
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    // Rounded up so that the squares leave no gap at the right edge: 3 columns give 107 points
    // each, 321 together, and 4 give exactly 80.
    m_picHeight = std::ceil(320.0 / m_columnCount); // the client lays out a 320-point-wide screen
    const qreal h = m_picHeight;
    for (int i = 0; i < m_columnCount; ++i) {
        Slot s;
        s.imageView = new ImageView(QRectF(i * h, 0, h, h));
        s.imageView->setTag(i);
        s.imageView->setUserInteractionEnabled(true);
        new TapGestureRecognizer(s.imageView, [this, i](GestureRecognizer*) { imageViewPressed(i); });
        contentView()->addSubview(s.imageView);

        // Sits in the picture's lower left corner; with a height of 107 it starts at y 80.
        s.eventIV = new ImageView(QRectF(0, h - 27, 55, 27));
        s.eventIV->setHidden(true);
        s.imageView->addSubview(s.eventIV);

        s.playIconIV = new ImageView(QRectF(0, 0, 37, 37));
        s.playIconIV->setImage(Image::named(QStringLiteral("pbTvPlayButtonView")));
        s.playIconIV->setCenter(QPointF(h / 2, h / 2));
        s.playIconIV->setHidden(true);
        s.imageView->addSubview(s.playIconIV);

        s.review = new ReviewStrip(s.imageView, 28);
        m_slots << s;
    }
}

void AlbumPhotosCell::configWithContent(const QVariantList& content, int columnCount)
{
    m_content = content;
    m_columnCount = columnCount;
    cellInitOnce();
    const Image placeholder = Image::named(kAlbumPlaceholder);
    const int built = int(m_slots.size());
    // A reused cell still carries the state of its last row, so the slots are shown and their
    // badges hidden before the new items decide.
    for (const Slot& s : std::as_const(m_slots)) {
        s.imageView->setHidden(false);
        s.playIconIV->setHidden(true);
        s.review->setHidden(true);
    }
    // Runs over the slots without an item: 2 items in 3 columns clear and hide slot 2. With more
    // items than slots it does not run, and qMin below leaves the surplus out.
    for (int i = int(content.size()); i < built; ++i) {
        const Slot& s = m_slots.at(i);
        // Nothing of an earlier row may land in a slot hidden now.
        GridBadges::loadThumbnail(s.imageView, QString(), placeholder);
        GridBadges::loadEventMark(s.eventIV, QString(), m_picHeight, 0);
        s.imageView->setHidden(true);
    }
    for (int i = 0; i < qMin(built, int(content.size())); ++i) {
        const Slot& s = m_slots.at(i);
        const QVariantMap item = content.at(i).toMap();
        GridBadges::loadThumbnail(s.imageView, item.value(QStringLiteral("smallPath")).toString(), placeholder);
        GridBadges::loadEventMark(s.eventIV,
                                  item.value(QStringLiteral("event")).toMap().value(QStringLiteral("icon")).toString(),
                                  m_picHeight, 0);
        const bool video = item.value(QStringLiteral("itemtype")).toString() == QLatin1String("video");
        s.playIconIV->setHidden(!video);
        s.review->showFor(video, int(integerFor(item, QStringLiteral("status"))), m_reviewStatuses);
    }
}

void AlbumPhotosCell::imageViewPressed(int slot)
{
    // The slot is checked against both lists, because a short row has fewer items than slots.
    if (!m_delegate || !m_delegateObject || slot < 0 || slot >= m_content.size() || slot >= m_slots.size())
        return;
    const QVariantMap item = m_content.at(slot).toMap();
    // The image passed on is what the slot shows at the moment of the tap, which may still be the
    // placeholder.
    m_delegate->albumPhotosCellImageViewPressedWithContentID(integerFor(item, QStringLiteral("picId")),
                                                             intFor(item, QStringLiteral("pictureType")),
                                                             m_slots.at(slot).imageView->image(),
                                                             intFor(item, QStringLiteral("status")));
}
