/*
 * Runs a small HTTP server on its own thread that stands in for the client's backend. Worker
 * gathers the bytes of a request and hands it to FixtureService::answer, which picks a reply from
 * raw routes, files, queued replies, handlers or fixture files; respond then sends it, perhaps
 * late, in pieces or cut short. Service calls must first pass decode, which checks their form and
 * unscrambles their parameters. The registrations and logs are shared between the service thread
 * and callers, so m_mutex guards them. Sockets are touched on the service thread alone.
 */
#include "tools/fixture-service/FixtureService.h"

#include "platform/foundation/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <zlib.h>

namespace fixture {

// Goes before the body of replies that keep addPrefix set, and counts towards their
// Content-Length.
const QByteArray kReplyPrefix("BOBOWO-FIXTURE-REPLY", 20);

QString HttpRequest::queryValue(const QString& name) const
{
    // The first pair of that name wins. A missing name gives a null string, which compares equal
    // to an empty one.
    for (const auto& kv : query)
        if (kv.first == name)
            return kv.second;
    return QString();
}

Reply Reply::json(const QJsonObject& object)
{
    return jsonText(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

Reply Reply::jsonText(const QByteArray& text)
{
    Reply r;
    r.body = text;
    return r;
}

Reply Reply::code(int code, const QString& desc, const QJsonObject& extra)
{
    QJsonObject o = extra;
    // Inserted after the copy of extra, so a "bstatus" in extra is replaced.
    o.insert(QStringLiteral("bstatus"), QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("desc"), desc}});
    return json(o);
}

Reply Reply::raw(const QByteArray& bytes, const QByteArray& contentType)
{
    Reply r;
    r.body = bytes;
    r.contentType = contentType;
    // File bytes must reach the client unchanged, so the reply prefix is left out.
    r.addPrefix = false;
    return r;
}

Reply Reply::httpStatus(int status, const QByteArray& body)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.contentType = "text/plain; charset=utf-8";
    r.addPrefix = false;
    return r;
}

Reply Reply::dropConnection()
{
    Reply r;
    // respond() tests drop before the other reply fields except delayMs, so a dropped reply can
    // still be delayed.
    r.drop = true;
    return r;
}

static int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1; // the client writes lower case only
}

// Decodes hex text made of a 4-byte checksum header and the scrambled body. The checksum covers
// the body as scrambled, so it is tested before any byte is decoded. Failure gives nullopt and, if
// error isn't null, the reason. The shortest valid text is "00000000": an empty body, whose CRC is
// 0.
std::optional<QByteArray> unscramble(const QByteArray& hexText, const QByteArray& key, quint8 mask, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<QByteArray> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (hexText.size() < 8)
        return fail(QStringLiteral("scrambled text shorter than its 8-digit header"));
    if (hexText.size() % 2 != 0)
        return fail(QStringLiteral("scrambled text has an odd number of digits"));
    // The key is repeated over the body by a modulo with its length, which must not be zero.
    if (key.isEmpty())
        return fail(QStringLiteral("no scrambler key"));
    QByteArray bytes(hexText.size() / 2, '\0');
    for (int i = 0; i < bytes.size(); ++i) {
        const int hi = hexDigit(hexText[2 * i]);
        const int lo = hexDigit(hexText[2 * i + 1]);
        // Reports the position in the hex text rather than the byte index: a bad low digit of byte
        // 3 is at 7.
        if (hi < 0 || lo < 0)
            return fail(QStringLiteral("bad hex digit at %1").arg(hi < 0 ? 2 * i : 2 * i + 1));
        bytes[i] = char((hi << 4) | lo);
    }
    const QByteArray body = bytes.mid(4);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()));
    const auto b = [&](int i) { return quint32(quint8(bytes[i])); };
    // Header bytes carry the CRC's bytes in the order 0, 3, 1, 2.
    const quint32 header = b(0) | (b(1) << 24) | (b(2) << 8) | (b(3) << 16);
    if (header != quint32(crc))
        return fail(QStringLiteral("CRC mismatch: header %1, body %2")
                        .arg(header, 8, 16, QLatin1Char('0'))
                        .arg(quint32(crc), 8, 16, QLatin1Char('0')));
    QByteArray plain(body.size(), '\0');
    for (int i = 0; i < body.size(); ++i) {
        const quint8 s = quint8(body[i]);
        const quint8 k = quint8(key[i % key.size()]);
        // Undoes scramble() in reverse order, first the key and then the mask. The cast wraps the
        // difference to 0..255: with s = 0x3E, k = 0xF0 and mask 0x0F it gives 0x4E, and the XOR
        // gives 0x41.
        plain[i] = char(quint8(s - k) ^ mask);
    }
    return plain;
}

