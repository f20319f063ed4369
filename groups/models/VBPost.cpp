/*
 * Turns topic objects of a reply into posts, together with their author, pictures, tag and top
 * reply. Each nested part is read by its own class. A post without an author or tag object still
 * gets an empty one, while a missing top reply stays null.
 */
#include "groups/models/VBPost.h"

#include "groups/models/GroupReading.h"

using namespace group_read;

// A word inside a longer one counts too: "newest" sets pNew. Empty text leaves all the flags
// false.
VBPostType VBPostType::fromText(const QString& t)
{
    VBPostType type;
    type.normal = t.contains(QLatin1String("normal"));
    type.best = t.contains(QLatin1String("best"));
    type.top = t.contains(QLatin1String("top"));
    type.event = t.contains(QLatin1String("event"));
    type.pNew = t.contains(QLatin1String("new"));
    type.question = t.contains(QLatin1String("question"));
    return type;
}

std::shared_ptr<VBPost> VBPost::entityFromDictionary(const QVariantMap& d)
{
    auto p = std::make_shared<VBPost>();
    p->ID = kept(d, "id");
    p->groupID = kept(d, "groupid");
    p->groupName = text(d, "groupname");
    p->createrID = kept(d, "createrid");
    p->type = VBPostType::fromText(text(d, "topictype"));
    p->title = text(d, "title");
    p->content = text(d, "content");
    p->tagID = kept(d, "tagid");
    p->shareNum = integer(d, "sharnum");
    p->picsNum = integer(d, "picsnum");
    p->viewNum = integer(d, "viewnum");
    p->commentNum = integer(d, "commnum");
    p->isDelete = flag(d, "isdelete");
    // Whole seconds from milliseconds: 1999 becomes 1.
    p->createdTime = seconds(d, "ctime");
    p->hasPic = flag(d, "hasPic");
    p->commented = flag(d, "commented");
    p->postCreater = VBPostCreater::entityFromDictionary(object(d, "creater"));
    p->pictureArray = list<VBPostPicture>(d, "pics", &VBPostPicture::objectFromDic);
    p->groupTag = VBGroupTag::objectFromDic(object(d, "tag"));
    // The raw value is passed on, not object(), because an empty map would look like a reply and
    // give a non-null comment.
    p->comment = VBPostComment::entityFromValue(kept(d, "topcomment"));
    return p;
}

QList<std::shared_ptr<VBPost>> VBPost::entitiesFromJsonArray(const QVariantList& posts)
{
    return modelsFromEntries<VBPost>(posts, &VBPost::entityFromDictionary);
}
