/*
 * Serves the publish page's tag list from a JSON file read once, at installation. The handler
 * keeps its own copy of the array and trims it for each request.
 */
#include "tools/fixture-service/demo/wallpublish.h"

#include "tools/fixture-service/FixtureService.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace fixture {

void installWallPublishDemo(FixtureService& service)
{
    QJsonArray tags;
    QFile canned(service.fixtureRoot() + QStringLiteral("/service/event/getTags.json"));
    // A file that cannot be opened leaves the array empty; the call then still answers code 0,
    // with no tags.
    if (canned.open(QIODevice::ReadOnly))
        tags = QJsonDocument::fromJson(canned.readAll()).object().value(QStringLiteral("data")).toArray();
    service.setHandler(QStringLiteral("event/getTags"), [tags](const DecodedRequest& r) {
        // "num" comes as text; anything that is no count reads as all.
        bool ok = false;
        // "2" keeps the first two tags, "0" none, "-1" all.
        const int num = r.business.value(QStringLiteral("num")).toVariant().toString().toInt(&ok);
        QJsonArray out;
        for (const QJsonValue& tag : tags)
            if (!ok || num < 0 || out.size() < num)
                out.append(tag);
        return Reply::code(0, QString(), {{QStringLiteral("data"), out}});
    });
}

} // namespace fixture
