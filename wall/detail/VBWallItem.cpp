/*
 * Fills the fields that different kinds of wall item have in common and adds up their praises. A
 * derived class calls readItem() from its own factory and then reads the keys only it knows. The
 * praiser and comment lists are built in the same pass by their own classes.
 */
#include "wall/detail/VBWallItem.h"

#include "platform/foundation/Values.h"

// Only the follow flag comes from the wrapper; the rest comes from the item's map. The praise log
// and the two empty records for added rows are not touched, so a derived class has to set piclog
// itself.
void VBWallItem::readItem(const QVariantMap& wrapper, const QVariantMap& o)
{
    using platform::textFor;
    using platform::valueFor;
    isMyFriend = valueFor(wrapper, QStringLiteral("isMyFriend"));
    agemonth = valueFor(o, QStringLiteral("agemonth"));
    nickName = textFor(o, QStringLiteral("nickName"));
    commenttimes = valueFor(o, QStringLiteral("commenttimes"));
    coordtype = valueFor(o, QStringLiteral("coordtype"));
    createtime = valueFor(o, QStringLiteral("createtime"));
    // This kind's total ends in "count", while the other two end in "times".
    dashingcount = valueFor(o, QStringLiteral("dashingcount"));
    lovetimes = valueFor(o, QStringLiteral("lovetimes"));
    mengtimes = valueFor(o, QStringLiteral("mengtimes"));
    familyId = valueFor(o, QStringLiteral("familyId"));
    familyName = textFor(o, QStringLiteral("familyName"));
    raceId = valueFor(o, QStringLiteral("raceId"));
    raceName = textFor(o, QStringLiteral("raceName"));
    favoritetimes = valueFor(o, QStringLiteral("favoritetimes"));
    framenum = valueFor(o, QStringLiteral("framenum"));
    height = valueFor(o, QStringLiteral("height"));
    width = valueFor(o, QStringLiteral("width"));
    info = textFor(o, QStringLiteral("info"));
    itemtype = textFor(o, QStringLiteral("itemtype"));
    itemurl = textFor(o, QStringLiteral("itemurl"));
    origurl = textFor(o, QStringLiteral("origurl"));
    path = textFor(o, QStringLiteral("path"));
    ptype = valueFor(o, QStringLiteral("ptype"));
    sharetimes = valueFor(o, QStringLiteral("sharetimes"));
    shottime = valueFor(o, QStringLiteral("shottime"));
    smallpath = textFor(o, QStringLiteral("smallpath"));
    status = valueFor(o, QStringLiteral("status"));
    suffix = textFor(o, QStringLiteral("suffix"));
    title = textFor(o, QStringLiteral("title"));
    viewnum = valueFor(o, QStringLiteral("viewnum"));
    sex = valueFor(o, QStringLiteral("sex"));
    woIconUrl = textFor(o, QStringLiteral("woIconUrl"));
    woName = textFor(o, QStringLiteral("woName"));
    woid = valueFor(o, QStringLiteral("woid"));
    // Both lists are replaced and not appended to, so reading again does not double the entries.
    praiseList = VBContentPraise::arrayFromDictionary(o);
    commentList = VBContentComment::arrayFromDictionary(o);
}

qint64 VBWallItem::praiseTotal() const
{
    using platform::addCounts;
    using platform::toInteger;
    // Worked out anew on each call, so a change to one of the counts shows at once. The raw values
    // are converted first, then added in pairs: 3, 2 and 5 give 5, then 10.
    return addCounts(addCounts(toInteger(mengtimes), toInteger(dashingcount)), toInteger(lovetimes));
}
