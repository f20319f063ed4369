/*
 * Turns reply maps into comment records. Both single-entry factories create an object and let
 * read() fill it, so plain comments and TV comments share one set of keys. The list functions find
 * the entries inside a larger map and pass them, with the matching factory, to modelsFromEntries.
 */
#include "wall/detail/VBContentComment.h"

#include "core/session/ModelList.h"
#include "platform/foundation/Values.h"

using platform::textFor;
using platform::valueFor;

// Overwrites every field, so nothing from an earlier read survives. Ids, times and types stay
// QVariant and are converted only by the code that uses them.
void VBContentComment::read(const QVariantMap& c)
{
    content = textFor(c, QStringLiteral("content"));
    createtime = valueFor(c, QStringLiteral("createtime"));
    cwoid = valueFor(c, QStringLiteral("cwoid"));
    cid = valueFor(c, QStringLiteral("id"));
    lang = textFor(c, QStringLiteral("lang"));
    nickName = textFor(c, QStringLiteral("nickName"));
    oriNickName = textFor(c, QStringLiteral("oriNickName"));
    oriWoIconUrl = textFor(c, QStringLiteral("oriWoIconUrl"));
    oriWoId = valueFor(c, QStringLiteral("oriWoId"));
    ownNickName = textFor(c, QStringLiteral("ownNickName"));
    ownWoIconUrl = textFor(c, QStringLiteral("ownWoIconUrl"));
    pcmid = valueFor(c, QStringLiteral("pcmid"));
    picid = valueFor(c, QStringLiteral("picid"));
    type = valueFor(c, QStringLiteral("type"));
    woIconUrl = textFor(c, QStringLiteral("woIconUrl"));
    woid = valueFor(c, QStringLiteral("woid"));
}

bool VBContentComment::isReply() const
{
    // Converted here because pcmid is stored raw: 57 makes the record a reply, 0 does not.
    return platform::toInteger(pcmid) != 0;
}

std::shared_ptr<VBContentComment> VBContentComment::objectFromDic(const QVariantMap& comment)
{
    auto c = std::make_shared<VBContentComment>();
    c->read(comment);
    return c;
}

QList<std::shared_ptr<VBContentComment>> VBContentComment::arrayFromDictionary(const QVariantMap& item)
{
    return modelsFromEntries<VBContentComment>(platform::listFor(item, QStringLiteral("clist")),
                                               &VBContentComment::objectFromDic);
}

std::shared_ptr<VBTvComment> VBTvComment::objectFromDic(const QVariantMap& comment)
{
    // Has its own factory because the base one creates a VBContentComment, which could not go into
    // a list of VBTvComment.
    auto c = std::make_shared<VBTvComment>();
    c->read(comment);
    return c;
}

QList<std::shared_ptr<VBTvComment>> VBTvComment::arrayFromDictionary(const QVariantMap& reply)
{
    // The list lies one level deeper than an item's "clist", so the "data" map is taken out first.
    const QVariantMap data = platform::mapFor(reply, QStringLiteral("data"));
    return modelsFromEntries<VBTvComment>(platform::listFor(data, QStringLiteral("items")), &VBTvComment::objectFromDic);
}
