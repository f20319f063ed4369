#pragma once
#include <QPointer>
#include <QVariantMap>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The right side of a nearby member's callout: the pet's name over its
// family and age, and an arrow to the member's timeline. The labels reach
// 23 points left of the view, over the callout's own (blank) title.
class MapCalloutAccessoryView : public platform::Button {
    Q_OBJECT
public:
    static constexpr qreal kMaxTextWidth = 100;

    explicit MapCalloutAccessoryView(const QRectF& frame = QRectF());

    // "title" and "subtitle".
    void setCalloutTitles(const QVariantMap& titles);
    QVariantMap calloutTitles() const { return m_calloutTitles; }

    qreal leftOffset() const { return m_leftOffset; }
    platform::Label* calloutTitleLabel() const { return m_calloutTitleLabel; }
    platform::Label* calloutSubtitleLabel() const { return m_calloutSubtitleLabel; }
    platform::ImageView* calloutImageView() const { return m_calloutImageView; }

private:
    qreal m_leftOffset = 23;
    QVariantMap m_calloutTitles;
    QPointer<platform::Label> m_calloutTitleLabel;
    QPointer<platform::Label> m_calloutSubtitleLabel;
    QPointer<platform::ImageView> m_calloutImageView;
};
