#pragma once
#include "core/session/PropertyList.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>

// The logged-in member as the service describes it. "Unchanged" values are
// kept exactly as the reply carried them (a number stays a number, a JSON null
// stays a null marker); flags and integers are read with the service's
// truth-value and integer rules.
class VBUser : public Serializable {
public:
    // Properties in declaration order (also the order of the serialised form).
    enum Field {
        Woid, TId, Token, WoName, Password, Email, Phone, Nickname, IsMale, Birthday, Icon, BigIcon,
        WoCoverPic, RaceId, RaceName, FamilyId, FamilyName, Wtype, WoCreateTimeInterval,
        CreateTimeInterval, HasProfile, Status, Advise, AdviseStartTimeInterval,
        AdviseEndTimeInterval, Banner, BannerStartTimeInterval, BannerEndTimeInterval, FriendPush,
        CommentsPush, PraisePush, SysMsgPush, ExpiresTimeInterval, Utype, Sign, Score, City,
        FieldCount
    };

    VBUser() = default;

    // A member filled from the 35 service keys; anything that is not a
    // dictionary gives an empty member (never null).
    static VBUser userFromJsonDic(const QVariant& json);
    // The inverse, over the same 35 keys; nil properties left out.
    QVariantMap jsonDictionary() const;

    // Raw values: invalid for nil, QVariant(nullptr) for a null marker.
    QVariant value(Field f) const { return m_values[f]; }
    // Sets through the property's own rule (race and family names, city).
    void setValue(Field f, const QVariant& v);

    QVariant woid() const { return m_values[Woid]; }
    QVariant tId() const { return m_values[TId]; }
    QString token() const;
    QString woName() const;
    QString password() const;
    QString email() const;
    QString phone() const;
    QString nickname() const;
    qint64 isMale() const;
    QString birthday() const;
    QString icon() const;
    QString bigIcon() const;
    QString woCoverPic() const;
    QVariant raceId() const { return m_values[RaceId]; }
    QString raceName() const;
    QVariant familyId() const { return m_values[FamilyId]; }
    QString familyName() const;
    bool hasProfile() const;
    bool friendPush() const;
    bool commentsPush() const;
    bool praisePush() const;
    bool sysMsgPush() const;
    QString sign() const;
    qint64 score() const;
    QString city() const;

    void setWoid(const QVariant& v) { setValue(Woid, v); }
    void setTId(const QVariant& v) { setValue(TId, v); }
    void setToken(const QVariant& v) { setValue(Token, v); }
    void setPassword(const QVariant& v) { setValue(Password, v); }
    void setNickname(const QVariant& v) { setValue(Nickname, v); }
    void setIsMale(qint64 v) { setValue(IsMale, v); }
    void setBirthday(const QVariant& v) { setValue(Birthday, v); }
    void setIcon(const QVariant& v) { setValue(Icon, v); }
    void setRaceId(const QVariant& v) { setValue(RaceId, v); }
    void setFamilyId(const QVariant& v) { setValue(FamilyId, v); }
    void setHasProfile(bool v) { setValue(HasProfile, v); }
    void setScore(qint64 v) { setValue(Score, v); }
    void setCity(const QVariant& v) { setValue(City, v); }

    // `birthday` read as "yyyy-MM-dd"; invalid when it does not parse.
    QDate birthdayDate() const;
    void setBirthdayWithDate(const QDate& date);
    // The pet's age text ("%d个月" or "%d岁").
    QString age() const;
    // "woID=%@, score = %d"
    QString description() const;

    // The property list: name, kind, accessors, storage. "token" is kept in
    // the secret store under the member id; "password" is never written out.
    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Field metadata: property name, service key (empty for the two names
    // looked up from the race and family tables) and kind.
    static QString propertyName(Field f);
    static QString serviceKey(Field f);
    static PropertyKind kind(Field f);

private:
    std::array<QVariant, FieldCount> m_values;
};

// The four push switches of the push settings page, all on when created.
class PushStatus {
public:
    bool fans = true;
    bool discuss = true;
    bool praise = true;
    bool systemMessage = true;
    // "fans = %@,discuss = %@,praise = %@,systemMessage = %@" with YES/NO.
    QString description() const;
};

// "YES" or "NO".
QString boolDescriptionString(bool value);
