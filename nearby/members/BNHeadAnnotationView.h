#pragma once
#include <QPointer>

#include "platform/media/AnnotationView.h"
#include "platform/ui/ImageView.h"

// A nearby member's pin: the pin picture with the head picture in a circle
// on it.
class BNHeadAnnotationView : public platform::AnnotationView {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("NearbyHeadAnnotationView");

    explicit BNHeadAnnotationView(platform::AnnotationPtr annotation, const QString& reuseIdentifier = kReuseIdentifier);
    ~BNHeadAnnotationView() override;

    platform::ImageView* headImageView() const { return m_headImageView; }
    void prepareForReuse() override;

private:
    QPointer<platform::ImageView> m_headImageView;
};
