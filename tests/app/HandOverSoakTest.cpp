// A thousand starts of the real `bobowo` executable handing pushes and
// addresses to one client: what a long-running client meets. Run on its own
// (label "soak"); the default suite runs the bounded version.
#include "tests/app/HandOverSupport.h"

namespace {

using handover_test::HandOver;

TEST_F(HandOver, AThousandHandOversLeaveOneClientAndEveryCommandEnds)
{
    handOverMany(1000, 1500000);
}

} // namespace
