#pragma once
#include <memory>

#include "core/session/PoboUser.h"
#include "platform/media/Annotation.h"

// A nearby member's pin on the map. Title and subtitle are single blanks so
// that the map's callout opens while showing nothing of its own: the
// accessory on its right carries the texts.
class PoboPin : public platform::Annotation {
public:
    explicit PoboPin(PoboAnnotation record) : m_record(std::move(record)) {}
    platform::Coordinate2D coordinate() const override
    {
        return {m_record.coordinate.x(), m_record.coordinate.y()};
    }
    QString title() const override { return QStringLiteral(" "); }
    QString subtitle() const override { return QStringLiteral(" "); }
    const PoboAnnotation& record() const { return m_record; }
    void setIsfriend(bool followed) { m_record.isfriend = followed; }

    static std::shared_ptr<PoboPin> of(const platform::AnnotationPtr& annotation)
    {
        return std::dynamic_pointer_cast<PoboPin>(annotation);
    }

private:
    PoboAnnotation m_record;
};