// The inverse of unscramble(): each byte is XORed with the mask, then the key byte is added modulo
// 256. For 0x41, mask 0x0F and key byte 0xF0 that is 0x4E, then 0x13E, kept as 0x3E. The key must
// not be empty unless plain is.
QByteArray scramble(const QByteArray& plain, const QByteArray& key, quint8 mask)
{
    QByteArray s(plain.size(), '\0');
    for (int i = 0; i < plain.size(); ++i)
        s[i] = char(quint8((quint8(plain[i]) ^ mask) + quint8(key[i % key.size()])));
    // The header bytes are shuffled to match the reader: a CRC of 0x11223344 is written as 44 11
    // 33 22.
    const quint32 c = quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(s.constData()), uInt(s.size())));
    QByteArray out;
    out.append(char(c & 0xFF));
    out.append(char((c >> 24) & 0xFF));
    out.append(char((c >> 8) & 0xFF));
    out.append(char((c >> 16) & 0xFF));
    out.append(s);
    return out.toHex();
}

// Lives on the service thread: owns the listening socket and the connections.
class FixtureService::Worker : public QObject {
public:
    explicit Worker(FixtureService* owner) : m_owner(owner) {}

    bool listen(const QHostAddress& address, quint16 port)
    {
        // Created here and not in the constructor, because the constructor runs on the caller's
        // thread and the server has to belong to the service thread.
        m_server = new QTcpServer(this);
        QObject::connect(m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied.
            while (QTcpSocket* socket = m_server->nextPendingConnection())
                accept(socket);
        });
        return m_server->listen(address, port);
    }
    quint16 port() const { return m_server ? m_server->serverPort() : 0; }
    void close()
    {
        if (m_server)
            m_server->close();
        // Cuts open connections at once, without sending what is still unwritten.
        for (QTcpSocket* s : findChildren<QTcpSocket*>())
            s->abort();
    }

