#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <memory>


namespace platform::net {
class Engine;
class Transfer;
} // namespace platform::net

namespace platform::vendors {

// What came back from an outside service.
struct OutsideReply {
    int httpStatus = 0;        // 0 when no reply arrived
    bool transportError = false;
    QString errorText;
    QByteArray body;

    // The body as a JSON object; empty when it is not one.
    QJsonObject json() const;
    bool ok() const { return !transportError && httpStatus >= 200 && httpStatus < 300; }
};

using OutsideCallback = std::function<void(const OutsideReply&)>;

// The small HTTP client the outside-library stand-ins talk through. Replies
// come back on the thread that owns the client. One instance per thread.
class OutsideHttp : public QObject {
    Q_OBJECT
public:
    explicit OutsideHttp(QObject* parent = nullptr);
    ~OutsideHttp() override;

    void get(const QUrl& url, OutsideCallback done);
    void postForm(const QUrl& url, const QUrlQuery& form, OutsideCallback done);
    // Sends bytes; progress(sent, total) as they go. Returns a handle for abort().
    int postBytes(const QUrl& url, const QByteArray& bytes, OutsideCallback done,
                  std::function<void(qint64, qint64)> progress = {});
    // Aborts a request from postBytes; its callback then reports a transport error.
    void abort(int handle);
    void abortAll();

private:
    struct Request;
    int send(const Request& request, OutsideCallback done, std::function<void(qint64, qint64)> progress);

    std::unique_ptr<net::Engine> m_engine;  // made with the first request
    QHash<int, std::shared_ptr<net::Transfer>> m_running;
    int m_nextHandle = 1;
};

} // namespace platform::vendors
