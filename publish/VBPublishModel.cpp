/*
 * Publishes queued items one at a time, in order of arrival, on a single shared instance. The head
 * of the queue is the item at work: a photo goes straight to the service, a video first to the
 * video cloud and then to the service with its file id. Success, failure and cancelling all end by
 * removing the head and calling start() for the next. Callbacks carry the run number and item they
 * were made for, and isCurrent() drops those of a finished run. Progress leaves as notifications;
 * one without any info means the queue is empty.
 */
#include "publish/VBPublishModel.h"

#include "core/session/CoinAward.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Values.h"
#include "platform/vendors/VideoCloud.h"
#include "publish/NetLayer_Publish.h"
#include "publish/NetLayer_Share.h"
#include "publish/PublishNotes.h"
#include "publish/VBContentWallPublishEntity.h"
#include "publish/VBPostCommentEntity.h"
#include "publish/VBPostPublishEntity.h"
#include "publish/VBRecordPublishEntity.h"
#include "publish/VBVideoModel.h"

const QString VBPublishModel::kPublishing = QStringLiteral("正在发布中...");
const QString VBPublishModel::kPublished = QStringLiteral("发布成功");
const QString VBPublishModel::kThumbnailKey = QStringLiteral("KEY_PUBLISH_THUMBNAIL");
const QString VBPublishModel::kTextKey = QStringLiteral("KEY_PUBLISH_TEXT");
const QString VBPublishModel::kProgressKey = QStringLiteral("KEY_PUBLISH_PROGRESS");

namespace {

const QString kPhotoFailed = QStringLiteral("发布失败了~");
const QString kVideoFailed = QStringLiteral("视频发布失败了~");
const QString kUploadRefused = QStringLiteral("视频上传失败");

using Complete = NetLayer_Publish::Complete;
using Callback = NetLayer_Publish::Callback;

// An unchecked cast, valid only inside a table row whose matches has already accepted the item.
template <class T>
const T& as(const VBPublishBaseEntity& e)
{
    return static_cast<const T&>(e);
}

// Also true for subclasses of T, so a new kind derived from an existing one needs its row placed
// earlier in the table.
template <class T>
bool isA(const VBPublishBaseEntity& e)
{
    return dynamic_cast<const T*>(&e) != nullptr;
}

} // namespace

// What differs between the four kinds of item; everything else is one
// template of steps.
struct VBPublishModel::Kind {
    // Goes into the failure status, to tell which kind of item failed.
    const char* prefix;
    bool (*matches)(const VBPublishBaseEntity&);
    // Just one of photo and video is called per run, chosen by the item's type; both report
    // through the same pair of callbacks.
    void (*photo)(const VBPublishBaseEntity&, Complete, Callback);
    void (*video)(const VBPublishBaseEntity&, const QString& fileId, Complete, Callback);
    void (*coinPrompt)(const VBPublishBaseEntity&);
    void (VBPublishModel::*share)(const VBPublishBaseEntity&); // null: nothing is shared
};