private:
    void accept(QTcpSocket* socket)
    {
        // The worker takes ownership, so close() finds the socket among its children and deleting
        // the worker deletes it too.
        socket->setParent(this);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    // Called whenever bytes arrive, which may be any slice of a request. The bytes are added to
    // the socket's buffer and the head is parsed anew each time until head and body are both
    // complete.
    void readFrom(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        HttpRequest req;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() < 2) {
            respond(socket, Reply::httpStatus(400, "malformed request line"));
            return;
        }
        req.method = requestLine[0];
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const int colon = line.indexOf(':');
            if (colon > 0)
                req.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        // A request without Content-Length counts as having no body. Otherwise, with the head
        // ending at 100 and a length of 50, the buffer must hold 154 bytes, four of them the blank
        // line.
        const qsizetype length = req.headers.value("content-length", "0").toLongLong();
        if (buffer.size() < headerEnd + 4 + length)
            return; // wait for the rest of the body
        req.body = buffer.mid(headerEnd + 4, length);
        // buffer refers into m_buffers and is invalid from here on, so the body has to be copied
        // out first.
        m_buffers.remove(socket);
        const QUrl url(QString::fromUtf8(requestLine[1]));
        req.path = url.path();
        // The pairs keep their order, which decode() checks.
        const QUrlQuery q(url);
        for (const auto& kv : q.queryItems(QUrl::FullyDecoded))
            req.query.append(kv);
        // The answer is worked out on the service thread, so a handler that blocks holds up the
        // other connections as well.
        respond(socket, m_owner->answer(req));
    }

    void respond(QTcpSocket* socket, const Reply& reply)
    {
        // A delayed reply may come due after the client has gone and the socket is deleted. The
        // guard is null then, and nothing is sent.
        QPointer<QTcpSocket> guard(socket);
        auto send = [this, guard, reply] {
            if (!guard)
                return;
            if (reply.drop) {
                // Announce a body, send a little of it, then cut the line: an
                // HTTP client retries a connection closed before any byte.
                guard->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + kReplyPrefix.left(10));
                guard->flush();
                guard->abort();
                return;
            }
            QByteArray body = reply.addPrefix ? kReplyPrefix + reply.body : reply.body;
            QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
            head += "Content-Type: " + reply.contentType + "\r\n";
            // An announcedLength of 0 or more replaces the true size, so a reply can promise more
            // or fewer bytes than it sends.
            head += "Content-Length: " + QByteArray::number(reply.announcedLength >= 0 ? reply.announcedLength : body.size())
                    + "\r\n";
            for (const auto& h : reply.extraHeaders)
                head += h.first + ": " + h.second + "\r\n";
            head += "Connection: close\r\n\r\n";
            guard->write(head);
            if (reply.chunkSize > 0 && body.size() > reply.chunkSize)
                trickle(guard, body, reply.chunkSize, reply.chunkDelayMs);
            else {
                guard->write(body);
                // Closes after the written bytes have gone out, unlike abort(). Each connection
                // carries one reply, as the header says.
                guard->disconnectFromHost();
            }
        };
        // Waits by timer and not by sleeping, so other requests are served in the meantime. The
        // worker as context cancels the timer when it is deleted.
        if (reply.delayMs > 0)
            QTimer::singleShot(reply.delayMs, this, send);
        else
            send();
    }

    // Sends one chunk and schedules itself for the remainder, which each step carries as its own
    // copy. A body of 250 bytes with chunks of 100 goes out as 100, 100 and 50, with the delay
    // between them. It ends early when the socket is gone.
    void trickle(QPointer<QTcpSocket> socket, QByteArray rest, int chunk, int delayMs)
    {
        if (!socket)
            return;
        socket->write(rest.left(chunk));
        rest.remove(0, chunk);
        if (rest.isEmpty()) {
            socket->disconnectFromHost();
            return;
        }
        QTimer::singleShot(delayMs, this, [=, this] { trickle(socket, rest, chunk, delayMs); });
    }

    static QByteArray reasonPhrase(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        // Clients go by the number, so an unlisted status needs no phrase of its own.
        default: return "Status";
        }
    }

    FixtureService* m_owner;
    QTcpServer* m_server = nullptr;
    // The bytes received so far of requests still incomplete, by connection. Used on the service
    // thread alone, hence without the mutex.
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

FixtureService::FixtureService(QObject* parent) : QObject(parent)
{
    const auto& settings = platform::Settings::instance();
    // Starts with the application's own scrambler settings, so that a client using the same ones
    // is understood without setup.
    m_key = settings.scramblerKey().toUtf8();
    m_mask = settings.scramblerMask();
    m_fixtureRoot = QStringLiteral(BOBOWO_FIXTURE_DIR);
}

FixtureService::~FixtureService() { stop(); }

