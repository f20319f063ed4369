/*
 * Builds the service's multipart POST requests and turns their raw replies into Success or Failure
 * calls. The public overloads end in one operationWithStartImmediatelyFlag, which writes common
 * and business parameters as JSON, encrypts each into a form field, adds an optional picture and
 * queues the operation if asked. When a body arrives, deserializeAsDictionary skips its prefix and
 * demands a "bstatus" code, and Success then receives the reply with that code, whatever its
 * value. codeZeroOr and failureUnlessCancelled adapt plain callbacks to this scheme, and
 * cancelSlot drops a request kept by a caller. Two replaceable hooks, guarded by a mutex, name
 * image cache files and hide the loading prompt.
 */
#include "core/net/NetOperation.h"

#include "core/net/NetStatus.h"
#include "core/net/Scrambler.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"

#include <QBuffer>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>

namespace {

// Both functions start out empty, which the readers take as "not installed". Hold the mutex to
// read or replace them, but not while calling them.
struct Hooks {
    QMutex mutex;
    std::function<QString(const QString&)> cacheNamer;
    std::function<void()> hideLoadingPrompt;
};

Hooks& hooks()
{
    // Built on first use, so a hook can be installed during static initialisation of another
    // source file; C++ makes this initialisation thread-safe.
    static Hooks h;
    return h;
}

// The hook is copied under the lock and called after it is released. QMutex is not recursive, so a
// hook that installed another hook while the lock was held would deadlock.
void hideLoadingPrompt()
{
    std::function<void()> hide;
    {
        QMutexLocker lock(&hooks().mutex);
        hide = hooks().hideLoadingPrompt;
    }
    if (hide)
        hide();
}

// Bytes in front of the JSON text of a reply. They are skipped without being looked at.
constexpr qsizetype kReplyPrefixLength = 20;

QByteArray jpegBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix to derive it from. The quality of
    // 100 below is the top of Qt's range.
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    writer.write(image);
    return bytes;
}

// Parameters that cannot be written as JSON are not sent: the request goes
// to a scheme nothing answers and its failure carries this error instead.
const QString kUnsentScheme = QStringLiteral("bobowo-unsent");

} // namespace

NetOperation& NetOperation::sharedInstance()
{
    static NetOperation* instance = new NetOperation; // lives as long as the process
    return *instance;
}

NetOperation::NetOperation() : m_queue(std::make_unique<platform::HttpOperationQueue>(2)) {}

// An empty function switches the naming off again; uploaded pictures are then not written to the
// cache.
void NetOperation::setImageCacheFileNamer(std::function<QString(const QString&)> namer)
{
    QMutexLocker lock(&hooks().mutex);
    hooks().cacheNamer = std::move(namer);
}

void NetOperation::setLoadingPromptHider(std::function<void()> hide)
{
    QMutexLocker lock(&hooks().mutex);
    hooks().hideLoadingPrompt = std::move(hide);
}

QString NetOperation::imageLocalCacheKeyFromURLString(const QString& url)
{
    std::function<QString(const QString&)> namer;
    {
        QMutexLocker lock(&hooks().mutex);
        namer = hooks().cacheNamer;
    }
    // A null string means "no cache file", either because no namer is installed or because the url
    // is empty; the upload code tests for it before writing.
    return namer && !url.isEmpty() ? namer(url) : QString();
}

// Gathered anew for each operation when it is built, not when it starts. An operation created now
// and queued later still carries the network status and member of its creation.
QVariantMap NetOperation::commenParameters()
{
    QVariantMap p;
    const auto set = [&p](const char* key, const QVariant& value) { platform::setObject2(p, QString::fromLatin1(key), value); };
    set("cid", QStringLiteral("PNTXC7110"));
    set("did", DataCenter::singleton().deviceToken());
    set("pid", QStringLiteral("10000"));
    set("vid", VBUtility::versionBuild());
    set("msg", QString(QLatin1String("")));
    set("aid", QString(QLatin1String("")));
    // Without an address the "mac" key is left out altogether rather than sent empty; "woid" below
    // is likewise missing while logged out.
    const QString mac = VBUtility::macaddress();
    if (!mac.isNull())
        set("mac", mac);
    const platform::DeviceFacts device = platform::DeviceInfo::current();
    set("model", device.model);
    set("osvers", device.systemVersion);
    set("netstatus", qint64(NetStatus::sharedInstance().currentReachabilityStatus()));
    if (const auto user = VovePortal::share().user())
        set("woid", user->woid());
    set("telecom", qint64(MobileNetWorkProviderInChina()));
    set("screen", PlatformString());
    set("clientver", VBUtility::versionShort());
    return p;
}

