#include "tools/fixture-service/demo/community.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"

#include <QMutex>

namespace fixture {

namespace {
QMutex g_communitiesMutex;
QHash<const FixtureService*, Community*> g_communities;
} // namespace

Community& Community::of(const FixtureService& service)
{
    QMutexLocker lock(&g_communitiesMutex);
    if (Community* c = g_communities.value(&service))
        return *c;
    auto* c = new Community;
    c->service = &service;
    g_communities.insert(&service, c);
    QObject::connect(&service, &QObject::destroyed, [svc = &service] {
        QMutexLocker l(&g_communitiesMutex);
        delete g_communities.take(svc);
    });
    return *c;
}

Community::~Community() = default;

} // namespace fixture
