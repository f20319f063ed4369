/*
 * Runs uploads, upload control and play address look-ups through one video cloud client and keeps
 * that client authorised. These operations first point the client at its endpoint and, without an
 * access token, authorise and then run themselves again. Uploads and look-ups also answer a
 * rejected token with one refresh and another try; the refreshed flag carries that fact through
 * the repeated calls. New tokens are saved and put into the client before the waiting operation
 * goes on, and that order must stay. Client callbacks that go on using the model check a QPointer
 * first.
 */
#include "publish/VBVideoModel.h"

#include "core/session/DataCenter.h"
#include "core/shell/VBUtility.h"
#include "platform/vendors/OutsideConfig.h"
#include "platform/foundation/SecretStore.h"
#include "platform/foundation/Settings.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTextStream>
#include <QUrl>
#include <utility>

using platform::vendors::kVideoCloudBadReply;
using platform::vendors::kVideoCloudTokenRejected;

// The secret store entry that holds the whole authorisation reply as compact JSON. Under another
// key, an authorisation stored earlier would no longer be found.
const QString VBVideoModel::kAuthDataKey = QStringLiteral("VCOPAuthData");
const QString VBVideoModel::kDefaultDescription = QStringLiteral("啵啵窝视频");

namespace {

const QString kAuthorizeFailed = QStringLiteral("视频服务器认证错误，请检查网络");
const QString kRefreshFailed = QStringLiteral("令牌刷新失败，请检查网络~~~");
const QString kUploadFailed = QStringLiteral("视频上传失败，请检查网络~~~");
const QString kAddressFailed = QStringLiteral("视频地址获取失败~");

// Without an address of their own the outside stand-ins answer beside the
// service.
void pointAtCloud(platform::vendors::VideoCloudClient* client)
{
    // Run at the start of the operations, so the addresses are read afresh each time. A valid
    // outside address resets the client's endpoint to an empty URL; otherwise it becomes the
    // service's base address followed by "/vcop".
    const QUrl outside = platform::vendors::outsideBaseUrl();
    if (outside.isValid() && !outside.isEmpty())
        client->setEndpoint(QUrl());
    else
        client->setEndpoint(QUrl(DataCenter::singleton().baseUrlString() + QStringLiteral("/vcop")));
}

bool isPlayable(const QString& address) { return VBUtility::isWebAddress(QUrl(address)); }

} // namespace

VBVideoModel& VBVideoModel::singleton()
{
    static VBVideoModel* instance = new VBVideoModel; // lives as long as the process
    return *instance;
}

// The client is a child of the model and is deleted with it. Loading the stored tokens here lets
// the first operation of a run go ahead without a new authorisation.
VBVideoModel::VBVideoModel(QObject* parent)
    : QObject(parent),
      m_client(new VideoCloudClient(platform::Settings::instance().outside(QStringLiteral("videoCloudKey")),
                                    platform::Settings::instance().outside(QStringLiteral("videoCloudSecret")), this))
{
    configVCOPAuthData();
}

VBVideoModel::~VBVideoModel() = default;

// Copies the current authorisation into the client. With nothing stored, the JSON object is empty
// and both tokens become empty strings, which makes authorizeFirst authorise before the next
// operation.
void VBVideoModel::configVCOPAuthData()
{
    // A refused store may still hold an older authorisation: the delivered one wins.
    const QJsonObject stored = !m_unstoredAuthData.isEmpty()
                                   ? m_unstoredAuthData
                                   : QJsonDocument::fromJson(platform::SecretStore::secret(kAuthDataKey).toUtf8()).object();
    // A null entry counts as absent.
    m_client->setAccessToken(stored.value(QStringLiteral("access_token")).toString());
    m_client->setRefreshToken(stored.value(QStringLiteral("refresh_token")).toString());
    const QJsonValue expiry = stored.value(QStringLiteral("expires_in"));
    // A JSON null would otherwise become a QVariant holding a null pointer, which still counts as
    // valid; an invalid QVariant says plainly that there is no expiry.
    m_client->setExpiry(expiry.isNull() || expiry.isUndefined() ? QVariant() : expiry.toVariant());
}

