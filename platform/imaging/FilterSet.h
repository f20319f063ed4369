#pragma once
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/imaging/FilterPipeline.h"

namespace platform::imaging {

// Our filter set: 18 filter types (0..17), each fed with the picture and the
// lookup pictures listed for it, in input order.
constexpr int kFilterTypeCount = 18;

struct LookupPictureName {
    QString name;      // resource name, e.g. "xproMap"
    QString extension; // "png" or "jpg"
    QString fileName() const { return name + QLatin1Char('.') + extension; }
};

// The lookup pictures of a type in input order; empty for type 1 and for
// types out of range.
QList<LookupPictureName> lookupPicturesForType(int type);
// Every lookup picture file of the set, once each, e.g. "xproMap.png".
QStringList lookupPictureFileNames();

// Draws a lookup picture of the set by file name (the build's generator tool
// writes these into the bundle). Unknown names give a null picture.
QImage drawLookupPicture(const QString& fileName);
// Reads a lookup picture file from the bundle; null when missing or unreadable.
QImage loadLookupPicture(const QString& fileName);

// A new filter for a type, expecting its lookup pictures on inputs 1..n;
// null for a type out of range.
std::unique_ptr<PictureFilter> createFilter(int type);

// Convenience: filters a picture with a type, loading its lookup pictures
// from the bundle. Null when a lookup picture is missing.
QImage applyFilterType(int type, const QImage& picture);

} // namespace platform::imaging