// Adds the session's credentials to a copy of the caller's parameters. {"type": "login"} gains
// "token" and "tId" while a member is logged in and goes out as it is otherwise.
QVariantMap NetOperation::businessParameters(const QVariantMap& params)
{
    QVariantMap p = params;
    // A caller that brings its own token is taken to have filled in the rest, so its tId is not
    // replaced by the session's.
    if (p.contains(QStringLiteral("token")))
        return p;
    if (const auto user = VovePortal::share().user()) {
        const QString token = user->token();
        // An empty token is not added, yet tId still is.
        if (token.length() > 0)
            platform::setObject2(p, QStringLiteral("token"), token);
        platform::setObject2(p, QStringLiteral("tId"), user->tId());
    }
    return p;
}

QUrl NetOperation::requestUrl(const QString& path)
{
    // For "uscore/add" this gives "/uscore/add.json?cp=0&re=0&ke=" and the key. Each arg() fills
    // the lowest marker left, so path must not contain text such as "%2". The leading slash makes
    // resolved() replace whatever path the base URL has and keep its scheme and host.
    const QString relative = QStringLiteral("/%1.json?cp=%2&re=%3&ke=%4").arg(path).arg(0).arg(0).arg(VBUtility::scramblerKey());
    return QUrl(DataCenter::singleton().baseUrlString()).resolved(QUrl(relative));
}

// Either ok is true and reply is a JSON object whose "bstatus" has a usable code, or ok stays
// unset and error says what was missing.
NetOperation::ParsedReply NetOperation::deserializeAsDictionary(const QByteArray& body)
{
    ParsedReply r;
    // A body of exactly 20 bytes is refused as well, as it is all prefix; 21 bytes is the least
    // that leaves something to parse.
    if (body.size() <= kReplyPrefixLength) {
        r.error = QStringLiteral("reply of %1 bytes has nothing after its 20-byte prefix").arg(body.size());
        return r;
    }
    // Read in place: the prefix is skipped without copying the rest.
    const QByteArray json = QByteArray::fromRawData(body.constData() + kReplyPrefixLength, body.size() - kReplyPrefixLength);
    // json only borrows the bytes of body and must not outlive it; the parsed document holds its
    // own data.
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // Qt takes no top-level fragment: the value reader words what is wrong.
        QString error;
        // A lone value such as 5 is valid JSON for readJson, so the complaint is that it is no
        // object; for broken text the reader's own message is kept.
        r.error = platform::readJson(json, &error).isValid() ? QStringLiteral("reply is not a JSON object") : error;
        return r;
    }
    // Catches a top-level array, which Qt does parse without error.
    if (!doc.isObject()) {
        r.error = QStringLiteral("reply is not a JSON object");
        return r;
    }
    // A missing "bstatus" needs no test of its own yet: toObject() gives an empty object, whose
    // code is neither number nor string, so the check below refuses it.
    const QJsonValue status = doc.object().value(QLatin1String("bstatus"));
    const QJsonValue code = status.toObject().value(QLatin1String("code"));
    // The code may come as a number or as text: 0 and "0" both pass, while "abc" makes toLongLong
    // clear the flag.
    bool numeric = code.isDouble();
    if (code.isString())
        code.toString().toLongLong(&numeric);
    if (!status.isObject() || !numeric) {
        r.error = QStringLiteral("reply has no \"bstatus\" code");
        return r;
    }
    r.reply = ServiceReply(QJsonValue(doc.object()));
    r.ok = true;
    return r;
}

// Gives 0 also when there is no map or no "bstatus" map, so 0 alone does not prove success for an
// arbitrary value. Replies that went through deserializeAsDictionary are known to have the code.
qint64 NetOperation::resultCode(const QVariant& reply)
{
    if (reply.typeId() != QMetaType::QVariantMap)
        return 0;
    const QVariant status = platform::valueFor(reply.toMap(), QStringLiteral("bstatus"));
    if (status.typeId() != QMetaType::QVariantMap)
        return 0;
    return platform::toInteger(platform::valueFor(status.toMap(), QStringLiteral("code")));
}

