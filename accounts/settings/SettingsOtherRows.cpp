/*
 * Supplies the texts and actions of a fixed group of settings rows, so that a page only has to
 * draw them and forward taps. tapRow either pushes a screen created by name or starts an action
 * here. The update check and the cache clearing finish later and report through the optional
 * std::function members, which the page sets beforehand.
 */
#include "accounts/settings/SettingsOtherRows.h"

#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/shell/ImageCache.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBPoboTipsViews.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Values.h"
#include "platform/screens/NavigationController.h"

using namespace platform;

SettingsOtherRows::SettingsOtherRows(QObject* page) : QObject(page) {}

SettingsOtherRows::~SettingsOtherRows()
{
    // No update reply is wanted once the page that owns this object goes away.
    NetOperation::cancelSlot(m_updateAppRequest);
}

QString SettingsOtherRows::textForRow(int row)
{
    switch (row) {
    case Score:
        return QStringLiteral("做得不错，鼓励一下");
    case Tucao:
        return QStringLiteral("做得不好，吐槽一下");
    case RecommendApps:
        return QStringLiteral("应用推荐");
    case Update:
        return QStringLiteral("新版本检测");
    case ClearCache: {
        const QString size = DataCenter::singleton().imageCacheSize();
        // The test is for null, not for empty: null means that the size is still being counted,
        // while any other string is put between the brackets.
        return size.isNull() ? QStringLiteral("清除缓存(正在计算中...)") : QStringLiteral("清除缓存(%1)").arg(size);
    }
    case Disclaimer:
        return QStringLiteral("免责声明");
    default:
        return QString();
    }
}

void SettingsOtherRows::tapRow(int row, NavigationController* navi)
{
    // Does nothing without a navigation controller, and returns before a screen is created that
    // nobody would own. The name has to match one registered in registerSettingsScreens; if create
    // gives null, the tap has no effect.
    auto push = [navi](const char* className) {
        if (!navi)
            return;
        if (ViewController* screen = ScreenRegistry::create(QString::fromLatin1(className)))
            navi->pushViewController(screen, true);
    };
    switch (row) {
    case Score:
        appScore();
        break;
    case Tucao:
        push("TucaoViewController");
        break;
    case RecommendApps:
        push("RecommendAppController");
        break;
    case Update:
        checkUpdate();
        break;
    case ClearCache:
        clearCache();
        break;
    case Disclaimer:
        push("DisclaimerVC");
        break;
    default:
        break;
    }
}

bool SettingsOtherRows::appScore()
{
    return VBUtility::openWebAddress(Settings::instance().outside(QStringLiteral("appStoreUrl")));
}

void SettingsOtherRows::checkUpdate()
{
    // An earlier check runs on, but its reply no longer counts.
    QPointer<SettingsOtherRows> self(this);
    m_updateAppRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("mobile/mobileLogin"), std::nullopt,
        [self](HttpOperation& operation, const ServiceReply& reply, qint64 code) {
            // Three conditions must hold: this object still lives, the reply belongs to the newest
            // check, and the code is 0. If check A is followed by check B, m_updateAppRequest
            // holds B, so A's reply is dropped. A dropped reply or another code also skips
            // updateReplied, so a page can't count on that call to end a waiting state.
            if (!self || &operation != self->m_updateAppRequest.get() || code != 0)
                return;
            const QVariantMap map = reply.toMap();
            if (integerFor(map, QStringLiteral("upgProduct")) != 0) {
                // Stored before the tip is shown, because gotoUpdateAdrr opens this address. A
                // reply without an upgrade leaves the earlier address in place.
                self->m_updateAddr = textFor(map, QStringLiteral("upgAddress"));
                if (self->showUpdateTips)
                    self->showUpdateTips();
            } else {
                VBPoboTipsView::poboTipsWithText(QStringLiteral("已经是最新版本啦~"));
            }
            if (self->updateReplied)
                self->updateReplied();
        },
        nullptr);
}

void SettingsOtherRows::clearCache()
{
    VBUtility::promptJustText(QStringLiteral("正在清除，请稍后..."));
    QPointer<SettingsOtherRows> self(this);
    // The directory is rebuilt off the main thread; the second function follows on the main
    // thread. It shows the prompt and stores the new size even if this object has gone, since both
    // are shared state; only cacheCleared depends on self.
    asyncGlobalThenMain([] { VBUtility::recreateImageCacheDIR(); },
                        [self] {
                            VBUtility::promptJustText(QStringLiteral("清除完毕喽~"));
                            DataCenter::singleton().setImageCacheSize(VBUtility::imageCacheSizeString());
                            if (self && self->cacheCleared)
                                self->cacheCleared();
                        });
}

bool SettingsOtherRows::gotoUpdateAdrr() const
{
    return VBUtility::openWebAddress(m_updateAddr);
}