// An empty reply overwrites nothing: the client is just loaded again from what is already held.
void VBVideoModel::saveAuthDataAndReconfigFrom(const QJsonObject& authData)
{
    if (!authData.isEmpty()) {
        // A locked keyring must not cost the uploads their tokens: they are
        // used from memory and stored only where the store takes them.
        if (platform::SecretStore::setSecret(kAuthDataKey,
                                             QString::fromUtf8(QJsonDocument(authData).toJson(QJsonDocument::Compact)))) {
            // The memory copy takes precedence in configVCOPAuthData, so it must be emptied once
            // the store has the newer tokens, or it would hide them.
            m_unstoredAuthData = QJsonObject();
        } else {
            m_unstoredAuthData = authData;
            static bool told = false;
            // exchange returns the old value and sets the flag, so the message is printed at the
            // first refusal and not again in this run.
            if (!std::exchange(told, true))
                QTextStream(stderr) << "bobowo: the secret store refused the video cloud's tokens; they are kept for this run only\n";
        }
    }
    configVCOPAuthData();
}

// Shows its own prompt on failure, so callers that pass through here need not add one.
void VBVideoModel::VCOPAuthorizeWithSuccess(AuthSuccess success, Failure failure)
{
    pointAtCloud(m_client);
    QPointer<VBVideoModel> self(this);
    m_client->authorize(
        [self, success, failure](const QString& identity, const QJsonObject& authData) {
            if (!self)
                return;
            // Must come before success: the waiting operation starts again from there and looks
            // for the token in the client.
            self->saveAuthDataAndReconfigFrom(authData);
            // Without a token every operation would authorise again for ever.
            if (!self->hasAccessToken()) {
                VBUtility::promptJustText(kAuthorizeFailed);
                if (failure)
                    failure(identity, {kVideoCloudBadReply, QStringLiteral("no access token")});
                return;
            }
            if (success)
                success(identity, authData);
        },
        [failure](const QString& identity, const VideoCloudError& error) {
            VBUtility::promptJustText(kAuthorizeFailed);
            if (failure)
                failure(identity, error);
        });
}

void VBVideoModel::authorizeThen(Done proceed, Failure failure)
{
    VCOPAuthorizeWithSuccess([proceed](const QString&, const QJsonObject&) { proceed(); }, std::move(failure));
}

// Returns true when an authorisation has been started; the caller must then return at once,
// because again will run the whole operation anew. False means a token is present and the caller
// goes on itself.
bool VBVideoModel::authorizeFirst(Done again, Failure failure)
{
    if (hasAccessToken())
        return false;
    QPointer<VBVideoModel> self(this);
    authorizeThen(
        [self, again] {
            if (self)
                again();
        },
        std::move(failure));
    return true;
}

// Returns true when it has taken the error over, and the caller must then do nothing more with it.
// A first rejected token (refreshed false) leads to a refresh and then again, which passes true; a
// second rejection gives false here, and the caller reports it. Other errors give false straight
// away.
bool VBVideoModel::refreshOnce(const VideoCloudError& error, bool refreshed, Done again, Failure failure)
{
    if (error.code != kVideoCloudTokenRejected || refreshed)
        return false;
    QPointer<VBVideoModel> self(this);
    refreshTokenSuccess(
        [self, again](const QString&, const QJsonObject&) {
            if (self)
                again();
        },
        std::move(failure));
    return true;
}

void VBVideoModel::refreshTokenSuccess(AuthSuccess success, Failure failure)
{
    refresh(std::move(success), std::move(failure), false);
}

// With no refresh token it authorises and enters itself once more with authorised set to true; if
// there is still none, it fails instead of going round again.
void VBVideoModel::refresh(AuthSuccess success, Failure failure, bool authorised)
{
    pointAtCloud(m_client);
    if (m_client->refreshToken().isEmpty()) {
        // An authorisation that gave no refresh token cannot be refreshed.
        if (authorised) {
            VBUtility::promptJustText(kRefreshFailed);
            if (failure)
                failure(m_client->appKey(), {kVideoCloudBadReply, QStringLiteral("no refresh token")});
            return;
        }
        QPointer<VBVideoModel> self(this);
        VCOPAuthorizeWithSuccess(
            [self, success, failure](const QString&, const QJsonObject&) {
                if (self)
                    self->refresh(success, failure, true);
            },
            failure);
        return;
    }
    QPointer<VBVideoModel> self(this);
    m_client->refresh(
        m_client->refreshToken(),
        [self, success](const QString& identity, const QJsonObject& authData) {
            if (!self)
                return;
            // The repeated operation uses the client's token, so the new one has to be in place
            // before success runs.
            self->saveAuthDataAndReconfigFrom(authData);
            if (success)
                success(identity, authData);
        },
        [self, success, failure](const QString& identity, const VideoCloudError& error) {
            if (!self)
                return;
            // A rejected refresh token is of no further use, so a full authorisation takes its
            // place. The same callbacks are handed on, and the caller sees no difference.
            if (error.code == kVideoCloudTokenRejected) {
                self->VCOPAuthorizeWithSuccess(success, failure);
                return;
            }
            VBUtility::promptJustText(kRefreshFailed);
            if (failure)
                failure(identity, error);
        });
}

