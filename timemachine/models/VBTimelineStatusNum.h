#pragma once
#include <QVariantMap>
#include <memory>

// The counters of a timeline reply, shown by the drawers; 0 when absent.
class VBTimelineStatusNum {
public:
    int friendNum = 0;
    int fansNum = 0;
    int collectNum = 0;
    int medicalNum = 0;
    int newFansNum = 0;
    int picNum = 0;
    int topicNum = 0;
    int groupNum = 0;

    // Null for a reply without counters (or with counters that are not an object).
    static std::shared_ptr<VBTimelineStatusNum> objectFromDictionary(const QVariant& counters);
};
