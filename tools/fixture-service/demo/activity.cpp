/*
 * Serves the HTML pages under /wap/ that try out PPBOBRIDGE call addresses in links, redirects,
 * forms, scripts and iframes. One raw handler picks the page by exact path: the event page renders
 * the link table as anchors, "away" turns its query into a redirect, and the widget and frame
 * pages place such links inside an iframe. Nothing is kept between requests; the pages that point
 * across sites work out the other address from the request's Host header. A path without a branch
 * of its own, a call address included, gets the general page at the end.
 */
#include "tools/fixture-service/demo/activity.h"

#include "tools/fixture-service/FixtureService.h"

#include <QStringList>
#include <QUrl>

namespace fixture {

namespace {

// The toast's text as the page encodes it: quotes and text percent-encoded
// `times` times.
QString encodedToast(const QString& text, int times)
{
    // The quotes go on before the encoding, so they are encoded along with the text.
    QByteArray quoted = "\"" + text.toUtf8() + "\"";
    // Each further pass encodes the percent signs of the one before: "a" in quotes becomes %22a%22
    // after one pass and %2522a%2522 after two.
    for (int i = 0; i < times; ++i)
        quoted = QUrl::toPercentEncoding(QString::fromUtf8(quoted));
    // Reading as Latin-1 relies on at least one pass having left pure ASCII; with `times` 0 the
    // raw UTF-8 bytes of a Chinese text would come out garbled.
    return QString::fromLatin1(quoted);
}

// The id serves as both the anchor's HTML id and its visible text. The href is kept unescaped
// here; eventPage() escapes it when it writes the attribute.
struct Link {
    const char* id;
    QString href;
};

// The addresses are relative, so from /wap/event.html the first one resolves to
// /wap/PPBOBRIDGE.back(). The ids must stay unique, as they become element ids on one page.
QList<Link> eventLinks()
{
    const QString toast = QStringLiteral("报名成功");
    return {
        // Calls as a page makes them.
        {"back", QStringLiteral("PPBOBRIDGE.back()")},
        {"backByRedirect", QStringLiteral("away?to=PPBOBRIDGE.back()")},
        {"toastTwice", QStringLiteral("PPBOBRIDGE.showToast(%1)").arg(encodedToast(toast, 2))},
        {"toastOnce", QStringLiteral("PPBOBRIDGE.showToast(%1)").arg(encodedToast(toast, 1))},
        {"picDetail", QStringLiteral("PPBOBRIDGE.openActivity('picDetail', {'id': 77})")},
        {"homePage", QStringLiteral("PPBOBRIDGE.openActivity('homePage','{'uid':77}')")},
        {"homePageText", QStringLiteral("PPBOBRIDGE.openActivity('homePage',{'uid':'10088'})")},
        {"joinEvent", QStringLiteral("PPBOBRIDGE.openActivity('joinEvent',{'eventId':31})")},
        {"updateApp", QStringLiteral("PPBOBRIDGE.openActivity('updateApp',{'v':1})")},
        {"updateAppEmpty", QStringLiteral("PPBOBRIDGE.openActivity('updateApp',{})")},
        {"updateAppTwoKeys", QStringLiteral("PPBOBRIDGE.openActivity('updateApp',{'v':1,'w':2})")},
        // The marker where it makes no call: the page loads.
        {"markerInQuery", QStringLiteral("event.html?id=31&from=PPBOBRIDGE.back()")},
        {"markerInFragment", QStringLiteral("event.html?id=31#PPBOBRIDGE.back()")},
        {"markerInSegment", QStringLiteral("xPPBOBRIDGE.back()")},
        // Calls written wrongly: heard, then nothing.
        {"noParenthesis", QStringLiteral("PPBOBRIDGE.back")},
        {"oneArgument", QStringLiteral("PPBOBRIDGE.openActivity('picDetail')")},
        {"notAList", QStringLiteral("PPBOBRIDGE.openActivity(picDetail,{'id':77})")},
        {"twoValues", QStringLiteral("PPBOBRIDGE.openActivity('picDetail',{'id':77,'x':1})")},
        {"notAnId", QStringLiteral("PPBOBRIDGE.openActivity('picDetail',{'id':'77x'})")},
        {"fractionId", QStringLiteral("PPBOBRIDGE.openActivity('homePage',{'uid':7.5})")},
        {"numberName", QStringLiteral("PPBOBRIDGE.openActivity(7,{'id':77})")},
        {"otherAction", QStringLiteral("PPBOBRIDGE.openActivity('deleteAll',{'id':77})")},
        {"otherCall", QStringLiteral("PPBOBRIDGE.runScript('alert(1)')")},
        {"badEscape", QStringLiteral("PPBOBRIDGE.showToast(%22%ZZ%22)")},
        {"badUtf8", QStringLiteral("PPBOBRIDGE.showToast(%2522%25FF%2522)")},
    };
}

// The same service under its other host name ("127.0.0.1" and "localhost"
// with the same port): another site to the web engine.
QString otherHost(const HttpRequest& request)
{
    const QString host = QString::fromLatin1(request.header("host"));
    const QString port = host.section(QLatin1Char(':'), 1);
    const QString name = host.section(QLatin1Char(':'), 0, 0) == QLatin1String("localhost") ? QStringLiteral("127.0.0.1")
                                                                                              : QStringLiteral("localhost");
    return port.isEmpty() ? name : name + QLatin1Char(':') + port;
}

QByteArray page(const QString& title, const QString& body)
{
    // Title and body go in through one two-argument arg() call. Chained calls would take escapes
    // in the inserted text, such as the %25 of an encoded toast, for further place markers.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=320\"><title>%1</title></head>"
                          "<body style=\"margin:0;font-size:14px\"><h3>%1</h3>%2</body></html>")
        .arg(title, body)
        .toUtf8();
}

Reply eventPage(const HttpRequest& request)
{
    QString body;
    // Escaping keeps an address intact inside the double-quoted attribute: the & in "?id=31&from="
    // is written as &amp; and the browser turns it back. Single quotes in the calls can stay as
    // they are.
    for (const Link& link : eventLinks())
        body += QStringLiteral("<p><a id=\"%1\" href=\"%2\">%1</a></p>")
                    .arg(QString::fromLatin1(link.id), link.href.toHtmlEscaped());
    // A form whose address carries a call loads as a page.
    body += QStringLiteral("<form id=\"callForm\" method=\"get\" action=\"PPBOBRIDGE.back()\">"
                           "<input type=\"hidden\" name=\"f\" value=\"1\"></form>");
    // A partner's page, directly and through a redirect of the service's.
    const QString partner = QStringLiteral("http://%1/wap/partner.html").arg(otherHost(request));
    body += QStringLiteral("<p><a id=\"partner\" href=\"%1\">partner</a></p>"
                           "<p><a id=\"partnerByRedirect\" href=\"away?to=%2\">partnerByRedirect</a></p>")
                .arg(partner, QString::fromLatin1(QUrl::toPercentEncoding(partner)));
    return Reply::raw(page(QStringLiteral("春季萌宠大赛 %1").arg(request.queryValue(QStringLiteral("id"))), body),
                      "text/html; charset=utf-8");
}

} // namespace