namespace {

const QList<VBPublishModel::Kind>& kinds()
{
    using W = VBContentWallPublishEntity;
    using P = VBPostPublishEntity;
    using C = VBPostCommentEntity;
    using R = VBRecordPublishEntity;
    using N = NetLayer_Publish;
    // Static because callbacks keep pointers to these rows until the network answers, long after
    // the call that looked them up.
    static const QList<VBPublishModel::Kind> table = {
        {"CW", isA<W>,
         [](const VBPublishBaseEntity& e, Complete done, Callback failed) {
             const W& w = as<W>(e);
             N::transferContentWallPublishPhotoInfoToOurServerWithInfo(w.text(), w.thumbnail(),
                                                                       platform::toInt(w.eventNumber()), done, failed);
         },
         [](const VBPublishBaseEntity& e, const QString& fileId, Complete done, Callback failed) {
             const W& w = as<W>(e);
             N::transferContentWallPublishVideoInfoToOurServerWithiQiyiFileID(
                 fileId, w.text(), w.thumbnail(), platform::toInt(w.eventNumber()), done, failed);
         },
         [](const VBPublishBaseEntity&) { VBCoinPrompt::newCoinPromptForContentWallPublishComplete(); },
         &VBPublishModel::contentWallShare},
        {"PP", isA<P>,
         [](const VBPublishBaseEntity& e, Complete done, Callback failed) {
             const P& p = as<P>(e);
             N::transferPostPublishPhotoInfoToOurServerWithGroupID(p.groupID(), p.title(), p.text(), p.thumbnail(),
                                                                   p.tagID(), p.copiedToWall(), done, failed);
         },
         [](const VBPublishBaseEntity& e, const QString& fileId, Complete done, Callback failed) {
             const P& p = as<P>(e);
             N::transferPostPublishVideoInfoToOurServerWithGroupID(p.groupID(), fileId, p.title(), p.text(),
                                                                   p.thumbnail(), p.tagID(), p.copiedToWall(), done,
                                                                   failed);
         },
         [](const VBPublishBaseEntity&) { VBCoinPrompt::newCoinPromptForPostPublishComplete(); },
         &VBPublishModel::postPublishShare},
        {"PC", isA<C>,
         [](const VBPublishBaseEntity& e, Complete done, Callback failed) {
             const C& c = as<C>(e);
             N::transferPostCommentPhotoInfoToOurServerWithPostID(c.postID(), c.commentID(), c.text(), c.thumbnail(),
                                                                  c.copiedToWall(), done, failed);
         },
         [](const VBPublishBaseEntity& e, const QString& fileId, Complete done, Callback failed) {
             const C& c = as<C>(e);
             N::transferPostCommentVideoInfoToOurServerWithPostID(c.postID(), c.commentID(), fileId, c.text(),
                                                                  c.thumbnail(), c.copiedToWall(), done, failed);
         },
         [](const VBPublishBaseEntity& e) {
             VBCoinPrompt::newCoinPromptForPostCommentCompleteWithCommentCreaterID(as<C>(e).createrID());
         },
         nullptr},
        {"RP", isA<R>,
         [](const VBPublishBaseEntity& e, Complete done, Callback failed) {
             const R& r = as<R>(e);
             N::transferRecordPushlishPhotoInfoToOurServerWithEcode(r.ecode(), r.cateId(), r.realtime(), r.title(),
                                                                    r.text(), r.thumbnail(), done, failed);
         },
         [](const VBPublishBaseEntity& e, const QString& fileId, Complete done, Callback failed) {
             const R& r = as<R>(e);
             N::transferRecordPushlishVideoInfoToOurServerWithEcode(r.ecode(), r.cateId(), r.realtime(), fileId,
                                                                    r.title(), r.text(), r.thumbnail(), done, failed);
         },
         [](const VBPublishBaseEntity&) { VBCoinPrompt::newCoinPromptForBljnrPublishComplete(); },
         nullptr},
    };
    return table;
}

// The first matching row wins; null means no kind fits, and start() then drops the item.
const VBPublishModel::Kind* kindOf(const VBPublishBaseEntity& item)
{
    for (const auto& kind : kinds())
        if (kind.matches(item))
            return &kind;
    return nullptr;
}

// With text "Hi" and nickname "Lily" this gives "Hi(分享自#啵啵窝#ID:Lily)"; with no user signed in
// nothing follows "ID:". Both values go in by one arg() call, so a "%2" typed by the user stays as
// it is.
QString shareText(const QString& text)
{
    auto user = VovePortal::share().user();
    return QStringLiteral("%1(分享自#啵啵窝#ID:%2)").arg(text, user ? user->nickname() : QString());
}

} // namespace

VBPublishModel::VBPublishModel(QObject* parent) : QObject(parent) {}

VBPublishModel& VBPublishModel::singleton()
{
    static VBPublishModel* instance = new VBPublishModel; // lives as long as the process
    return *instance;
}

