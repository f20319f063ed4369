#pragma once
#include "platform/foundation/Http.h"
#include "platform/ui/Image.h"

#include <QString>
#include <QVariant>
#include <array>
#include <functional>

// Tells the service about a published item once its media is ready (a photo
// with its metadata, or a video's video-cloud file id with its first frame),
// and deletes an own photo or record. One request slot per transfer kind: a
// call of a kind cancels the request still pending in its slot. Deletes have
// no slot: each runs to its end, whatever else is deleted meanwhile. A
// cancelled request calls neither block (whoever cancelled it has moved on).
// Main thread only.
class NetLayer_Publish {
public:
    // The service id of the new item, as the reply gave it.
    using Complete = std::function<void(const QVariant& newId)>;
    using Callback = std::function<void()>;

    enum Slot {
        ContentWallPublishVideoInfoTransferRequest,
        ContentWallPublishPhotoInfoTransferRequest,
        PostPublishVideoInfoTransferRequest,
        PostPublishPhotoInfoTransferRequest,
        PostCommentVideoInfoTransferRequest,
        PostCommentPhotoInfoTransferRequest,
        RecordPublishVideoInfoTransferRequest,
        RecordPublishPhotoInfoTransferRequest,
        SlotCount
    };

    static NetLayer_Publish& singleton();

    // "pic/publicPic"; the new id is "id" inside "pic".
    static void transferContentWallPublishVideoInfoToOurServerWithiQiyiFileID(const QString& fileId,
                                                                              const QString& info,
                                                                              const platform::Image& image,
                                                                              int eventNumber, Complete complete,
                                                                              Callback failure);
    static void transferContentWallPublishPhotoInfoToOurServerWithInfo(const QString& info, const platform::Image& image,
                                                                       int eventNumber, Complete complete,
                                                                       Callback failure);
    // "topic/addTopic"; "id" inside "topic".
    static void transferPostPublishVideoInfoToOurServerWithGroupID(const QVariant& groupId, const QString& fileId,
                                                                   const QString& title, const QString& info,
                                                                   const platform::Image& thumbImage,
                                                                   const QVariant& tagId, bool copiedToWall,
                                                                   Complete complete, Callback failure);
    static void transferPostPublishPhotoInfoToOurServerWithGroupID(const QVariant& groupId, const QString& title,
                                                                   const QString& info,
                                                                   const platform::Image& thumbImage,
                                                                   const QVariant& tagId, bool copiedToWall,
                                                                   Complete complete, Callback failure);
    // "topic/addComment"; "id" inside "comment".
    static void transferPostCommentVideoInfoToOurServerWithPostID(const QVariant& postId, const QVariant& commentId,
                                                                  const QString& fileId, const QString& contentInfo,
                                                                  const platform::Image& thumbImage, bool copiedToWall,
                                                                  Complete complete, Callback failure);
    static void transferPostCommentPhotoInfoToOurServerWithPostID(const QVariant& postId, const QVariant& commentId,
                                                                  const QString& contentInfo,
                                                                  const platform::Image& thumbImage, bool copiedToWall,
                                                                  Complete complete, Callback failure);
    // "entity/addEntity"; "id" inside "entity".
    static void transferRecordPushlishVideoInfoToOurServerWithEcode(const QVariant& ecode, const QVariant& cateId,
                                                                    double realtime, const QString& fileId,
                                                                    const QString& title, const QString& info,
                                                                    const platform::Image& thumbImage,
                                                                    Complete complete, Callback failure);
    static void transferRecordPushlishPhotoInfoToOurServerWithEcode(const QVariant& ecode, const QVariant& cateId,
                                                                    double realtime, const QString& title,
                                                                    const QString& info,
                                                                    const platform::Image& thumbImage,
                                                                    Complete complete, Callback failure);

    // "share/delPic" and "entity/delEntity": code 0 success, else failure.
    // Two deletes in flight both reach the service.
    static void picDeleteWithPicID(const QVariant& picId, Callback success, Callback failure);
    static void entityDeleteWithEntityID(const QVariant& entityId, Callback success, Callback failure);

    // Cancels the pending request of each transfer slot; deletes go on.
    static void cancelAllRequest();

    // The request last started in a slot (tests).
    platform::HttpOperationPtr request(Slot slot) const { return m_slots[slot]; }

    // "iqiyi:" + the file id: how a video item's address is written.
    static QString itemUrlForFileID(const QString& fileId);
    // The video-cloud prefix of an item address (five letters and a colon).
    static const QString kVideoCloudPrefix;

    // What one transfer call sends (the keys of its kind are read from it).
    struct Args;

private:
    NetLayer_Publish() = default;
    // One transfer call of a kind (0 wall item, 1 post, 2 reply, 3 record).
    static void transfer(int kind, bool video, const Args& args, Complete complete, Callback failure);
    static void remove(const QString& path, const QVariantMap& params, Callback success, Callback failure);
    std::array<platform::HttpOperationPtr, SlotCount> m_slots;
};
