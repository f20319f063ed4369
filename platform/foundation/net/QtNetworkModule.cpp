// Qt Network behind the HTTP operations, the hand-over channel, the device's
// hardware address and the reachability feed.
#include "platform/foundation/NetModule.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

using namespace platform::net;

// The URL-loading codes of the HTTP operations (see Http.h).
int urlLoadingCode(QNetworkReply::NetworkError e)
{
    // Values the switch does not name come out as -1, NoError among them. A successful Ended
    // therefore carries -1 as well, and only its failed flag tells the two apart.
    switch (e) {
    case QNetworkReply::OperationCanceledError: return -999;
    case QNetworkReply::ConnectionRefusedError: return -1004;
    case QNetworkReply::RemoteHostClosedError: return -1005;
    case QNetworkReply::HostNotFoundError: return -1003;
    case QNetworkReply::TimeoutError: return -1001;
    case QNetworkReply::SslHandshakeFailedError: return -1200;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return -1009;
    case QNetworkReply::ProtocolUnknownError: return -1002;
    default: return -1;
    }
}

// NoError also gives true, so read the result together with the failed flag. ContentNotFoundError
// (203) gives true, while ConnectionRefusedError (1) and ProtocolUnknownError (301) give false.
bool isHttpStatusError(QNetworkReply::NetworkError e)
{
    // Qt's content (201-299) and server (401-499) errors stand for HTTP statuses.
    const int n = int(e);
    return n == 0 || (n >= 201 && n <= 299) || (n >= 401 && n <= 499);
}

// Qt can end a reply whose line was reset part-way through a body of
// announced length as if it were whole; a short picture or reply must not
// pass for the real one. Decoded bodies have their own length.
bool cutShort(const QNetworkReply& reply, const QByteArray& body)
{
    // A 304 may announce the length of a body it does not carry, and for an encoded reply
    // Content-Length counts the compressed bytes while the body here is already unpacked.
    // Comparing the two numbers would report a whole reply as broken.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply.operation() == QNetworkAccessManager::HeadOperation || status == 204 || status == 304
        || reply.hasRawHeader("Content-Encoding"))
        return false;
    // Without a usable Content-Length, ok stays false and the reply counts as whole. With 5000
    // bytes announced and 3200 received the result is true; a body longer than announced is not
    // reported.
    bool ok = false;
    const qint64 announced = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    return ok && body.size() < announced;
}

// Follows one reply and turns its signals into the caller's callbacks. The handlers capture this
// and are all tied to m_context, so deleting that one object cuts them off together, without
// touching the reply itself.
class QtTransfer : public Transfer {
public:
    QtTransfer(QNetworkReply* reply, TransferCallbacks callbacks) : m_reply(reply), m_callbacks(std::move(callbacks))
    {
        m_context = new QObject;
        QObject::connect(reply, &QNetworkReply::metaDataChanged, m_context, [this] {
            if (!m_reply || !m_callbacks.head)
                return;
            // The head callback gets -1 as the length when the server announced none, so 0 still
            // means an announced empty body.
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            m_callbacks.head(m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                             length.isValid() ? length.toLongLong() : -1);
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, m_context, [this](qint64 done, qint64 total) {
            if (m_callbacks.download)
                m_callbacks.download(done, total);
        });
        QObject::connect(reply, &QNetworkReply::uploadProgress, m_context, [this](qint64 done, qint64 total) {
            if (m_callbacks.upload)
                m_callbacks.upload(done, total);
        });
        // Runs once the reply has ended, whether by success, by error or through abort(). The body
        // is read in one piece here, and the reply must still exist for that.
        QObject::connect(reply, &QNetworkReply::finished, m_context, [this] {
            if (!m_reply)
                return;
            Ended ended;
            ended.httpStatus = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            ended.body = m_reply->readAll();
            const QNetworkReply::NetworkError error = m_reply->error();
            ended.failed = error != QNetworkReply::NoError;
            // Qt numbers its network-layer errors below 100. TimeoutError (4) sets networkLayer,
            // while a proxy error (from 101) sets neither networkLayer nor httpStatusError.
            ended.networkLayer = ended.failed && int(error) < 100;
            ended.httpStatusError = isHttpStatusError(error);
            ended.urlLoadingCode = urlLoadingCode(error);
            ended.errorText = m_reply->errorString();
            // Qt saw no error here, so every error field is rewritten to look like a closed
            // connection (-1005). The HTTP status and the part of the body that did arrive stay in
            // ended.
            if (!ended.failed && cutShort(*m_reply, ended.body)) {
                ended.failed = true;
                ended.networkLayer = true;
                ended.httpStatusError = false;
                ended.urlLoadingCode = urlLoadingCode(QNetworkReply::RemoteHostClosedError);
                ended.errorText = QStringLiteral("The connection closed before the whole reply came");
            }
            // The callback may destroy this transfer.
            const auto finished = m_callbacks.finished;
            // The local copy keeps the function alive while it runs. Nothing after this call may
            // touch a member.
            if (finished)
                finished(ended);
        });
    }

    ~QtTransfer() override
    {
        // Gone with the application's last pending events, dropped under the
        // lock that posting takes: post nothing, or the exit waits for ever.
        // The manager deletes the reply.
        if (!QCoreApplication::instance()) {
            delete m_context;
            m_context = nullptr;
            m_callbacks = {};
            return;
        }
        // Callbacks go first, so the abort reports to nobody. The reply is only marked for
        // deletion, because this destructor can run inside the reply's own finished signal.
        abortSilently();
        if (m_reply)
            m_reply->deleteLater();
    }

    // The caller still gets its finished callback, with code -999, if the reply was running. Use
    // abortSilently when no callback may come any more.
    void abort() override
    {
        if (m_reply)
            m_reply->abort();
    }

    void abortSilently() override
    {
        // The context has to go before the reply is aborted, since QNetworkReply::abort emits
        // finished. A second call does no harm: the context is null by then and an ended reply
        // ignores abort. m_reply is kept, so rawHeader goes on working.
        delete m_context;
        m_context = nullptr;
        m_callbacks = {};
        if (m_reply)
            m_reply->abort();
    }

    // An empty result can mean a missing header, an empty one or a reply that is gone.
    QByteArray rawHeader(const QByteArray& name) const override { return m_reply ? m_reply->rawHeader(name) : QByteArray(); }

private:
    // Turns null by itself when the engine deletes its replies before the transfer goes; hence the
    // checks before each use.
    QPointer<QNetworkReply> m_reply;
    TransferCallbacks m_callbacks;
    QObject* m_context = nullptr;
};

// Owns one access manager and starts every request on it. The replies are children of the manager,
// but each QtTransfer decides when its reply is deleted.
class QtEngine : public Engine {
public:
    explicit QtEngine(Redirects redirects) : m_manager(new QNetworkAccessManager)
    {
        // A reply must stay readable after it has finished, for the body and for later rawHeader
        // calls, so the transfer deletes it and not the manager. Zero switches off Qt's own
        // transfer timeout.
        m_manager->setAutoDeleteReplies(false);
        m_manager->setTransferTimeout(0);
        // Outside pages hand back through redirects to custom schemes; those
        // must reach the caller, not be followed.
        if (redirects == Redirects::HandBack)
            m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    ~QtEngine() override
    {
        // Replies still alive (dropped with a deleteLater no loop will run)
        // go before their manager, while its HTTP thread can tear down
        // their other halves.
        qDeleteAll(m_manager->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly));
        delete m_manager;
    }

