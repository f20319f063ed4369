/*
 * Uploads files to a video cloud over HTTP and handles its tokens, play addresses and cancels. For
 * an upload the client starts a job on a thread of its own, reaches it with queued calls, and
 * turns the signals that come back into callbacks on the client's thread. A job is a chain of
 * requests: the reply to begin or to a part sends the next part or the finish. The client's table
 * of jobs is keyed by a provisional name until the begin reply brings the file id, and an ended
 * job leaves it through endJob.
 */
#include "platform/vendors/VideoCloud.h"

#include "platform/vendors/OutsideConfig.h"
#include "platform/vendors/VideoCloudUpload.h"

#include <QFileInfo>
#include <QThread>
#include <QUrlQuery>

namespace platform::vendors {

namespace {

QUrl withQuery(const QUrl& base, const QString& path, const QList<QPair<QString, QString>>& query)
{
    QString b = base.toString();
    // The paths passed in start with a slash, so a base ending in "/vcop/" would otherwise give
    // "/vcop//file/urls".
    while (b.endsWith(QLatin1Char('/')))
        b.chop(1);
    QUrl url(b + path);
    QUrlQuery q;
    // Values are encoded before QUrlQuery sees them, because it would keep a plus sign as it is
    // and read "%41" in a value as an escape. A description "a+b&c" travels as "a%2Bb%26c".
    for (const auto& [k, v] : query)
        q.addQueryItem(k, QString::fromUtf8(QUrl::toPercentEncoding(v)));
    url.setQuery(q);
    return url;
}

} // namespace

// ---------------------------------------------------------------- the job

UploadJob::UploadJob(Setup setup) : m_setup(std::move(setup)) {}
UploadJob::~UploadJob() = default;

QUrl UploadJob::call(const QString& path, const QList<QPair<QString, QString>>& query) const
{
    return withQuery(m_setup.endpoint, path, query);
}

void UploadJob::start()
{
    // Created here and not in the constructor, which runs on the client's thread; start runs on
    // the job's thread, whose event loop then serves the replies.
    m_http = new OutsideHttp(this);
    m_file.setFileName(m_setup.filePath);
    if (!m_file.open(QIODevice::ReadOnly)) {
        fail({kVideoCloudFileError, QStringLiteral("cannot read ") + m_setup.filePath});
        return;
    }
    // The size is taken once. It is announced to the cloud, decides when the parts are done and is
    // the divisor for progress.
    m_size = m_file.size();
    const QList<QPair<QString, QString>> query = {
        {QStringLiteral("access_token"), m_setup.accessToken},
        {QStringLiteral("file_name"), m_setup.metadata.value(QStringLiteral("file_name")).toString()},
        {QStringLiteral("description"), m_setup.metadata.value(QStringLiteral("description")).toString()},
        {QStringLiteral("file_type"), m_setup.fileType},
        {QStringLiteral("file_size"), QString::number(m_size)}};
    m_http->postBytes(call(QStringLiteral("/upload/begin"), query), QByteArray(), [this](const OutsideReply& reply) {
        QJsonObject json;
        if (!accepted(reply, &json))
            return;
        m_fileId = json.value(QStringLiteral("data")).toObject().value(QStringLiteral("file_id")).toString();
        // Without an id no later request could name the upload, so the job ends before started is
        // emitted and the client still finds it under its provisional key.
        if (m_fileId.isEmpty())
            return fail({kVideoCloudBadReply, QStringLiteral("no file id")});
        Q_EMIT started(m_fileId);
        report(0.0);
        next();
    });
}

// The transport is judged before the code, since a broken transfer leaves no code worth reading. A
// reply without any code counts as a bad reply; a refused one keeps the cloud's own code and
// message.
bool UploadJob::accepted(const OutsideReply& reply, QJsonObject* json)
{
    *json = reply.json();
    const QString code = json->value(QStringLiteral("code")).toString();
    if (reply.transportError) {
        fail({kVideoCloudNetworkError, reply.errorText});
        return false;
    }
    if (code != kVideoCloudOk) {
        fail({code.isEmpty() ? kVideoCloudBadReply : code, json->value(QStringLiteral("msg")).toString()});
        return false;
    }
    return true;
}

void UploadJob::report(double fraction)
{
    // Progress only ever rises.
    if (fraction <= m_lastProgress)
        return;
    // The field starts at -1, so the first report of 0.0 passes the test above and is emitted.
    m_lastProgress = fraction;
    Q_EMIT progressed(fraction);
}

// One slot is enough for what is held: the requests form a single chain, so at most one
// continuation waits. A later step replaces the one stored.
void UploadJob::unlessCancelling(std::function<void()> step)
{
    if (m_cancelsAsked > 0)
        m_held = std::move(step);
    else
        step();
}

// Sends one part or ends the chain. The tests are ordered: an ended job does nothing, a cancel
// being asked parks the whole step, a wanted pause stops before anything is read, and only then
// does the offset decide between another part and finish. An empty file goes straight to finish,
// as 0 >= 0.
void UploadJob::next()
{
    if (m_over)
        return;
    if (m_cancelsAsked > 0) {
        // What is held is next itself and not a part already read, so after a refused cancel the
        // pause flag, the offset and a renewed token are looked at afresh.
        m_held = [this] { next(); };
        return;
    }
    if (m_pauseWanted) {
        m_paused = true;
        Q_EMIT paused();
        return;
    }
    if (m_offset >= m_size) {
        finish();
        return;
    }
    // The position is set from the acknowledged offset each time, so what is read does not depend
    // on where an earlier read left the file.
    if (!m_file.seek(m_offset))
        return fail({kVideoCloudFileError, m_file.errorString()});
    const QByteArray bytes = m_file.read(m_setup.partSize);
    // The offset is still below the size taken at the start, so an empty read means the bytes are
    // no longer there. Going on would send empty parts without ever moving the offset.
    if (bytes.isEmpty())
        return fail({kVideoCloudFileError, QStringLiteral("the file became shorter")});
    const QList<QPair<QString, QString>> query = {{QStringLiteral("access_token"), m_setup.accessToken},
                                                  {QStringLiteral("file_id"), m_fileId},
                                                  {QStringLiteral("offset"), QString::number(m_offset)},
                                                  {QStringLiteral("part"), QString::number(m_part)}};
    // Kept by value for the progress callback. With a size of 200000 and a base of 65536, 32768
    // bytes sent give 0.99 * 98304 / 200000, about 0.487.
    const qint64 base = m_offset;
    const qint64 length = bytes.size();
    m_inFlight = m_http->postBytes(
        call(QStringLiteral("/upload/part"), query), bytes,
        [this, length](const OutsideReply& reply) {
            m_inFlight = 0;
            // A cancel the cloud granted may have ended the job while this part was under way; its
            // reply must then neither move the offset nor emit anything.
            if (m_over)
                return;
            QJsonObject json;
            if (!accepted(reply, &json))
                return;
            // Offset and part number move together, and only once the cloud has accepted the part.
            // They go by the bytes really read, so a short last part lands exactly on the end.
            m_offset += length;
            ++m_part;
            // An acknowledged 131072 of 200000 reports 0.655. The next part's first bytes then
            // compute about 0.649, which report drops as not rising.
            if (m_size > 0)
                report(double(m_offset) / double(m_size));
            next();
        },
        [this, base](qint64 sent, qint64) {
            // Bytes on their way count a little less than acknowledged ones.
            if (m_size > 0 && sent > 0)
                report(0.99 * double(base + sent) / double(m_size));
        });
}

// Closes the upload at the cloud. Only a transport error fails the job here: a refused code still
// arrives through completed, inside the result, so the receiver has to read "code" there.
void UploadJob::finish()
{
    const QList<QPair<QString, QString>> query = {{QStringLiteral("access_token"), m_setup.accessToken},
                                                  {QStringLiteral("file_id"), m_fileId}};
    m_inFlight = m_http->postBytes(call(QStringLiteral("/upload/finish"), query), QByteArray(), [this](const OutsideReply& reply) {
        m_inFlight = 0;
        if (m_over)
            return;
        const QJsonObject json = reply.json();
        const QString code = json.value(QStringLiteral("code")).toString();
        if (reply.transportError)
            return fail({kVideoCloudNetworkError, reply.errorText});
        QJsonObject result = json.value(QStringLiteral("data")).toObject();
        result.insert(QStringLiteral("code"), code.isEmpty() ? kVideoCloudBadReply : code);
        // The cloud's data is extended with the id and the code, overwriting fields of the same
        // name, so the result can be judged without the outer reply.
        result.insert(QStringLiteral("file_id"), m_fileId);
        // A cancel being asked decides first whether the file is still wanted.
        unlessCancelling([this, result] {
            // Tested again because the step may run much later than the reply that made it, when a
            // cancel has been answered in between.
            if (m_over)
                return;
            m_over = true;
            report(1.0);
            Q_EMIT completed(m_fileId, result);
        });
    });
}

// Setting m_over before emitting makes the ending unique: later replies and steps see it and stop.
// While a cancel is being asked the failure waits, and a granted cancel discards it.
void UploadJob::fail(const VideoCloudError& error)
{
    unlessCancelling([this, error] {
        if (m_over)
            return;
        m_over = true;
        Q_EMIT failed(error);
    });
}

void UploadJob::pause()
{
    if (m_over || m_paused)
        return;
    m_pauseWanted = true;
    // With nothing in flight there is no reply to lead into next, so the pause is confirmed here.
    // During the begin request the file id is still empty, and the confirmation is left to next
    // once that reply has come.
    if (!m_inFlight && !m_fileId.isEmpty()) {
        m_paused = true;
        Q_EMIT paused();
    }
}

void UploadJob::resume(const QString& accessToken)
{
    if (m_over)
        return;
    // An empty token means no news and leaves the one in use; a fresh one applies from the next
    // request on.
    if (!accessToken.isEmpty())
        m_setup.accessToken = accessToken;
    m_pauseWanted = false;
    // The chain is restarted only if it had really stopped. If a part is still in flight, clearing
    // the wish is enough; calling next as well would send the same offset twice.
    if (m_paused) {
        m_paused = false;
        next();
    }
}

void UploadJob::cancel(int serial, const QString& accessToken)
{
    if (m_over) {
        Q_EMIT cancelled(serial, false, {kVideoCloudNoSuchUpload, QStringLiteral("the upload has ended")});
        return;
    }
    // The part in flight goes on: aborted, the cloud may hold it already and a
    // refused cancel could not send it again.
    ++m_cancelsAsked;
    if (!accessToken.isEmpty())
        m_setup.accessToken = accessToken;
    const QList<QPair<QString, QString>> query = {{QStringLiteral("access_token"), m_setup.accessToken},
                                                  {QStringLiteral("file_id"), m_fileId}};
    m_http->postBytes(call(QStringLiteral("/upload/cancel"), query), QByteArray(), [this, serial](const OutsideReply& reply) {
        // Counted down on any answer. With two cancels asked, the first refusal leaves 1 and the
        // held step keeps waiting for the second.
        --m_cancelsAsked;
        QJsonObject json;
        const VideoCloudError error = VideoCloudClient::errorOf(reply, &json);
        const bool ok = error.code.isEmpty();
        if (ok && !m_over) {
            // The ending is marked before the abort, so a callback the abort may trigger finds the
            // job over and does nothing.
            m_over = true;
            m_held = nullptr;
            if (const int inFlight = std::exchange(m_inFlight, 0))
                m_http->abort(inFlight);
        }
        // Emitted before the held step runs, so the client hears the answer to the cancel ahead of
        // a completed or failed that the step may emit. The other way round, endJob would already
        // have answered that cancel as ended.
        Q_EMIT cancelled(serial, ok, error);
        // Refused: the upload goes on where it stood.
        if (m_cancelsAsked == 0 && m_held)
            std::exchange(m_held, nullptr)();
    });
}

// ---------------------------------------------------------------- the client

VideoCloudClient::VideoCloudClient(const QString& appKey, const QString& appSecret, QObject* parent)
    : QObject(parent), m_appKey(appKey), m_appSecret(appSecret), m_http(new OutsideHttp(this))
{
    // The error type travels in queued signals between threads, which needs it registered. The
    // signals spell it without its namespace, hence the second name.
    qRegisterMetaType<VideoCloudError>("platform::vendors::VideoCloudError");
    qRegisterMetaType<VideoCloudError>("VideoCloudError");
}

VideoCloudClient::~VideoCloudClient()
{
    // Works on a copy with the table already emptied. For each job the order matters: the loop is
    // told to quit and waited for, and only when its thread no longer runs are the job and the
    // thread deleted from here.
    const auto jobs = m_jobs;
    m_jobs.clear();
    for (const Running& r : jobs) {
        if (r.job)
            disconnect(r.job, nullptr, this, nullptr);
        r.thread->quit();
        r.thread->wait();
        delete r.job;
        delete r.thread;
    }
    // These threads were told to quit in endJob. Those already deleted read as null; the others
    // are waited for, since destroying a running QThread aborts the program.
    for (const QPointer<QThread>& thread : std::exchange(m_ending, {})) {
        if (!thread)
            continue;
        thread->wait();
        delete thread;
    }
}

QUrl VideoCloudClient::endpoint() const
{
    return m_endpoint.isValid() ? m_endpoint : outsideUrl(QStringLiteral("/vcop"));
}

QUrl VideoCloudClient::call(const QString& path, const QList<QPair<QString, QString>>& query) const
{
    return withQuery(endpoint(), path, query);
}

// An empty code in the returned error means success, and callers test just that. On a transport
// error json is left untouched, so reading fields from it gives empty values.
VideoCloudError VideoCloudClient::errorOf(const OutsideReply& reply, QJsonObject* json)
{
    if (reply.transportError)
        return {kVideoCloudNetworkError, reply.errorText};
    *json = reply.json();
    const QString code = json->value(QStringLiteral("code")).toString();
    if (code.isEmpty())
        return {kVideoCloudBadReply, QStringLiteral("unreadable reply")};
    if (code != kVideoCloudOk)
        return {code, json->value(QStringLiteral("msg")).toString()};
    return {};
}

void VideoCloudClient::getData(const QString& path, const QList<QPair<QString, QString>>& query,
                               std::function<void(const VideoCloudError&, const QJsonObject&)> done)
{
    // The pointer turns null when the client is destroyed, so done is not called after that. This
    // is what lets the callers' callbacks capture the bare client.
    QPointer<VideoCloudClient> self(this);
    m_http->get(call(path, query), [self, done](const OutsideReply& reply) {
        if (!self)
            return;
        QJsonObject json;
        const VideoCloudError error = errorOf(reply, &json);
        done(error, json.value(QStringLiteral("data")).toObject());
    });
}

void VideoCloudClient::authCall(const QString& path, const QUrlQuery& form, AuthSuccess success, Failure failure)
{
    QPointer<VideoCloudClient> self(this);
    m_http->postForm(call(path), form, [self, success, failure](const OutsideReply& reply) {
        if (!self)
            return;
        QJsonObject json;
        const VideoCloudError error = errorOf(reply, &json);
        if (!error.code.isEmpty()) {
            if (failure)
                failure(self->m_appKey, error);
            return;
        }
        const QJsonObject data = json.value(QStringLiteral("data")).toObject();
        // The tokens and the expiry are stored before success is called, so the callback can start
        // an upload at once. After a failure the earlier ones stay.
        self->m_accessToken = data.value(QStringLiteral("access_token")).toString();
        self->m_refreshToken = data.value(QStringLiteral("refresh_token")).toString();
        self->m_expiry = data.value(QStringLiteral("expires_in")).toVariant();
        if (success)
            success(self->m_appKey, data);
    });
}

void VideoCloudClient::authorize(AuthSuccess success, Failure failure)
{
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("client_id"), m_appKey);
    form.addQueryItem(QStringLiteral("client_secret"), m_appSecret);
    authCall(QStringLiteral("/oauth2/authorize"), form, std::move(success), std::move(failure));
}