void installActivityPages(FixtureService& service)
{
    // The lambda captures nothing and works from the request alone.
    service.setRawHandler(QStringLiteral("/wap/"), [](const HttpRequest& request) {
        if (request.path == QLatin1String("/wap/event.html"))
            return eventPage(request);
        if (request.path == QLatin1String("/wap/away")) {
            Reply reply = Reply::raw(QByteArray(), "text/html");
            reply.status = 302;
            // The target is passed on as given. A relative one is resolved by the client against
            // /wap/away, so "PPBOBRIDGE.back()" leads to /wap/PPBOBRIDGE.back(), while the partner
            // link brings an absolute address.
            reply.extraHeaders.append({"Location", request.queryValue(QStringLiteral("to")).toUtf8()});
            return reply;
        }
        // A service page with a widget of another site, whose links and
        // script send the whole page to the service's own call addresses.
        if (request.path == QLatin1String("/wap/widgethost.html"))
            return Reply::raw(page(QStringLiteral("活动"),
                                   QStringLiteral("<iframe id=\"widget\" src=\"http://%1/wap/widget.html\" "
                                                  "style=\"width:300px;height:160px;border:0\"></iframe>")
                                       .arg(otherHost(request))),
                              "text/html; charset=utf-8");
        if (request.path == QLatin1String("/wap/widget.html")) {
            const QString service = QStringLiteral("http://%1/wap/").arg(otherHost(request));
            // Percent-encoding leaves no quote characters in the toast, so it cannot end the
            // single-quoted script string it is placed in below.
            const QString toast = service + QStringLiteral("PPBOBRIDGE.showToast(%1)").arg(encodedToast(QStringLiteral("报名成功"), 2));
            return Reply::raw(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                                             "<body style=\"margin:0\">"
                                             "<a id=\"topLink\" target=\"_top\" href=\"%1\" "
                                             "style=\"display:block;height:40px\">topLink</a>"
                                             "<button id=\"topScript\" style=\"display:block;height:40px;width:100%\" "
                                             "onclick=\"top.location = '%2'\">topScript</button>"
                                             "</body></html>")
                                  .arg((service + QStringLiteral("PPBOBRIDGE.back()")).toHtmlEscaped(), toast.toHtmlEscaped())
                                  .toUtf8(),
                              "text/html; charset=utf-8");
        }
        // Here the iframe address is relative, so the event page stays on the same host as its
        // parent, and its links, having no target, navigate the inner frame instead of the whole
        // page.
        if (request.path == QLatin1String("/wap/frame.html"))
            return Reply::raw(page(QStringLiteral("活动"),
                                   QStringLiteral("<iframe id=\"inner\" src=\"event.html?id=31\" "
                                                  "style=\"width:300px;height:300px\"></iframe>")),
                              "text/html; charset=utf-8");
        if (request.path == QLatin1String("/wap/uscoredesc.html"))
            return Reply::raw(page(QStringLiteral("如何赢取啵啵币"),
                                   QStringLiteral("<p>每天登录、发图、评论都可以赢取啵啵币。</p>")),
                              "text/html; charset=utf-8");
        // Also answers addresses that are linked above but have no branch, such as partner.html,
        // xPPBOBRIDGE.back() and the form's PPBOBRIDGE.back()?f=1.
        return Reply::raw(page(QStringLiteral("啵啵窝"), QStringLiteral("<p>活动页面</p>")),
                          "text/html; charset=utf-8");
    });
}

} // namespace fixture
