#pragma once
#include <QList>
#include <QPointer>
#include <QVariantList>

#include "platform/screens/TableView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/ReviewStrip.h"

class PhotosCellDelegate {
public:
    virtual ~PhotosCellDelegate() = default;
    virtual void photosCellImageViewPressedWithContentID(qint64 contentID, const platform::Image& image,
                                                         int reviewStatus) = 0;
};

// A row of square thumbnails side by side, each with its view count, event
// mark, play mark and, for a video not yet released, the review bar.
class PhotosCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit PhotosCell(platform::TableViewCellStyle style = platform::TableViewCellStyle::Default,
                        const QString& reuseIdentifier = QString());
    ~PhotosCell() override;

    // The delegate is held weakly: it must be a QObject to be called.
    void setDelegate(PhotosCellDelegate* delegate);
    void configWithContent(const QVariantList& content, int columnCount);
    void imageViewPressed(int slot);

    QVariantList content() const { return m_content; }
    qreal picHeight() const { return m_picHeight; }
    platform::Image placeHolderImage() const { return m_placeHolderImage; }

    struct Slot {
        QPointer<platform::ImageView> imageView;
        QPointer<platform::ImageView> eventIV;
        QPointer<platform::ImageView> playIcon;
        QPointer<platform::ImageView> viewNumBg;
        QPointer<platform::Label> viewNum;
        QPointer<ReviewStrip> review;
    };
    const QList<Slot>& slots() const { return m_slots; }

private:
    void cellInitOnce();

    QVariantList m_content;
    int m_columnCount = 0;
    qreal m_picHeight = 0;
    platform::Image m_placeHolderImage;
    QList<Slot> m_slots;
    QPointer<QObject> m_delegateObject;
    PhotosCellDelegate* m_delegate = nullptr;
};
