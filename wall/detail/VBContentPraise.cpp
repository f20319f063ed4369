/*
 * Copies praise data from reply maps into records: single praiser entries, an item's list of them,
 * and the member's own praise flags. Values keep the type they arrive with, so a field must be
 * converted before it is compared or added up.
 */
#include "wall/detail/VBContentPraise.h"

#include "core/session/ModelList.h"
#include "platform/foundation/Values.h"

using platform::textFor;
using platform::valueFor;

std::shared_ptr<VBContentPraise> VBContentPraise::objectFromDic(const QVariantMap& p)
{
    auto praise = std::make_shared<VBContentPraise>();
    praise->createtime = valueFor(p, QStringLiteral("createtime"));
    praise->familyId = valueFor(p, QStringLiteral("familyId"));
    praise->pid = valueFor(p, QStringLiteral("id"));
    praise->isMyFriend = valueFor(p, QStringLiteral("isMyFriend"));
    // An entry spells this key "menttimes", while the item's total for the same kind is read from
    // "mengtimes". The two keys are not interchangeable.
    praise->menttimes = valueFor(p, QStringLiteral("menttimes"));
    praise->dashingtimes = valueFor(p, QStringLiteral("dashingtimes"));
    praise->lovetimes = valueFor(p, QStringLiteral("lovetimes"));
    praise->picid = valueFor(p, QStringLiteral("picid"));
    praise->praisetype = valueFor(p, QStringLiteral("praisetype"));
    praise->pwoid = valueFor(p, QStringLiteral("pwoid"));
    praise->raceId = valueFor(p, QStringLiteral("raceId"));
    praise->woIconUrl = textFor(p, QStringLiteral("woIconUrl"));
    praise->woName = textFor(p, QStringLiteral("woName"));
    return praise;
}

QList<std::shared_ptr<VBContentPraise>> VBContentPraise::arrayFromDictionary(const QVariantMap& item)
{
    // The factory is passed as a function, so the entries of "plist" are built in the same way as
    // a single one.
    return modelsFromEntries<VBContentPraise>(platform::listFor(item, QStringLiteral("plist")),
                                              &VBContentPraise::objectFromDic);
}

std::shared_ptr<VBPicLog> VBPicLog::picLogFromDictionary(const QVariantMap& picLog)
{
    auto log = std::make_shared<VBPicLog>();
    log->meng = valueFor(picLog, QStringLiteral("meng"));
    // Stored under another name than its key, and the key also differs from an entry's
    // "dashingtimes".
    log->shuai = valueFor(picLog, QStringLiteral("dashing"));
    log->love = valueFor(picLog, QStringLiteral("love"));
    return log;
}
