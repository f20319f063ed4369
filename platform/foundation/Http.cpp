/*
 * Takes a request from Ready, perhaps through Waiting, to Executing and Finished, with the state
 * changes after set-up made on the main thread. start() hands the request to the network module's
 * engine; a reply, a cancel or a missing module then leads to finish(), which emits finished() and
 * posts the completion for a later turn. HttpOperationQueue uses that signal to free a slot and
 * start the next operation, and HttpActivity counts the ones executing.
 */
#include "platform/foundation/Http.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NetModule.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace platform {

namespace {

// Owns the engine; goes with the application object, before Qt's network
// internals do.
class EngineHolder : public QObject {
public:
    using QObject::QObject;
    std::unique_ptr<net::Engine> engine;
};

net::Engine* engine()
{
    // One engine for the main thread.
    static QPointer<EngineHolder> holder;
    // The QPointer turns null when the application object deletes the holder, so a later call
    // builds a new engine instead of using a dead one.
    if (!holder) {
        const net::Module* m = net::module();
        if (!m)
            return nullptr;
        holder = new EngineHolder(QCoreApplication::instance());
        holder->engine = m->createEngine(net::Redirects::Follow);
    }
    return holder->engine.get();
}

// Escapes the characters that would end the quoted header value or its line: a"b becomes a%22b.
QByteArray quoted(const QString& text)
{
    QByteArray out = text.toUtf8();
    out.replace("\"", "%22");
    out.replace("\r", "%0D");
    out.replace("\n", "%0A");
    return out;
}

} // namespace

HttpFormPart HttpFormPart::field(const QString& name, const QByteArray& data)
{
    return HttpFormPart{name, data, QString(), QString()};
}

HttpFormPart HttpFormPart::file(const QString& name, const QByteArray& data, const QString& fileName,
                                const QString& contentType)
{
    return HttpFormPart{name, data, fileName, contentType};
}

bool HttpError::isCancellation() const { return domain == kUrlLoadingDomain && code == kCancelledCode; }