    std::unique_ptr<Transfer> send(const Request& request, TransferCallbacks callbacks) override
    {
        QNetworkRequest req(request.url);
        if (!request.contentType.isEmpty())
            req.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
        // These come after the content type, so a Content-Type entry in the list replaces
        // request.contentType.
        for (const auto& [name, value] : request.headers)
            req.setRawHeader(name, value);
        QNetworkReply* reply = nullptr;
        // The method is compared byte for byte. GET drops request.body; the other branches send
        // it, and a method such as PUT goes out under its own name.
        if (request.method == "GET")
            reply = m_manager->get(req);
        else if (request.method == "POST")
            reply = m_manager->post(req, request.body);
        else
            reply = m_manager->sendCustomRequest(req, request.method, request.body);
        return std::make_unique<QtTransfer>(reply, std::move(callbacks));
    }

private:
    QNetworkAccessManager* m_manager;
};

// Each engine has its own manager, so cookies and open connections are not shared between two
// engines.
std::unique_ptr<Engine> createEngine(Redirects redirects) { return std::make_unique<QtEngine>(redirects); }

// Takes one line per connection, answers "ok" or "too long" and hangs up. The accepted line goes
// to m_received.
class QtChannelServer : public ChannelServer {
public:
    QtChannelServer(int maxBytes, std::function<void(const QByteArray&)> received)
        : m_maxBytes(maxBytes), m_received(std::move(received))
    {
        // Only processes of the same user may connect. The option has to be set before listen to
        // take effect.
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] {
            // Several clients may be waiting behind one signal, so the queue is emptied.
            while (QLocalSocket* s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                // The receiver is m_server so that readFrom can drop this connection alone; the
                // deleteLater connection above has the socket as its receiver and survives.
                QObject::connect(s, &QLocalSocket::readyRead, &m_server, [this, s] { readFrom(s); });
            }
        });
    }

    bool listen(const QString& name) { return m_server.listen(name); }
    bool isListening() const override { return m_server.isListening(); }

private:
    void readFrom(QLocalSocket* s)
    {
        // The limit includes the newline. With m_maxBytes 10, nine characters and a newline pass,
        // and ten characters and a newline are too long. Ten bytes without any newline are refused
        // at once, so a sender cannot make the buffer grow while it waits; fewer bytes wait for
        // the next readyRead.
        const bool tooLong = s->canReadLine() ? !s->peek(m_maxBytes).contains('\n') : s->bytesAvailable() >= m_maxBytes;
        if (!tooLong && !s->canReadLine())
            return;
        // The line passed on still ends with its newline.
        const QByteArray line = tooLong ? QByteArray() : s->readLine(m_maxBytes + 1);
        // Answered either way: the sender never takes silence for no client.
        s->disconnect(&m_server);
        s->write(tooLong ? "too long\n" : "ok\n");
        s->flush();
        s->disconnectFromServer();
        // Runs after the answer is sent, so a slow receiver does not hold up the sender. "ok"
        // therefore means the line arrived, not that it was acted on.
        if (!tooLong && m_received)
            m_received(line);
    }

    QLocalServer m_server;
    int m_maxBytes;
    std::function<void(const QByteArray&)> m_received;
};

