#pragma once
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;
class QThread;

namespace fixture {

// One HTTP request as it reached the service, before envelope decoding.
struct HttpRequest {
    QByteArray method;
    QString path;                     // URL path, e.g. "/friend/addFrnd.json"
    QList<QPair<QString, QString>> query;
    QHash<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;

    QString queryValue(const QString& name) const;
    QByteArray header(const QByteArray& lowerName) const { return headers.value(lowerName); }
};

// One multipart part.
struct FormPart {
    QString name;
    QString fileName;
    QByteArray contentType;
    QByteArray data;
};

// A service request with its envelope decoded.
struct DecodedRequest {
    QString path;                     // service path without "/" and ".json", e.g. "friend/addFrnd"
    QList<QPair<QString, QString>> query;
    QByteArray commonText;            // unscrambled JSON texts
    QByteArray businessText;
    QJsonObject common;
    QJsonObject business;
    bool hasPicture = false;
    QByteArray picture;
    QString pictureFileName;
    QByteArray pictureContentType;
    QList<FormPart> parts;            // every part, in order
};

// What the service answers. Service replies get the 20-byte prefix unless raw.
struct Reply {
    int status = 200;
    QByteArray body;                  // JSON text (service) or raw bytes
    QByteArray contentType = "application/json; charset=utf-8";
    bool addPrefix = true;            // prepend the 20-byte prefix
    int delayMs = 0;                  // wait before answering
    bool drop = false;                // cut the connection in the middle of the reply
    int chunkSize = 0;                // >0: send the body in pieces of this size ...
    int chunkDelayMs = 0;             // ... with this pause between them
    qint64 announcedLength = -1;      // >=0: the Content-Length sent instead of the body's own
    QList<QPair<QByteArray, QByteArray>> extraHeaders;

    static Reply json(const QJsonObject& object);
    static Reply jsonText(const QByteArray& text);
    // A service reply with "bstatus" = {code, desc}, merged into extra keys.
    static Reply code(int code, const QString& desc = QString(), const QJsonObject& extra = {});
    static Reply raw(const QByteArray& bytes, const QByteArray& contentType = "application/octet-stream");
    static Reply httpStatus(int status, const QByteArray& body = QByteArray());
    static Reply dropConnection();
    Reply& withDelay(int ms) { delayMs = ms; return *this; }
    // The whole body is sent and the line closed in good order, but the head
    // announced more: a reply cut short on the way.
    Reply& announcing(qint64 length) { announcedLength = length; return *this; }
};

using ServiceHandler = std::function<Reply(const DecodedRequest&)>;
using RawHandler = std::function<Reply(const HttpRequest&)>;

// The parameter unscrambler: the inverse of the client's scrambler, written on
// its own so that a fault on one side cannot hide one on the other.
// Returns the plain bytes, or nothing with a reason.
std::optional<QByteArray> unscramble(const QByteArray& hexText, const QByteArray& key, quint8 mask,
                                     QString* error = nullptr);
// The forward direction, for tests and tools that need to build an envelope.
QByteArray scramble(const QByteArray& plain, const QByteArray& key, quint8 mask);

// The 20 bytes before every service reply's JSON.
extern const QByteArray kReplyPrefix;

// The local stand-in of the service: an HTTP/1.1 server on loopback that speaks
// the request envelope and serves fixture files. It runs on its own thread;
// every public method may be called from any thread.
class FixtureService : public QObject {
    Q_OBJECT
public:
    explicit FixtureService(QObject* parent = nullptr);
    ~FixtureService() override;

    // Starts listening; port 0 picks a free port. Returns false on failure.
    bool start(quint16 port = 0, const QHostAddress& address = QHostAddress::LocalHost);
    void stop();
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>"

    // Scrambler key and mask; default from the settings file.
    void setScrambler(const QByteArray& key, quint8 mask);
    // Folder holding "service/<path>.json" and "files/..."; default: the shipped fixtures.
    void setFixtureRoot(const QString& dir);
    QString fixtureRoot() const;
    // Extra folders searched for "/files/..." (generated demo pictures, videos).
    void addFilesDirectory(const QString& dir);

    // Per service path, replies used once each in order before handlers and files.
    void enqueue(const QString& servicePath, const Reply& reply);
    // A handler answering a service path (after queued replies, before files).
    void setHandler(const QString& servicePath, ServiceHandler handler);
    // A handler for plain HTTP under a path prefix (web pages, outside-service stand-ins);
    // the longest prefix that matches answers, the later of two alike.
    void setRawHandler(const QString& pathPrefix, RawHandler handler);

    // The decoded request log.
    QList<DecodedRequest> requests() const;
    QList<DecodedRequest> requests(const QString& servicePath) const;
    int requestCount(const QString& servicePath = QString()) const;
    void clearRequests();
    // Refused envelopes: the reasons, in order.
    QStringList refusals() const;
    // Every plain HTTP request (service and others), in order.
    QList<HttpRequest> httpRequests() const;

    // Decodes an envelope; on failure returns nothing and the reason.
    std::optional<DecodedRequest> decode(const HttpRequest& request, QString* reason) const;

private:
    class Worker;
    friend class Worker;
    Reply answer(const HttpRequest& request);

    mutable QMutex m_mutex;
    QThread* m_thread = nullptr;
    Worker* m_worker = nullptr;
    quint16 m_port = 0;
    QByteArray m_key;
    quint8 m_mask = 0;
    QString m_fixtureRoot;
    QStringList m_filesDirs;
    QHash<QString, QList<Reply>> m_queued;
    QHash<QString, ServiceHandler> m_handlers;
    QList<QPair<QString, RawHandler>> m_rawHandlers;
    QList<DecodedRequest> m_log;
    QList<HttpRequest> m_httpLog;
    QStringList m_refusals;
};

} // namespace fixture
