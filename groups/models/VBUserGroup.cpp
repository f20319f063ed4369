/*
 * Fills a group record from a reply object, including the asking member's role and join state, the
 * tags and the latest posts. The static readers make a new record and pass it through the same
 * filling method, so a key is mapped in one place.
 */
#include "groups/models/VBUserGroup.h"

#include "groups/models/GroupReading.h"

using namespace group_read;

// Every field is assigned, so refilling a record also clears what the new object lacks: without
// "topics" the earlier posts go, and without "hadjoined" the member counts as not joined.
void VBUserGroup::initWithDictonary(const QVariantMap& d)
{
    ID = kept(d, "id");
    type = integer(d, "gtype");
    name = text(d, "title");
    createrID = kept(d, "createrid");
    // Only this key of the creator is read.
    isCreaterMyFriend = flag(object(d, "creater"), "isMyFriend");
    banner = text(d, "banner");
    logoUrlStr = text(d, "logo");
    summary = text(d, "summary");
    provinceID = kept(d, "provinceid");
    cityID = kept(d, "cityid");
    raceID = kept(d, "raceid");
    familyID = kept(d, "familyid");
    postTotalNum = integer(d, "topcnum");
    bestPostNum = integer(d, "bestnum");
    pictureNum = integer(d, "picsnum");
    viewNum = integer(d, "viewnum");
    memberNum = integer(d, "membnum");
    commentNum = integer(d, "commnum");
    createdTime = seconds(d, "ctime");
    enable = flag(d, "enable");
    isDelete = flag(d, "isdelete");
    canJoin = flag(d, "canjoin");
    isOpen = flag(d, "isopen");
    newsNum = integer(d, "newsnum");
    hadJoined = flag(d, "hadjoined");
    userRole = integer(d, "memberrole");
    // Whole seconds like createdTime; 0 when the key is absent.
    userJoinedTime = seconds(d, "memberctime");
    groupTags = list<VBGroupTag>(d, "topictags", &VBGroupTag::objectFromDic);
    // Each topic is read as a full post, with its own author, pictures and tag.
    userGroupPostArray = list<VBPost>(d, "topics", &VBPost::entityFromDictionary);
}

std::shared_ptr<VBUserGroup> VBUserGroup::entityFromDictionary(const QVariantMap& group)
{
    auto g = std::make_shared<VBUserGroup>();
    g->initWithDictonary(group);
    return g;
}

QList<std::shared_ptr<VBUserGroup>> VBUserGroup::entitiesFromJsonArray(const QVariantList& groups)
{
    return modelsFromEntries<VBUserGroup>(groups, &VBUserGroup::entityFromDictionary);
}
