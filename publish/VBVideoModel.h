#pragma once
#include "platform/vendors/VideoCloud.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

// The one gate to the video cloud: authorises with the application's key and
// secret (kept across launches in the secret store), authorises first
// whenever no access token is held, refreshes once and tries again when the
// cloud no longer takes the token ("A21327"), prompts on failure, and turns a
// stored video's file id into a play address. Main thread only; the client
// delivers its callbacks there.
class VBVideoModel : public QObject {
    Q_OBJECT
public:
    using VideoCloudClient = platform::vendors::VideoCloudClient;
    using VideoCloudError = platform::vendors::VideoCloudError;
    using AuthSuccess = VideoCloudClient::AuthSuccess;     // (identity, authorisation)
    using Failure = VideoCloudClient::Failure;             // (identity, error)
    using WillStart = VideoCloudClient::WillStart;         // (identity, file id)
    using Progress = VideoCloudClient::Progress;           // (identity, fraction)
    using Complete = VideoCloudClient::Complete;           // (file id, result)
    using Done = std::function<void()>;
    using AddressFound = std::function<void(const QString& playUrl)>;

    // The secret-store key of the authorisation.
    static const QString kAuthDataKey;
    // The description (and file name) of a video without text.
    static const QString kDefaultDescription;

    static VBVideoModel& singleton();
    // A model with its own client, configured from the stored authorisation
    // (the singleton is one of these).
    explicit VBVideoModel(QObject* parent = nullptr);
    ~VBVideoModel() override;

    VideoCloudClient* client() const { return m_client; }

    // Applies the stored authorisation to the client (absent entries clear);
    // one the secret store refused is applied from memory instead.
    void configVCOPAuthData();
    // Applies a delivered authorisation and stores it whole, as far as the
    // secret store takes it (a refusal is said once on standard error). An
    // empty one changes nothing.
    void saveAuthDataAndReconfigFrom(const QJsonObject& authData);

    void VCOPAuthorizeWithSuccess(AuthSuccess success, Failure failure);
    void refreshTokenSuccess(AuthSuccess success, Failure failure);

    // Uploads params "filePath" with "fileType" and "description"; a token
    // the cloud no longer takes is refreshed once and the upload started
    // anew (willStart comes again with the new file id).
    void videoTrueUploadWithParams(const QVariantMap& params, WillStart willStart, Progress progress,
                                   Complete complete, Failure failure);
    void videoCancelUploaWithFileID(const QString& fileId, Done success, Done failure);
    // The block runs once the upload has paused; a failed pause runs nothing.
    void videoPauseWithFileID(const QString& fileId, Done success);
    void videoResumeWithFileID(const QString& fileId);
    // A play address (http or https) for a stored video; failure after the
    // prompt. Lookups running at once keep their own candidates.
    void videoURLFromFileID(const QString& fileId, AddressFound success, Done failure);
    // The same without the prompt: for lookups a list makes on its own.
    void videoURLFromFileIDSilently(const QString& fileId, AddressFound success, Done failure);
    // The client forgets its tokens; the stored authorisation stays for the
    // next launch.
    void VCOPLogoutSuccess(Done done);

private:
    void authorizeThen(Done proceed, Failure failure);
    // Without a token: authorizes, then runs again() while the model lives
    // (true: the caller waits for that). With one: false.
    bool authorizeFirst(Done again, Failure failure);
    // A refused token is refreshed once, then again() runs while the model
    // lives (true: the caller waits for that). Any other error, or a refusal
    // after the refresh: false.
    bool refreshOnce(const VideoCloudError& error, bool refreshed, Done again, Failure failure);
    void refresh(AuthSuccess success, Failure failure, bool authorised);
    void upload(const QVariantMap& params, WillStart willStart, Progress progress, Complete complete,
                Failure failure, bool refreshed);
    void lookUp(const QString& fileId, AddressFound success, Done failure, bool refreshed, bool prompt);
    void tryCandidate(std::shared_ptr<QStringList> candidates, const QString& fileId, AddressFound success,
                      Done failure, bool refreshed, bool prompt);
    bool hasAccessToken() const { return !m_client->accessToken().isEmpty(); }

    VideoCloudClient* m_client;
    // The last authorisation the secret store would not take; empty once one is stored.
    QJsonObject m_unstoredAuthData;
};
