#include "core/shell/RemoteImage.h"

#include "core/shell/VBUtility.h"
#include "platform/foundation/Dispatch.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace RemoteImage {

namespace {

// What a view waits for, kept on the view itself (dies with it).
class PendingLoad : public QObject {
public:
    explicit PendingLoad(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("ri_pendingLoad")); }
    quint64 ticket = 0;    // the load the view waits for; 0: none
    QString urlText;
    platform::HttpOperationPtr operation;
};

quint64 nextTicket()
{
    static quint64 n = 0;
    return ++n;
}

PendingLoad* pendingOf(platform::ImageView* view, bool create)
{
    auto* p = view->findChild<PendingLoad*>(QStringLiteral("ri_pendingLoad"), Qt::FindDirectChildrenOnly);
    if (!p && create)
        p = new PendingLoad(view);
    return p;
}

// Forgets the view's pending load; cancels its download when asked.
void forget(platform::ImageView* view, bool cancel)
{
    if (PendingLoad* p = pendingOf(view, false)) {
        if (cancel && p->operation)
            p->operation->cancel();
        p->ticket = 0;
        p->urlText.clear();
        p->operation.reset();
    }
}

// Starts waiting for a new load and returns its ticket.
quint64 await(platform::ImageView* view, const QString& urlText)
{
    PendingLoad* p = pendingOf(view, true);
    p->ticket = nextTicket();
    p->urlText = urlText;
    p->operation.reset();
    return p->ticket;
}

// True while the view still waits for this very load.
bool stillWaiting(const QPointer<platform::ImageView>& view, quint64 ticket)
{
    if (!view)
        return false;
    PendingLoad* p = pendingOf(view, false);
    return p && p->ticket == ticket;
}

void writeToDisk(const QByteArray& bytes, const ImageRequest& request)
{
    const QString path = VBUtility::imageLocalCachePathFromURLRequest(request);
    platform::asyncGlobal([bytes, path] { VBUtility::writeFileAtomically(path, bytes); });
}

// Reads the file on the global queue; the picture enters the memory cache
// there and reaches the main thread afterwards.
void readFromDisk(platform::ImageView* view, const ImageRequest& request, quint64 ticket, Success success)
{
    QPointer<platform::ImageView> guard(view);
    const QString path = VBUtility::imageLocalCachePathFromURLRequest(request);
    auto image = std::make_shared<platform::Image>();
    platform::asyncGlobalThenMain(
        [image, path, request] {
            *image = platform::Image::fromFile(path);
            RemoteImageCache::shared().cacheImage(*image, request);
        },
        [guard, ticket, image, success] {
            if (!stillWaiting(guard, ticket))
                return;
            forget(guard, false);
            if (success)
                success(nullptr, nullptr, *image);
            else
                guard->setImage(*image);
        });
}

// Decodes the downloaded bytes on the global queue and hands the picture back.
void decode(const QByteArray& bytes, std::function<void(const platform::Image&)> done)
{
    auto image = std::make_shared<platform::Image>();
    platform::asyncGlobalThenMain([image, bytes] { *image = platform::Image::fromData(bytes); },
                                  [image, done] { done(*image); });
}

// Pictures named by the service load only from the web: any other address
// (a local file, a resource of the client, inline data) counts as none.
bool isLoadable(const ImageRequest& request)
{
    return !request.urlText().isEmpty() && VBUtility::isWebAddress(request.url);
}

platform::HttpOperationPtr makeDownload(const ImageRequest& request)
{
    auto op = platform::HttpOperation::get(request.url);
    for (const auto& [name, value] : request.headers)
        op->setHeader(name, value);
    return op;
}

} // namespace

platform::HttpOperationQueue& sharedImageRequestOperationQueue()
{
    static auto* queue = new platform::HttpOperationQueue(4);
    return *queue;
}

platform::HttpOperationQueue& prefetchQueue()
{
    static auto* queue = new platform::HttpOperationQueue(1);
    return *queue;
}

QHash<QString, platform::HttpOperationPtr>& prefetchOperations()
{
    static QHash<QString, platform::HttpOperationPtr> ops;
    return ops;
}

platform::ImageView* prefetchIV()
{
    static QPointer<platform::ImageView> view;
    if (!view)
        view = new platform::ImageView; // off screen, lives as long as the process
    return view;
}

QString imageLocalCachePathFromURLRequest(const ImageRequest& request)
{
    return VBUtility::imageLocalCachePathFromURLRequest(request);
}

void cacheImage(const platform::Image& image, const ImageRequest& request)
{
    RemoteImageCache::shared().cacheImage(image, request);
}

void cancelImageRequestOperation(platform::ImageView* view)
{
    if (view)
        forget(view, true);
}

platform::HttpOperationPtr pendingOperation(platform::ImageView* view)
{
    PendingLoad* p = view ? pendingOf(view, false) : nullptr;
    return p ? p->operation : nullptr;
}

bool isLoading(platform::ImageView* view)
{
    PendingLoad* p = view ? pendingOf(view, false) : nullptr;
    return p && p->ticket != 0;
}

void setImageWithURL(platform::ImageView* view, const QUrl& url)
{
    setImageWithURL(view, url, platform::Image());
}

