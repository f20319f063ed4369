#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "groups/models/VBPostCreater.h"
#include "groups/models/VBPostPicture.h"

// A reply to a post, a floor of its thread.
class VBPostComment {
public:
    QVariant ID;
    QString content; // may hold emoji tokens
    QVariant commentWoID; // the reply's author
    QVariant woID;
    QVariant postID;
    QVariant pcommentID; // the reply this one answers
    QString pcommentContent;
    qint64 createTime = 0; // seconds since 1970
    bool hasPic = false;
    int commentFloor = 0; // the service's floor number
    bool isDelete = false;
    QList<std::shared_ptr<VBPostPicture>> pictureArray;
    std::shared_ptr<VBPostCreater> replyUser;  // the author ("cuser")
    std::shared_ptr<VBPostCreater> breplyUser; // the member answered ("user")

    static std::shared_ptr<VBPostComment> entityFromDictionary(const QVariantMap& comment);
    // Nil for a value that is not a dictionary (absent, null, another kind).
    static std::shared_ptr<VBPostComment> entityFromValue(const QVariant& comment);
    // Elements that are not dictionaries are skipped.
    static QList<std::shared_ptr<VBPostComment>> entitiesFromJsonArray(const QVariantList& comments);
};
