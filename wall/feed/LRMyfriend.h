#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// One item of the following feed.
class LRMyfriend {
public:
    int alreadyDashing = 0; // the viewer gave a 帅
    int alreadyLove = 0;
    int alreadyMeng = 0;
    QString friendIcon;
    qint64 friendId = 0;
    QString friendName;
    qint64 picId = 0;
    QString picInfo;
    QString smallPath;
    QString strCreateTime; // ready-made display text
    QString eventIcon;     // empty without an event
    QString itemType;
    int status = 0; // 4: under review, not opened
    QString picPath;
    QString picTitle;
    QString suffix;
    int width = 0;
    int height = 0;

    static std::shared_ptr<LRMyfriend> myFriendFromDictionary(const QVariantMap& item);
};

// One day of the following feed.
class LRDateFriendNews {
public:
    QString date; // shown as the reply gives it
    QList<std::shared_ptr<LRMyfriend>> friendNews;
};
