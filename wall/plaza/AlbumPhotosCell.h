#pragma once
#include <QList>
#include <QPointer>
#include <QVariantList>

#include "platform/screens/TableView.h"
#include "platform/ui/ImageView.h"
#include "widgets/ReviewStrip.h"

class AlbumPhotosCellDelegate {
public:
    virtual ~AlbumPhotosCellDelegate() = default;
    // `pictureType`: the item's "pictureType" (0 when it has none).
    virtual void albumPhotosCellImageViewPressedWithContentID(qint64 contentID, int pictureType,
                                                              const platform::Image& image, int reviewStatus) = 0;
};

// A row of square thumbnails of a member's album or favourites: per slot the
// thumbnail with its event mark at the bottom-left corner, the play mark of a
// video and, for a video under review, the "审核中" strip. Which review
// states show the strip differs between the lists that use it: the list says.
class AlbumPhotosCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "RecentBrowseTableCell";

    explicit AlbumPhotosCell(platform::TableViewCellStyle style = platform::TableViewCellStyle::Default,
                             const QString& reuseIdentifier = QString::fromLatin1(kReuseIdentifier));
    ~AlbumPhotosCell() override;

    // A row from `table`'s reuse queue, or a new one with `delegate`, kept in
    // `made` so that the list can clear the delegates when it goes.
    static AlbumPhotosCell* dequeueFrom(platform::TableView* table, AlbumPhotosCellDelegate* delegate,
                                        QList<QPointer<AlbumPhotosCell>>& made);
    // The rows that `count` items fill, `columnCount` a row.
    static int rowsFor(qsizetype count, int columnCount)
    {
        return columnCount > 0 ? int((count + columnCount - 1) / columnCount) : 0;
    }

    // The delegate is held weakly: it must be a QObject to be called.
    void setDelegate(AlbumPhotosCellDelegate* delegate);
    AlbumPhotosCellDelegate* delegate() const { return m_delegateObject ? m_delegate : nullptr; }
    // The review states whose videos show the strip (4 and 5 unless set).
    void setReviewStatuses(const QList<int>& statuses) { m_reviewStatuses = statuses; }
    const QList<int>& reviewStatuses() const { return m_reviewStatuses; }
    // The row's items ("picId", "smallPath", "itemtype", "status", "event",
    // "pictureType"),
    // at most `columnCount`; the first call builds the slots.
    void configWithContent(const QVariantList& content, int columnCount);
    void imageViewPressed(int slot);

    QVariantList content() const { return m_content; }
    int columnCount() const { return m_columnCount; }
    qreal picHeight() const { return m_picHeight; }
    bool inited() const { return m_inited; }

    struct Slot {
        QPointer<platform::ImageView> imageView;
        QPointer<platform::ImageView> eventIV;
        QPointer<platform::ImageView> playIconIV;
        QPointer<ReviewStrip> review;
    };
    const QList<Slot>& slots() const { return m_slots; }

private:
    void cellInitOnce();

    QVariantList m_content;
    int m_columnCount = 0;
    qreal m_picHeight = 0;
    bool m_inited = false;
    QList<int> m_reviewStatuses{4, 5};
    QList<Slot> m_slots;
    QPointer<QObject> m_delegateObject;
    AlbumPhotosCellDelegate* m_delegate = nullptr;
};
