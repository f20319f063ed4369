#pragma once
#include <QHash>
#include <QSet>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/vendors/OutsideHttp.h"

class QThread;

namespace platform::vendors {

// Result codes of the video cloud (texts).
inline const QString kVideoCloudOk = QStringLiteral("A00000");
inline const QString kVideoCloudTokenRejected = QStringLiteral("A21327");
// Codes of our own for failures that never reached the cloud's answer.
inline const QString kVideoCloudNetworkError = QStringLiteral("E00001");
inline const QString kVideoCloudBadReply = QStringLiteral("E00002");
inline const QString kVideoCloudFileError = QStringLiteral("E00003");
inline const QString kVideoCloudNoSuchUpload = QStringLiteral("E00004");

struct VideoCloudError {
    QString code;
    QString message;
    // The error's user information: {"code": code}.
    QJsonObject userInfo() const { return QJsonObject{{QStringLiteral("code"), code}}; }
};

class UploadJob;

// Stand-in of the video-cloud client library. It talks HTTP to an endpoint
// (default outsideUrl("/vcop")); uploads run on a thread of their own each,
// and every callback is delivered on the thread that owns the client (the
// main thread). The first value of the callbacks is the client's identity
// (its application key).
class VideoCloudClient : public QObject {
    Q_OBJECT
public:
    using AuthSuccess = std::function<void(const QString& identity, const QJsonObject& authData)>;
    using Failure = std::function<void(const QString& identity, const VideoCloudError& error)>;
    using WillStart = std::function<void(const QString& identity, const QString& fileId)>;
    using Progress = std::function<void(const QString& identity, double fraction)>;
    using Complete = std::function<void(const QString& fileId, const QJsonObject& result)>;
    using Done = std::function<void()>;
    using ErrorOnly = std::function<void(const VideoCloudError& error)>;

    VideoCloudClient(const QString& appKey, const QString& appSecret, QObject* parent = nullptr);
    ~VideoCloudClient() override;

    QString appKey() const { return m_appKey; }
    QString accessToken() const { return m_accessToken; }
    QString refreshToken() const { return m_refreshToken; }
    QVariant expiry() const { return m_expiry; }
    void setAccessToken(const QString& v) { m_accessToken = v; }
    void setRefreshToken(const QString& v) { m_refreshToken = v; }
    void setExpiry(const QVariant& v) { m_expiry = v; }

    void setEndpoint(const QUrl& url) { m_endpoint = url; }
    QUrl endpoint() const;
    // Bytes per upload request (default 64 KiB).
    void setPartSize(int bytes) { m_partSize = std::max(1024, bytes); }

    // Authorises the application with its key and secret; on success the
    // client holds the new tokens.
    void authorize(AuthSuccess success, Failure failure);
    void refresh(const QString& refreshToken, AuthSuccess success, Failure failure);

    // Uploads a file. threads is how many requests may be in flight at once
    // (parts are sent in order). Returns false when the file cannot be read
    // (failure is called as well).
    void upload(const QString& filePath, const QString& fileType, const QJsonObject& metadata, int threads,
                WillStart willStart, Progress progress, Complete complete, Failure failure);
    // Pause: success once no part is in flight any more.
    void pause(const QString& fileId, Done success, ErrorOnly failure);
    void resume(const QString& fileId, Done success, ErrorOnly failure);
    void cancel(const QString& fileId, Done success, ErrorOnly failure);
    // The uploads running or paused now, by file id.
    QStringList uploads() const { return m_jobs.keys(); }

    // Play addresses: {group: {name: virtual address}}.
    void fetchPlayAddresses(const QString& fileId, const QString& fileType,
                            std::function<void(const QString& identity, const QJsonObject& addresses)> success,
                            ErrorOnly failure);
    void fetchTrueAddress(const QString& virtualUrl, const QString& fileId,
                          std::function<void(const QString& identity, const QString& playUrl)> success,
                          ErrorOnly failure);

    // Forgets the tokens and expiry, then calls done.
    void logout(Done done);

private:
    friend class UploadJob;
    QString m_appKey;
    QString m_appSecret;
    QString m_accessToken;
    QString m_refreshToken;
    QVariant m_expiry;
    QUrl m_endpoint;
    int m_partSize = 64 * 1024;
    OutsideHttp* m_http;
    struct Cancel {
        Done success;
        ErrorOnly failure;
    };
    struct Running {
        QPointer<UploadJob> job;
        QThread* thread = nullptr;
        // Cancels asked of the job and not yet answered, by serial.
        std::shared_ptr<QHash<int, Cancel>> cancels = std::make_shared<QHash<int, Cancel>>();
    };
    QHash<QString, Running> m_jobs;
    // Threads of ended jobs on their way out, gone with the client at the latest.
    QList<QPointer<QThread>> m_ending;
    // Files this client uploaded to the end: a cancel still reaches the cloud.
    QSet<QString> m_uploaded;
    int m_cancelSerial = 0;

    QUrl call(const QString& path, const QList<QPair<QString, QString>>& query = {}) const;
    void authCall(const QString& path, const QUrlQuery& form, AuthSuccess success, Failure failure);
    // GETs path: done(error, the reply's "data") while the client lives.
    void getData(const QString& path, const QList<QPair<QString, QString>>& query,
                 std::function<void(const VideoCloudError&, const QJsonObject&)> done);
    static VideoCloudError errorOf(const OutsideReply& reply, QJsonObject* json);
    void endJob(const QString& fileId);
};

} // namespace platform::vendors
