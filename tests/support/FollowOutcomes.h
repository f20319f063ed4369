#pragma once
// The answers a follow button must survive: refused, dropped, taken. Each
// says whether the tapped state is kept once the call has ended.
#include "tools/fixture-service/FixtureService.h"

#include <QList>

namespace testing_support {

struct FollowOutcome {
    const char* name;
    fixture::Reply reply;
    bool kept;
};

inline QList<FollowOutcome> followOutcomes()
{
    return {
        {"refused", fixture::Reply::code(3, QStringLiteral("失败")), false},
        {"dropped", fixture::Reply::dropConnection(), false},
        {"taken", fixture::Reply::code(0), true},
    };
}

} // namespace testing_support
