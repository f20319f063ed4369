/*
 * Reads comma-separated city rows into memory and finds the one nearest a coordinate. The shared
 * table goes from the bundle's file through fromFile to fromCsv, and nearest then walks the whole
 * list. Failure shows as an empty table or no city, not as an error.
 */
#include "platform/media/CityTable.h"

#include <QFile>

#include "platform/foundation/Settings.h"

namespace platform {

const CityTable& CityTable::shared()
{
    // Loaded on the first call and kept, even if it came out empty: a file that couldn't be read
    // isn't tried again.
    static const CityTable table = fromFile(bundleFilePath(QStringLiteral("geo/cities.csv")));
    return table;
}

CityTable CityTable::fromFile(const QString& path)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return CityTable();
    return fromCsv(f.readAll());
}

CityTable CityTable::fromCsv(const QByteArray& text)
{
    CityTable table;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray& rawLine : lines) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // There is no quoting. The order is name, province, latitude, longitude and an optional
        // capital flag, set only by "1".
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() < 4)
            continue;
        bool okLat = false;
        bool okLng = false;
        City city;
        city.name = QString::fromUtf8(fields[0].trimmed());
        city.province = QString::fromUtf8(fields[1].trimmed());
        city.coordinate.latitude = fields[2].trimmed().toDouble(&okLat);
        city.coordinate.longitude = fields[3].trimmed().toDouble(&okLng);
        city.capital = fields.size() > 4 && fields[4].trimmed() == "1";
        if (!okLat || !okLng || city.name.isEmpty() || !city.coordinate.isValid())
            continue;
        table.m_cities.append(city);
    }
    return table;
}

std::optional<City> CityTable::nearest(const Coordinate2D& coordinate, double maxMetres) const
{
    if (!coordinate.isValid())
        return std::nullopt;
    const City* best = nullptr;
    double bestDistance = maxMetres;
    for (const City& city : m_cities) {
        const double d = distanceBetween(coordinate, city.coordinate);
        // Starting from the limit, this accepts a city exactly maxMetres away, and of two equally
        // near the later row wins.
        if (d <= bestDistance) {
            bestDistance = d;
            best = &city;
        }
    }
    if (!best)
        return std::nullopt;
    return *best;
}

} // namespace platform