void VideoCloudClient::refresh(const QString& refreshToken, AuthSuccess success, Failure failure)
{
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("client_id"), m_appKey);
    // The token used is the one passed in, not the one the client holds, and the application
    // secret is not sent.
    form.addQueryItem(QStringLiteral("refresh_token"), refreshToken);
    authCall(QStringLiteral("/oauth2/refresh"), form, std::move(success), std::move(failure));
}

void VideoCloudClient::upload(const QString& filePath, const QString& fileType, const QJsonObject& metadata, int threads,
                              WillStart willStart, Progress progress, Complete complete, Failure failure)
{
    Q_UNUSED(threads);
    // The job gets a snapshot. A later change of endpoint or part size does not reach it; a new
    // token does, carried by resume or cancel.
    UploadJob::Setup setup{endpoint(), m_accessToken, filePath, fileType, metadata, m_partSize};
    // Made without a parent, since an object with a parent cannot be moved to another thread. The
    // client deletes it itself.
    auto* job = new UploadJob(std::move(setup));
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("video-cloud-upload"));
    job->moveToThread(thread);
    // Until the cloud names the file, the job is known by a provisional key.
    const QString provisional = QStringLiteral("pending:%1").arg(quintptr(job));
    const Running running{job, thread};
    m_jobs.insert(provisional, running);
    // Shared by the handlers below: when started renames the entry to the file id, the others find
    // it under the new name. Their own copies would go on looking for the provisional key.
    auto key = std::make_shared<QString>(provisional);
    const QString identity = m_appKey;

    // With the client as context and the job on another thread, the handlers are queued to the
    // client's thread, so m_jobs needs no lock. They are connected before the thread starts, so no
    // signal is missed.
    connect(job, &UploadJob::started, this, [this, key, willStart, identity](const QString& fileId) {
        m_jobs.insert(fileId, m_jobs.take(*key));
        *key = fileId;
        if (willStart)
            willStart(identity, fileId);
    });
    connect(job, &UploadJob::progressed, this, [progress, identity](double f) {
        if (progress)
            progress(identity, f);
    });
    connect(job, &UploadJob::completed, this, [this, key, complete](const QString& fileId, const QJsonObject& result) {
        // The job leaves the table first and the id is remembered before the callback, so a cancel
        // called from complete already takes the route for uploaded files.
        endJob(*key);
        m_uploaded.insert(fileId);
        if (complete)
            complete(fileId, result);
    });
    connect(job, &UploadJob::failed, this, [this, key, failure, identity](const VideoCloudError& error) {
        endJob(*key);
        if (failure)
            failure(identity, error);
    });
    connect(job, &UploadJob::cancelled, this,
            [this, key, cancels = running.cancels](int serial, bool ok, const VideoCloudError& error) {
                // Taken out before endJob, which answers all entries still in the hash with a
                // failure; left there, a granted cancel would be answered twice.
                const Cancel asked = cancels->take(serial);
                if (ok)
                    endJob(*key);
                if (ok && asked.success)
                    asked.success();
                else if (!ok && asked.failure)
                    asked.failure(error);
            });
    thread->start();
    // Queued, so start runs in the new thread's event loop and not on the caller's thread.
    QMetaObject::invokeMethod(job, &UploadJob::start, Qt::QueuedConnection);
}

