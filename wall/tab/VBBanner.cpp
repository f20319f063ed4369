/*
 * Turns a banner's reply map into a VBBanner, singly or for a whole array, with read doing the
 * copying for both. It leaves info, def2 and valib at their defaults.
 */
#include "wall/tab/VBBanner.h"

#include "core/session/ModelList.h"
#include "core/session/VBUtilityText.h"
#include "platform/foundation/Values.h"

void VBBanner::read(const QVariantMap& b)
{
    ID = platform::valueFor(b, QStringLiteral("id"));
    title = platform::textFor(b, QStringLiteral("title"));
    path = platform::textFor(b, QStringLiteral("path"));
    clickurl = platform::textFor(b, QStringLiteral("clickurl"));
    // Integer division drops the fraction: 1999 milliseconds become 1 second.
    createTime = platform::integerFor(b, QStringLiteral("createtime")) / 1000;
    bannertype = platform::intFor(b, QStringLiteral("bannertype"));
    dataType = platform::intFor(b, QStringLiteral("def1"));
    woID = platform::valueFor(b, QStringLiteral("woid"));
}

// Parsed from the text at each call, so it follows any later change to clickurl.
std::optional<qint64> VBBanner::clickID() const { return VBUtility::idFromDigits(clickurl); }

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
