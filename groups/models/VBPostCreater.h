#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// The author of a post or a reply, as the post lists give it.
class VBPostCreater {
public:
    QVariant ID;
    QString name;
    int sex = 0; // 1 male, anything else female
    QString familyName; // the breed, nested under "family"
    QString icon;
    QVariant agemonth; // the pet's age in months
    QString cityName;
    bool isMyFriend = false; // the asking member follows this member

    static std::shared_ptr<VBPostCreater> entityFromDictionary(const QVariantMap& creater);
    static QList<std::shared_ptr<VBPostCreater>> entitiesFromJsonArray(const QVariantList& creaters);
};