// For example, "CW", video and "I1" give "发布失败 CWV-I1 ". Stage I1 is an upload the cloud answered
// with a code other than OK, I2 an upload that failed, S1 a failed call to our service.
QString VBPublishModel::failureTag(const QString& kindPrefix, bool video, const QString& stage)
{
    return QStringLiteral("发布失败 %1%2-%3 ").arg(kindPrefix, video ? QStringLiteral("V") : QStringLiteral("P"), stage);
}

// --- The class-level calls -----------------------------------------------------------------------

void VBPublishModel::addTaskToPublishQueue(PublishEntityPtr entity)
{
    if (!entity)
        return;
    VBPublishModel& self = singleton();
    self.m_publishItems.append(std::move(entity));
    // Only an item that finds the queue empty is started here; a later one is started when the
    // item before it ends.
    if (self.m_publishItems.size() == 1)
        self.start();
}

PublishEntityPtr VBPublishModel::currentPublishItem()
{
    const auto& items = singleton().m_publishItems;
    return items.isEmpty() ? nullptr : items.first();
}

int VBPublishModel::publishTaskCount() { return int(singleton().m_publishItems.size()); }

void VBPublishModel::cancelFirstPublishItem() { singleton().cancel(); }

void VBPublishModel::startFirstPublishItem() { singleton().start(); }

// The callback is handed on only while the head is a video being uploaded; at any other time
// nothing is paused and it is not called.
void VBPublishModel::videoPauseFirstListItemSuccess(std::function<void()> paused)
{
    VBPublishModel& self = singleton();
    if (self.videoUploading())
        VBVideoModel::singleton().videoPauseWithFileID(self.m_fileID, std::move(paused));
}

void VBPublishModel::videoResumeFirstListItem()
{
    VBPublishModel& self = singleton();
    if (self.videoUploading())
        VBVideoModel::singleton().videoResumeWithFileID(self.m_fileID);
}

// --- Steps ---------------------------------------------------------------------------------------------

bool VBPublishModel::videoUploading() const
{
    // Pausing and resuming need a file id, which exists only once the upload has begun; while
    // waiting for the upload this is false.
    return m_running && !m_publishItems.isEmpty() && m_publishItems.first() == m_running && m_running->type() == 2
           && m_stage == Stage::Uploading && !m_fileID.isEmpty();
}

// Wider than videoUploading(): it still holds while the uploaded file is being announced to the
// service, when a cancel must remove it from the cloud too.
bool VBPublishModel::videoInTheCloud() const
{
    return m_running && !m_publishItems.isEmpty() && m_publishItems.first() == m_running && m_running->type() == 2
           && (m_stage == Stage::Uploading || m_stage == Stage::SendingVideo) && !m_fileID.isEmpty();
}

// The item alone is not enough, as the same item may be started again. If run 7 is cancelled and
// another item follows, forgetRun() is called twice and m_run is 9, so a late answer for 7 is
// dropped.
bool VBPublishModel::isCurrent(quint64 run, const PublishEntityPtr& item) const
{
    return run == m_run && !m_publishItems.isEmpty() && m_publishItems.first() == item;
}

void VBPublishModel::post(const VBPublishBaseEntity* item, const QString& text, float progress)
{
    QVariantMap info;
    // Items without a picture leave the key out altogether, so listeners must allow for its
    // absence.
    if (item && !item->thumbnail().isNull())
        info.insert(kThumbnailKey, QVariant::fromValue(item->thumbnail()));
    info.insert(kTextKey, text);
    info.insert(kProgressKey, progress);
    platform::NotificationCenter::defaultCenter().post(kNotePublishStatusChanged, nullptr, info);
}

// Sent without info, which is how listeners learn that nothing is left to publish.
void VBPublishModel::postEmpty() { platform::NotificationCenter::defaultCenter().post(kNotePublishStatusChanged); }