// The caller gets the operation back in either case, to keep in a slot and cancel. With start
// false it is not queued here, and the caller has to do that.
platform::HttpOperationPtr NetOperation::operationWithStartImmediatelyFlag(bool start, const QString& path,
                                                                          const QImage& image, const Params& params,
                                                                          Success success, Failure failure)
{
    const QByteArray key = VBUtility::scramblerKey().toUtf8();
    const quint8 mask = VBUtility::scramblerMask();
    const QByteArray commonText = platform::writeJson(commenParameters());
    // No params and an empty map differ: std::nullopt sends "{}", whereas an empty map still goes
    // through businessParameters and picks up token and tId.
    const QByteArray businessText = params ? platform::writeJson(businessParameters(*params)) : QByteArray("{}");
    const QUrl url = requestUrl(path);

    std::optional<platform::HttpError> refused;
    // A null text marks a failed write; the "{}" used for absent parameters is not null and
    // passes.
    if (commonText.isNull() || businessText.isNull()) {
        platform::HttpError e;
        e.domain = kParameterErrorDomain;
        e.code = kParameterWriteErrorCode;
        e.description = QStringLiteral("parameters for %1 cannot be written as JSON").arg(path);
        refused = e;
    }

    QList<platform::HttpFormPart> parts;
    // Declared outside the block because the completion below keeps it for the cache file. It
    // stays empty when there is no image, and that is how the completion tells. QByteArray shares
    // its data, so the capture does not duplicate the picture.
    QByteArray picture;
    if (!image.isNull()) {
        picture = jpegBytes(image);
        parts.append(platform::HttpFormPart::file(QStringLiteral("file_pic"), picture, QStringLiteral("head.png"),
                                                  QStringLiteral("image/png")));
    }
    parts.append(platform::HttpFormPart::field(QStringLiteral("cparam"), VBUtility::encryptBytes(commonText, key, mask)));
    parts.append(platform::HttpFormPart::field(QStringLiteral("bparam"), VBUtility::encryptBytes(businessText, key, mask)));

    QUrl target = url;
    // The operation is still created, so the caller has a handle as usual and hears of the problem
    // through Failure instead of a special return value. For "uscore/add" the target becomes
    // "bobowo-unsent:/uscore/add", and the form fields are dropped.
    if (refused) {
        target = QUrl(kUnsentScheme + QStringLiteral(":/") + path);
        parts.clear();
    }
    platform::HttpOperationPtr op = platform::HttpOperation::multipartPost(target, parts);

    // Callbacks are set before the operation can be queued at the end, so no result can arrive
    // ahead of them. They receive the operation as an argument and do not capture op.
    op->setCompletion(
        [success, failure, picture](platform::HttpOperation& o, const QByteArray& body) {
            const ParsedReply parsed = deserializeAsDictionary(body);
            if (!parsed.ok) {
                // The prompt goes away before the caller's callback on each path, so a prompt the
                // callback puts up itself is not taken down again.
                hideLoadingPrompt();
                if (failure) {
                    platform::HttpError e;
                    e.domain = kReplyErrorDomain;
                    e.code = kReplyParseErrorCode;
                    e.httpStatus = o.statusCode();
                    e.description = parsed.error;
                    failure(o, e);
                }
                return;
            }
            // Keeps the uploaded picture under the cache name of the url the service answered
            // with, so it can be found there without a download. The url decides, not the result
            // code.
            if (!picture.isEmpty() && parsed.reply.isDictionary()) {
                const QString file =
                    imageLocalCacheKeyFromURLString(platform::toText(parsed.reply.value(QStringLiteral("url"))));
                if (!file.isEmpty()) {
                    // Written off this thread, so success may run before the file exists.
                    // QSaveFile replaces the target only on commit; a short write leaves an
                    // earlier file untouched.
                    platform::asyncGlobal([file, picture] {
                        QSaveFile out(file);
                        if (out.open(QIODevice::WriteOnly) && out.write(picture) == picture.size())
                            out.commit();
                    });
                }
            }
            hideLoadingPrompt();
            const qint64 code = resultCode(parsed.reply);
            // Called for non-zero codes too: a refusal by the service is a Success with its code,
            // and the callback has to test it, as codeZeroOr does.
            if (success)
                success(o, parsed.reply, code);
        },
        [failure, refused](platform::HttpOperation& o, const platform::HttpError& error) {
            // Runs for cancelled requests as well, even when the caller's failure callback then
            // ignores the cancel.
            hideLoadingPrompt();
            if (!failure)
                return;
            // A cancel stays a cancel; otherwise an unsent request tells why.
            if (refused && !error.isCancellation())
                failure(o, *refused);
            else
                failure(o, error);
        });
    if (start)
        sharedInstance().requestQueue().addOperation(op);
    return op;
}

platform::HttpOperationPtr NetOperation::operationStartImmediatelyWithPath(const QString& path, const Params& params,
                                                                          Success success, Failure failure)
{
    // The null QImage means "no picture", so neither a file part nor a cache file is made.
    return operationWithStartImmediatelyFlag(true, path, QImage(), params, std::move(success), std::move(failure));
}

