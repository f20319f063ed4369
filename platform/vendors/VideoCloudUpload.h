#pragma once
#include <QFile>
#include <QJsonObject>
#include <QObject>
#include <QUrl>
#include <functional>

#include "platform/vendors/OutsideHttp.h"
#include "platform/vendors/VideoCloud.h"

namespace platform::vendors {

// One upload, living on its own thread: begin, parts in order, finish.
// Every signal is received on the client's thread.
class UploadJob : public QObject {
    Q_OBJECT
public:
    struct Setup {
        QUrl endpoint;
        QString accessToken;
        QString filePath;
        QString fileType;
        QJsonObject metadata;
        int partSize = 64 * 1024;
    };
    explicit UploadJob(Setup setup);
    ~UploadJob() override;

    // Slots run on the job's thread.
    Q_INVOKABLE void start();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume(const QString& accessToken);
    // Asks the cloud to drop the upload. Until it answers no new part goes
    // and an ending is held back; refused, the upload goes on.
    Q_INVOKABLE void cancel(int serial, const QString& accessToken);

Q_SIGNALS:
    void started(const QString& fileId);
    void progressed(double fraction);
    void completed(const QString& fileId, const QJsonObject& result);
    void failed(const VideoCloudError& error);
    void paused();
    void cancelled(int serial, bool ok, const VideoCloudError& error);

private:
    Setup m_setup;
    OutsideHttp* m_http = nullptr;
    QFile m_file;
    QString m_fileId;
    qint64 m_size = 0;
    qint64 m_offset = 0;
    int m_part = 0;
    int m_inFlight = 0; // handle of the request in flight, 0 when none
    bool m_pauseWanted = false;
    bool m_paused = false;
    bool m_over = false;
    double m_lastProgress = -1;
    int m_cancelsAsked = 0; // cancels waiting for the cloud's answer
    // What came while a cancel was being asked: the next part, or the ending.
    std::function<void()> m_held;

    QUrl call(const QString& path, const QList<QPair<QString, QString>>& query) const;
    void next();
    void finish();
    void fail(const VideoCloudError& error);
    // The reply's json; false (the job failed) on a transport failure or a
    // refused code.
    bool accepted(const OutsideReply& reply, QJsonObject* json);
    void report(double fraction);
    // Runs step now, or once no cancel is being asked.
    void unlessCancelling(std::function<void()> step);
};

} // namespace platform::vendors