// Restarts the service if it is running. Returns true once the port is listening, and false with
// everything taken down again if it can't. Port 0 lets the system choose a free one, which is why
// the port is read back afterwards.
bool FixtureService::start(quint16 port, const QHostAddress& address)
{
    stop();
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("fixture-service"));
    m_worker = new Worker(this);
    m_worker->moveToThread(m_thread);
    m_thread->start();
    bool ok = false;
    // Runs on the worker's thread while the caller waits, so the captured references stay valid.
    // Calling start() or stop() of a running service from a handler would deadlock, since the
    // service thread would wait for itself.
    QMetaObject::invokeMethod(m_worker, [&] { ok = m_worker->listen(address, port); }, Qt::BlockingQueuedConnection);
    if (!ok) {
        stop();
        return false;
    }
    QMetaObject::invokeMethod(m_worker, [&] { m_port = m_worker->port(); }, Qt::BlockingQueuedConnection);
    return true;
}

void FixtureService::stop()
{
    // Makes stop() harmless before a start and when called twice.
    if (!m_thread)
        return;
    Worker* worker = m_worker;
    // The worker is deleted on its own thread, where its sockets and timers live, and before the
    // event loop ends, since the loop has to run this call.
    QMetaObject::invokeMethod(worker, [worker] {
        worker->close();
        delete worker;
    }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr;
    m_port = 0;
}

quint16 FixtureService::port() const { return m_port; }
QString FixtureService::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

void FixtureService::setScrambler(const QByteArray& key, quint8 mask)
{
    // Key and mask change under one lock and decode() copies them under one, so a request can't
    // see a new key with an old mask.
    QMutexLocker lock(&m_mutex);
    m_key = key;
    m_mask = mask;
}

void FixtureService::setFixtureRoot(const QString& dir)
{
    QMutexLocker lock(&m_mutex);
    m_fixtureRoot = dir;
}

QString FixtureService::fixtureRoot() const
{
    QMutexLocker lock(&m_mutex);
    return m_fixtureRoot;
}

void FixtureService::addFilesDirectory(const QString& dir)
{
    QMutexLocker lock(&m_mutex);
    // Order counts: answer() searches the folders as they were added and takes the first file it
    // can open. Adding one again changes nothing.
    if (!m_filesDirs.contains(dir))
        m_filesDirs.append(dir);
}

void FixtureService::enqueue(const QString& servicePath, const Reply& reply)
{
    QMutexLocker lock(&m_mutex);
    // Queued replies are used up one by one in this order, ahead of the path's handler.
    m_queued[servicePath].append(reply);
}

void FixtureService::setHandler(const QString& servicePath, ServiceHandler handler)
{
    QMutexLocker lock(&m_mutex);
    // One handler per path; setting another replaces it.
    m_handlers.insert(servicePath, std::move(handler));
}

void FixtureService::setRawHandler(const QString& pathPrefix, RawHandler handler)
{
    QMutexLocker lock(&m_mutex);
    // Earlier handlers stay in the list, even for an equal prefix; answer() makes the choice.
    m_rawHandlers.append({pathPrefix, std::move(handler)});
}

QList<DecodedRequest> FixtureService::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_log;
}

QList<DecodedRequest> FixtureService::requests(const QString& servicePath) const
{
    QMutexLocker lock(&m_mutex);
    // Copies the matches under the lock, so the caller's list doesn't change as further requests
    // arrive.
    QList<DecodedRequest> out;
    for (const auto& r : m_log)
        if (r.path == servicePath)
            out.append(r);
    return out;
}

int FixtureService::requestCount(const QString& servicePath) const
{
    // An empty path counts the calls of all paths. Only requests that passed decode() are in this
    // log.
    return servicePath.isEmpty() ? int(requests().size()) : int(requests(servicePath).size());
}

void FixtureService::clearRequests()
{
    // Clears the three logs together. Handlers, queued replies and folders stay.
    QMutexLocker lock(&m_mutex);
    m_log.clear();
    m_httpLog.clear();
    m_refusals.clear();
}

QStringList FixtureService::refusals() const
{
    QMutexLocker lock(&m_mutex);
    return m_refusals;
}

