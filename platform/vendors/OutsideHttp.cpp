#include "platform/vendors/OutsideHttp.h"

#include "platform/foundation/NetModule.h"

#include <QJsonDocument>
#include <QTimer>

namespace platform::vendors {

QJsonObject OutsideReply::json() const
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    return doc.isObject() ? doc.object() : QJsonObject();
}

struct OutsideHttp::Request {
    QByteArray method;
    QUrl url;
    QByteArray contentType;
    QByteArray body;
};

OutsideHttp::OutsideHttp(QObject* parent) : QObject(parent) {}

OutsideHttp::~OutsideHttp()
{
    // Callbacks may point at owners that are going away: drop them, then abort.
    const auto running = std::exchange(m_running, {});
    for (const auto& transfer : running)
        transfer->abortSilently();
}

int OutsideHttp::send(const Request& request, OutsideCallback done, std::function<void(qint64, qint64)> progress)
{
    const int handle = m_nextHandle++;
    const net::Module* module = net::module();
    if (!m_engine && module)
        m_engine = module->createEngine(net::Redirects::HandBack);
    if (!m_engine) {
        // Reported like any transport failure, on a later turn.
        QTimer::singleShot(0, this, [done = std::move(done)] {
            OutsideReply r;
            r.transportError = true;
            r.errorText = QStringLiteral("the network module is missing");
            if (done)
                done(r);
        });
        return handle;
    }
    net::TransferCallbacks callbacks;
    if (progress)
        callbacks.upload = [progress](qint64 sent, qint64 total) { progress(sent, total); };
    callbacks.finished = [this, handle, done = std::move(done)](const net::Ended& ended) {
        // Kept until the callback is through: it may abort others or send more.
        const std::shared_ptr<net::Transfer> self = m_running.take(handle);
        OutsideReply r;
        r.httpStatus = ended.httpStatus;
        r.body = ended.body;
        // HTTP error statuses still carry a reply the caller may read.
        // A line cut mid-reply is a transport failure even after the status arrived.
        r.transportError = ended.failed && (r.httpStatus == 0 || ended.networkLayer);
        r.errorText = ended.errorText;
        if (self)
            QTimer::singleShot(0, [self] {}); // the transfer goes once its signal is through
        if (done)
            done(r);
    };
    m_running.insert(handle, std::shared_ptr<net::Transfer>(
                                 m_engine->send({request.method, request.url, request.contentType, {}, request.body},
                                                std::move(callbacks))));
    return handle;
}

void OutsideHttp::get(const QUrl& url, OutsideCallback done) { send({"GET", url, {}, {}}, std::move(done), {}); }

void OutsideHttp::postForm(const QUrl& url, const QUrlQuery& form, OutsideCallback done)
{
    send({"POST", url, QByteArrayLiteral("application/x-www-form-urlencoded"), form.toString(QUrl::FullyEncoded).toUtf8()},
         std::move(done), {});
}

int OutsideHttp::postBytes(const QUrl& url, const QByteArray& bytes, OutsideCallback done,
                           std::function<void(qint64, qint64)> progress)
{
    return send({"POST", url, QByteArrayLiteral("application/octet-stream"), bytes}, std::move(done), std::move(progress));
}

void OutsideHttp::abort(int handle)
{
    if (const auto transfer = m_running.value(handle))
        transfer->abort();
}

void OutsideHttp::abortAll()
{
    const auto running = m_running;
    for (const auto& transfer : running)
        transfer->abort();
}

} // namespace platform::vendors
