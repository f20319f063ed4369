#pragma once
#include "core/shell/ImageCache.h"
#include "platform/foundation/Http.h"
#include "platform/ui/ImageView.h"

#include <QHash>
#include <functional>

// Remote pictures on image views: the memory cache, then the disk cache, then
// a download with "Accept: image/*". Only http and https addresses load: any
// other (a "file:", "qrc:" or "data:" address from service data) is treated
// as no address, the placeholder shown. Each image view has at most one pending
// load; a result reaches a view only while it still waits for that very load,
// so a late picture never lands on a view that has moved on to another URL.
// Views asking for one address while it loads share one disk read or one
// download and its decode (a list of pins of six pictures asks six times,
// not once a pin); the download is cancelled once no view waits for it.
// Main thread only.
namespace RemoteImage {

using Success = std::function<void(const ImageRequest* request, const platform::HttpOperation* response,
                                   const platform::Image& image)>;
using Failure = std::function<void(const ImageRequest& request, const platform::HttpOperation* response,
                                   const platform::HttpError& error)>;

void setImageWithURL(platform::ImageView* view, const QUrl& url);
void setImageWithURL(platform::ImageView* view, const QUrl& url, const platform::Image& placeholder);
void setImageWithURL(platform::ImageView* view, const QUrl& url, const platform::Image& placeholder, int cachePolicy);
void setImageWithURL(platform::ImageView* view, const QUrl& url, const platform::Image& placeholder, Success success,
                     Failure failure);
// The core operation. With a success block the picture goes to the block,
// not to the view.
void setImageWithURLRequest(platform::ImageView* view, const ImageRequest& request,
                            const platform::Image& placeholder, Success success, Failure failure);
// Prefetch of a page's pictures, one download at a time behind each other.
void setImageForPrefetchWithURL(platform::ImageView* view, const QUrl& url);
// Cancels the view's pending load and forgets it.
void cancelImageRequestOperation(platform::ImageView* view);

// The view's pending download (null when it waits for none) and whether it
// waits for any load (disk read or download).
platform::HttpOperationPtr pendingOperation(platform::ImageView* view);
bool isLoading(platform::ImageView* view);

QString imageLocalCachePathFromURLRequest(const ImageRequest& request);
void cacheImage(const platform::Image& image, const ImageRequest& request);

// The off-screen image view list screens prefetch through, and the pending
// prefetch downloads by URL text.
platform::ImageView* prefetchIV();
QHash<QString, platform::HttpOperationPtr>& prefetchOperations();

// The shared download queue and the prefetch chain.
platform::HttpOperationQueue& sharedImageRequestOperationQueue();
platform::HttpOperationQueue& prefetchQueue();

} // namespace RemoteImage
