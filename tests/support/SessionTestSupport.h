#pragma once
// Members and coin details for tests of the core and the screens (tests that
// include this link core_session).
#include "core/session/CoreHooks.h"
#include "core/session/VBMyCoinDetail.h"
#include "core/session/VBUser.h"

#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace testing_support {

// A logged-in member: id, tId = id + 1, token "tok-<id>", score 100; `extra`
// service keys are laid over that.
inline std::shared_ptr<VBUser> demoMember(qint64 id, const QVariantMap& extra = {})
{
    QVariantMap json{{"id", id}, {"tId", id + 1}, {"token", QStringLiteral("tok-%1").arg(id)}, {"score", 100}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        json.insert(it.key(), it.value());
    return std::make_shared<VBUser>(VBUser::userFromJsonDic(json));
}

// A coin detail whose one item has the score, amount and limit.
inline std::shared_ptr<VBMyCoinDetail> coinDetailWith(VBHisCoinDetail::Item item, int score, int once, int limit)
{
    auto d = std::make_shared<VBMyCoinDetail>();
    auto i = std::make_shared<VBCoinDetailItem>();
    i->type = VBCoinDetailItem::goldTypeFromString(VBHisCoinDetail::itemServiceKey(item));
    i->once = once;
    i->limit = limit;
    d->setItem(item, i);
    i->setScore(score);
    return d;
}

// What the core showed, in order: "text:<t>", "coin:<n>", "popup:<type>",
// "hint:<kind>", "tips".
class RecordingPrompts : public CorePrompts {
public:
    void promptJustText(const QString& text) override { shown << "text:" + text; }
    void showCoinPrompt(int count) override { shown << QStringLiteral("coin:%1").arg(count); }
    void showCoinPopup(int type) override { shown << QStringLiteral("popup:%1").arg(type); }
    void showCapHint(int kind) override { shown << QStringLiteral("hint:%1").arg(kind); }
    void showLoginTips(std::function<void()> confirm, std::function<void()> dismissed) override
    {
        shown << "tips";
        tipsConfirm = std::move(confirm);
        tipsDismissed = std::move(dismissed);
    }
    QStringList shown;
    std::function<void()> tipsConfirm;
    std::function<void()> tipsDismissed;
};

} // namespace testing_support
