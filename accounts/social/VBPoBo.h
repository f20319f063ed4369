#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// A member as the recommendations, the member search and the sign-up's
// recommended members list them. Readers never fail: a missing key leaves
// the field empty, 0 or false.
class VBPoBo {
public:
    virtual ~VBPoBo() = default;

    QVariant woID; // the reply's id, as given
    QString icon;
    bool ifFriend = false;
    QString name;
    QString woName;
    QString family;
    QString race;
    int sex = 0; // 1 male
    int agemonth = 0;
    QString city;

    static std::shared_ptr<VBPoBo> objectFromDictionary(const QVariantMap& entry);
    static QList<std::shared_ptr<VBPoBo>> objectsFromArray(const QVariantList& entries);
};

// A recommended member with the latest pictures.
class VBRecommendPobo : public VBPoBo {
public:
    QVariantList picArray;

    static std::shared_ptr<VBRecommendPobo> objectFromDictionary(const QVariantMap& entry);
    static QList<std::shared_ptr<VBRecommendPobo>> objectsFromArray(const QVariantList& entries);
};

// A result of the member search, which names its keys differently.
class VBSearchPobo : public VBPoBo {
public:
    static std::shared_ptr<VBSearchPobo> objectFromDictionary(const QVariantMap& entry);
    static QList<std::shared_ptr<VBSearchPobo>> objectsFromArray(const QVariantList& entries);
};
