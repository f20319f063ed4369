// The activity page's bridge: addresses a page navigates to, read as calls
// ("PPBOBRIDGE.name(args)") and as page data (the second "&" piece's JSON).
#include "coins/activity/ActivityBridge.h"
#include "coins/activity/ActivityPageVC.h"
#include "fuzz/FuzzSupport.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    (void)ActivityBridge::percentDecoded(text);
    (void)ActivityBridge::withClientInfo(text, QStringLiteral("100"));
    (void)ActivityBridge::pageData(text);
    (void)ActivityBridge::callName(text);
    (void)ActivityBridge::separatedByStirng(text);
    (void)ActivityBridge::toastText(text);

    // As the page's navigation hands it over.
    for (const QUrl& url : {QUrl(text), QUrl(text, QUrl::StrictMode)}) {
        if (!ActivityBridge::isCall(url))
            continue;
        const auto call = ActivityBridge::callText(url);
        if (!call)
            continue;
        const QString name = ActivityBridge::callName(*call);
        if (name.size() > call->size())
            abort();
        if (const auto activity = ActivityBridge::separatedByStirng(*call)) {
            if (const auto id = ActivityBridge::idValue(activity->value); id && *id < 0)
                abort();
        }
        (void)ActivityBridge::toastText(*call);
    }
    // The page's own readings: its title from the data, a call
    // (refused here, as by a page that is not on top of its stack).
    static ActivityPageVC* page = new ActivityPageVC;
    page->parserUrl(text);
    page->resolveRequestUrl(text);
    fuzz::drain();

    // An id a page passes, of every kind the page's JSON can give.
    if (const QVariant any = fuzz::anyJson(fuzz::bytes(data, size)); any.isValid()) {
        if (const auto id = ActivityBridge::idValue(any); id && *id < 0)
            abort();
    }
    return 0;
}
