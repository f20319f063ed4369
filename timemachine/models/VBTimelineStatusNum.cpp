/*
 * Reads the counters of a timeline reply into a new VBTimelineStatusNum.
 */
#include "timemachine/models/VBTimelineStatusNum.h"

#include "groups/models/GroupReading.h"

using namespace group_read;

std::shared_ptr<VBTimelineStatusNum> VBTimelineStatusNum::objectFromDictionary(const QVariant& counters)
{
    // Null differs from a set of zeros: the time machine screens copy a non-null result only, so a
    // reply without counters leaves the former numbers standing.
    if (counters.typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap d = counters.toMap();
    auto n = std::make_shared<VBTimelineStatusNum>();
    n->friendNum = integer(d, "allfrdnum");
    n->fansNum = integer(d, "allfsinum");
    n->collectNum = integer(d, "collectnum");
    n->medicalNum = integer(d, "medicalnum");
    n->newFansNum = integer(d, "newfsinum");
    n->picNum = integer(d, "picnum");
    n->topicNum = integer(d, "topicnum");
    n->groupNum = integer(d, "groupnum");
    return n;
}
