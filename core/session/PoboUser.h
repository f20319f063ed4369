#pragma once
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

// A map pin for one nearby member.
struct PoboAnnotation {
    QPointF coordinate; // (latitude, longitude)
    QString aTitle;
    QString asubtitle;
    QString ID;
    QString headUrlString;
    bool isfriend = false;
};

// Another member as the nearby search lists them.
class PoboUser {
public:
    QString ID;
    QString woname;
    QString name;
    QString iconUrlString;
    QString bigiconUrlString;
    QVariant agemonth;  // integer number, nil when absent
    QDateTime birthday; // whole seconds since 1970
    QVariant distance;  // integer number, nil when absent
    QVariant geolat;    // double, nil when absent
    QVariant geolong;
    QPointF coordinate; // (geolat, geolong) when both were read, else (0, 0)
    QString raceid;
    QString racename;
    QString familyid;
    QString familyname;
    bool isMale = false;
    bool hasprofile = false;
    bool isfriend = false;
    bool isStatusOK = false;

    static std::shared_ptr<PoboUser> userFromDictionary(const QVariantMap& member);
    static QList<std::shared_ptr<PoboUser>> userArrayFromDictionaryArray(const QVariantList& members);
    // reply["data"]["users"]; nothing when "data" or "users" is absent.
    static std::optional<QList<std::shared_ptr<PoboUser>>> userArrayFromOriginDictionary(const QVariantMap& reply);
    static PoboAnnotation aAnnotationFromUser(const PoboUser& user);
    static QList<PoboAnnotation> annotationsFromUsers(const QList<std::shared_ptr<PoboUser>>& users);

    // "%@ %@ %@" with name, family name and age in months.
    QString description() const;
};
