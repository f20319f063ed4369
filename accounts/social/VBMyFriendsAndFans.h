#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// A followed member or fan in the member lists. Readers never fail.
class VBMyFriendsAndFans {
public:
    virtual ~VBMyFriendsAndFans() = default;

    QVariant ID; // the reply's "woId", as given
    QString name;
    int sex = 0; // 1 male
    QString familyName;
    QString raceName;
    QString cityName;
    QVariant agemonth; // kept as the reply gives it: a number or a text
    bool isMyFriend = false;
    QString icon;
    QString sign; // no reply fills it

    static std::shared_ptr<VBMyFriendsAndFans> entityFromDictionary(const QVariantMap& entry);
    static QList<std::shared_ptr<VBMyFriendsAndFans>> entitiesFromJsonArray(const QVariantList& entries);

protected:
    void read(const QVariantMap& entry);
};

// The same for another member's lists.
class VBHisFriendsAndFans : public VBMyFriendsAndFans {
public:
    static std::shared_ptr<VBHisFriendsAndFans> entityFromDictionary(const QVariantMap& entry);
    static QList<std::shared_ptr<VBHisFriendsAndFans>> entitiesFromJsonArray(const QVariantList& entries);
};
