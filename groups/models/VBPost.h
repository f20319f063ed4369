#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "groups/models/VBGroupTag.h"
#include "groups/models/VBPostComment.h"
#include "groups/models/VBPostCreater.h"
#include "groups/models/VBPostPicture.h"

// The kinds of a post, each set when "topictype" holds its word.
struct VBPostType {
    bool normal = false;
    bool best = false;
    bool top = false;
    bool event = false;
    bool pNew = false;
    bool question = false;
    bool operator==(const VBPostType&) const = default;

    // Each word is looked for on its own, case-sensitive, as a plain
    // substring: "best,top" sets two flags, "new" only pNew.
    static VBPostType fromText(const QString& topictype);
};

// A post of a group (a "topic" on the wire); a help question is one too.
class VBPost {
public:
    QVariant ID;
    QVariant groupID;
    QString groupName;
    QVariant createrID;
    VBPostType type;
    QString title;
    QString content; // null when the service sends none
    QVariant tagID;
    int shareNum = 0;
    int picsNum = 0;
    int viewNum = 0;
    int commentNum = 0;
    bool isDelete = false;
    qint64 createdTime = 0; // seconds since 1970
    bool hasPic = false;
    bool commented = false; // the asking member has replied to it
    std::shared_ptr<VBPostCreater> postCreater; // never null
    QList<std::shared_ptr<VBPostPicture>> pictureArray;
    std::shared_ptr<VBGroupTag> groupTag; // never null; no ID when untagged
    std::shared_ptr<VBPostComment> comment; // the top reply; null when none came

    static std::shared_ptr<VBPost> entityFromDictionary(const QVariantMap& post);
    static QList<std::shared_ptr<VBPost>> entitiesFromJsonArray(const QVariantList& posts);
};