QList<HttpRequest> FixtureService::httpRequests() const
{
    QMutexLocker lock(&m_mutex);
    // Holds requests of all kinds, including files, raw routes and refused calls.
    return m_httpLog;
}

// Reads one parameter of a header value: from form-data; name="cparam" it takes cparam, without
// the quotes. Matching the start of a piece keeps "name" from hitting "filename". A missing
// parameter gives an empty result.
static QByteArray headerParam(const QByteArray& header, const QByteArray& name)
{
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        if (piece.startsWith(name + "=")) {
            QByteArray v = piece.mid(name.size() + 1).trimmed();
            if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return QByteArray();
}

// Splits a multipart body at its boundary. At the top of the loop pos stands on a delimiter; "--"
// after it ends the body, a line break begins another part. On malformed input it sets reason and
// drops the parts read so far.
static std::optional<QList<FormPart>> parseMultipart(const QByteArray& body, const QByteArray& boundary, QString* reason)
{
    QList<FormPart> parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0) {
        *reason = QStringLiteral("multipart body has no boundary");
        return std::nullopt;
    }
    while (true) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            break; // closing delimiter
        if (body.mid(pos, 2) != "\r\n") {
            *reason = QStringLiteral("malformed multipart delimiter");
            return std::nullopt;
        }
        pos += 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        // A blank line found beyond the next delimiter belongs to a later part, so this one has no
        // end to its headers.
        if (headEnd < 0 || next < 0 || headEnd > next) {
            *reason = QStringLiteral("unterminated multipart part");
            return std::nullopt;
        }
        FormPart part;
        for (const QByteArray& line : body.mid(pos, headEnd - pos).split('\n')) {
            const int colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = QString::fromUtf8(headerParam(value, "name"));
                part.fileName = QString::fromUtf8(headerParam(value, "filename"));
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        // The line break before the delimiter isn't data: with headEnd 100 and next 154 the data
        // starts at 104 and is 50 bytes long.
        part.data = body.mid(headEnd + 4, next - headEnd - 4);
        parts.append(part);
        // Steps over that line break, so pos is on the delimiter again.
        pos = next + 2;
    }
    return parts;
}

