#pragma once
#include <QString>
#include <memory>

#include "platform/media/Annotation.h"

// A store's pin on the store list's map. Title and subtitle are single
// blanks so that the callout opens; its accessories carry the store.
class SAnnotation : public platform::Annotation {
public:
    SAnnotation(const platform::Coordinate2D& coordinate, int index, int annotationType)
        : m_coordinate(coordinate), m_index(index), m_annotationType(annotationType)
    {
    }
    platform::Coordinate2D coordinate() const override { return m_coordinate; }
    QString title() const override { return QStringLiteral(" "); }
    QString subtitle() const override { return QStringLiteral(" "); }
    // The store's position in the list's records.
    int index() const { return m_index; }
    // The number of the pin picture ("annotation<n>.png").
    int annotationType() const { return m_annotationType; }
    // Pinned by an earlier page: its picture shows at half alpha.
    bool isEarlier() const { return m_earlier; }
    void setEarlier(bool earlier) { m_earlier = earlier; }

    static std::shared_ptr<SAnnotation> of(const platform::AnnotationPtr& annotation)
    {
        return std::dynamic_pointer_cast<SAnnotation>(annotation);
    }

private:
    platform::Coordinate2D m_coordinate;
    int m_index = 0;
    int m_annotationType = 0;
    bool m_earlier = false;
};

// The pin of a search centre or destination ("目的地").
class SCenterAnnotation : public platform::PointAnnotation {
public:
    using platform::PointAnnotation::PointAnnotation;

    static std::shared_ptr<SCenterAnnotation> of(const platform::AnnotationPtr& annotation)
    {
        return std::dynamic_pointer_cast<SCenterAnnotation>(annotation);
    }
};
