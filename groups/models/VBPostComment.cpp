/*
 * Builds replies from reply objects, with their pictures and the two members involved. The map
 * reader always yields a reply; the value reader checks the kind first, and the array reader goes
 * through it.
 */
#include "groups/models/VBPostComment.h"

#include "groups/models/GroupReading.h"

using namespace group_read;

std::shared_ptr<VBPostComment> VBPostComment::entityFromDictionary(const QVariantMap& d)
{
    auto c = std::make_shared<VBPostComment>();
    c->ID = kept(d, "id");
    c->content = text(d, "content");
    c->commentWoID = kept(d, "cwoid");
    c->woID = kept(d, "woid");
    c->postID = kept(d, "topicid");
    c->pcommentID = kept(d, "pcmid");
    c->pcommentContent = text(d, "pcmcontent");
    c->createTime = seconds(d, "ctime");
    c->hasPic = flag(d, "hasPic");
    c->commentFloor = integer(d, "floor");
    c->isDelete = flag(d, "isdelete");
    c->pictureArray = list<VBPostPicture>(d, "pics", &VBPostPicture::objectFromDic);
    // Both members are built even when their objects are absent, so neither pointer is null; an
    // empty ID tells that nobody was sent.
    c->replyUser = VBPostCreater::entityFromDictionary(object(d, "cuser"));
    c->breplyUser = VBPostCreater::entityFromDictionary(object(d, "user"));
    return c;
}

std::shared_ptr<VBPostComment> VBPostComment::entityFromValue(const QVariant& comment)
{
    if (comment.typeId() != QMetaType::QVariantMap)
        return nullptr;
    return entityFromDictionary(comment.toMap());
}

// The result can be shorter than the input, so positions in the two need not match: three elements
// with one null give two replies.
QList<std::shared_ptr<VBPostComment>> VBPostComment::entitiesFromJsonArray(const QVariantList& comments)
{
    QList<std::shared_ptr<VBPostComment>> out;
    for (const QVariant& c : comments)
        if (auto comment = entityFromValue(c))
            out.append(comment);
    return out;
}
