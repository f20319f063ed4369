#include "tools/fixture-service/demo/postcompose.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/groups.h"

namespace fixture {

void installPostComposeDemo(FixtureService& service)
{
    using namespace groups_demo;
    // Not the main group nor the big one, whose member counts other pages show.
    for (qint64 group : {kNoTagsGroup, kFiveTagsGroup, kTenTagsGroup, kSixteenTagsGroup, kFirstCategoryGroup})
        join(service, postcompose_demo::kComposer, group);
    AccountsDemo::of(service).setBindings(postcompose_demo::kComposer, {0, 2});
}

} // namespace fixture
