#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

// The member card of a timeline, read from the reply's "data"; a field
// whose key is absent keeps its empty value.
class VBTimeUser {
public:
    QVariant ID; // set by the screen that asked, never read
    int agemonth = 0;
    QDateTime birthday; // invalid when absent
    QString cityName;
    QVariant familyID;
    QString familyName;
    QString iconPath;
    QString bigIconPath;
    bool isFriend = false; // the viewing member follows this one
    QString nickname;
    QVariant raceID;
    QString racename;
    int score = 0;
    bool isMale = false;

    static std::shared_ptr<VBTimeUser> userFromDictionary(const QVariantMap& data);
};
