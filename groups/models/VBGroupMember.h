#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// A member of a group. The breed is the flat "familyname" here.
class VBGroupMember {
public:
    static constexpr int kLordRole = 100;

    QVariant ID;
    QString name;
    int sex = 0; // 1 male
    QString familyName;
    QString icon;
    QVariant agemonth;
    QString cityName;
    bool isMyFriend = false;
    int userRole = 0; // kLordRole marks the group's lord

    bool isLord() const { return userRole == kLordRole; }

    static std::shared_ptr<VBGroupMember> entityFromDictionary(const QVariantMap& member);
    static QList<std::shared_ptr<VBGroupMember>> entitiesFromJsonArray(const QVariantList& members);
};
