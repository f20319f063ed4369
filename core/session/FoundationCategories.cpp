/*
 * Small guarded helpers for maps, text, dates and background work; the date functions form a chain
 * that ends in one formatting call in the Shanghai zone.
 */
#include "core/session/FoundationCategories.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/Dispatch.h"

namespace BrindleAdd {

void removeObject2ForKey(QVariantMap& dict, const QString& key)
{
    if (!key.isNull())
        dict.remove(key);
}

bool containsString(const QString& receiver, const QString& text)
{
    // QString::contains finds an empty text in any string, so that case is ruled out before the
    // search.
    if (text.isEmpty())
        return false;
    return receiver.contains(text, Qt::CaseSensitive);
}

QString toFormattedString(const QDateTime& moment, const QString& pattern)
{
    if (pattern.isNull())
        return QStringLiteral("");
    return platform::Dates::format(moment, pattern, platform::Dates::shanghai());
}

QString toStringDetail(const QDateTime& moment) { return toFormattedString(moment, QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString toJTree(const QDateTime& moment) { return toStringDetail(moment); }

void performBlockInBackground(std::function<void(const QVariant&)> work, std::function<void(const QVariant&)> completion,
                              const QVariant& userObject)
{
    platform::asyncGlobal([work = std::move(work), completion = std::move(completion), userObject] {
        if (work)
            work(userObject);
        // Queued from inside the background task once work has returned, so completion runs on the
        // main queue and can rely on what work left behind.
        if (completion)
            platform::asyncMain([completion, userObject] { completion(userObject); });
    });
}

} // namespace BrindleAdd
