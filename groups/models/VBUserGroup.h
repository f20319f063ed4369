#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "groups/models/VBGroupTag.h"
#include "groups/models/VBPost.h"

// A group, with the asking member's place in it.
class VBUserGroup {
public:
    QVariant ID;
    int type = 0; // "gtype": the category
    QString name;
    QVariant createrID;
    bool isCreaterMyFriend = false; // the asking member follows the creator
    QString banner;
    QString logoUrlStr;
    QString summary;
    QVariant provinceID;
    QVariant cityID;
    QVariant raceID;
    QVariant familyID;
    int postTotalNum = 0;
    int bestPostNum = 0;
    int pictureNum = 0;
    int viewNum = 0;
    int memberNum = 0;
    int commentNum = 0;
    qint64 createdTime = 0; // seconds since 1970
    bool enable = false;
    bool isDelete = false;
    bool canJoin = false;
    bool isOpen = false;
    int newsNum = 0; // new posts, shown as a badge from 1
    bool hadJoined = false;
    int userRole = 0;
    qint64 userJoinedTime = 0;
    QList<std::shared_ptr<VBGroupTag>> groupTags;
    QList<std::shared_ptr<VBPost>> userGroupPostArray; // the latest posts of a member's group list

    void initWithDictonary(const QVariantMap& group);
    static std::shared_ptr<VBUserGroup> entityFromDictionary(const QVariantMap& group);
    static QList<std::shared_ptr<VBUserGroup>> entitiesFromJsonArray(const QVariantList& groups);
};
