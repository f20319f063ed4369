#pragma once
#include <QList>
#include <QString>
#include <memory>

// A praise or follow message of the message centre ("msgType" 1); comments
// ("msgType" 2) are read the same way. Readers never fail: a missing key
// gives 0 or an empty text.
class LRMessage {
public:
    virtual ~LRMessage() = default;

    QString content;
    QString createTime; // "yyyy-MM-dd HH:mm", local time
    qint64 id = 0;      // sent as "msgId" to delete it
    QString mIcon;
    QString name; // "mName"
    qint64 mWoId = 0;
    int msgType = 0;
    // 0 帅, 1 萌, 2 喜欢, 3 followed, 4 post comment, 5 help comment, else a wall comment
    int normalMsgType = 0;
    qint64 picId = 0;
    QString picUrl;
    int pushStatus = 0;
    int status = 0;
    qint64 woId = 0;

    static std::shared_ptr<LRMessage> objectFromDictionary(const QVariantMap& entry);
    static QList<std::shared_ptr<LRMessage>> objectsFromArray(const QVariantList& entries);
    QString description() const;

    // The service's milliseconds cut to whole seconds and shown as the local
    // minute; a missing or short value gives an empty text.
    static QString createTimeText(const QVariant& milliseconds);
};

// A comment message; nothing of its own.
class LRComment : public LRMessage {};

// A system notice: only its text, time, id and picture are read.
class LRSystem {
public:
    QString content;
    QString createTime;
    qint64 id = 0;
    qint64 mWoId = 0;
    int msgType = 0;
    int normalMsgType = 0;
    qint64 picId = 0;
    QString picUrl;
    int pushStatus = 0;
    int status = 0;
    qint64 woId = 0;

    static std::shared_ptr<LRSystem> objectFromDictionary(const QVariantMap& entry);
    static QList<std::shared_ptr<LRSystem>> objectsFromArray(const QVariantList& entries);
};
