#include "platform/vendors/OutsideHttp.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace platform::vendors {

QJsonObject OutsideReply::json() const
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    return doc.isObject() ? doc.object() : QJsonObject();
}

OutsideHttp::OutsideHttp(QObject* parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    // Outside pages hand back through redirects to custom schemes; those must
    // reach the caller, not be followed.
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

OutsideHttp::~OutsideHttp()
{
    // Callbacks may point at owners that are going away: drop them, then abort.
    const auto running = m_running;
    m_running.clear();
    for (QObject* o : running) {
        disconnect(o, nullptr, this, nullptr);
        if (auto* reply = qobject_cast<QNetworkReply*>(o)) {
            reply->abort();
            reply->deleteLater();
        }
    }
}

int OutsideHttp::track(QNetworkReply* reply, OutsideCallback done)
{
    const int handle = m_nextHandle++;
    m_running.insert(handle, reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, handle, done = std::move(done)] {
        m_running.remove(handle);
        OutsideReply r;
        r.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.body = reply->readAll();
        const auto error = reply->error();
        // HTTP error statuses still carry a reply the caller may read.
        // A line cut mid-reply is a transport failure even after the status arrived.
        r.transportError = error != QNetworkReply::NoError && (r.httpStatus == 0 || int(error) < 100);
        r.errorText = reply->errorString();
        reply->deleteLater();
        if (done)
            done(r);
    });
    return handle;
}

void OutsideHttp::get(const QUrl& url, OutsideCallback done)
{
    track(m_manager->get(QNetworkRequest(url)), std::move(done));
}

void OutsideHttp::postForm(const QUrl& url, const QUrlQuery& form, OutsideCallback done)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    track(m_manager->post(request, form.toString(QUrl::FullyEncoded).toUtf8()), std::move(done));
}

int OutsideHttp::postBytes(const QUrl& url, const QByteArray& bytes, OutsideCallback done,
                           std::function<void(qint64, qint64)> progress)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    QNetworkReply* reply = m_manager->post(request, bytes);
    if (progress)
        connect(reply, &QNetworkReply::uploadProgress, this, [progress](qint64 sent, qint64 total) { progress(sent, total); });
    return track(reply, std::move(done));
}

void OutsideHttp::abort(int handle)
{
    if (auto* reply = qobject_cast<QNetworkReply*>(m_running.value(handle)))
        reply->abort();
}

void OutsideHttp::abortAll()
{
    const auto running = m_running;
    for (QObject* o : running)
        if (auto* reply = qobject_cast<QNetworkReply*>(o))
            reply->abort();
}

} // namespace platform::vendors