// Returns null when the name cannot be taken. On Unix removeServer deletes the socket file even if
// a live client listens on it, so ask answersOn first.
std::unique_ptr<ChannelServer> listen(const QString& name, int maxBytes, std::function<void(const QByteArray&)> received)
{
    // A socket left by a client that crashed: nobody answers on it.
    QLocalServer::removeServer(name);
    auto server = std::make_unique<QtChannelServer>(maxBytes, std::move(received));
    if (!server->listen(name))
        return nullptr;
    return server;
}

// Blocks for up to timeoutMs. The probe sends no line, so a QtChannelServer at the other end just
// sees it connect and leave, and m_received is not called.
bool answersOn(const QString& name, int timeoutMs)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    return probe.waitForConnected(timeoutMs);
}

// The line must end with a newline, or the server goes on waiting for the rest. Three outcomes:
// connected not set means nobody listens; connected with an error means someone is there but the
// exchange failed; otherwise answer holds the reply.
HandOverAnswer handOver(const QString& name, const QByteArray& line, int timeoutMs)
{
    HandOverAnswer out;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        if (socket.error() == QLocalSocket::ServerNotFoundError || socket.error() == QLocalSocket::ConnectionRefusedError)
            return out;
        // Any failure other than a missing or refusing server, such as a timeout, is taken as a
        // client that is present but stuck.
        out.connected = true;
        out.error = QStringLiteral("the running client does not answer: ") + socket.errorString();
        return out;
    }
    out.connected = true;
    socket.write(line);
    if (!socket.waitForBytesWritten(timeoutMs)) {
        out.error = QStringLiteral("the running client did not take it: ") + socket.errorString();
        return out;
    }
    // timeoutMs applies to each wait, not to the whole call. With 500, connecting, writing and
    // waiting for an answer can together block for about 1500 ms, and longer if the answer comes
    // in pieces.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            out.error = QStringLiteral("the running client did not answer");
            return out;
        }
    }
    out.answer = socket.readLine().trimmed();
    return out;
}

// Includes interfaces that are down, and an entry is empty where Qt knows no hardware address, so
// callers have to expect blanks.
QStringList hardwareAddresses()
{
    QStringList out;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        if (!iface.flags().testFlag(QNetworkInterface::IsLoopBack))
            out << iface.hardwareAddress();
    }
    return out;
}

class QtReachabilityWatch : public ReachabilityWatch {
public:
    QtReachabilityWatch(QNetworkInformation* info, std::function<void()> changed) : m_info(info)
    {
        // Holds its own copy of changed and does not use the watch. One network switch may fire
        // both signals, so changed can run twice for it.
        const auto tell = [changed] {
            if (changed)
                changed();
        };
        QObject::connect(info, &QNetworkInformation::reachabilityChanged, &m_context, tell);
        QObject::connect(info, &QNetworkInformation::transportMediumChanged, &m_context, tell);
    }

    // When nothing is known, the answer is Online, so that missing information does not look like
    // a lost connection.
    State state() const override
    {
        if (!m_info)
            return State::Online;
        switch (m_info->reachability()) {
        case QNetworkInformation::Reachability::Disconnected: return State::Disconnected;
        case QNetworkInformation::Reachability::Local:
        case QNetworkInformation::Reachability::Site: return State::LocalOnly;
        case QNetworkInformation::Reachability::Online:
        case QNetworkInformation::Reachability::Unknown: break;
        }
        return State::Online;
    }

    // The backend was chosen for reachability only. If it cannot tell the medium, the answer is
    // false.
    bool cellular() const override
    {
        return m_info && m_info->transportMedium() == QNetworkInformation::TransportMedium::Cellular;
    }

private:
    QPointer<QNetworkInformation> m_info;
    QObject m_context;
};

std::unique_ptr<ReachabilityWatch> watchReachability(std::function<void()> changed)
{
    // The backend must be loaded before instance() is asked, which returns null until then. The
    // object belongs to Qt and is shared; the watch only points to it.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return nullptr;
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info)
        return nullptr;
    return std::make_unique<QtReachabilityWatch>(info, std::move(changed));
}

// Filled by position, so the order must follow the fields of Module.
const Module kModule{&createEngine, &listen, &answersOn, &handOver, &hardwareAddresses, &watchReachability};

} // namespace

// C linkage keeps the exported name plain, so it can be looked up by that name. The table is
// static: callers must not free it.
extern "C" Q_DECL_EXPORT const platform::net::Module* bobowo_net_module() { return &kModule; }