// Takes a job out of the table and winds down its thread without waiting for it. A second call
// with the same key finds a default entry without a thread and returns.
void VideoCloudClient::endJob(const QString& fileId)
{
    const Running r = m_jobs.take(fileId);
    if (!r.thread)
        return;
    if (r.job) {
        disconnect(r.job, nullptr, this, nullptr);
        r.job->deleteLater(); // on its own thread, before the loop ends
    }
    r.thread->quit();
    connect(r.thread, &QThread::finished, r.thread, &QObject::deleteLater);
    // Threads that have deleted themselves read as null here and are dropped, which keeps the list
    // from growing with the uploads; the rest are left for the destructor.
    m_ending.removeAll(nullptr);
    m_ending.append(r.thread);
    // Cancels the job can no longer answer.
    const auto unanswered = std::exchange(*r.cancels, {});
    // The hash was emptied before this loop, so a callback that calls back into the client does
    // not disturb the iteration.
    for (const Cancel& c : unanswered)
        if (c.failure)
            c.failure({kVideoCloudNoSuchUpload, QStringLiteral("the upload has ended")});
}

void VideoCloudClient::pause(const QString& fileId, Done success, ErrorOnly failure)
{
    const Running r = m_jobs.value(fileId);
    if (!r.job) {
        if (failure)
            failure({kVideoCloudNoSuchUpload, QStringLiteral("no such upload")});
        return;
    }
    // The handle is shared so that the handler can disconnect itself: it answers one pause, and a
    // later one does not call this success again.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(r.job, &UploadJob::paused, this, [connection, success] {
        disconnect(*connection);
        if (success)
            success();
    });
    QMetaObject::invokeMethod(r.job, &UploadJob::pause, Qt::QueuedConnection);
}

