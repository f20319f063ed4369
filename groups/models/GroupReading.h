#pragma once
// The reading rules every group and post model shares. A reply's values come
// as numbers or texts alike; an absent key or JSON null leaves the field
// empty (nil, 0, NO, no text).
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

#include "core/session/ModelList.h"
#include "platform/foundation/Values.h"

namespace group_read {

// The value as it came (ids stay numbers, a text stays text).
inline QVariant kept(const QVariantMap& d, const char* key) { return platform::valueFor(d, QLatin1String(key)); }
// A kept value that is shown as text.
inline QString text(const QVariantMap& d, const char* key) { return platform::textFor(d, QLatin1String(key)); }
// A signed 32-bit integer from a number or a numeric text.
inline int integer(const QVariantMap& d, const char* key) { return platform::intFor(d, QLatin1String(key)); }
inline bool flag(const QVariantMap& d, const char* key) { return platform::boolFor(d, QLatin1String(key)); }
// Milliseconds since 1970 as whole seconds, truncated toward zero.
inline qint64 seconds(const QVariantMap& d, const char* key)
{
    return platform::integerFor(d, QLatin1String(key)) / 1000;
}
inline double milliseconds(const QVariantMap& d, const char* key)
{
    return platform::doubleFor(d, QLatin1String(key));
}
// A nested object; empty when absent or of another kind.
inline QVariantMap object(const QVariantMap& d, const char* key) { return platform::mapFor(d, QLatin1String(key)); }
// Whether a nested object is there at all.
inline bool hasObject(const QVariantMap& d, const char* key)
{
    return platform::valueFor(d, QLatin1String(key)).typeId() == QMetaType::QVariantMap;
}
// A nested array read element by element with `read`; empty when absent.
template <class T, class Read>
QList<std::shared_ptr<T>> list(const QVariantMap& d, const char* key, Read read)
{
    return modelsFromEntries<T>(platform::listFor(d, QLatin1String(key)), read);
}

} // namespace group_read