void VBVideoModel::videoTrueUploadWithParams(const QVariantMap& params, WillStart willStart, Progress progress,
                                             Complete complete, Failure failure)
{
    upload(params, std::move(willStart), std::move(progress), std::move(complete), std::move(failure), false);
}

void VBVideoModel::upload(const QVariantMap& params, WillStart willStart, Progress progress, Complete complete,
                          Failure failure, bool refreshed)
{
    pointAtCloud(m_client);
    // If authorisation fails, the identity is reported empty, since the client's upload was not
    // started.
    if (authorizeFirst([=, this] { upload(params, willStart, progress, complete, failure, refreshed); },
                       [failure](const QString&, const VideoCloudError& error) {
                           if (failure)
                               failure(QString(), error);
                       }))
        return;
    QPointer<VBVideoModel> self(this);
    QString description = params.value(QStringLiteral("description")).toString();
    if (description.isEmpty())
        description = kDefaultDescription;
    // The description serves as the file name too, so a missing one gives both fields the default
    // text.
    const QJsonObject metadata{{QStringLiteral("file_name"), description},
                               {QStringLiteral("description"), description}};
    // Loads the client again from the memory copy or the store, so the upload starts with the
    // authorisation currently held.
    configVCOPAuthData();
    m_client->upload(
        params.value(QStringLiteral("filePath")).toString(), params.value(QStringLiteral("fileType")).toString(),
        metadata, 3, willStart, progress, complete,
        [=](const QString& identity, const VideoCloudError& error) {
            if (!self)
                return;
            // One refresh and one new upload; a token refused again ends it.
            if (self->refreshOnce(
                    error, refreshed, [=] { self->upload(params, willStart, progress, complete, failure, true); },
                    [failure, identity](const QString&, const VideoCloudError& refreshError) {
                        // Reports the identity of the upload that failed, not the one the refresh
                        // came back with.
                        if (failure)
                            failure(identity, refreshError);
                    }))
                return;
            // Reached when no refresh was started. A failing refresh or authorisation shows its
            // own prompt, so one failure does not give two.
            VBUtility::promptJustText(kUploadFailed);
            if (failure)
                failure(identity, error);
        });
}

// Does not refresh: a rejected token is reported through failure like other errors.
void VBVideoModel::videoCancelUploaWithFileID(const QString& fileId, Done success, Done failure)
{
    pointAtCloud(m_client);
    if (authorizeFirst([=, this] { videoCancelUploaWithFileID(fileId, success, failure); },
                       [failure](const QString&, const VideoCloudError&) {
                           if (failure)
                               failure();
                       }))
        return;
    m_client->cancel(fileId, std::move(success), [failure](const VideoCloudError&) {
        if (failure)
            failure();
    });
}

void VBVideoModel::videoPauseWithFileID(const QString& fileId, Done success)
{
    pointAtCloud(m_client);
    // The empty handler leaves an authorisation failure to the prompt shown by
    // VCOPAuthorizeWithSuccess; the success block is then not run.
    if (authorizeFirst([=, this] { videoPauseWithFileID(fileId, success); }, {}))
        return;
    m_client->pause(fileId, std::move(success), {});
}

void VBVideoModel::videoResumeWithFileID(const QString& fileId)
{
    pointAtCloud(m_client);
    if (authorizeFirst([=, this] { videoResumeWithFileID(fileId); }, {}))
        return;
    m_client->resume(fileId, {}, {});
}

