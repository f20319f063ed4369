/*
 * Holds the share rules that need no buttons: which paths a bound account ticks, how a new binding
 * is recorded, and the two requests behind them. Each request runs in an operation slot kept on a
 * child object of the page. Answers go through a guarded page pointer, so they are dropped once
 * the page is gone.
 */
#include "publish/SharePathRules.h"

#include "core/net/NetOperation.h"
#include "core/shell/ScreenRegistry.h"
#include "platform/screens/NavigationController.h"
#include "publish/NetLayer_Share.h"

#include <QPointer>

namespace SharePathRules {

namespace {

// A page's own slots for the two reads: kept on the page and going with it,
// so that one page's read never cancels another's and a closed page leaves
// nothing running.
class PageSlots : public QObject {
public:
    // The object name is the key by which slotsOf() finds this child again, so both places must
    // use the same text.
    explicit PageSlots(QObject* page) : QObject(page) { setObjectName(QStringLiteral("sharePathSlots")); }
    ~PageSlots() override
    {
        NetOperation::cancelSlot(boundRecord);
        NetOperation::cancelSlot(bindUrl);
    }
    platform::HttpOperationPtr boundRecord;
    platform::HttpOperationPtr bindUrl;
};

PageSlots& slotsOf(QObject* page)
{
    // Only direct children are searched, so a page never picks up the slots of another page nested
    // below it. The first request creates the object, and the page owns it.
    auto* slots = page->findChild<PageSlots*>(QStringLiteral("sharePathSlots"), Qt::FindDirectChildrenOnly);
    return slots ? *slots : *new PageSlots(page);
}

} // namespace

// Only adds ticks: an unbound network keeps the tick it had, and a null record changes nothing.
// One Tencent binding ticks two paths.
void selectUsable(VBUserSelectedSharePaths& paths, const VBShareBoundRecord* record)
{
    if (!record)
        return;
    if (record->isSinaWeiboBound())
        paths.setSinaWeiboSelected(true);
    if (record->isTencentBound()) {
        paths.setTencentWeiboSelected(true);
        paths.setQQSpaceSelected(true);
    }
    if (record->isDoubanBound())
        paths.setDoubanSelected(true);
}

void fetchBoundRecord(QObject* page, std::function<void(std::shared_ptr<VBShareBoundRecord>)> got)
{
    if (!page)
        return;
    QPointer<QObject> self(page);
    NetLayer_Share::usableSharePathsFetchComplete(
        slotsOf(page).boundRecord, [self, got](std::shared_ptr<VBShareBoundRecord> record) {
            if (self && got)
                got(std::move(record));
        },
        nullptr);
}

bool markBound(int buttonType, std::shared_ptr<VBShareBoundRecord>& record, VBUserSelectedSharePaths& paths)
{
    // The numbers are those of SharePathRow::ShareButton. Any other value returns false before a
    // record is created or a path ticked.
    if (buttonType < 0 || buttonType > 3)
        return false;
    if (!record)
        record = std::make_shared<VBShareBoundRecord>();
    switch (buttonType) {
    case 0:
        record->setSinaWeiboBound(true);
        paths.setSinaWeiboSelected(true);
        break;
    case 1:
        record->setDoubanBound(true);
        paths.setDoubanSelected(true);
        break;
    case 2:
        record->setTencentBound(true);
        paths.setTencentWeiboSelected(true);
        break;
    // After the range check only 3 gets here. Cases 2 and 3 set the same binding but tick just the
    // path that was asked for, unlike selectUsable().
    default:
        record->setTencentBound(true);
        paths.setQQSpaceSelected(true);
        break;
    }
    return true;
}

void openBindPage(platform::ViewController* page, int thirdType, int buttonType)
{
    if (!page)
        return;
    QPointer<platform::ViewController> self(page);
    NetLayer_Share::bindUrlFetchViaType(
        slotsOf(page).bindUrl, thirdType,
        [self, buttonType](const QString& bindUrl) {
            // The page may have closed or left its navigation stack while the address was being
            // fetched.
            if (!self || !self->navigationController())
                return;
            platform::ViewController* bind = ScreenRegistry::create(QStringLiteral("BindController"));
            if (!bind)
                return;
            // The screen is created by name, so its inputs go in as dynamic properties, set before
            // the push. The button type travels along to identify the network when the page is
            // told of the binding.
            bind->setProperty("urlString", bindUrl);
            bind->setProperty("buttonType", buttonType);
            bind->setProperty("delegate", QVariant::fromValue<QObject*>(self.data()));
            self->navigationController()->pushViewController(bind, true);
        },
        nullptr);
}

} // namespace SharePathRules
