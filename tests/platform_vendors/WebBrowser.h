#pragma once
// A small browser for tests: shows authorisation pages by fetching them over
// HTTP, follows their links and redirects, and reports every navigation the
// way the application's web view does.
#include "platform/vendors/OutsideConfig.h"
#include "tests/support/TestSupport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

class WebBrowser : public platform::vendors::WebAuthorizationPresenter {
public:
    // When false, custom-scheme navigations go to the platform (the
    // application's open-URL path) instead of the page's watcher.
    bool reportCustomSchemes = true;
    bool showing = false;
    bool dismissed = false;
    QUrl currentUrl;
    QString body;
    QList<QUrl> navigations;
    QList<QUrl> refused;

    void present(const QUrl& page, std::function<bool(const QUrl&)> onNavigation, std::function<void()> onClosed) override
    {
        m_onNavigation = std::move(onNavigation);
        m_onClosed = std::move(onClosed);
        showing = true;
        dismissed = false;
        load(page);
    }
    void dismiss() override
    {
        showing = false;
        dismissed = true;
    }
    // The member taps the link with this id.
    bool tapLink(const QString& id)
    {
        const QRegularExpression re(QStringLiteral("<a id=\"%1\" href=\"([^\"]*)\"").arg(id));
        const auto m = re.match(body);
        if (!m.hasMatch())
            return false;
        const QString href = m.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        navigate(currentUrl.resolved(QUrl(href)));
        return true;
    }
    // The member closes the view.
    void close()
    {
        showing = false;
        if (m_onClosed)
            m_onClosed();
    }
    void navigate(const QUrl& url)
    {
        navigations << url;
        const bool web = platform::vendors::isWebScheme(url);
        if (!web && !reportCustomSchemes) {
            platform::vendors::openApplicationUrl(url);
            return;
        }
        if (m_onNavigation && m_onNavigation(url)) {
            if (!web)
                refused << url;
            return;
        }
        if (web)
            load(url);
    }

private:
    QNetworkAccessManager m_manager;
    std::function<bool(const QUrl&)> m_onNavigation;
    std::function<void()> m_onClosed;

    void load(const QUrl& url)
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = m_manager.get(request);
        testing_support::waitFor([&] { return reply->isFinished(); }, 5000);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl location = reply->header(QNetworkRequest::LocationHeader).toUrl();
        currentUrl = url;
        body = QString::fromUtf8(reply->readAll());
        reply->deleteLater();
        if (status >= 300 && status < 400 && location.isValid())
            navigate(url.resolved(location));
    }
};
