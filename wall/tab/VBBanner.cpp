#include "wall/tab/VBBanner.h"

#include "core/session/ModelList.h"
#include "platform/foundation/Values.h"

void VBBanner::read(const QVariantMap& b)
{
    ID = platform::valueFor(b, QStringLiteral("id"));
    title = platform::textFor(b, QStringLiteral("title"));
    path = platform::textFor(b, QStringLiteral("path"));
    clickurl = platform::textFor(b, QStringLiteral("clickurl"));
    createTime = platform::integerFor(b, QStringLiteral("createtime")) / 1000;
    bannertype = platform::intFor(b, QStringLiteral("bannertype"));
    dataType = platform::intFor(b, QStringLiteral("def1"));
    woID = platform::valueFor(b, QStringLiteral("woid"));
}

std::optional<qint64> VBBanner::clickID() const
{
    if (clickurl.isEmpty())
        return std::nullopt;
    for (QChar c : clickurl)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool fits = false;
    const qint64 id = clickurl.toLongLong(&fits);
    return fits ? std::optional<qint64>(id) : std::nullopt;
}

std::shared_ptr<VBBanner> VBBanner::objectFromDic(const QVariantMap& banner)
{
    auto b = std::make_shared<VBBanner>();
    b->read(banner);
    return b;
}

QList<std::shared_ptr<VBBanner>> VBBanner::entitiesFromJsonArray(const QVariantList& banners)
{
    return modelsFromEntries<VBBanner>(banners, &VBBanner::objectFromDic);
}
