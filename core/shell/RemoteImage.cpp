#include "core/shell/RemoteImage.h"

#include "core/shell/VBUtility.h"
#include "platform/foundation/Dispatch.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <vector>

namespace RemoteImage {

namespace {

// What a view waits for, kept on the view itself (dies with it).
class PendingLoad : public QObject {
public:
    explicit PendingLoad(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("ri_pendingLoad")); }
    quint64 ticket = 0;    // the load the view waits for; 0: none
    QString urlText;
    platform::HttpOperationPtr operation;
    bool shared = false; // waits on a shared load of urlText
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

// One load of one address (a disk read or a download, then its decode)
// shared by every view that asks for that address while it runs. A waiter
// that moves on leaves it; the download is cancelled when no view is left
// waiting for it.
struct Waiter {
    QPointer<platform::ImageView> view;
    quint64 ticket = 0;
    ImageRequest request;
    Success success;
    Failure failure;
};

struct SharedLoad {
    platform::HttpOperationPtr operation; // null for a disk read
    std::vector<Waiter> waiters;
};
using SharedLoadPtr = std::shared_ptr<SharedLoad>;

QHash<QString, SharedLoadPtr>& sharedLoads()
{
    static QHash<QString, SharedLoadPtr> loads;
    return loads;
}

// Takes the load out of the table, unless a newer one of its address took
// its place there.
void dropLoad(const QString& urlText, const SharedLoadPtr& load)
{
    auto& loads = sharedLoads();
    if (auto it = loads.find(urlText); it != loads.end() && *it == load)
        loads.erase(it);
}

// Takes the waiter of this view and ticket off its address's load; a
// download nobody else still waits for is cancelled.
void leaveLoad(platform::ImageView* view, const QString& urlText, quint64 ticket)
{
    const SharedLoadPtr load = sharedLoads().value(urlText);
    if (!load)
        return;
    auto& w = load->waiters;
    w.erase(std::remove_if(w.begin(), w.end(),
                           [&](const Waiter& x) { return !x.view || (x.view == view && x.ticket == ticket); }),
            w.end());
    if (w.empty() && load->operation) {
        dropLoad(urlText, load);
        load->operation->cancel();
    }
}

// Forgets the view's pending load; leaves its download when asked.
void forget(platform::ImageView* view, bool cancel)
{
    if (PendingLoad* p = pendingOf(view, false)) {
        if (cancel && p->ticket != 0) {
            if (p->shared)
                leaveLoad(view, p->urlText, p->ticket);
            else if (p->operation)
                p->operation->cancel();
        }
        p->ticket = 0;
        p->shared = false;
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
    p->shared = false;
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

// Reads the file of a prefetch on the global queue; the picture enters the
// memory cache there and reaches the view afterwards.
void readFromDisk(platform::ImageView* view, const ImageRequest& request, quint64 ticket)
{
    QPointer<platform::ImageView> guard(view);
    const QString path = VBUtility::imageLocalCachePathFromURLRequest(request);
    auto image = std::make_shared<platform::Image>();
    platform::asyncGlobalThenMain(
        [image, path, request] {
            *image = platform::Image::fromFile(path);
            RemoteImageCache::shared().cacheImage(*image, request);
        },
        [guard, ticket, image] {
            if (!stillWaiting(guard, ticket))
                return;
            forget(guard, false);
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

// Hands a shared load's picture to every view still waiting for it: a
// downloaded one (with its request and response) only when it decoded, a
// read from disk as it is.
void deliver(SharedLoad& load, const platform::Image& image, const platform::HttpOperation* response,
             bool downloaded = false)
{
    const std::vector<Waiter> waiters = std::move(load.waiters);
    for (const Waiter& w : waiters) {
        if (!stillWaiting(w.view, w.ticket))
            continue;
        forget(w.view, false);
        if (w.success)
            w.success(downloaded ? &w.request : nullptr, response, image);
        else if (!downloaded || !image.isNull())
            w.view->setImage(image);
    }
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
    PendingLoad* pending = pendingOf(view, true);
    pending->shared = true;
    Waiter waiter{view, ticket, request, std::move(success), std::move(failure)};
    auto& loads = sharedLoads();
    if (const SharedLoadPtr running = loads.value(urlText)) {
        pending->operation = running->operation;
        if (running->operation && !placeholder.isNull())
            view->setImage(placeholder);
        running->waiters.push_back(std::move(waiter));
        return;
    }
    auto load = std::make_shared<SharedLoad>();
    load->waiters.push_back(std::move(waiter));
    loads.insert(urlText, load);

    const QString path = VBUtility::imageLocalCachePathFromURLRequest(request);
    if (QFileInfo::exists(path)) {
        // Read on the global queue; the picture enters the memory cache there.
        auto image = std::make_shared<platform::Image>();
        platform::asyncGlobalThenMain(
            [image, path, request] {
                *image = platform::Image::fromFile(path);
                RemoteImageCache::shared().cacheImage(*image, request);
            },
            [urlText, load, image] {
                dropLoad(urlText, load);
                deliver(*load, *image, nullptr);
            });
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
    load->operation = op;
    pending->operation = op;
    std::weak_ptr<platform::HttpOperation> weakOp = op;
    op->setCompletion(
        [urlText, load, request, weakOp](platform::HttpOperation&, const QByteArray& body) {
            platform::HttpOperationPtr response = weakOp.lock();
            decode(body, [urlText, load, request, response, body](const platform::Image& image) {
                if (!image.isNull()) {
                    RemoteImageCache::shared().cacheImage(image, request);
                    writeToDisk(body, request);
                }
                dropLoad(urlText, load);
                deliver(*load, image, response ? response.get() : nullptr, true);
            });
        },
        [urlText, load](platform::HttpOperation& done, const platform::HttpError& error) {
            dropLoad(urlText, load);
            const std::vector<Waiter> waiters = std::move(load->waiters);
            for (const Waiter& w : waiters) {
                if (!stillWaiting(w.view, w.ticket))
                    continue;
                forget(w.view, false);
                if (w.failure)
                    w.failure(w.request, &done, error);
            }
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
        readFromDisk(view, request, ticket);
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
