#pragma once

#include "tools/fixture-service/FixtureService.h"

#include <QJsonValue>
#include <QString>
#include <QVariant>

// Small helpers the demo files share, defined once so that the files also
// build as one translation unit.
namespace fixture {

inline constexpr qint64 kHourMs = 3600 * 1000LL;
inline constexpr qint64 kDayMs = 24 * kHourMs;

// A whole number (an id, an index) the client sends as text or as a number;
// a true counts as 1.
inline qint64 idOf(const QJsonValue& v)
{
    if (v.isString())
        return v.toString().toLongLong();
    return v.toVariant().toLongLong();
}

// An id sent as text or as a number (the fraction cut off); anything else is 0.
inline qint64 truncatedIdOf(const QJsonValue& v)
{
    return v.isString() ? v.toString().toLongLong() : qint64(v.toDouble());
}

// A count sent as text or as a number; `fallback` when it is neither or the
// text holds no number.
inline int intOf(const QJsonValue& v, int fallback)
{
    if (v.isString()) {
        bool ok = false;
        const int n = v.toString().toInt(&ok);
        return ok ? n : fallback;
    }
    return v.isDouble() ? v.toInt() : fallback;
}

// Who is looking: the member the common parameters name (follow and joined
// flags only; nothing is changed on it).
inline qint64 viewerOf(const DecodedRequest& r) { return idOf(r.common.value(QStringLiteral("woid"))); }

inline Reply notLoggedIn() { return Reply::code(10, QStringLiteral("请先登录")); }

// A demo picture under the service's base address.
inline QString file(const QString& base, const QString& name)
{
    return QStringLiteral("%1/files/demo/%2").arg(base, name);
}

} // namespace fixture