void VBVideoModel::videoURLFromFileID(const QString& fileId, AddressFound success, Done failure)
{
    lookUp(fileId, std::move(success), std::move(failure), false, true);
}

// Differs from videoURLFromFileID in the last argument, which turns off the kAddressFailed prompt.
void VBVideoModel::videoURLFromFileIDSilently(const QString& fileId, AddressFound success, Done failure)
{
    lookUp(fileId, std::move(success), std::move(failure), false, false);
}

// Fetches the groups of addresses for the file, flattens them into one list and lets tryCandidate
// work through it.
void VBVideoModel::lookUp(const QString& fileId, AddressFound success, Done failure, bool refreshed, bool prompt)
{
    pointAtCloud(m_client);
    auto fail = [failure](const QString&, const VideoCloudError&) {
        if (failure)
            failure();
    };
    if (authorizeFirst([=, this] { lookUp(fileId, success, failure, refreshed, prompt); }, fail))
        return;
    QPointer<VBVideoModel> self(this);
    m_client->fetchPlayAddresses(
        fileId, QStringLiteral("1"),
        [=](const QString&, const QJsonObject& addresses) {
            if (!self)
                return;
            // The list is shared because successive steps shorten the same one. QJsonObject is
            // walked in key order, so {"a": {"x": A1, "y": A2}, "b": {"z": B1}} gives A1, A2, B1.
            // A group that is not an object adds nothing.
            auto candidates = std::make_shared<QStringList>();
            for (const QJsonValue& group : addresses)
                for (const QJsonValue& address : group.toObject())
                    if (address.isString())
                        candidates->append(address.toString());
            // Passing refreshed on allows one refresh for the whole search: if the look-up has
            // used it, the candidates get none.
            self->tryCandidate(candidates, fileId, success, failure, refreshed, prompt);
        },
        [=](const VideoCloudError& error) {
            if (!self)
                return;
            if (self->refreshOnce(error, refreshed, [=] { self->lookUp(fileId, success, failure, true, prompt); }, fail))
                return;
            if (prompt)
                VBUtility::promptJustText(kAddressFailed);
            if (failure)
                failure();
        });
}

// Tests the first candidate and calls itself for the rest until one is playable. With A1 failing
// and A2 giving a playable address, success gets A2's address and B1 is not asked for.
void VBVideoModel::tryCandidate(std::shared_ptr<QStringList> candidates, const QString& fileId, AddressFound success,
                                Done failure, bool refreshed, bool prompt)
{
    pointAtCloud(m_client);
    // Reached both when the cloud listed no addresses and when each one has been tried in vain.
    if (candidates->isEmpty()) {
        if (prompt)
            VBUtility::promptJustText(kAddressFailed);
        if (failure)
            failure();
        return;
    }
    const QString candidate = candidates->first();
    // Uses the model directly, so the client's callbacks must check self before they call it.
    auto next = [=, this] {
        candidates->removeFirst();
        tryCandidate(candidates, fileId, success, failure, refreshed, prompt);
    };
    // A stream address is played as it is.
    if (candidate.contains(QLatin1String(".m3u8"))) {
        if (!isPlayable(candidate))
            return next();
        candidates->clear();
        if (success)
            success(candidate);
        return;
    }
    QPointer<VBVideoModel> self(this);
    m_client->fetchTrueAddress(
        candidate, fileId,
        [=](const QString&, const QString& address) {
            if (!self)
                return;
            // A reply without a web address counts as a failed candidate, not as the end of the
            // search.
            if (!isPlayable(address))
                return next();
            candidates->clear();
            if (success)
                success(address);
        },
        [=](const VideoCloudError& error) {
            if (!self)
                return;
            // The candidate is still first in the list, so after the refresh the same one is tried
            // again. If the refresh fails, the search ends, since the remaining candidates would
            // meet the same token.
            if (self->refreshOnce(
                    error, refreshed, [=] { self->tryCandidate(candidates, fileId, success, failure, true, prompt); },
                    [failure](const QString&, const VideoCloudError&) {
                        if (failure)
                            failure();
                    }))
                return;
            // Other errors, and a token rejected again after the refresh, cost just this
            // candidate; the final failure comes when the list runs out.
            next();
        });
}

void VBVideoModel::VCOPLogoutSuccess(Done done) { m_client->logout(std::move(done)); }
