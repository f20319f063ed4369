/*
 * Answers which city a location belongs to, from the event loop and through a completion. Each
 * question remembers the generation it was asked in; cancelling raises the number, so questions
 * still waiting find theirs outdated and report a cancellation.
 */
#include "platform/media/Geocoder.h"

#include <QTimer>

namespace platform {

// The shipped table is read with the first question, not when the geocoder
// is made at start.
Geocoder::Geocoder(QObject* parent) : QObject(parent) {}

Geocoder::Geocoder(const CityTable& table, QObject* parent) : QObject(parent), m_ownTable(table)
{
    // Points at the geocoder's own copy, so the caller's table needn't outlive it. A null pointer
    // means the shared table.
    m_table = &*m_ownTable;
}

std::optional<Placemark> Geocoder::placemarkFor(const Coordinate2D& coordinate) const
{
    const CityTable& table = m_table ? *m_table : CityTable::shared();
    const std::optional<City> city = table.nearest(coordinate, kSearchRadiusMetres);
    if (!city)
        return std::nullopt;
    Placemark p;
    p.coordinate = coordinate;
    p.locality = city->name;
    p.administrativeArea = city->province;
    p.country = QStringLiteral("中国");
    p.isoCountryCode = QStringLiteral("CN");
    p.name = city->name;
    return p;
}

void Geocoder::reverseGeocodeLocation(const Location& location, Completion completion)
{
    ++m_pending;
    const quint64 generation = m_generation;
    const Coordinate2D coordinate = location.coordinate;
    // With this as the timer's context, a geocoder destroyed first takes its waiting completions
    // with it uncalled.
    QTimer::singleShot(0, this, [this, generation, coordinate, completion = std::move(completion)]() {
        // Counted down before the completion runs, so isGeocoding no longer includes this question
        // there.
        --m_pending;
        if (generation != m_generation) {
            if (completion)
                completion({}, GeocodeError{GeocodeError::Cancelled, QStringLiteral("cancelled")});
            return;
        }
        const std::optional<Placemark> placemark = placemarkFor(coordinate);
        if (!completion)
            return;
        if (placemark)
            completion({*placemark}, std::nullopt);
        else
            completion({}, GeocodeError{GeocodeError::NoResult, QStringLiteral("no city within 100 km")});
    });
}

void Geocoder::cancelGeocode()
{
    ++m_generation;
}

} // namespace platform