// Raising the number makes every pending callback stale. The queue and m_cancelling are left
// alone; callers deal with those themselves.
void VBPublishModel::forgetRun()
{
    ++m_run;
    m_running.reset();
    m_stage = Stage::Idle;
    m_fileID.clear();
}

void VBPublishModel::start()
{
    if (m_publishItems.isEmpty()) {
        postEmpty();
        return;
    }
    PublishEntityPtr item = m_publishItems.first();
    const Kind* kind = kindOf(*item);
    if (!kind || (item->type() != 1 && item->type() != 2)) {
        // Nothing can publish it; it must not hold up the items behind it.
        VBUtility::promptJustText(kPhotoFailed);
        post(item.get(), QStringLiteral("发布失败 "), 0);
        // This calls start() again for the next item, so several unusable items in a row are
        // dropped one after another.
        currentTaskAutoEndAction(item);
        return;
    }
    // Must come before m_run is passed on below, so that the new callbacks carry the new number.
    forgetRun();
    m_running = item;
    if (item->type() == 1)
        photoStep(*kind, item, m_run);
    else
        videoStep(*kind, item, m_run);
}

void VBPublishModel::photoStep(const Kind& kind, PublishEntityPtr item, quint64 run)
{
    m_stage = Stage::Sending;
    // The photo call reports no progress, so the bar stands at half until it succeeds and jumps to
    // 1.
    post(item.get(), kPublishing, 0.5f);
    transfer(kind, std::move(item), run, false, QString());
}

// Sends the item to our service, the last step for photos and videos alike. The callbacks hold the
// item by shared pointer, so it outlives its place in the queue until the answer has come.
void VBPublishModel::transfer(const Kind& kind, PublishEntityPtr item, quint64 run, bool video, const QString& fileId)
{
    QPointer<VBPublishModel> self(this);
    const Kind* k = &kind;
    auto done = [self, k, item, run](const QVariant& newId) {
        if (self && self->isCurrent(run, item))
            self->succeeded(*k, item, newId);
    };
    auto failed = [self, k, item, run, video] {
        // An answer to a cancelled run must neither prompt nor end the item that is now at the
        // head.
        if (!self || !self->isCurrent(run, item))
            return;
        VBUtility::promptJustText(video ? kVideoFailed : kPhotoFailed);
        self->post(item.get(), failureTag(QString::fromLatin1(k->prefix), video, QStringLiteral("S1")), 0);
        self->currentTaskAutoEndAction(item);
    };
    if (video)
        kind.video(*item, fileId, done, failed);
    else
        kind.photo(*item, done, failed);
}

void VBPublishModel::succeeded(const Kind& kind, PublishEntityPtr item, const QVariant& newId)
{
    // Stored before sharing, because both share methods read the new id from this member.
    m_contentID = newId;
    post(item.get(), kPublished, 1.0f);
    kind.coinPrompt(*item);
    if (kind.share)
        (this->*kind.share)(*item);
    // Comes last, as it may start the next item at once. The shares sent above are not waited for,
    // and their failure does not undo the success.
    currentTaskAutoEndAction(item);
}

