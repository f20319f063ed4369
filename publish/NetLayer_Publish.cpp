/*
 * Sends published items and deletions to the server and reports the outcome through callbacks.
 * Each public transfer call packs its arguments into an Args and names a row of the table in
 * transferOf; transfer then checks the item, builds the parameters key by key with valueFor and
 * starts the request. Running transfers sit in m_slots, one for each kind and form, so a new one
 * replaces its predecessor and cancelAllRequest can reach them. Deletes go through remove and are
 * kept in no slot. User fields come from VovePortal when the request is built.
 */
#include "publish/NetLayer_Publish.h"

#include "core/net/NetOperation.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/Values.h"

namespace {

// Which test an item must pass before anything is sent.
enum Check : unsigned {
    // The values are single bits, so a table row can combine several with |.
    FileId = 1,            // video calls: the video-cloud file id
    GroupAndTitle = 2,     // a post video: its group and a title
    PostOrComment = 4,     // a reply: what it answers
    TextOrPicture = 8,     // a reply: something to say
    KindOrCategory = 16,   // a record: its kind or category
    TitleOrPicture = 32,   // a record: something to show
};

// An empty string counts as absent, while a number such as 0 is not rejected by the string test.
bool present(const QVariant& v)
{
    return !platform::isNil(v) && !(v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

} // namespace

// Everything a transfer call may send; each kind reads its own keys.
// Each call names its own fields; the rest stay empty.
struct NetLayer_Publish::Args {
    // The callers fill this with designated initialisers, which C++ wants in declaration order, so
    // moving a field can stop them compiling.
    QString fileId{};
    QString info{};
    QString title{};
    QVariant groupId{};
    QVariant tagId{};
    bool copiedToWall = false;
    QVariant postId{};
    QVariant commentId{};
    QVariant ecode{};
    QVariant cateId{};
    double realtime = 0;
    int eventNumber = 0;
    platform::Image image{};
};

namespace {

using Args = NetLayer_Publish::Args;

// One kind of item: where it goes, what it must hold, the keys it sends in
// order (the video call adds "itemurl" after "itemtype") and where the reply
// holds the new id.
struct Transfer {
    // The slot enum must keep each photo value directly after its video value, because transfer
    // adds 1 to reach it.
    NetLayer_Publish::Slot videoSlot; // the photo call's slot follows it
    const char* path;
    const char* replyKey;
    unsigned checks;
    QStringList keys;
};

// Turns one key of a table row into its value. An unknown key, or a user field with nobody signed
// in, gives an invalid QVariant, so a key added to the table needs a branch here too.
QVariant valueFor(const QString& key, bool video, const Args& a)
{
    auto user = VovePortal::share().user();
    if (key == QLatin1String("itemtype"))
        return video ? QStringLiteral("video") : QStringLiteral("pic");
    if (key == QLatin1String("itemurl"))
        return NetLayer_Publish::itemUrlForFileID(a.fileId);
    if (key == QLatin1String("woId"))
        return user ? user->woid() : QVariant();
    // A null token becomes an invalid QVariant; wrapped directly, a null QString would still make
    // a valid one.
    if (key == QLatin1String("token"))
        return user && !user->token().isNull() ? QVariant(user->token()) : QVariant();
    if (key == QLatin1String("tId"))
        return user ? user->tId() : QVariant();
    if (key == QLatin1String("info"))
        return a.info;
    if (key == QLatin1String("title"))
        return a.title;
    // Without a picture the size is sent as 0, not left invalid.
    if (key == QLatin1String("height"))
        return a.image.isNull() ? 0.0 : double(a.image.height());
    if (key == QLatin1String("width"))
        return a.image.isNull() ? 0.0 : double(a.image.width());
    if (key == QLatin1String("suffix"))
        return QStringLiteral("png");
    if (key == QLatin1String("eventId"))
        return a.eventNumber;
    if (key == QLatin1String("groupId"))
        return a.groupId;
    if (key == QLatin1String("tagId"))
        return a.tagId;
    if (key == QLatin1String("copyPic"))
        return a.copiedToWall ? QStringLiteral("1") : QStringLiteral("0");
    // An empty id string is turned into an invalid QVariant, by the same test that passes uses.
    if (key == QLatin1String("topicId"))
        return present(a.postId) ? a.postId : QVariant();
    if (key == QLatin1String("pcmId"))
        return present(a.commentId) ? a.commentId : QVariant();
    if (key == QLatin1String("ecode"))
        return a.ecode;
    if (key == QLatin1String("cateId"))
        return a.cateId;
    if (key == QLatin1String("realtime"))
        return a.realtime;
    return {};
}

// Tests the bits of a row and stops at the first that fails. FileId and GroupAndTitle bind video
// calls alone, so a photo post passes even without a group or title. A reply with a postId but
// neither text nor picture fails at TextOrPicture.
bool passes(unsigned checks, bool video, const Args& a)
{
    const bool picture = !a.image.isNull();
    if (video && (checks & FileId) && a.fileId.isEmpty())
        return false;
    if (video && (checks & GroupAndTitle) && (!present(a.groupId) || a.title.isEmpty()))
        return false;
    if ((checks & PostOrComment) && !present(a.postId) && !present(a.commentId))
        return false;
    if ((checks & TextOrPicture) && a.info.isEmpty() && !picture)
        return false;
    if ((checks & KindOrCategory) && !present(a.ecode) && !present(a.cateId))
        return false;
    if ((checks & TitleOrPicture) && a.title.isEmpty() && !picture)
        return false;
    return true;
}

// The kind is the row index, 0 to 3: wall item, post, reply, record. The transfer calls pass these
// as plain numbers, so rows must not be reordered without changing them.
const Transfer& transferOf(int kind)
{
    using N = NetLayer_Publish;
    // Built once on the first call and kept, so the returned reference stays valid.
    static const Transfer table[] = {
        {N::ContentWallPublishVideoInfoTransferRequest, "pic/publicPic", "pic", FileId,
         {"itemtype", "woId", "info", "height", "width", "title", "suffix", "token", "tId", "eventId"}},
        {N::PostPublishVideoInfoTransferRequest, "topic/addTopic", "topic", FileId | GroupAndTitle,
         {"itemtype", "groupId", "tagId", "copyPic", "title", "info", "height", "width", "suffix", "token", "tId"}},
        {N::PostCommentVideoInfoTransferRequest, "topic/addComment", "comment", FileId | PostOrComment | TextOrPicture,
         {"itemtype", "topicId", "pcmId", "copyPic", "info", "height", "width", "suffix", "token", "tId"}},
        {N::RecordPublishVideoInfoTransferRequest, "entity/addEntity", "entity", FileId | KindOrCategory | TitleOrPicture,
         {"ecode", "cateId", "realtime", "itemtype", "title", "info", "height", "width", "suffix", "token", "tId"}},
    };
    return table[kind];
}

} // namespace

NetLayer_Publish& NetLayer_Publish::singleton()
{
    // The instance is never deleted, so no destructor runs at exit while other code may still use
    // it.
    static NetLayer_Publish* instance = new NetLayer_Publish; // lives as long as the process
    return *instance;
}

// Set during static initialisation, so itemUrlForFileID must not be called from another source
// file's static initialisers, which may run earlier.
const QString NetLayer_Publish::kVideoCloudPrefix = QStringLiteral("iqiyi:");

QString NetLayer_Publish::itemUrlForFileID(const QString& fileId) { return kVideoCloudPrefix + fileId; }

namespace {

// Accepts a non-empty string or one of the listed number types, with 0 included. A missing id, a
// bool, a list or a map is refused.
bool usableId(const QVariant& id)
{
    switch (id.typeId()) {
    case QMetaType::QString:
        return !id.toString().isEmpty();
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

// Runs check, parameters, slot and request in that order. Failure may be called before this
// returns, when the check fails, or later from the reply.
void NetLayer_Publish::transfer(int kind, bool video, const Args& args, Complete complete, Callback failure)
{
    const Transfer& t = transferOf(kind);
    // A refused item returns before the slot is touched, so an earlier transfer of the same kind
    // keeps running.
    if (!passes(t.checks, video, args)) {
        if (failure)
            failure();
        return;
    }
    // QVariantMap keeps its keys sorted, so the order of a row's list decides when values are
    // read, not how the map holds them.
    QVariantMap params;
    for (const QString& key : t.keys) {
        platform::setObject2(params, key, valueFor(key, video, args));
        if (video && key == QLatin1String("itemtype"))
            platform::setObject2(params, QStringLiteral("itemurl"), valueFor(QStringLiteral("itemurl"), video, args));
    }
    // Photo and video of one kind have separate slots and can run side by side; a second photo of
    // that kind takes the first one's place. The old operation is cancelled before the assignment
    // below overwrites the slot's pointer to it.
    platform::HttpOperationPtr& pending = singleton().m_slots[video ? t.videoSlot : t.videoSlot + 1];
    NetOperation::cancelSlot(pending);
    // The reply arrives after the caller's temporary Args is gone, so the lambda captures its own
    // copies of the key and callbacks and nothing from args.
    const QString replyKey = QString::fromLatin1(t.replyKey);
    pending = NetOperation::operationStartImmediatelyWithPath(
        QString::fromLatin1(t.path), args.image.uprightPixels(), params,
        [complete, failure, replyKey](platform::HttpOperation&, const ServiceReply& reply, qint64 code) {
            // An accepted item without its new id can be neither counted nor shared.
            const QVariant id = platform::valueFor(reply.mapFor(replyKey), QStringLiteral("id"));
            // Both conditions are needed: code 0 with no usable id under the reply key ends in
            // failure, just as a non-zero code does.
            if (code == 0 && usableId(id)) {
                if (complete)
                    complete(id);
            } else if (failure) {
                failure();
            }
        },
        NetOperation::failureUnlessCancelled(failure));
}

// Each call names what it sends; the kinds' table does the rest. The wall
// item sends an empty title.
void NetLayer_Publish::transferContentWallPublishVideoInfoToOurServerWithiQiyiFileID(
    const QString& fileId, const QString& info, const platform::Image& image, int eventNumber, Complete complete,
    Callback failure)
{
    // Row 0 asks a video for its file id and nothing more.
    transfer(0, true,
             {.fileId = fileId, .info = info, .title = QLatin1String(""), .eventNumber = eventNumber, .image = image},
             std::move(complete), std::move(failure));
}

void NetLayer_Publish::transferContentWallPublishPhotoInfoToOurServerWithInfo(const QString& info,
                                                                              const platform::Image& image,
                                                                              int eventNumber, Complete complete,
                                                                              Callback failure)
{
    // The one check of row 0 applies to videos, so a photo call is sent whatever it holds.
    transfer(0, false, {.info = info, .title = QLatin1String(""), .eventNumber = eventNumber, .image = image},
             std::move(complete), std::move(failure));
}

void NetLayer_Publish::transferPostPublishVideoInfoToOurServerWithGroupID(const QVariant& groupId,
                                                                          const QString& fileId,
                                                                          const QString& title, const QString& info,
                                                                          const platform::Image& thumbImage,
                                                                          const QVariant& tagId, bool copiedToWall,
                                                                          Complete complete, Callback failure)
{
    // Needs a file id, a group and a title. The tag, info and thumbnail are not checked.
    transfer(1, true,
             {.fileId = fileId, .info = info, .title = title, .groupId = groupId, .tagId = tagId,
              .copiedToWall = copiedToWall, .image = thumbImage},
             std::move(complete), std::move(failure));
}

void NetLayer_Publish::transferPostPublishPhotoInfoToOurServerWithGroupID(const QVariant& groupId,
                                                                          const QString& title, const QString& info,
                                                                          const platform::Image& thumbImage,
                                                                          const QVariant& tagId, bool copiedToWall,
                                                                          Complete complete, Callback failure)
{
    transfer(1, false,
             {.info = info, .title = title, .groupId = groupId, .tagId = tagId, .copiedToWall = copiedToWall,
              .image = thumbImage},
             std::move(complete), std::move(failure));
}

void NetLayer_Publish::transferPostCommentVideoInfoToOurServerWithPostID(const QVariant& postId,
                                                                         const QVariant& commentId,
                                                                         const QString& fileId,
                                                                         const QString& contentInfo,
                                                                         const platform::Image& thumbImage,
                                                                         bool copiedToWall, Complete complete,
                                                                         Callback failure)
{
    // Needs a file id, a postId or commentId, and text or a thumbnail. When both ids are present,
    // both are sent.
    transfer(2, true,
             {.fileId = fileId, .info = contentInfo, .copiedToWall = copiedToWall, .postId = postId,
              .commentId = commentId, .image = thumbImage},
             std::move(complete), std::move(failure));
}

void NetLayer_Publish::transferPostCommentPhotoInfoToOurServerWithPostID(const QVariant& postId,
                                                                         const QVariant& commentId,
                                                                         const QString& contentInfo,
                                                                         const platform::Image& thumbImage,
                                                                         bool copiedToWall, Complete complete,
                                                                         Callback failure)
{
    // Same checks as the video reply apart from the file id, and no itemurl is added.
    transfer(2, false,
             {.info = contentInfo, .copiedToWall = copiedToWall, .postId = postId, .commentId = commentId,
              .image = thumbImage},
             std::move(complete), std::move(failure));
}

void NetLayer_Publish::transferRecordPushlishVideoInfoToOurServerWithEcode(const QVariant& ecode,
                                                                           const QVariant& cateId, double realtime,
                                                                           const QString& fileId, const QString& title,
                                                                           const QString& info,
                                                                           const platform::Image& thumbImage,
                                                                           Complete complete, Callback failure)
{
    // Needs a file id, an ecode or cateId, and a title or thumbnail. Info alone does not count as
    // something to show.
    transfer(3, true,
             {.fileId = fileId, .info = info, .title = title, .ecode = ecode, .cateId = cateId, .realtime = realtime,
              .image = thumbImage},
             std::move(complete), std::move(failure));
}

void NetLayer_Publish::transferRecordPushlishPhotoInfoToOurServerWithEcode(const QVariant& ecode,
                                                                           const QVariant& cateId, double realtime,
                                                                           const QString& title, const QString& info,
                                                                           const platform::Image& thumbImage,
                                                                           Complete complete, Callback failure)
{
    // Without a file id to check, the kind or category and the title or picture still decide
    // whether it is sent.
    transfer(3, false,
             {.info = info, .title = title, .ecode = ecode, .cateId = cateId, .realtime = realtime, .image = thumbImage},
             std::move(complete), std::move(failure));
}

namespace {

// The member's session as the deletes send it (the member's id first when
// asked for).
void addSession(QVariantMap& params, bool withWoId)
{
    auto user = VovePortal::share().user();
    // With nobody signed in, params stays as it was and the delete still goes out, without session
    // fields.
    if (!user)
        return;
    if (withWoId)
        platform::setObject2(params, QStringLiteral("woId"), user->woid());
    if (!user->token().isNull())
        platform::setObject2(params, QStringLiteral("token"), user->token());
    platform::setObject2(params, QStringLiteral("tId"), user->tId());
}

} // namespace

// Failure is copied into both handlers rather than moved, because the order in which the arguments
// are evaluated is not fixed and a move could leave the other handler empty. As the operation is
// put in no slot, cancelAllRequest does not reach it.
void NetLayer_Publish::remove(const QString& path, const QVariantMap& params, Callback success, Callback failure)
{
    // Each delete is a request of its own: a second delete never cancels the
    // first, whose item the member has already seen go.
    NetOperation::operationStartImmediatelyWithPath(path, params,
                                                    NetOperation::codeZeroOr(std::move(success), failure),
                                                    NetOperation::failureUnlessCancelled(failure));
}

void NetLayer_Publish::picDeleteWithPicID(const QVariant& picId, Callback success, Callback failure)
{
    QVariantMap params;
    addSession(params, true);
    // A nil id leaves the key out, where converting it would send a number that names no picture
    // the caller chose. The request is sent either way.
    if (!platform::isNil(picId))
        params.insert(QStringLiteral("picId"), platform::toInteger(picId));
    remove(QStringLiteral("share/delPic"), params, std::move(success), std::move(failure));
}

void NetLayer_Publish::entityDeleteWithEntityID(const QVariant& entityId, Callback success, Callback failure)
{
    QVariantMap params;
    // The id goes in as given, without the integer conversion used for pictures.
    platform::setObject2(params, QStringLiteral("entityId"), entityId);
    addSession(params, false);
    remove(QStringLiteral("entity/delEntity"), params, std::move(success), std::move(failure));
}

void NetLayer_Publish::cancelAllRequest()
{
    NetLayer_Publish& self = singleton();
    // Walks the slots from the first kind's video to the last kind's photo, both included. This
    // relies on the enum values being consecutive, so a new kind must lie between these two or the
    // bounds must change.
    for (int slot = ContentWallPublishVideoInfoTransferRequest; slot <= RecordPublishPhotoInfoTransferRequest; ++slot)
        NetOperation::cancelSlot(self.m_slots[slot]);
}