void setImageWithURL(platform::ImageView* view, const QUrl& url, const platform::Image& placeholder)
{
    setImageWithURLRequest(view, ImageRequest::imageRequest(url), placeholder, {}, {});
}

void setImageWithURL(platform::ImageView* view, const QUrl& url, const platform::Image& placeholder, int cachePolicy)
{
    setImageWithURLRequest(view, ImageRequest::imageRequest(url, cachePolicy), placeholder, {}, {});
}

void setImageWithURL(platform::ImageView* view, const QUrl& url, const platform::Image& placeholder, Success success,
                     Failure failure)
{
    setImageWithURLRequest(view, ImageRequest::imageRequest(url), placeholder, std::move(success),
                           std::move(failure));
}

void setImageWithURLRequest(platform::ImageView* view, const ImageRequest& request,
                            const platform::Image& placeholder, Success success, Failure failure)
{
    if (!view)
        return;
    cancelImageRequestOperation(view);

    const QString urlText = request.urlText();
    if (!isLoadable(request)) {
        if (success)
            success(nullptr, nullptr, placeholder);
        else
            view->setImage(placeholder);
        return;
    }

    const platform::Image cached = RemoteImageCache::shared().cachedImageForRequest(request);
    if (!cached.isNull()) {
        if (success)
            success(nullptr, nullptr, cached);
        else
            view->setImage(cached);
        return;
    }

    const quint64 ticket = await(view, urlText);
    if (QFileInfo::exists(VBUtility::imageLocalCachePathFromURLRequest(request))) {
        readFromDisk(view, request, ticket, std::move(success));
        return;
    }

    if (!placeholder.isNull())
        view->setImage(placeholder);
    // A normal load takes over a prefetch of the same picture.
    auto& prefetches = prefetchOperations();
    if (auto it = prefetches.find(urlText); it != prefetches.end()) {
        (*it)->cancel();
        prefetches.erase(it);
    }

    platform::HttpOperationPtr op = makeDownload(request);
    pendingOf(view, true)->operation = op;
    QPointer<platform::ImageView> guard(view);
    std::weak_ptr<platform::HttpOperation> weakOp = op;
    op->setCompletion(
        [guard, ticket, request, success, weakOp](platform::HttpOperation&, const QByteArray& body) {
            platform::HttpOperationPtr response = weakOp.lock();
            decode(body, [guard, ticket, request, success, response, body](const platform::Image& image) {
                if (!image.isNull()) {
                    RemoteImageCache::shared().cacheImage(image, request);
                    writeToDisk(body, request);
                }
                if (!stillWaiting(guard, ticket))
                    return;
                forget(guard, false);
                if (success)
                    success(&request, response.get(), image);
                else if (!image.isNull())
                    guard->setImage(image);
            });
        },
        [guard, ticket, request, failure](platform::HttpOperation& done, const platform::HttpError& error) {
            if (!stillWaiting(guard, ticket))
                return;
            forget(guard, false);
            if (failure)
                failure(request, &done, error);
        });
    sharedImageRequestOperationQueue().addOperation(op);
}

void setImageForPrefetchWithURL(platform::ImageView* view, const QUrl& url)
{
    if (!view)
        return;
    const ImageRequest request = ImageRequest::imageRequest(url);
    const QString urlText = request.urlText();
    if (!isLoadable(request)) {
        forget(view, false);
        return;
    }
    const platform::Image cached = RemoteImageCache::shared().cachedImageForRequest(request);
    if (!cached.isNull()) {
        forget(view, false);
        view->setImage(cached);
        return;
    }
    // Earlier prefetches are not cancelled: they go on in the chain.
    const quint64 ticket = await(view, urlText);
    if (QFileInfo::exists(VBUtility::imageLocalCachePathFromURLRequest(request))) {
        readFromDisk(view, request, ticket, {});
        return;
    }
    platform::HttpOperationPtr op = makeDownload(request);
    pendingOf(view, true)->operation = op;
    prefetchOperations().insert(urlText, op);
    QPointer<platform::ImageView> guard(view);
    std::weak_ptr<platform::HttpOperation> weakOp = op;
    auto dropEntry = [urlText, weakOp] {
        auto& ops = prefetchOperations();
        auto it = ops.find(urlText);
        if (it != ops.end() && *it == weakOp.lock())
            ops.erase(it);
    };
    op->setCompletion(
        [guard, ticket, request, dropEntry](platform::HttpOperation&, const QByteArray& body) {
            dropEntry();
            decode(body, [guard, ticket, request, body](const platform::Image& image) {
                if (!image.isNull()) {
                    RemoteImageCache::shared().cacheImage(image, request);
                    writeToDisk(body, request);
                }
                if (!stillWaiting(guard, ticket))
                    return;
                forget(guard, false);
                if (!image.isNull())
                    guard->setImage(image);
            });
        },
        [guard, ticket, dropEntry](platform::HttpOperation&, const platform::HttpError&) {
            dropEntry();
            if (stillWaiting(guard, ticket))
                forget(guard, false);
        });
    prefetchQueue().addOperation(op);
}

} // namespace RemoteImage