platform::HttpOperationPtr NetOperation::operationWithPath(const QString& path, const Params& params, Success success,
                                                          Failure failure)
{
    // Built but not queued: nothing is sent until the caller adds the result to a queue.
    return operationWithStartImmediatelyFlag(false, path, QImage(), params, std::move(success), std::move(failure));
}

platform::HttpOperationPtr NetOperation::operationWithStartImmediatelyFlag(bool start, const QString& path,
                                                                          const Params& params, Success success,
                                                                          Failure failure)
{
    return operationWithStartImmediatelyFlag(start, path, QImage(), params, std::move(success), std::move(failure));
}

platform::HttpOperationPtr NetOperation::operationStartImmediatelyWithPath(const QString& path, const QImage& image,
                                                                          const Params& params, Success success,
                                                                          Failure failure)
{
    return operationWithStartImmediatelyFlag(true, path, image, params, std::move(success), std::move(failure));
}

platform::HttpOperationPtr NetOperation::operationWithPath(const QString& path, const QImage& image,
                                                          const Params& params, Success success, Failure failure)
{
    return operationWithStartImmediatelyFlag(false, path, image, params, std::move(success), std::move(failure));
}

// Leaves the slot empty whether or not it held a request, so it can be called before the first
// one.
void NetOperation::cancelSlot(platform::HttpOperationPtr& slot)
{
    if (slot)
        slot->cancel();
    slot.reset();
}

// For requests whose reply body does not matter. Code 0 runs complete, a code such as 3 runs
// failure, and either may be empty.
NetOperation::Success NetOperation::codeZeroOr(std::function<void()> complete, std::function<void()> failure)
{
    return [complete = std::move(complete), failure = std::move(failure)](platform::HttpOperation&, const ServiceReply&,
                                                                          qint64 code) {
        if (code == 0) {
            if (complete)
                complete();
        } else if (failure) {
            failure();
        }
    };
}

// Lets a request be replaced or dropped without its owner seeing a failure. Other errors,
// including unwritable parameters and unreadable replies, reach failure without their details.
NetOperation::Failure NetOperation::failureUnlessCancelled(std::function<void()> failure)
{
    return [failure = std::move(failure)](platform::HttpOperation&, const platform::HttpError& error) {
        if (!error.isCancellation() && failure)
            failure();
    };
}

// Compares the code as two-digit text: "01" gives 3, while "1" or an empty code falls through to
// 0, the value for an unknown network.
int NetOperation::MobileNetWorkProviderInChina(const QString& code)
{
    if (code == QLatin1String("00") || code == QLatin1String("02") || code == QLatin1String("07"))
        return 1;
    if (code == QLatin1String("01") || code == QLatin1String("06"))
        return 3;
    if (code == QLatin1String("03") || code == QLatin1String("05"))
        return 2;
    return 0;
}

// The form used for "telecom" in the common parameters; it asks for the device's current code each
// time.
int NetOperation::MobileNetWorkProviderInChina()
{
    return MobileNetWorkProviderInChina(platform::DeviceInfo::current().carrierNetworkCode);
}

QString NetOperation::MachineName() { return platform::DeviceInfo::current().machine; }

QString NetOperation::PlatformString(const QString& machine)
{
    static const QHash<QString, QString> names{
        {"iPhone5,2", "iPhone 5 (model A1429, everything else)"},
        {"iPhone5,1", "iPhone 5 (model A1428, AT&T/Canada)"},
        {"iPhone4,1", "iPhone 4S"},
        {"iPhone3,1", "iPhone 4"},
        {"iPhone2,1", "iPhone 3GS"},
        {"iPhone1,2", "iPhone 3G"},
        {"iPhone1,1", "iPhone 1"},
        {"iPod4,1", "iPod 4"},
        {"iPod3,1", "iPod 3"},
        {"iPod2,1", "iPod 2"},
        {"iPod1,1", "iPod 1"},
        {"i386", "Simulator"},
        {"iPad2,5", "iPad Mini"},
        {"iPad3,4", "iPad 4"},
        {"iPad3,1", "iPad 3"},
        {"iPad2,1", "iPad 2"},
        {"iPad1,1", "iPad 1"},
    };
    // An identifier not in the table is returned as it came, so "iPhone6,1" stays "iPhone6,1" and
    // the result is empty only for an empty argument.
    return names.value(machine, machine);
}

namespace VBUtility {

QString versionShort() { return platform::Bundle::versionShort(); }
QString versionBuild() { return platform::Bundle::versionBuild(); }

// A null string here makes commenParameters leave "mac" out.
QString macaddress() { return platform::DeviceInfo::current().macAddress; }

} // namespace VBUtility