// Checks a service call strictly, down to the order of query names and parts, and returns its
// unscrambled content. The first rule broken ends it with nullopt and a reason, which answer()
// logs and sends back. It changes no state of the service.
std::optional<DecodedRequest> FixtureService::decode(const HttpRequest& request, QString* reason) const
{
    QByteArray key;
    quint8 mask;
    {
        // Copied so that the parsing below runs without holding the lock.
        QMutexLocker lock(&m_mutex);
        key = m_key;
        mask = m_mask;
    }
    auto fail = [&](const QString& why) -> std::optional<DecodedRequest> {
        *reason = why;
        return std::nullopt;
    };
    if (request.method != "POST")
        return fail(QStringLiteral("service calls are POST"));
    // "/.json" has 6 characters, so a longer path has at least one character of name.
    if (!request.path.startsWith('/') || !request.path.endsWith(QStringLiteral(".json")) || request.path.size() <= 6)
        return fail(QStringLiteral("service path must be /<path>.json"));
    DecodedRequest d;
    // Drops the leading slash and ".json": "/user/login.json" has 16 characters and leaves the 10
    // of "user/login". Handlers, queues and logs use this form.
    d.path = request.path.mid(1, request.path.size() - 6);
    d.query = request.query;
    QStringList queryNames;
    for (const auto& kv : request.query)
        queryNames << kv.first;
    if (queryNames != QStringList{QStringLiteral("cp"), QStringLiteral("re"), QStringLiteral("ke")})
        return fail(QStringLiteral("query must be cp, re, ke in that order"));
    if (request.queryValue(QStringLiteral("cp")) != QLatin1String("0") || request.queryValue(QStringLiteral("re")) != QLatin1String("0"))
        return fail(QStringLiteral("cp and re must be 0"));
    if (request.queryValue(QStringLiteral("ke")).toUtf8() != key)
        return fail(QStringLiteral("ke is not the scrambler key"));
    const QByteArray contentType = request.header("content-type");
    if (!contentType.startsWith("multipart/form-data"))
        return fail(QStringLiteral("body must be multipart/form-data"));
    const QByteArray boundary = headerParam(contentType, "boundary");
    if (boundary.isEmpty())
        return fail(QStringLiteral("multipart boundary missing"));
    QString why;
    const auto parts = parseMultipart(request.body, boundary, &why);
    if (!parts)
        return fail(why);
    d.parts = *parts;
    QStringList names;
    for (const FormPart& p : d.parts)
        names << p.name;
    const QStringList plain{QStringLiteral("cparam"), QStringLiteral("bparam")};
    const QStringList withPicture{QStringLiteral("file_pic"), QStringLiteral("cparam"), QStringLiteral("bparam")};
    if (names != plain && names != withPicture)
        return fail(QStringLiteral("parts must be [file_pic,] cparam, bparam in that order; got %1").arg(names.join(',')));
    // The index of cparam: 0 without a picture, 1 behind one.
    int i = 0;
    if (names.size() == 3) {
        const FormPart& pic = d.parts[0];
        if (pic.fileName != QLatin1String("head.png") || pic.contentType != "image/png")
            return fail(QStringLiteral("file_pic must be head.png as image/png"));
        d.hasPicture = true;
        d.picture = pic.data;
        d.pictureFileName = pic.fileName;
        d.pictureContentType = pic.contentType;
        i = 1;
    }
    // Decodes one part into both its text and its JSON object. On failure why names the part.
    auto unscrambled = [&](const FormPart& part, QByteArray* text, QJsonObject* object) -> bool {
        QString error;
        const auto plainText = unscramble(part.data, key, mask, &error);
        if (!plainText) {
            why = part.name + QStringLiteral(": ") + error;
            return false;
        }
        *text = *plainText;
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(*plainText, &pe);
        // A parse error leaves a document that holds no object, so this one test covers broken
        // JSON and arrays alike.
        if (!doc.isObject()) {
            why = part.name + QStringLiteral(": not a JSON object");
            return false;
        }
        *object = doc.object();
        return true;
    };
    if (!unscrambled(d.parts[i], &d.commonText, &d.common) || !unscrambled(d.parts[i + 1], &d.businessText, &d.business))
        return fail(why);
    // The common parameters every client request carries.
    static const QStringList textKeys{"cid", "did", "pid", "vid", "msg", "aid", "model", "osvers", "screen", "clientver"};
    for (const QString& k : textKeys)
        if (!d.common.value(k).isString())
            return fail(QStringLiteral("common parameter %1 missing or not a text").arg(k));
    if (d.common.value("cid").toString() != QLatin1String("PNTXC7110") || d.common.value("pid").toString() != QLatin1String("10000"))
        return fail(QStringLiteral("common parameters cid/pid wrong"));
    for (const QString& k : {QStringLiteral("netstatus"), QStringLiteral("telecom")})
        if (!d.common.value(k).isDouble())
            return fail(QStringLiteral("common parameter %1 missing or not a number").arg(k));
    // woid may be absent, but must be a number if present. The same goes for mac and its pattern
    // below.
    if (d.common.contains("woid") && !d.common.value("woid").isDouble())
        return fail(QStringLiteral("woid must be a number"));
    if (d.common.contains("mac")) {
        const QString mac = d.common.value("mac").toString();
        static const QRegularExpression macPattern(QStringLiteral("^[0-9A-F]{12}$"));
        if (!macPattern.match(mac).hasMatch())
            return fail(QStringLiteral("mac must be 12 upper-case hex digits"));
    }
    // Looks at top-level values only; a null deeper inside passes.
    for (auto it = d.common.begin(); it != d.common.end(); ++it)
        if (it.value().isNull())
            return fail(QStringLiteral("common parameter %1 is null").arg(it.key()));
    for (auto it = d.business.begin(); it != d.business.end(); ++it)
        if (it.value().isNull())
            return fail(QStringLiteral("business parameter %1 is null").arg(it.key()));
    return d;
}

