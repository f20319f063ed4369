/*
 * Decides whether an action earns coins and, when it does, raises the counters and shows the
 * matching prompt. A place is looked up in a constant table, and `decide` combines its rule, the
 * kind's item, the login state and the two ids into one outcome. `awardAt` acts on that outcome,
 * while `sessionEligible` only reports it, so both follow the same rule. The live items, new-coin
 * count and balance are reached through the shared portal, which also receives the registration
 * hook from here.
 */
#include "core/session/CoinAward.h"

#include "core/session/CoreHooks.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/Values.h"

using Show = CoinAwardPlaceRule::Show;
using D = VBHisCoinDetail;

const QList<CoinAwardPlaceRule>& coinAwardPlaces()
{
    // Rows are filled by position, so a field added in the middle of CoinAwardPlaceRule shifts the
    // values in each row. WallComment and PetTVComment both name D::PicComment and therefore draw
    // on one item's score and limit; they differ only in the owner test.
    static const QList<CoinAwardPlaceRule> places = {
        {CoinAwardPlace::Follow, D::FollowUser, true, false, Show::CoinPrompt, 0, QStringLiteral("关注成功")},
        {CoinAwardPlace::Praise, D::PicPraise, true, true, Show::CoinPrompt, 0, QString()},
        {CoinAwardPlace::Share, D::PicShare, true, true, Show::CoinPopup, 8, QStringLiteral("分享成功")},
        {CoinAwardPlace::DailyLogin, D::Login, true, false, Show::CoinPopup, 1, QString()},
        {CoinAwardPlace::OnlineTime, D::Online, true, false, Show::Nothing, 0, QString()},
        // The wall publish behaves as its twins: nothing when logged out,
        // "发布成功" at the cap.
        {CoinAwardPlace::WallPublish, D::PicPublish, true, false, Show::CoinPrompt, 0, QStringLiteral("发布成功")},
        {CoinAwardPlace::PostPublish, D::PostPublish, true, false, Show::CoinPrompt, 0, QStringLiteral("发布成功")},
        {CoinAwardPlace::PostReply, D::PostComment, true, true, Show::CoinPrompt, 0, QStringLiteral("回复成功")},
        {CoinAwardPlace::RecordPublish, D::BljnrPublish, true, false, Show::CoinPrompt, 0, QStringLiteral("发布成功")},
        {CoinAwardPlace::WallComment, D::PicComment, true, true, Show::Nothing, 0, QString()},
        {CoinAwardPlace::PetTVComment, D::PicComment, true, false, Show::Nothing, 0, QString()},
        {CoinAwardPlace::GroupJoin, D::GroupJoin, false, false, Show::CoinPrompt, 0, QStringLiteral("群组加入成功")},
    };
    return places;
}

const CoinAwardPlaceRule& coinAwardPlace(CoinAwardPlace place)
{
    for (const CoinAwardPlaceRule& r : coinAwardPlaces())
        if (r.place == place)
            return r;
    // Each enumerator has a row in the table. A new one must get its row too, since reaching this
    // point is undefined behaviour, not a fallback.
    Q_UNREACHABLE();
}

