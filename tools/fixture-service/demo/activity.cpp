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
    QByteArray quoted = "\"" + text.toUtf8() + "\"";
    for (int i = 0; i < times; ++i)
        quoted = QUrl::toPercentEncoding(QString::fromUtf8(quoted));
    return QString::fromLatin1(quoted);
}

struct Link {
    const char* id;
    QString href;
};

QList<Link> eventLinks()
{
    const QString toast = QStringLiteral("报名成功");
    return {
        // Calls as a page makes them.
        {"back", QStringLiteral("PPBOBRIDGE.back()")},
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

QByteArray page(const QString& title, const QString& body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=320\"><title>%1</title></head>"
                          "<body style=\"margin:0;font-size:14px\"><h3>%1</h3>%2</body></html>")
        .arg(title, body)
        .toUtf8();
}

Reply eventPage(const HttpRequest& request)
{
    QString body;
    for (const Link& link : eventLinks())
        body += QStringLiteral("<p><a id=\"%1\" href=\"%2\">%1</a></p>")
                    .arg(QString::fromLatin1(link.id), link.href.toHtmlEscaped());
    // A form whose address carries a call loads as a page.
    body += QStringLiteral("<form id=\"callForm\" method=\"get\" action=\"PPBOBRIDGE.back()\">"
                           "<input type=\"hidden\" name=\"f\" value=\"1\"></form>");
    return Reply::raw(page(QStringLiteral("春季萌宠大赛 %1").arg(request.queryValue(QStringLiteral("id"))), body),
                      "text/html; charset=utf-8");
}

} // namespace

void installActivityPages(FixtureService& service)
{
    service.setRawHandler(QStringLiteral("/wap/"), [](const HttpRequest& request) {
        if (request.path == QLatin1String("/wap/event.html"))
            return eventPage(request);
        if (request.path == QLatin1String("/wap/frame.html"))
            return Reply::raw(page(QStringLiteral("活动"),
                                   QStringLiteral("<iframe id=\"inner\" src=\"event.html?id=31\" "
                                                  "style=\"width:300px;height:300px\"></iframe>")),
                              "text/html; charset=utf-8");
        if (request.path == QLatin1String("/wap/uscoredesc.html"))
            return Reply::raw(page(QStringLiteral("如何赢取啵啵币"),
                                   QStringLiteral("<p>每天登录、发图、评论都可以赢取啵啵币。</p>")),
                              "text/html; charset=utf-8");
        return Reply::raw(page(QStringLiteral("啵啵窝"), QStringLiteral("<p>活动页面</p>")),
                          "text/html; charset=utf-8");
    });
}

} // namespace fixture
