#pragma once
#include <QList>
#include <QPointer>
#include <QVariantList>

#include "platform/screens/TableView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/ReviewStrip.h"

class MengPetShowCellDelegate {
public:
    virtual ~MengPetShowCellDelegate() = default;
    virtual void MengPetShowCellImageViewPressedWithContentID(qint64 contentID, const platform::Image& image,
                                                              int reviewStatus) = 0;
};

// A row of the two-column picture grids (videos, stars, plaza): per column a
// tray with the thumbnail and its badges over a band with the description.
class MengPetShowCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 201;

    explicit MengPetShowCell(platform::TableViewCellStyle style = platform::TableViewCellStyle::Default,
                             const QString& reuseIdentifier = QString());
    ~MengPetShowCell() override;

    // The delegate is held weakly: it must be a QObject to be called.
    void setDelegate(MengPetShowCellDelegate* delegate);
    void configWithContents(const QVariantList& contents, int columnCount);
    void imageViewPressed(int column);

    QVariantList contents() const { return m_contents; }
    int columnCount() const { return m_columnCount; }
    qreal picHeight() const { return m_picHeight; }
    bool inited() const { return m_inited; }

    struct Column {
        QPointer<platform::View> tray;
        QPointer<platform::ImageView> imageView;
        QPointer<platform::ImageView> playIcon;
        QPointer<platform::ImageView> eventIV;
        QPointer<platform::ImageView> gifMark;
        QPointer<platform::Label> desInfo;
        QPointer<platform::ImageView> viewNumBg;
        QPointer<platform::Label> viewNum;
        QPointer<ReviewStrip> review;
    };
    const QList<Column>& columns() const { return m_columns; }

private:
    void cellInitOnce();

    QVariantList m_contents;
    int m_columnCount = 0;
    bool m_inited = false;
    qreal m_picHeight = 0;
    QList<Column> m_columns;
    QPointer<QObject> m_delegateObject;
    MengPetShowCellDelegate* m_delegate = nullptr;
};
