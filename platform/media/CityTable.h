#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "platform/media/Location.h"

namespace platform {

struct City {
    QString name;      // "上海市"
    QString province;  // "上海市", "广东省"
    Coordinate2D coordinate;
    bool capital = false; // municipality or provincial capital
};

// The shipped table of Chinese cities ("geo/cities.csv" in the bundle).
class CityTable {
public:
    // The bundle's table, read once.
    static const CityTable& shared();
    // Reads a table file; a missing or broken file gives an empty table, and
    // broken lines are skipped.
    static CityTable fromFile(const QString& path);
    static CityTable fromCsv(const QByteArray& text);

    const QList<City>& cities() const { return m_cities; }
    bool isEmpty() const { return m_cities.isEmpty(); }
    // The nearest city within maxMetres, if any.
    std::optional<City> nearest(const Coordinate2D& coordinate, double maxMetres) const;

private:
    QList<City> m_cities;
};

} // namespace platform
