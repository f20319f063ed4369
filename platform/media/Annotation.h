#pragma once
#include <QString>
#include <memory>
#include <optional>

#include "platform/media/Location.h"

namespace platform {

// Something placed on the map. The map reads the coordinate when the
// annotation is added: to move one, take it off and add it again.
class Annotation {
public:
    virtual ~Annotation() = default;
    virtual Coordinate2D coordinate() const = 0;
    virtual QString title() const { return QString(); }
    virtual QString subtitle() const { return QString(); }
};

using AnnotationPtr = std::shared_ptr<Annotation>;

class PointAnnotation : public Annotation {
public:
    PointAnnotation() = default;
    explicit PointAnnotation(const Coordinate2D& c, const QString& title = QString(), const QString& subtitle = QString())
        : m_coordinate(c), m_title(title), m_subtitle(subtitle)
    {
    }
    Coordinate2D coordinate() const override { return m_coordinate; }
    QString title() const override { return m_title; }
    QString subtitle() const override { return m_subtitle; }
    void setCoordinate(const Coordinate2D& c) { m_coordinate = c; }
    void setTitle(const QString& t) { m_title = t; }
    void setSubtitle(const QString& s) { m_subtitle = s; }

private:
    Coordinate2D m_coordinate;
    QString m_title;
    QString m_subtitle;
};

// The member's own position as the map shows it.
class UserLocation : public Annotation {
public:
    Coordinate2D coordinate() const override { return m_location ? m_location->coordinate : Coordinate2D{}; }
    QString title() const override { return QStringLiteral("当前位置"); }
    const std::optional<Location>& location() const { return m_location; }
    bool isUpdating() const { return m_updating; }

private:
    friend class MapView;
    std::optional<Location> m_location;
    bool m_updating = false;
};

} // namespace platform
