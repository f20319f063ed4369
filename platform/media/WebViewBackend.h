#pragma once
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QWidget;

namespace platform {

// The page engine behind a WebView. The engine (Qt WebEngine with Quick and
// Qml behind it) is a large set of libraries, so it lives in a module that is
// loaded the first time a page is shown rather than at start.

// Typed is a load the program asked for; Other a script navigation.
enum class WebBackendNavigation { LinkClicked, FormSubmitted, BackForward, Reload, Typed, Redirect, Other };
enum class WebBackendLoadStatus { Started, Succeeded, Stopped, Failed };

struct WebBackendLoadInfo {
    QUrl url;
    WebBackendLoadStatus status = WebBackendLoadStatus::Started;
    int errorCode = 0;
    bool httpError = false;
    QString errorString;
};

// What the engine reports back to its view.
class WebBackendHost {
public:
    virtual ~WebBackendHost() = default;
    virtual bool backendDecideNavigation(const QUrl& url, WebBackendNavigation type, bool isMainFrame) = 0;
    virtual void backendLinkClicked(const QUrl& url) = 0;
    // The page shown (its top-level document or a frame of its origin) is
    // about to send the main frame to the address; told before the
    // navigation is decided, never for a frame of another site.
    virtual void backendPageNavigating(const QUrl& url) = 0;
    virtual void backendLoadingChanged(const WebBackendLoadInfo& info) = 0;
};

class WebBackend {
public:
    virtual ~WebBackend() = default;
    // The engine's own widget, a child of the parent given at creation.
    virtual QWidget* widget() const = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void setHtml(const QString& html, const QUrl& baseUrl) = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual QUrl url() const = 0;
    virtual double zoomFactor() const = 0;
    virtual void setZoomFactor(double factor) = 0;
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
};

// The entry point the module exports (C linkage, looked up by name).
using WebBackendFactory = WebBackend* (*)(WebBackendHost* host, QWidget* parent);
inline constexpr const char* kWebBackendFactorySymbol = "bobowo_create_web_backend";

} // namespace platform
