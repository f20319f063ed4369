#pragma once
// The points of a timeline, newest first: a day separator (made by the
// screens only), the points the service sends, one class per kind, and the
// placeholder the own timeline adds beside a lone point.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

class VBTimelinePointDay {
public:
    // What a point is; a separator is exactly `Day`.
    enum class Kind { Day, Point, Fake, Pic, Topic, Member, Friend, Entity, ResidencePermit };

    virtual ~VBTimelinePointDay() = default;
    virtual Kind kind() const { return Kind::Day; }
    bool isSeparator() const { return kind() == Kind::Day; }

    QString createdDay; // "MM月dd日"
};

class VBTimelinePoint : public VBTimelinePointDay {
public:
    Kind kind() const override { return Kind::Point; }

    QString createdHour; // "HH:mm"
    QString realTime;    // "yyyy-MM-dd", the day the thing happened
    QVariant ID;         // of the picture, post, group, member or record

    // The service's points in its order; entries of an unknown "type" are dropped.
    static QList<std::shared_ptr<VBTimelinePoint>> pointsFromJsonArray(const QVariantList& points);

protected:
    // A point of kind T: its id and time texts read from the object under
    // `key`, which is handed back in `fields` for the kind's own fields.
    template <class T>
    static std::shared_ptr<T> readPoint(const QVariantMap& point, const char* key, QVariantMap& fields);
    // The day, hour and real-day texts of two times in milliseconds.
    void setTimes(qint64 created, qint64 real);
};

// The placeholder beside a lone point, dated now.
class VBTimelineFakePoint : public VBTimelinePoint {
public:
    Kind kind() const override { return Kind::Fake; }
    static std::shared_ptr<VBTimelineFakePoint> pointDatedNow();
};

// A picture, video or GIF published.
class VBTimelinePointPic : public VBTimelinePoint {
public:
    enum ItemType { Picture = 0, Video = 1, Gif = 2 };
    Kind kind() const override { return Kind::Pic; }

    int itemtype = Picture;
    int status = 0; // 4 and 5: a video still under review
    double picWidth = 0;
    double picHeight = 0;
    QString title;
    QString content;
    QVariant timelineID;
    QString itemUrlString;
    QString picPath; // the thumbnail
    QVariant eventID;
    QString eventTag;
    QString eventIconUrlString;

    bool isVideo() const { return itemtype == Video; }
    bool isUnderReview() const { return status == 4 || status == 5; }

    static std::shared_ptr<VBTimelinePointPic> objectFromDic(const QVariantMap& point);
};

// A post written.
class VBTimelinePointTopic : public VBTimelinePoint {
public:
    Kind kind() const override { return Kind::Topic; }

    QString title;
    QString content;
    QVariant groupID;
    QString smallPath;

    static std::shared_ptr<VBTimelinePointTopic> objectFromDic(const QVariantMap& point);
};

// A group joined; `ID` is the group's.
class VBTimelinePointMember : public VBTimelinePoint {
public:
    Kind kind() const override { return Kind::Member; }

    QString logo;
    QString title;

    static std::shared_ptr<VBTimelinePointMember> objectFromDic(const QVariantMap& point);
};

// A member followed; `ID` is the member's.
class VBTimelinePointFriend : public VBTimelinePoint {
public:
    Kind kind() const override { return Kind::Friend; }

    QString icon;
    QString name;
    bool isMale = false;
    QString woname;
    QString familyname;

    static std::shared_ptr<VBTimelinePointFriend> objectFromDic(const QVariantMap& point);
};

// A health or memorial record.
class VBTimelinePointEntity : public VBTimelinePoint {
public:
    // The client's kinds: the wire's 1 to 3, and memorials told apart.
    enum Ecode { Disease = 1, Medicine = 2, Vaccine = 3, MemorialDay = 5, Birthday = 6, DogLicence = 7 };
    Kind kind() const override { return Kind::Entity; }

    int ecode = 0;
    QVariant cateID;
    QString title;
    QString content;
    QString smallpath;

    // The client's kind of a record of wire kind `wireEcode`.
    static int clientEcode(int wireEcode, const QVariant& cateId, const QString& title);
    static std::shared_ptr<VBTimelinePointEntity> objectFromDic(const QVariantMap& point);
};

// The pet settling in, at the start of every timeline.
class VBTimelinePointResidencePermit : public VBTimelinePoint {
public:
    Kind kind() const override { return Kind::ResidencePermit; }

    QString birthday; // "yyyy年MM月dd日"
    QString nickname;
    QString familyName;
    QString raceName;
    QString iconPath;

    static std::shared_ptr<VBTimelinePointResidencePermit> objectFromDic(const QVariantMap& point);
};

using VBTimelinePoints = QList<std::shared_ptr<VBTimelinePoint>>;