void VideoCloudClient::resume(const QString& fileId, Done success, ErrorOnly failure)
{
    const Running r = m_jobs.value(fileId);
    if (!r.job) {
        if (failure)
            failure({kVideoCloudNoSuchUpload, QStringLiteral("no such upload")});
        return;
    }
    // Hands over the client's present token, so an upload paused under an old one goes on with the
    // new. Success follows at once, without waiting for the job.
    QMetaObject::invokeMethod(r.job, "resume", Qt::QueuedConnection, Q_ARG(QString, m_accessToken));
    if (success)
        success();
}

void VideoCloudClient::cancel(const QString& fileId, Done success, ErrorOnly failure)
{
    const Running r = m_jobs.value(fileId);
    if (!r.job) {
        if (!m_uploaded.contains(fileId)) {
            if (failure)
                failure({kVideoCloudNoSuchUpload, QStringLiteral("no such upload")});
            return;
        }
        // Uploaded already, or by an earlier job: the cloud still holds the
        // file, and only it can drop it.
        QPointer<VideoCloudClient> self(this);
        const QList<QPair<QString, QString>> query = {{QStringLiteral("access_token"), m_accessToken},
                                                      {QStringLiteral("file_id"), fileId}};
        m_http->postBytes(call(QStringLiteral("/upload/cancel"), query), QByteArray(),
                          [self, fileId, success, failure](const OutsideReply& reply) {
                              if (!self)
                                  return;
                              QJsonObject json;
                              const VideoCloudError error = errorOf(reply, &json);
                              if (error.code.isEmpty()) {
                                  // Forgotten only once the cloud agrees. After a refusal the id
                                  // stays and the cancel can be asked again; after a success
                                  // another cancel reports no such upload.
                                  self->m_uploaded.remove(fileId);
                                  if (success)
                                      success();
                              } else if (failure) {
                                  failure(error);
                              }
                          });
        return;
    }
    // Refused, the upload goes on and still reports its own ending.
    const int serial = ++m_cancelSerial;
    // Stored before the call is queued, so the answer finds its callbacks. The serial keeps
    // several cancels of one upload apart.
    r.cancels->insert(serial, {std::move(success), std::move(failure)});
    QMetaObject::invokeMethod(r.job, "cancel", Qt::QueuedConnection, Q_ARG(int, serial),
                              Q_ARG(QString, m_accessToken));
}