namespace CoinAward {

bool isEligible(const VBCoinDetailItem* item)
{
    // No detail or no amount: nothing to award, so no "+0" and no counters.
    if (!item || item->once <= 0)
        return false;
    // Widened to 64 bits so a score near the int maximum cannot wrap below the limit. With once 2
    // and limit 10, score 8 gives 10 and awards, while score 9 gives 11 and does not.
    return qint64(item->score()) + item->once <= item->limit;
}

CoinAwardOutcome decide(const CoinAwardPlaceRule& rule, const VBCoinDetailItem* item, bool loggedIn,
                        const QVariant& memberId, const QVariant& ownerId)
{
    // Tested first, so a logged-out visitor gets Nothing even where the owner test or the cap
    // would lead to the place's text.
    if (rule.requiresLogin && !loggedIn)
        return CoinAwardOutcome::Nothing;
    // Acting on one's own item is Otherwise, not Nothing: the success text still shows, only
    // without coins.
    if (rule.requiresOtherOwner && platform::toInteger(memberId) == platform::toInteger(ownerId))
        return CoinAwardOutcome::Otherwise;
    return isEligible(item) ? CoinAwardOutcome::Awarded : CoinAwardOutcome::Otherwise;
}

void raiseCounters(VBCoinDetailItem& item)
{
    // Read once up front, so the three counters move by the same number whatever setScore sets
    // off.
    const int once = item.once;
    item.setScore(item.score() + once);
    VovePortal& portal = VovePortal::share();
    portal.setNewCoinCount(portal.newCoinCount() + once);
    // A place without a login requirement can get here with no user; the item and the session
    // count still rise.
    if (auto user = portal.user())
        user->setScore(user->score() + once);
}

namespace {

// Null while the session has no coin detail; `isEligible` turns that into "not eligible", so
// callers need no check of their own.
std::shared_ptr<VBCoinDetailItem> sessionItem(VBHisCoinDetail::Item i)
{
    auto detail = VovePortal::share().currentCoinDetail();
    return detail ? detail->item(i) : nullptr;
}

QVariant memberId()
{
    auto user = VovePortal::share().user();
    return user ? user->woid() : QVariant();
}

} // namespace

bool sessionEligible(CoinAwardPlace place, const QVariant& ownerId)
{
    const CoinAwardPlaceRule& rule = coinAwardPlace(place);
    auto item = sessionItem(rule.item);
    return decide(rule, item.get(), VovePortal::share().isLogin(), memberId(), ownerId) == CoinAwardOutcome::Awarded;
}

CoinAwardOutcome awardAt(CoinAwardPlace place, const QVariant& ownerId, const QString& otherwiseText)
{
    const CoinAwardPlaceRule& rule = coinAwardPlace(place);
    // Holding the shared pointer keeps the item alive through the decision, the counters and the
    // prompt, though `decide` sees only a raw pointer.
    auto item = sessionItem(rule.item);
    const CoinAwardOutcome outcome =
        decide(rule, item.get(), VovePortal::share().isLogin(), memberId(), ownerId);
    switch (outcome) {
    case CoinAwardOutcome::Awarded: {
        // Awarded implies a non-null item, because `isEligible` rejects null, so the dereference
        // needs no test.
        const int once = item->once;
        // Counters rise before the prompt, and also for Show::Nothing places, which award
        // silently.
        raiseCounters(*item);
        if (rule.whenEligible == Show::CoinPrompt)
            corePrompts().showCoinPrompt(once);
        else if (rule.whenEligible == Show::CoinPopup)
            corePrompts().showCoinPopup(rule.popupType);
        break;
    }
    case CoinAwardOutcome::Otherwise: {
        // The caller's text wins over the table's. The Praise row has none, so passing
        // praiseText(2) shows "帅+1" and passing nothing shows nothing.
        const QString text = otherwiseText.isEmpty() ? rule.otherwiseText : otherwiseText;
        if (!text.isEmpty())
            corePrompts().promptJustText(text);
        break;
    }
    case CoinAwardOutcome::Nothing:
        break;
    }
    return outcome;
}

QString praiseText(int praiseType)
{
    switch (praiseType) {
    case 1:
        return QStringLiteral("萌+1");
    case 2:
        return QStringLiteral("帅+1");
    case 3:
        return QStringLiteral("喜欢+1");
    // An empty result counts in `awardAt` as no text given, which falls back to the table.
    default:
        return QString();
    }
}

qint64 applyRegistrationAward(VBMyCoinDetail& detail)
{
    // Unlike `awardAt`, this applies no limit test. A missing item counts as 0, so only the day's
    // total is returned; a total of 30 with an amount of 50 returns 80.
    auto item = detail.registered();
    const int once = item ? item->once : 0;
    if (item)
        item->setScore(item->score() + once);
    return qint64(detail.currentCoinSevenItemsTotalCount()) + once;
}

void installSessionServices()
{
    // Must stay a reference: filling a copy would leave the portal's own hooks unset.
    SessionServices& s = VovePortal::services();
    s.applyRegistrationAward = &applyRegistrationAward;
    s.cleanUserScore = [](VBMyCoinDetail& d) { d.cleanUserScore(); };
    VBMyCoinDetail::installResetHandler();
}

} // namespace CoinAward

void VBCoinPrompt::newCoinPromptForContentWallPublishComplete() { CoinAward::awardAt(CoinAwardPlace::WallPublish); }

void VBCoinPrompt::newCoinPromptForPostPublishComplete() { CoinAward::awardAt(CoinAwardPlace::PostPublish); }

// The creator's id feeds the owner test of PostReply, so answering one's own post shows "回复成功" and
// adds no coins.
void VBCoinPrompt::newCoinPromptForPostCommentCompleteWithCommentCreaterID(const QVariant& createrId)
{
    CoinAward::awardAt(CoinAwardPlace::PostReply, createrId);
}

void VBCoinPrompt::newCoinPromptForBljnrPublishComplete() { CoinAward::awardAt(CoinAwardPlace::RecordPublish); }
