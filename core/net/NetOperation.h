#pragma once
#include "core/session/ServiceReply.h"
#include "platform/foundation/Http.h"

#include <QImage>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// Every call to the service goes through here: the common parameters and the
// session's credentials are added, both parameter sets are written as JSON,
// scrambled and posted as a multipart form to "<base>/<path>.json?cp=0&re=0&ke=<key>";
// the reply is read as JSON after its 20-byte prefix, with the result code
// from "bstatus"/"code".
class NetOperation {
public:
    // (request, reply, result code); the reply is the parsed JSON after the
    // prefix (a dictionary as a rule), converted to values only as read. A
    // callback taking `const QVariant&` gets the whole reply converted.
    using Success = std::function<void(platform::HttpOperation& op, const ServiceReply& reply, qint64 code)>;
    // Transport errors, HTTP statuses outside 200-299, cancellation (-999), a
    // reply that is not a JSON object with a "bstatus" code (kReplyErrorDomain)
    // and parameters that cannot be written as JSON (kParameterErrorDomain).
    using Failure = std::function<void(platform::HttpOperation& op, const platform::HttpError& error)>;
    // No value: no business parameters at all (sent as "{}" without credentials).
    using Params = std::optional<QVariantMap>;

    static NetOperation& sharedInstance();
    // The shared queue: at most two of its requests run at once.
    platform::HttpOperationQueue& requestQueue() { return *m_queue; }

    // Builds every request; with `start` it joins the shared queue, otherwise
    // it comes back unstarted for the caller to start (outside the queue).
    static platform::HttpOperationPtr operationWithStartImmediatelyFlag(bool start, const QString& path,
                                                                        const QImage& image, const Params& params,
                                                                        Success success, Failure failure);
    static platform::HttpOperationPtr operationStartImmediatelyWithPath(const QString& path, const Params& params,
                                                                        Success success, Failure failure);
    static platform::HttpOperationPtr operationWithPath(const QString& path, const Params& params, Success success,
                                                        Failure failure);
    static platform::HttpOperationPtr operationWithStartImmediatelyFlag(bool start, const QString& path,
                                                                        const Params& params, Success success,
                                                                        Failure failure);
    static platform::HttpOperationPtr operationStartImmediatelyWithPath(const QString& path, const QImage& image,
                                                                        const Params& params, Success success,
                                                                        Failure failure);
    static platform::HttpOperationPtr operationWithPath(const QString& path, const QImage& image,
                                                        const Params& params, Success success, Failure failure);

    // Data layers keep one request per kind of call: a new call cancels the
    // one in its slot (it ends in its failure callback as cancelled).
    static void cancelSlot(platform::HttpOperationPtr& slot);

    // The data layers' usual callbacks: `complete` on code 0 and `failure` on
    // any other code; `failure` on a transport error unless the request was
    // cancelled (whoever cancelled it has moved on). Either may be empty.
    static Success codeZeroOr(std::function<void()> complete, std::function<void()> failure);
    static Failure failureUnlessCancelled(std::function<void()> failure);

    // A fresh set of the common parameters ("cparam").
    static QVariantMap commenParameters();
    // The business parameters ("bparam") as sent: the caller's, completed with
    // "token" and "tId" of the session unless they already hold "token".
    static QVariantMap businessParameters(const QVariantMap& params);

    struct ParsedReply {
        bool ok = false;
        ServiceReply reply;
        QString error;
    };
    // The body read as JSON from its 21st byte. A body of 20 bytes or fewer,
    // text that is not JSON, and a reply that is not an object with a
    // "bstatus" object holding its "code" give an error: the caller cannot
    // tell such a reply from an accepted one.
    static ParsedReply deserializeAsDictionary(const QByteArray& body);
    // "bstatus"/"code" as an integer; 0 when any of them is missing.
    static qint64 resultCode(const ServiceReply& reply) { return reply.resultCode(); }
    static qint64 resultCode(const QVariant& reply);

    // The full URL of a service path against the current base URL.
    static QUrl requestUrl(const QString& path);

    // Carrier code from the mobile network code: "00"/"02"/"07" -> 1,
    // "01"/"06" -> 3, "03"/"05" -> 2, anything else or none -> 0.
    static int MobileNetWorkProviderInChina(const QString& mobileNetworkCode);
    static int MobileNetWorkProviderInChina();
    // The hardware identifier (uname machine) and its name as sent ("screen").
    static QString MachineName();
    static QString PlatformString(const QString& machine);
    static QString PlatformString() { return PlatformString(MachineName()); }

    // The image cache file of a picture address (from the image cache), where
    // an uploaded picture is written so that it need not be downloaded.
    static QString imageLocalCacheKeyFromURLString(const QString& url);
    static void setImageCacheFileNamer(std::function<QString(const QString& url)> namer);
    // Hides the loading prompt before every callback (set by the prompt manager).
    static void setLoadingPromptHider(std::function<void()> hide);

private:
    NetOperation();
    std::unique_ptr<platform::HttpOperationQueue> m_queue;
};

inline const QString kReplyErrorDomain = QStringLiteral("NSCocoaErrorDomain");
constexpr int kReplyParseErrorCode = 3840;
inline const QString kParameterErrorDomain = QStringLiteral("NSCocoaErrorDomain");
constexpr int kParameterWriteErrorCode = 3851;

namespace VBUtility {
// The application's short and build version texts.
QString versionShort();
QString versionBuild();
// The hardware address as 12 upper-case hex digits; null when none can be read.
QString macaddress();
} // namespace VBUtility
