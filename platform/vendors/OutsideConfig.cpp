/*
 * Keeps the process-wide base address, URL router and page presenter behind one mutex, so they can
 * be set and read from different threads. openApplicationUrl hands a URL to whichever router is
 * installed when the queued call runs, not when it was made.
 */
#include "platform/vendors/OutsideConfig.h"

#include "platform/foundation/Settings.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>

namespace platform::vendors {

namespace {
QMutex g_mutex;
QUrl g_base;
// Tells a base set on purpose, even an empty one, from none.
bool g_baseSet = false;
OpenUrlRouter g_router;
WebAuthorizationPresenter* g_presenter = nullptr;
} // namespace

QUrl outsideBaseUrl()
{
    QMutexLocker lock(&g_mutex);
    if (g_baseSet)
        return g_base;
    return QUrl(platform::Settings::instance().outside(QStringLiteral("endpointBase")));
}

void setOutsideBaseUrl(const QUrl& base)
{
    QMutexLocker lock(&g_mutex);
    g_base = base;
    g_baseSet = true;
}

QUrl outsideUrl(const QString& path)
{
    QString base = outsideBaseUrl().toString();
    // All trailing slashes go, so a path starting with one joins without doubling it.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + path);
}

void setOpenUrlRouter(OpenUrlRouter router)
{
    QMutexLocker lock(&g_mutex);
    g_router = std::move(router);
}

void openApplicationUrl(const QUrl& url)
{
    QObject* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, [url] {
        OpenUrlRouter router;
        {
            // Copied out so the lock is free while the router runs; a router calling back into
            // these functions would deadlock on this non-recursive mutex.
            QMutexLocker lock(&g_mutex);
            router = g_router;
        }
        if (router)
            router(url);
    }, Qt::QueuedConnection);
}

WebAuthorizationPresenter* webAuthorizationPresenter()
{
    QMutexLocker lock(&g_mutex);
    return g_presenter;
}

void setWebAuthorizationPresenter(WebAuthorizationPresenter* presenter)
{
    QMutexLocker lock(&g_mutex);
    g_presenter = presenter;
}

bool isWebScheme(const QUrl& url)
{
    const QString s = url.scheme().toLower();
    return s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("about");
}

} // namespace platform::vendors
