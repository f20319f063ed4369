#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// One praiser entry of a wall item. Numbers are kept as the reply gives them.
class VBContentPraise {
public:
    QVariant createtime; // as it comes; the page's own entries hold "%f" milliseconds
    QVariant familyId;
    QVariant pid; // "id"
    QVariant isMyFriend;
    QVariant menttimes;    // 1: a 萌
    QVariant dashingtimes; // 1: a 帅
    QVariant lovetimes;    // 1: a 喜欢
    QVariant picid;
    QVariant praisetype;
    QVariant pwoid; // the praising member
    QVariant raceId;
    QString woIconUrl;
    QString woName;

    static std::shared_ptr<VBContentPraise> objectFromDic(const QVariantMap& praise);
    // The item's "plist", in order.
    static QList<std::shared_ptr<VBContentPraise>> arrayFromDictionary(const QVariantMap& item);
};

// Which praise kinds the logged-in member has given an item; each non-zero once given.
class VBPicLog {
public:
    QVariant meng;
    QVariant shuai; // the reply's "dashing"
    QVariant love;

    static std::shared_ptr<VBPicLog> picLogFromDictionary(const QVariantMap& picLog);
};