static QString safeRelativePath(const QString& path)
{
    // cleanPath resolves inner steps first: "a/../b" becomes "b", while "a/../../b" becomes "../b"
    // and is refused. An empty result tells the caller to refuse.
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty() || clean.startsWith(QLatin1String("..")) || clean.startsWith('/') || clean.contains(QLatin1String("/../")))
        return QString();
    return clean;
}

// Finds the reply for a request, trying in turn raw routes, files, queued replies, the handler and
// a fixture file. Raw routes and files come before decode(), because those requests are plain HTTP
// without scrambled parameters. The lock is taken in short sections and not held over a handler.
Reply FixtureService::answer(const HttpRequest& request)
{
    {
        QMutexLocker lock(&m_mutex);
        m_httpLog.append(request);
    }
    // Plain routes registered by stand-ins of outside services.
    // The longest prefix answers, so that the pages under "/web/apps/" are
    // not taken by the handler of all of "/web/"; of two alike, the later.
    RawHandler raw;
    {
        QMutexLocker lock(&m_mutex);
        // Below any length, so even an empty prefix can match.
        qsizetype matched = -1;
        for (const auto& [prefix, handler] : m_rawHandlers)
            if (request.path.startsWith(prefix) && prefix.size() >= matched) {
                raw = handler;
                matched = prefix.size();
            }
    }
    // Called with the lock released, so the handler can use the service's own locking methods.
    if (raw)
        return raw(request);

    if (request.path.startsWith(QLatin1String("/files/"))) {
        // Seven characters for "/files/", which leaves a path relative to each folder.
        const QString rel = safeRelativePath(request.path.mid(7));
        if (rel.isEmpty())
            return Reply::httpStatus(400, "bad file path");
        QStringList dirs;
        {
            QMutexLocker lock(&m_mutex);
            dirs = m_filesDirs;
            // The fixture folder goes last, so an added folder can override its files.
            dirs << m_fixtureRoot + QStringLiteral("/files");
        }
        for (const QString& dir : dirs) {
            QFile f(QDir(dir).filePath(rel));
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray type = QMimeDatabase().mimeTypeForFile(QFileInfo(f)).name().toUtf8();
                return Reply::raw(f.readAll(), type);
            }
        }
        return Reply::httpStatus(404, "no such file");
    }

    QString reason;
    const auto decoded = decode(request, &reason);
    if (!decoded) {
        QMutexLocker lock(&m_mutex);
        m_refusals.append(reason);
        return Reply::httpStatus(400, reason.toUtf8());
    }
    ServiceHandler handler;
    {
        QMutexLocker lock(&m_mutex);
        // Logged before a reply is chosen, so calls that end in 404 are counted too.
        m_log.append(*decoded);
        auto queued = m_queued.find(decoded->path);
        // A queue that has run empty stays in the map, hence the second test; the path then falls
        // back to its handler.
        if (queued != m_queued.end() && !queued->isEmpty())
            return queued->takeFirst();
        handler = m_handlers.value(decoded->path);
    }
    if (handler)
        return handler(*decoded);
    const QString rel = safeRelativePath(decoded->path);
    // A call to "user/login" reads service/user/login.json below the fixture root. The file is
    // opened anew for each call, so edits show without a restart.
    QFile f(fixtureRoot() + QStringLiteral("/service/") + rel + QStringLiteral(".json"));
    if (!rel.isEmpty() && f.open(QIODevice::ReadOnly))
        return Reply::jsonText(f.readAll());
    return Reply::httpStatus(404, "no fixture for " + decoded->path.toUtf8());
}

} // namespace fixture
