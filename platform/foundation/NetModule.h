#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

// Qt Network (with Kerberos, the proxy resolver and their libraries) lives
// in a module opened on first use: the first request, the hand-over channel
// once the first frame is up, the reachability watch. Nothing before the
// first frame needs it, so a start does not load it.
namespace platform::net {

struct Request {
    QByteArray method;  // GET, POST or any other verb
    QUrl url;
    QByteArray contentType;  // empty: no Content-Type header
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

// How a transfer ended.
struct Ended {
    int httpStatus = 0;  // 0 when no reply arrived
    QByteArray body;
    bool failed = false;          // the engine reported an error
    bool networkLayer = false;    // ... of the connection itself (not of the HTTP status or content)
    bool httpStatusError = false; // ... one that stands for the HTTP status (or none)
    int urlLoadingCode = 0;       // the URL-loading code of the error (kCancelledCode, ...)
    QString errorText;
};

struct TransferCallbacks {
    std::function<void(int httpStatus, qint64 contentLength)> head;  // length -1 when not announced
    std::function<void(qint64 done, qint64 total)> download;
    std::function<void(qint64 done, qint64 total)> upload;
    std::function<void(const Ended&)> finished;
};

// One request under way. Its callbacks come on the thread that made it.
// Destroying it aborts it without a word.
class Transfer {
public:
    virtual ~Transfer() = default;
    // Aborts; `finished` still reports the cancellation.
    virtual void abort() = 0;
    // No callback from now on, then aborts.
    virtual void abortSilently() = 0;
    virtual QByteArray rawHeader(const QByteArray& name) const = 0;
};

// One HTTP engine for one thread.
class Engine {
public:
    virtual ~Engine() = default;
    virtual std::unique_ptr<Transfer> send(const Request& request, TransferCallbacks callbacks) = 0;
};

enum class Redirects { Follow, HandBack };

// The local channel that hands addresses and pushes to the running client.
class ChannelServer {
public:
    virtual ~ChannelServer() = default;
    virtual bool isListening() const = 0;
};

class ReachabilityWatch {
public:
    enum class State { Disconnected, LocalOnly, Online };
    virtual ~ReachabilityWatch() = default;
    virtual State state() const = 0;
    virtual bool cellular() const = 0;
};

struct HandOverAnswer {
    bool connected = false;   // false: nobody listens on the name
    QString error;            // set when connected but the exchange failed
    QByteArray answer;        // the first line of the answer, trimmed
};

// What the module offers; its entry (C linkage) returns it.
struct Module {
    std::unique_ptr<Engine> (*createEngine)(Redirects redirects);
    // Listens on `name` (for this user only); each message line (at most
    // maxBytes with its newline) is answered "ok" (or "too long") and handed
    // to `received`. Null when it cannot listen.
    std::unique_ptr<ChannelServer> (*listen)(const QString& name, int maxBytes,
                                             std::function<void(const QByteArray& line)> received);
    // True when a client answers on `name` within the time.
    bool (*answersOn)(const QString& name, int timeoutMs);
    // Sends one line and reads the answer line.
    HandOverAnswer (*handOver)(const QString& name, const QByteArray& line, int timeoutMs);
    // The hardware addresses of the network interfaces other than the
    // loopback, in the system's order, as it writes them.
    QStringList (*hardwareAddresses)();
    // The system's reachability, when it has a backend for it; `changed`
    // is called on this thread when it changes.
    std::unique_ptr<ReachabilityWatch> (*watchReachability)(std::function<void()> changed);
};

using ModuleEntry = const Module* (*)();
inline constexpr const char* kModuleEntrySymbol = "bobowo_net_module";

// The module, opened on first call; null when it cannot be found.
const Module* module();

} // namespace platform::net
