#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>


// The HTTP client: one request operation per request, run by its owner or by
// an operation queue. QNetworkAccessManager is the engine underneath; the
// operation adds no timeout and no retry of its own. Qt Network is opened
// with the first request.
//
// Life of an operation:
//   built (unstarted) -> [waiting in a queue] -> executing -> finished
// It finishes through exactly one of its two completions, always on the main
// thread: success for HTTP status 200-299, failure for a transport error, an
// HTTP status outside 200-299 (domain kHttpStatusDomain, code -1011, with
// httpStatus set) or a cancellation (domain kUrlLoadingDomain, code
// kCancelledCode, -999). Cancelling a finished operation does nothing.
//
// Operations are held by shared pointer. While it waits in a queue or runs,
// the queue or the operation itself keeps it alive, so an owner may keep only
// a weak pointer, or a strong one just to cancel it later.
namespace platform {

namespace net {
class Transfer;
struct Ended;
} // namespace net

class HttpOperation;
using HttpOperationPtr = std::shared_ptr<HttpOperation>;

// One part of a multipart/form-data body. A part with a file name is sent as
// a file (with filename="..." and its content type).
struct HttpFormPart {
    QString name;
    QByteArray data;
    QString fileName;
    QString contentType;

    static HttpFormPart field(const QString& name, const QByteArray& data);
    static HttpFormPart file(const QString& name, const QByteArray& data, const QString& fileName,
                             const QString& contentType);
};

// Why an operation failed.
struct HttpError {
    QString domain;      // kUrlLoadingDomain or kHttpStatusDomain
    int code = 0;        // URL-loading code (negative)
    int httpStatus = 0;  // the reply's status, 0 when none arrived
    QString description;

    bool isCancellation() const;
};

inline const QString kUrlLoadingDomain = QStringLiteral("NSURLErrorDomain");
inline const QString kHttpStatusDomain = QStringLiteral("HTTPStatus");
// URL-loading codes the operation reports.
constexpr int kCancelledCode = -999;
constexpr int kUnknownErrorCode = -1;
constexpr int kBadUrlCode = -1000;
constexpr int kUnsupportedUrlCode = -1002;
constexpr int kBadServerResponseCode = -1011;
constexpr int kTimedOutCode = -1001;
constexpr int kCannotFindHostCode = -1003;
constexpr int kCannotConnectCode = -1004;
constexpr int kConnectionLostCode = -1005;
constexpr int kNotConnectedCode = -1009;
constexpr int kSecureConnectionFailedCode = -1200;

class HttpOperation : public QObject {
    Q_OBJECT
public:
    enum class State { Ready, Waiting, Executing, Finished };

    using Success = std::function<void(HttpOperation& op, const QByteArray& body)>;
    using Failure = std::function<void(HttpOperation& op, const HttpError& error)>;
    // Bytes done so far and the total (-1 when not announced).
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // A multipart/form-data POST with the parts in the order given.
    static HttpOperationPtr multipartPost(const QUrl& url, const QList<HttpFormPart>& parts);
    // A plain GET.
    static HttpOperationPtr get(const QUrl& url);
    // Any method with an optional body.
    static HttpOperationPtr request(const QByteArray& method, const QUrl& url, const QByteArray& body = {},
                                    const QByteArray& contentType = {});

    ~HttpOperation() override;

    // Set before start. Both run on the main thread; either may be empty.
    void setCompletion(Success success, Failure failure);
    void setUploadProgress(Progress progress);
    void setDownloadProgress(Progress progress);
    void setHeader(const QByteArray& name, const QByteArray& value);

    // Starts the request now, outside any queue. Does nothing unless Ready (or
    // Waiting, when a queue starts it). May be called from any thread; the
    // request itself is sent from the main thread.
    void start();
    // Ends the operation through its failure completion with code -999. Safe
    // from any thread, at any state; a finished operation stays as it was.
    void cancel();

    State state() const { return m_state; }
    bool isFinished() const { return m_state == State::Finished; }
    bool isExecuting() const { return m_state == State::Executing; }
    bool isCancelled() const { return m_cancelled; }

    QUrl url() const { return m_url; }
    QByteArray method() const { return m_method; }
    // The bytes sent (the whole multipart body for a form POST).
    QByteArray requestBody() const { return m_body; }
    QByteArray requestContentType() const { return m_contentType; }
    // After the reply's head arrives.
    int statusCode() const { return m_status; }
    qint64 expectedContentLength() const { return m_expectedLength; } // -1 when not announced
    QByteArray responseHeader(const QByteArray& name) const;
    // After it finishes.
    QByteArray responseData() const { return m_data; }
    const HttpError& error() const { return m_error; }

    // The number of requests running now (for the network-activity indicator).
    static int runningCount();

Q_SIGNALS:
    // Emitted on the main thread when the operation has finished, just before
    // its completion runs. Queues use it to start the next operation.
    void finished();

private:
    HttpOperation(const QByteArray& method, const QUrl& url, const QByteArray& body, const QByteArray& contentType);
    void startOnMain();
    void cancelOnMain();
    void onReplyFinished(const net::Ended& ended);
    void finish(const HttpError* error);

    std::weak_ptr<HttpOperation> m_weakSelf;
    std::shared_ptr<HttpOperation> m_keepAlive; // while executing
    QByteArray m_method;
    QUrl m_url;
    QByteArray m_body;
    QByteArray m_contentType;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    Success m_success;
    Failure m_failure;
    Progress m_uploadProgress;
    Progress m_downloadProgress;

    State m_state = State::Ready;
    bool m_cancelled = false;
    std::unique_ptr<net::Transfer> m_transfer;
    int m_status = 0;
    qint64 m_expectedLength = -1;
    QByteArray m_data;
    HttpError m_error;

    friend class HttpOperationQueue;
};

// Runs operations, at most maxConcurrentOperationCount at once; the others
// wait and start in the order they were added. Main thread only.
class HttpOperationQueue : public QObject {
    Q_OBJECT
public:
    explicit HttpOperationQueue(int maxConcurrent = 1, QObject* parent = nullptr);
    ~HttpOperationQueue() override;

    void setMaxConcurrentOperationCount(int count);
    int maxConcurrentOperationCount() const { return m_max; }

    // Adds an unstarted operation; it starts when a slot is free. An operation
    // that is not Ready is refused (returns false).
    bool addOperation(const HttpOperationPtr& op);
    // Running plus waiting.
    int operationCount() const { return int(m_running.size() + m_waiting.size()); }
    int runningOperationCount() const { return int(m_running.size()); }
    void cancelAllOperations();

private:
    void pump();
    void onFinished(HttpOperation* op);

    int m_max;
    QList<HttpOperationPtr> m_waiting;
    QList<HttpOperationPtr> m_running;
};

// Tells the network-activity indicator how many requests run.
class HttpActivity : public QObject {
    Q_OBJECT
public:
    static HttpActivity& instance();
    int runningCount() const { return m_count; }

Q_SIGNALS:
    void runningCountChanged(int count);

private:
    friend class HttpOperation;
    void change(int delta);
    int m_count = 0;
};

// The multipart body for the parts, with the given boundary.
QByteArray buildMultipartBody(const QList<HttpFormPart>& parts, const QByteArray& boundary);

} // namespace platform
