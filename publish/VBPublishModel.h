#pragma once
#include "publish/VBPublishBaseEntity.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

// The publish queue: items handed over by the composers are published one
// at a time, in order, in the background (a video first goes to the video
// cloud). Each step is reported through "NOTE_PUBLISH_STATUS_CHANGED"; after
// an accepted item the kind's coins are awarded and wall items and posts are
// shared. Success or failure, the item then leaves and the next one starts;
// nothing is retried or stored. Main thread only.
class VBPublishModel : public QObject {
    Q_OBJECT
public:
    // Status texts and the notification's keys.
    static const QString kPublishing;      // "正在发布中..."
    static const QString kPublished;       // "发布成功"
    static const QString kThumbnailKey;    // "KEY_PUBLISH_THUMBNAIL"
    static const QString kTextKey;         // "KEY_PUBLISH_TEXT"
    static const QString kProgressKey;     // "KEY_PUBLISH_PROGRESS"
    // How often a failing video-cloud cancel is tried, and how far apart.
    static constexpr int kCancelAttempts = 5;
    static constexpr double kCancelRetrySeconds = 1.0;

    static VBPublishModel& singleton();

    // Appends the item; an item added to an empty queue starts at once.
    static void addTaskToPublishQueue(PublishEntityPtr entity);
    static PublishEntityPtr currentPublishItem();
    static int publishTaskCount();
    // Cancels and drops the running item, then starts the next.
    static void cancelFirstPublishItem();
    static void startFirstPublishItem();
    // Pauses the running video's upload; the block runs once it has paused.
    // Nothing happens (and the block is not run) unless a video is uploading.
    static void videoPauseFirstListItemSuccess(std::function<void()> paused);
    static void videoResumeFirstListItem();

    // The video-cloud file id of the running item's upload (empty until it
    // has started) and the service id of the last accepted item.
    QString fileID() const { return m_fileID; }
    QVariant contentID() const { return m_contentID; }
    bool isCancelling() const { return bool(m_cancelling); }

    // "发布失败 " + kind + V/P + "-" + stage + " ".
    static QString failureTag(const QString& kindPrefix, bool video, const QString& stage);

    struct Kind;
    // The shares after an accepted wall item or post (run by the queue).
    void contentWallShare(const VBPublishBaseEntity& item);
    void postPublishShare(const VBPublishBaseEntity& item);

private:
    explicit VBPublishModel(QObject* parent = nullptr);
    enum class Stage { Idle, Sending, WaitingForUpload, Uploading, SendingVideo };

    void start();
    void photoStep(const Kind& kind, PublishEntityPtr item, quint64 run);
    void videoStep(const Kind& kind, PublishEntityPtr item, quint64 run);
    void transfer(const Kind& kind, PublishEntityPtr item, quint64 run, bool video, const QString& fileId);
    void succeeded(const Kind& kind, PublishEntityPtr item, const QVariant& newId);
    bool isCurrent(quint64 run, const PublishEntityPtr& item) const;
    void post(const VBPublishBaseEntity* item, const QString& text, float progress);
    void postEmpty();
    // Ends the item (after success or failure) and starts the next.
    void currentTaskAutoEndAction(const PublishEntityPtr& item);
    void cancel();
    // One video-cloud cancel of the item's upload, under the file id it has now.
    void tryCancel(PublishEntityPtr item);
    void cancelFirstPublishItemEndAction(const PublishEntityPtr& item);
    void forgetRun();
    bool videoUploading() const;
    // The first item is a video whose own upload has begun: uploading, or
    // uploaded with the service call pending.
    bool videoInTheCloud() const;

    QList<PublishEntityPtr> m_publishItems;
    // The item the running steps were started for, and their run number:
    // a report of another run belongs to an item that has left.
    PublishEntityPtr m_running;
    quint64 m_run = 0;
    Stage m_stage = Stage::Idle;
    QString m_fileID;
    QVariant m_contentID;
    PublishEntityPtr m_cancelling;
    int m_cancelTries = 0;
};