void VideoCloudClient::fetchPlayAddresses(const QString& fileId, const QString& fileType,
                                          std::function<void(const QString&, const QJsonObject&)> success,
                                          ErrorOnly failure)
{
    getData(QStringLiteral("/file/urls"),
            {{QStringLiteral("access_token"), m_accessToken},
             {QStringLiteral("file_id"), fileId},
             {QStringLiteral("file_type"), fileType}},
            [this, success, failure](const VideoCloudError& error, const QJsonObject& data) {
                if (!error.code.isEmpty()) {
                    if (failure)
                        failure(error);
                } else if (success) {
                    success(m_appKey, data);
                }
            });
}

void VideoCloudClient::fetchTrueAddress(const QString& virtualUrl, const QString& fileId,
                                        std::function<void(const QString&, const QString&)> success, ErrorOnly failure)
{
    getData(QStringLiteral("/file/resolve"),
            {{QStringLiteral("access_token"), m_accessToken},
             {QStringLiteral("file_id"), fileId},
             {QStringLiteral("vurl"), virtualUrl}},
            [this, success, failure](const VideoCloudError& error, const QJsonObject& data) {
                const QString address = data.value(QStringLiteral("url")).toString();
                if (!error.code.isEmpty() || address.isEmpty()) {
                    // A reply accepted by the cloud but without an address is turned into a
                    // bad-reply error, so success is not called with an empty text.
                    if (failure)
                        failure(error.code.isEmpty() ? VideoCloudError{kVideoCloudBadReply, QStringLiteral("no address")}
                                                     : error);
                } else if (success) {
                    success(m_appKey, address);
                }
            });
}

void VideoCloudClient::logout(Done done)
{
    // Purely local: no request is sent, and running jobs keep the token copied into their setup. A
    // resume afterwards passes an empty token, which the job ignores.
    m_accessToken.clear();
    m_refreshToken.clear();
    m_expiry = QVariant();
    if (done)
        done();
}

} // namespace platform::vendors
