#pragma once
#include <QPointer>
#include <QVariantMap>

#include "platform/screens/TableView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// One store of the store list: logo and stars on the left, name, address,
// price, distance, service tags and the certified mark on the right.
// Every fill sets every field again, so a reused row keeps nothing of the
// store before.
class StoreListCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("MoreCell");
    static constexpr qreal kHeight = 173;
    static constexpr qreal kStarsWidth = 75;
    // Right edge of the price and distance line, and the tags' top.
    static constexpr qreal kLineRight = 310;
    static constexpr qreal kTagsTop = 150;
    static constexpr int kAuthTag = 100;

    explicit StoreListCell(const QString& reuseIdentifier = kReuseIdentifier);
    ~StoreListCell() override;

    void setupCellWithData(const QVariantMap& record);
    void prepareForReuse() override;

    platform::ImageView* headImageView() const { return m_headImageView; }
    platform::ImageView* starImageView() const { return m_starImageView; }
    platform::Label* titleLabel() const { return m_titleLabel; }
    platform::Label* contentLabel() const { return m_contentLabel; }
    platform::Label* priceLabel() const { return m_priceLabel; }
    platform::Label* lineLabel() const { return m_lineLabel; }
    platform::ImageView* locationImageView() const { return m_locationImageView; }
    platform::Label* distanceLabel() const { return m_distanceLabel; }
    platform::Label* otherLabel() const { return m_otherLabel; }
    platform::View* infoView() const { return m_infoView; }
    // The certified mark, null until a certified store was shown.
    platform::ImageView* authImageView() const;

private:
    void placePriceAndDistance(const QVariantMap& record);
    void showAuth(bool certified);

    QPointer<platform::ImageView> m_headImageView;
    QPointer<platform::ImageView> m_starImageView;
    QPointer<platform::Label> m_titleLabel;
    QPointer<platform::Label> m_contentLabel;
    QPointer<platform::Label> m_priceLabel;
    QPointer<platform::Label> m_lineLabel;
    QPointer<platform::ImageView> m_locationImageView;
    QPointer<platform::Label> m_distanceLabel;
    QPointer<platform::Label> m_otherLabel;
    QPointer<platform::View> m_infoView;
};
