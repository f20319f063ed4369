#pragma once
#include <functional>
#include <memory>

#include "publish/VBShareBoundRecord.h"
#include "publish/VBUserSelectedSharePaths.h"

class QObject;
namespace platform { class ViewController; }

// The rules every composer's outside-network buttons share: the default
// ticks, what a finished binding changes, and opening the binding page.
namespace SharePathRules {

// Ticks each network whose account is bound (Tencent: QQ Zone and Tencent
// Weibo together); nothing without a record.
void selectUsable(VBUserSelectedSharePaths& paths, const VBShareBoundRecord* record);

// Asks the service which accounts are bound ("pobo/shareList"): got(record)
// runs on the answer (no record when nothing is bound) while the page lives.
// A failure or a gone page calls nothing. Each page has its own slot for this
// read and for the binding page's address below: a new read cancels only the
// same page's earlier one, and a page going away cancels its reads.
void fetchBoundRecord(QObject* page, std::function<void(std::shared_ptr<VBShareBoundRecord>)> got);

// The binding page bound the account of a button (0 Sina Weibo, 1 Douban,
// 2 Tencent Weibo, 3 QQ Zone): it counts as bound and is ticked, a record
// being made when there is none. Any other button changes nothing (false).
bool markBound(int buttonType, std::shared_ptr<VBShareBoundRecord>& record, VBUserSelectedSharePaths& paths);

// Asks the service for the binding page of a thirdType and pushes it on the
// page's stack, the page told of the outcome through its
// `boundOKWithButtonType(int)`. A failed fetch or a gone page opens nothing.
void openBindPage(platform::ViewController* page, int thirdType, int buttonType);

} // namespace SharePathRules
