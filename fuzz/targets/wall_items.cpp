// Wall items: the item detail reply (the item, its event, its lists) measured
// and shown as the detail page's head row; the following feed's days of
// items shown as its rows; the wall's grid rows of raw item entries.
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Values.h"
#include "platform/media/MediaBackend.h"
#include "wall/detail/ContentDetailCell.h"
#include "wall/detail/VBContentDetail.h"
#include "wall/feed/LRMyfriend.h"
#include "wall/feed/MyFriendCell.h"
#include "wall/tab/MengPetShowCell.h"
#include "wall/tab/PhotosCell.h"
#include "widgets/BNEmojiTextView_LITE.h"

// A movie item's player is made without the media module: stopping a
// GStreamer player whose source never loads waits on its state change, and
// that wait (not our reading) took most of every run.
[[maybe_unused]] const bool g_setUp = fuzz::onStart([] { platform::hideMediaModuleForTesting(true); });

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QVariantMap reply = fuzz::replyObject(fuzz::bytes(data, size));
    if (reply.isEmpty())
        return 0;

    // The detail page takes a reply that carries "obj".
    if (reply.value(QStringLiteral("obj")).typeId() == QMetaType::QVariantMap) {
        const auto item = VBContentDetail::contentForDictionary(reply);
        static BNEmojiTextView_LITE* measure = ContentDetailCell::makeMeasuringView();
        for (const qreal appHeight : {548.0, 460.0}) {
            const qreal height = ContentDetailCell::heightForItem(item.get(), true, appHeight, measure);
            std::unique_ptr<ContentDetailCell> cell(BNNibCell::create<ContentDetailCell>());
            cell->configWithDictionary(item, platform::Image());
            fuzz::showOffscreen(cell.get(), 320, height);
        }
    }

    // The following feed: days, each with its items.
    int shown = 0;
    for (const QVariant& day : platform::listFor(reply, QStringLiteral("dateFriendNews"))) {
        if (day.typeId() != QMetaType::QVariantMap)
            continue;
        LRDateFriendNews news;
        news.date = platform::textFor(day.toMap(), QStringLiteral("date"));
        for (const QVariant& entry : platform::listFor(day.toMap(), QStringLiteral("friendNews")))
            if (entry.typeId() == QMetaType::QVariantMap)
                news.friendNews << LRMyfriend::myFriendFromDictionary(entry.toMap());
        for (int row = 0; row < news.friendNews.size() && shown < 6; ++row, ++shown) {
            std::unique_ptr<MyFriendCell> cell(new MyFriendCell(QStringLiteral("TableSampleIdentifier")));
            cell->configWithMyFriends(news.friendNews.at(row), platform::IndexPath{0, row});
            fuzz::showOffscreen(cell.get(), 320, MyFriendCell::kRowHeight);
        }
    }

    // The wall's grids: three thumbnails a row, two for the star show.
    const QVariantList entries = platform::listFor(platform::mapFor(reply, QStringLiteral("data")), QStringLiteral("items"));
    if (!entries.isEmpty()) {
        const QVariantList row3 = entries.mid(0, 3);
        std::unique_ptr<PhotosCell> photos(new PhotosCell(platform::TableViewCellStyle::Default, QStringLiteral("PhotosCell")));
        photos->configWithContent(row3, 3);
        fuzz::showOffscreen(photos.get(), 320, 320.0 / 3);
        std::unique_ptr<MengPetShowCell> stars(
            new MengPetShowCell(platform::TableViewCellStyle::Default, QStringLiteral("MengPetShowCell")));
        stars->configWithContents(entries.mid(0, 2), 2);
        fuzz::showOffscreen(stars.get(), 320, MengPetShowCell::kRowHeight);
    }
    fuzz::drain();
    return 0;
}