// With boundary B, a field named a holding 1 becomes the line --B, the disposition line, an empty
// line, 1 and --B--, each ended by CRLF. An empty list gives only the closing line.
QByteArray buildMultipartBody(const QList<HttpFormPart>& parts, const QByteArray& boundary)
{
    QByteArray body;
    for (const HttpFormPart& part : parts) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + quoted(part.name) + "\"";
        // Null, not empty, marks a plain field: a file name that is empty but not null still
        // writes a filename and a Content-Type, with octet-stream as the default type. A field
        // without a type gets no Content-Type line.
        if (!part.fileName.isNull()) {
            body += "; filename=\"" + quoted(part.fileName) + "\"\r\n";
            body += "Content-Type: "
                    + (part.contentType.isEmpty() ? QByteArray("application/octet-stream") : part.contentType.toUtf8())
                    + "\r\n";
        } else {
            body += "\r\n";
            if (!part.contentType.isEmpty())
                body += "Content-Type: " + part.contentType.toUtf8() + "\r\n";
        }
        body += "\r\n";
        body += part.data;
        body += "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

// --- HttpOperation -------------------------------------------------------

HttpOperation::HttpOperation(const QByteArray& method, const QUrl& url, const QByteArray& body,
                             const QByteArray& contentType)
    : m_method(method)
    , m_url(url)
    , m_body(body)
    , m_contentType(contentType)
{
    // Replies and completions belong to the main thread, wherever it was built.
    if (QCoreApplication::instance() && !isMainThread())
        moveToThread(QCoreApplication::instance()->thread());
}

HttpOperation::~HttpOperation() = default;

HttpOperationPtr HttpOperation::request(const QByteArray& method, const QUrl& url, const QByteArray& body,
                                        const QByteArray& contentType)
{
    HttpOperationPtr op(new HttpOperation(method, url, body, contentType));
    // Lets the operation hand out shared ownership of itself later without owning itself from the
    // start.
    op->m_weakSelf = op;
    return op;
}

HttpOperationPtr HttpOperation::multipartPost(const QUrl& url, const QList<HttpFormPart>& parts)
{
    // Padding keeps the boundary the same length for any random value: 255 gives
    // Boundary+00000000000000FF.
    const QByteArray boundary =
        "Boundary+" + QByteArray::number(QRandomGenerator::global()->generate64(), 16).toUpper().rightJustified(16, '0');
    return request("POST", url, buildMultipartBody(parts, boundary), "multipart/form-data; boundary=" + boundary);
}

HttpOperationPtr HttpOperation::get(const QUrl& url) { return request("GET", url); }

void HttpOperation::setCompletion(Success success, Failure failure)
{
    m_success = std::move(success);
    m_failure = std::move(failure);
}

void HttpOperation::setUploadProgress(Progress progress) { m_uploadProgress = std::move(progress); }
void HttpOperation::setDownloadProgress(Progress progress) { m_downloadProgress = std::move(progress); }

void HttpOperation::setHeader(const QByteArray& name, const QByteArray& value) { m_headers.append({name, value}); }

QByteArray HttpOperation::responseHeader(const QByteArray& name) const
{
    return m_transfer ? m_transfer->rawHeader(name) : QByteArray();
}

int HttpOperation::runningCount() { return HttpActivity::instance().runningCount(); }

void HttpOperation::start()
{
    if (isMainThread()) {
        startOnMain();
        return;
    }
    // The block holds a strong pointer, so the operation outlives the wait for the main loop even
    // if the caller lets go of it.
    asyncMain([self = m_weakSelf.lock()] {
        if (self)
            self->startOnMain();
    });
}

void HttpOperation::startOnMain()
{
    if (m_state != State::Ready && m_state != State::Waiting)
        return;
    // The operation owns itself until finish(), since the callbacks below capture a bare this and
    // the caller may keep no pointer.
    m_keepAlive = m_weakSelf.lock();
    m_state = State::Executing;
    HttpActivity::instance().change(+1);

    net::Request request{m_method, m_url, m_contentType, m_headers, m_body};
    net::TransferCallbacks callbacks;
    callbacks.head = [this](int status, qint64 length) {
        m_status = status;
        m_expectedLength = length;
    };
    callbacks.download = [this](qint64 done, qint64 total) {
        // When the transfer knows no total, the length from the reply's head is used: 100 done,
        // total -1 and an announced 400 is reported as 100 of 400. Without an announced length the
        // total stays -1.
        if (m_downloadProgress && m_state == State::Executing)
            m_downloadProgress(done, total >= 0 ? total : m_expectedLength);
    };
    callbacks.upload = [this](qint64 done, qint64 total) {
        if (m_uploadProgress && m_state == State::Executing && total > 0)
            m_uploadProgress(done, total);
    };
    callbacks.finished = [this](const net::Ended& ended) { onReplyFinished(ended); };
    net::Engine* e = engine();
    // The state is already Executing here, so finish() lowers the running count raised above, and
    // the failure still arrives on a later turn.
    if (!e) {
        HttpError error;
        error.domain = kUrlLoadingDomain;
        error.code = kUnknownErrorCode;
        error.description = QStringLiteral("the network module is missing");
        finish(&error);
        return;
    }
    m_transfer = e->send(request, std::move(callbacks));
}

void HttpOperation::cancel()
{
    if (isMainThread()) {
        cancelOnMain();
        return;
    }
    asyncMain([self = m_weakSelf.lock()] {
        if (self)
            self->cancelOnMain();
    });
}

// Also ends an operation that was never sent: there is no transfer to abort then, and finish()
// leaves the running count alone.
void HttpOperation::cancelOnMain()
{
    if (m_state == State::Finished)
        return;
    m_cancelled = true;
    // Nothing of the reply may reach the completions after a cancel.
    if (m_transfer)
        m_transfer->abortSilently();
    HttpError e;
    e.domain = kUrlLoadingDomain;
    e.code = kCancelledCode;
    e.httpStatus = m_status;
    e.description = QStringLiteral("cancelled");
    finish(&e);
}

void HttpOperation::onReplyFinished(const net::Ended& ended)
{
    if (m_state != State::Executing)
        return;
    m_status = ended.httpStatus;
    m_data = ended.body;
    if (!ended.failed && m_status >= 200 && m_status <= 299) {
        finish(nullptr);
        return;
    }
    HttpError e;
    e.httpStatus = m_status;
    // Tells a bad status from a broken transfer. A 404 flagged as a status error gives
    // kHttpStatusDomain with -1011; a failure not flagged so, after a 200 head, keeps httpStatus
    // 200 but carries the engine's own code.
    if (m_status != 0 && ended.httpStatusError) {
        e.domain = kHttpStatusDomain;
        e.code = kBadServerResponseCode;
        e.description = QStringLiteral("HTTP status %1").arg(m_status);
    } else {
        e.domain = kUrlLoadingDomain;
        e.code = ended.urlLoadingCode;
        e.description = ended.errorText;
    }
    finish(&e);
}

void HttpOperation::finish(const HttpError* error)
{
    if (m_state == State::Finished)
        return;
    // Holds the operation through the signal below, whose slots may drop the last outside pointer,
    // as the queue does in onFinished().
    const HttpOperationPtr self = m_weakSelf.lock();
    // Must be read before the state changes: only an operation that reached Executing has raised
    // the running count.
    const bool wasExecuting = m_state == State::Executing;
    m_state = State::Finished;
    if (error)
        m_error = *error;
    if (wasExecuting)
        HttpActivity::instance().change(-1);
    // State, error and count are final by now, so slots see the finished operation. A queue may
    // start its next operation in here, before this one's completion runs.
    Q_EMIT finished();

    // Completions run on a later turn of the main loop, like the callers of the
    // original client expect: cancel() returns before the failure runs.
    Success success = std::move(m_success);
    Failure failure = std::move(m_failure);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly. Dropping
    // the callbacks also frees what they captured, which may include a pointer to this very
    // operation.
    m_success = nullptr;
    m_failure = nullptr;
    m_uploadProgress = nullptr;
    m_downloadProgress = nullptr;
    HttpOperationPtr keep = std::move(m_keepAlive);
    m_keepAlive.reset();
    const bool ok = error == nullptr;
    asyncMain([self, keep, ok, success = std::move(success), failure = std::move(failure)] {
        HttpOperation* op = self ? self.get() : keep.get();
        if (!op)
            return;
        if (ok) {
            if (success)
                success(*op, op->m_data);
        } else if (failure) {
            failure(*op, op->m_error);
        }
    });
}

// --- HttpOperationQueue --------------------------------------------------

HttpOperationQueue::HttpOperationQueue(int maxConcurrent, QObject* parent)
    : QObject(parent)
    , m_max(qMax(1, maxConcurrent))
{
}

HttpOperationQueue::~HttpOperationQueue()
{
    // Disconnecting comes first because cancel() emits finished() at once on the main thread and
    // would re-enter onFinished() during destruction. Running operations carry on without the
    // queue, held by m_keepAlive.
    for (const HttpOperationPtr& op : m_running + m_waiting)
        op->disconnect(this);
    // Waiting operations would never start: end them through their failure.
    const auto waiting = m_waiting;
    m_waiting.clear();
    for (const HttpOperationPtr& op : waiting)
        op->cancel();
}

void HttpOperationQueue::setMaxConcurrentOperationCount(int count)
{
    // A lower limit stops nothing already running: with three running and a new limit of 1,
    // nothing starts until all three have ended.
    m_max = qMax(1, count);
    pump();
}

bool HttpOperationQueue::addOperation(const HttpOperationPtr& op)
{
    if (!op || op->state() != HttpOperation::State::Ready)
        return false;
    // Marking it Waiting makes a second add, to this queue or another, fail the Ready check.
    op->m_state = HttpOperation::State::Waiting;
    m_waiting.append(op);
    // The connection belongs to the operation, so capturing a shared pointer in it would make the
    // operation keep itself alive.
    HttpOperation* raw = op.get();
    connect(raw, &HttpOperation::finished, this, [this, raw] { onFinished(raw); });
    pump();
    return true;
}

void HttpOperationQueue::cancelAllOperations()
{
    // A copy is needed because each cancel() changes both lists through onFinished(). With a limit
    // of 1, cancelling running A starts waiting B, which the loop then cancels in turn.
    const auto all = m_running + m_waiting;
    for (const HttpOperationPtr& op : all)
        op->cancel();
}

void HttpOperationQueue::pump()
{
    while (m_running.size() < m_max && !m_waiting.isEmpty()) {
        HttpOperationPtr next = m_waiting.takeFirst();
        // Listed before start(), which can finish at once when the module is missing; onFinished()
        // then has to find it in m_running.
        m_running.append(next);
        next->start();
    }
}

void HttpOperationQueue::onFinished(HttpOperation* op)
{
    auto drop = [op](QList<HttpOperationPtr>& list) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.at(i).get() == op) {
                list.removeAt(i);
                return true;
            }
        }
        return false;
    };
    op->disconnect(this);
    // An operation cancelled while it waited is not in the running list, so the waiting list is
    // searched next.
    if (!drop(m_running))
        drop(m_waiting);
    pump();
}

// --- HttpActivity --------------------------------------------------------

HttpActivity& HttpActivity::instance()
{
    static HttpActivity activity;
    return activity;
}

// Called with +1 on entering Executing and -1 on leaving it, so the count returns to zero when
// nothing runs.
void HttpActivity::change(int delta)
{
    m_count += delta;
    Q_EMIT runningCountChanged(m_count);
}

} // namespace platform
