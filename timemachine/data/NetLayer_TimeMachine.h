#pragma once
#include "timemachine/models/VBCasesBook.h"
#include "timemachine/models/VBCategory.h"
#include "timemachine/models/VBRecordDetail.h"
#include "timemachine/models/VBTimeUser.h"
#include "timemachine/models/VBTimelinePoint.h"
#include "timemachine/models/VBTimelineStatusNum.h"
#include "core/net/RequestSlots.h"
#include "core/session/ServiceReply.h"
#include "platform/foundation/Http.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

// The calls of the timelines and the health records. Each screen that calls
// them owns a layer: a new request of a kind cancels only this layer's
// earlier one of that kind, whose callbacks then run no more (the newer one
// answers); two stacked timelines never cancel each other's loads.
//
// `failure` runs for a refused reply, for an accepted one without what the
// kind reads (a timeline without a "data" object holding a "timelines"
// array, for example), and for a transport failure; nothing is shown.
// Main thread only.
class NetLayer_TimeMachine : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void()>;
    // Points, counters (null when the reply has none), moment count, member card.
    using TimelineSuccess = std::function<void(const VBTimelinePoints&, const std::shared_ptr<VBTimelineStatusNum>&,
                                               int, const std::shared_ptr<VBTimeUser>&)>;

    enum Kind {
        CasesBook,
        RecordDetail,
        Categories,
        CasesBookDetail,
        TimelineBanners,
        MyTimeline,
        HisTimeline,
        KindCount
    };
    static QString pathOf(Kind kind);

    // The layer of callers that keep none of their own.
    static NetLayer_TimeMachine& sharedInstance();

    explicit NetLayer_TimeMachine(QObject* parent = nullptr);
    // Cancels whatever is still running, silently.
    ~NetLayer_TimeMachine() override;

    // "entity/medicalBook": the case-book summary of a member's pet.
    void casesWithUserID(const QVariant& woId, std::function<void(const std::shared_ptr<VBCasesBook>&)> complete,
                         Callback failure);
    // "entity/getEntity": one record.
    void recordDetailWithEntityId(const QVariant& entityId,
                                  std::function<void(const std::shared_ptr<VBRecordDetail>&)> complete,
                                  Callback failure);
    // "entity/getCates": the categories of a wire kind (1 to 4) for a race, in the reply's order.
    void categoriesWithEcode(const QVariant& ecode, const QVariant& raceId,
                             std::function<void(const QList<std::shared_ptr<VBCategory>>&)> complete,
                             Callback failure);
    // "entity/getMedicalRecords": a page of a member's records and their total.
    void casesBookDetailWithUserID(const QVariant& woId, int start, int count,
                                   std::function<void(const QList<std::shared_ptr<VBRecordDetail>>&, int)> complete,
                                   Callback failure);
    // "timeline/getBanners": the first five banner pictures; entries that are
    // not texts are left out.
    void timelineBannersWithUserWoID(const QVariant& woId, std::function<void(const QStringList&)> success,
                                     Callback failure);
    // "timeline/mine": the own timeline, with the session's "tId" and token.
    void myTimelineDataWithWoID(const QVariant& woId, const QVariant& taId, const QVariant& token, int start,
                                int count, TimelineSuccess success, Callback failure);
    // "timeline/its": another member's timeline; needs no login.
    void hisTimelineDataWithWoID(const QVariant& woId, int start, int count, TimelineSuccess success,
                                 Callback failure);

    // The request last started of a kind, until it ends.
    platform::HttpOperationPtr request(Kind kind) const;
    // Cancels the kind's request; its callbacks never run.
    void cancel(Kind kind);

private:
    using Reader = RequestSlots::Reader;
    void start(Kind kind, const QVariantMap& params, Reader read, Callback failure);
    void startTimeline(Kind kind, const QVariantMap& params, TimelineSuccess success, Callback failure);

    RequestSlots m_slots{KindCount};
};