void VBPublishModel::videoStep(const Kind& kind, PublishEntityPtr item, quint64 run)
{
    m_stage = Stage::WaitingForUpload;
    const QUrl movie = item->movieURL();
    const QString fileName = movie.toString(QUrl::FullyEncoded).split(QLatin1Char('/')).last();
    const QVariantMap params{{QStringLiteral("description"), item->text()},
                             {QStringLiteral("filePath"), movie.isLocalFile() ? movie.toLocalFile() : movie.path()},
                             {QStringLiteral("file_name"), fileName},
                             {QStringLiteral("fileType"), fileName}};
    QPointer<VBPublishModel> self(this);
    const Kind* k = &kind;
    const QString prefix = QString::fromLatin1(kind.prefix);
    VBVideoModel::singleton().videoTrueUploadWithParams(
        params,
        [self, item, run](const QString&, const QString& fileId) {
            if (!self)
                return;
            if (!self->isCurrent(run, item)) {
                // The item was cancelled before its upload had begun.
                VBVideoModel::singleton().videoCancelUploaWithFileID(fileId, {}, {});
                return;
            }
            // This may run again for the same item, since a refreshed token restarts the upload
            // under a new id; the newest id replaces the old and the bar returns to 0.
            self->m_fileID = fileId;
            self->m_stage = Stage::Uploading;
            self->post(item.get(), kPublishing, 0.0f);
        },
        [self, item, run](const QString&, double fraction) {
            // The upload fills the first 95 percent of the bar: half uploaded shows 0.475. The
            // rest is kept for the service call, and the stage check stops late progress from
            // pulling the bar back.
            if (self && self->isCurrent(run, item) && self->m_stage == Stage::Uploading)
                self->post(item.get(), kPublishing, float(fraction * 0.95));
        },
        [self, k, item, run, prefix](const QString& fileId, const QJsonObject& result) {
            if (!self || !self->isCurrent(run, item))
                return;
            // A completed upload is not yet a success; the code in the cloud's answer decides.
            if (result.value(QStringLiteral("code")).toString() != platform::vendors::kVideoCloudOk) {
                VBUtility::promptJustText(kUploadRefused);
                self->post(item.get(), failureTag(prefix, true, QStringLiteral("I1")), 0);
                self->currentTaskAutoEndAction(item);
                return;
            }
            // Set before the cancel check, so that videoInTheCloud() goes on covering the file
            // from here to the service's answer.
            self->m_stage = Stage::SendingVideo;
            if (self->m_cancelling == item) {
                // Being cancelled: not published, and the cancel's next try
                // drops this file at the cloud.
                self->m_fileID = fileId;
                return;
            }
            self->post(item.get(), kPublishing, 0.95f);
            self->transfer(*k, item, run, true, fileId);
        },
        [self, item, run, prefix](const QString&, const platform::vendors::VideoCloudError&) {
            if (!self || !self->isCurrent(run, item))
                return;
            // The video model has prompted already.
            self->post(item.get(), failureTag(prefix, true, QStringLiteral("I2")), 0);
            self->currentTaskAutoEndAction(item);
        });
}

// Ends an item that succeeded or failed by itself and moves on. The caller must pass a pointer of
// its own: m_cancelling, m_running and the queue entry are all released here while the item is
// still being compared.
void VBPublishModel::currentTaskAutoEndAction(const PublishEntityPtr& item)
{
    // An item may end while its cancel is under way. Clearing this makes the cancel's pending
    // answers and retries return without touching the next item.
    if (m_cancelling == item)
        m_cancelling.reset();
    forgetRun();
    if (!m_publishItems.isEmpty() && m_publishItems.first() == item)
        m_publishItems.removeFirst();
    start();
}

// --- Shares ---------------------------------------------------------------------------------------------

void VBPublishModel::contentWallShare(const VBPublishBaseEntity& item)
{
    auto paths = item.selectedSharePaths();
    // Sent even with nothing ticked: the service counts the share.
    NetLayer_Share::picVideoShareWithContentID(m_contentID, shareText(item.text()), NetLayer_Share::OwnWallItem,
                                               QVariant(), paths, item.boundRecord(), {}, {});
    // The call above handles the other networks through the service; WeChat is opened from the app
    // and only when one of its two targets is ticked.
    if (!paths || (!paths->isWeiXinFriendSelected() && !paths->isWeiXinTimelineSelected()))
        return;
    auto user = VovePortal::share().user();
    DataCenter::singleton().setContentWoID(user ? user->woid() : QVariant());
    // One WeChat share; moments win when both are ticked.
    VBUtility::weixinShareWithScene(paths->isWeiXinTimelineSelected() ? 1 : 0, item.text(), item.thumbnail(),
                                    user ? user->nickname() : QString(), platform::toText(m_contentID));
}

void VBPublishModel::postPublishShare(const VBPublishBaseEntity& item)
{
    const auto& post = as<VBPostPublishEntity>(item);
    auto paths = item.selectedSharePaths();
    // The networks get the share text prepared for the post, whereas WeChat below gets its title,
    // with name and content id left empty.
    NetLayer_Share::postShareWithPostID(m_contentID, post.createrID(), shareText(post.shareContent()), paths,
                                        item.boundRecord(), {}, {});
    if (!paths || (!paths->isWeiXinFriendSelected() && !paths->isWeiXinTimelineSelected()))
        return;
    auto user = VovePortal::share().user();
    DataCenter::singleton().setContentWoID(user ? user->woid() : QVariant());
    VBUtility::weixinShareWithScene(paths->isWeiXinTimelineSelected() ? 1 : 0, post.title(), item.thumbnail(),
                                    QString(), QString());
}

// --- Cancelling -----------------------------------------------------------------------------------------

void VBPublishModel::cancel()
{
    if (m_publishItems.isEmpty()) {
        // Tells listeners again that the queue is empty, so a cancel pressed too late still brings
        // their display up to date.
        postEmpty();
        return;
    }
    // A press while a cancel is under way starts nothing.
    if (m_cancelling)
        return;
    PublishEntityPtr item = m_publishItems.first();
    // Uploading, or uploaded with its service call pending: the cloud cancels
    // the file first, and only then the service call is cancelled.
    if (videoInTheCloud()) {
        // Must be set before tryCancel(), which returns at once for an item that is not marked as
        // being cancelled. The item stays at the head until the cloud has answered or the tries
        // run out.
        m_cancelling = item;
        m_cancelTries = 0;
        tryCancel(item);
        return;
    }
    // A photo, or a video whose upload has not begun (its late start is
    // cancelled when it comes): nothing at the video cloud to stop.
    cancelFirstPublishItemEndAction(item);
}

// Asks the cloud to drop the file, and again after a pause when that fails. It is entered afresh
// for each try, so it first checks that the item is still the one being cancelled.
void VBPublishModel::tryCancel(PublishEntityPtr item)
{
    if (m_cancelling != item || m_publishItems.isEmpty() || m_publishItems.first() != item) {
        // It has left the queue by itself.
        if (m_cancelling == item)
            m_cancelling.reset();
        return;
    }
    ++m_cancelTries;
    QPointer<VBPublishModel> self(this);
    // Read at each try: a refreshed token restarts the upload under a new id.
    const QString fileId = m_fileID;
    VBVideoModel::singleton().videoCancelUploaWithFileID(
        fileId,
        [self, item, fileId] {
            if (!self || self->m_cancelling != item)
                return;
            // The upload restarted under a new id meanwhile: that one goes too.
            if (self->m_fileID != fileId && self->m_cancelTries < kCancelAttempts) {
                self->tryCancel(item);
                return;
            }
            self->cancelFirstPublishItemEndAction(item);
        },
        [self, item] {
            if (!self || self->m_cancelling != item)
                return;
            // After the last try the item leaves the queue even though the cloud has not
            // confirmed, so the items behind it can go on.
            if (self->m_cancelTries >= kCancelAttempts) {
                self->cancelFirstPublishItemEndAction(item);
                return;
            }
            platform::performAfterDelay(self, kCancelRetrySeconds, [self, item] {
                if (self)
                    self->tryCancel(item);
            });
        });
}

// Ends a cancelled item. Unlike the automatic end it also stops the requests to our service, and
// it posts no failure status: the next status comes from the following item, or is the empty
// notice.
void VBPublishModel::cancelFirstPublishItemEndAction(const PublishEntityPtr& item)
{
    if (m_cancelling == item)
        m_cancelling.reset();
    // Only the cancelled item's own work is stopped.
    if (m_publishItems.isEmpty() || m_publishItems.first() != item)
        return;
    // This takes no item and stops requests as a whole, which is why the check above must first
    // make sure the cancelled item is still the head.
    NetLayer_Publish::cancelAllRequest();
    forgetRun();
    m_publishItems.removeFirst();
    start();
}
