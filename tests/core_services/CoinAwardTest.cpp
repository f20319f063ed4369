/*
 * Runs CoinAward::awardAt at many places over chosen scores, amounts and limits, then checks the
 * paths that lead into it. An award is given when the once amount is above 0 and the score plus
 * once stays within the limit; it raises the item's score, the new-coin count and the member's
 * balance together. Otherwise the place's own text shows, if it has one. In the logged-out rows
 * GroupJoin alone still awards. Registration follows its own path and leaves the balance alone.
 */
#include "CoreServiceTest.h"

#include "core/session/CoinAward.h"

using D = VBHisCoinDetail;
using P = CoinAwardPlace;
using O = CoinAwardOutcome;

namespace {

class CoinAwardTest : public CoreSessionTest {};

struct Case {
    P place;
    bool loggedIn;
    // With once 1 and limit 10, a score of 9 is still awarded because 9 + 1 = 10, while 10 is
    // refused. With once 2 and limit 10, 9 is refused though one coin is left: no part amount is
    // given.
    int score, once, limit;
    QVariant owner;      // the other party; the member is 10086
    O outcome;
    // Follow and PostPublish put a hint before the coin prompt when the award lands exactly on the
    // limit; DailyLogin reaches its limit with the popup alone.
    QString shown;       // what shows, "|" between; empty: nothing
};

TEST_F(CoinAwardTest, EveryPlaceOverTheRule)
{
    const QVariant self = QStringLiteral("10086"); // compared as integers with the member's 10086
    const QVariant other = 20001;
    const Case cases[] = {
        // follow: inclusive limit, at the cap, logged out, once 0
        {P::Follow, true, 8, 1, 10, {}, O::Awarded, "coin:1"},
        {P::Follow, true, 9, 1, 10, {}, O::Awarded, "hint:10|coin:1"},
        {P::Follow, true, 10, 1, 10, {}, O::Otherwise, "text:关注成功"},
        {P::Follow, false, 0, 1, 10, {}, O::Nothing, ""},
        {P::Follow, true, 0, 0, 10, {}, O::Otherwise, "text:关注成功"},
        {P::Follow, true, 0, 0, 0, {}, O::Otherwise, "text:关注成功"},
        // praise and share: the owner test, ids compared as integers
        {P::Praise, true, 0, 1, 10, other, O::Awarded, "coin:1"},
        {P::Praise, true, 0, 1, 10, self, O::Otherwise, ""},
        {P::Share, true, 0, 2, 10, other, O::Awarded, "popup:8"},
        {P::Share, true, 0, 2, 10, 10086.0, O::Otherwise, "text:分享成功"},
        {P::Share, true, 10, 2, 10, other, O::Otherwise, "text:分享成功"},
        {P::Share, false, 0, 2, 10, other, O::Nothing, ""},
        // daily login and online time
        {P::DailyLogin, true, 0, 5, 5, {}, O::Awarded, "popup:1"},
        {P::DailyLogin, true, 5, 5, 5, {}, O::Otherwise, ""},
        {P::OnlineTime, true, 0, 2, 10, {}, O::Awarded, ""},
        {P::OnlineTime, true, 0, 0, 0, {}, O::Otherwise, ""},
        // publish prompts
        {P::WallPublish, true, 0, 3, 15, {}, O::Awarded, "coin:3"},
        {P::WallPublish, true, 15, 3, 15, {}, O::Otherwise, "text:发布成功"},
        {P::WallPublish, false, 0, 3, 15, {}, O::Nothing, ""},
        {P::PostPublish, true, 14, 1, 15, {}, O::Awarded, "hint:5|coin:1"},
        {P::PostPublish, true, 15, 1, 15, {}, O::Otherwise, "text:发布成功"},
        {P::PostPublish, false, 0, 1, 15, {}, O::Nothing, ""},
        {P::PostReply, true, 0, 1, 10, other, O::Awarded, "coin:1"},
        {P::PostReply, true, 0, 1, 10, self, O::Otherwise, "text:回复成功"},
        {P::PostReply, true, 10, 1, 10, other, O::Otherwise, "text:回复成功"},
        {P::RecordPublish, true, 2, 2, 10, {}, O::Awarded, "coin:2"},
        {P::RecordPublish, true, 9, 2, 10, {}, O::Otherwise, "text:发布成功"},
        // comments raise counters only; pet TV has no owner test
        {P::WallComment, true, 0, 1, 10, other, O::Awarded, ""},
        {P::WallComment, true, 0, 1, 10, self, O::Otherwise, ""},
        {P::PetTVComment, true, 0, 1, 10, self, O::Awarded, ""},
        // group join needs no login at award time
        {P::GroupJoin, false, 0, 2, 6, {}, O::Awarded, "coin:2"},
        {P::GroupJoin, true, 6, 2, 6, {}, O::Otherwise, "text:群组加入成功"},
    };
    for (const Case& c : cases) {
        const CoinAwardPlaceRule& rule = coinAwardPlace(c.place);
        // logIn runs just for the rows that ask for it, so a logged-out row depends on the state
        // being emptied here.
        clear();
        m_prompts->shown.clear();
        if (c.loggedIn)
            logIn(demoMember(10086));
        auto detail = detailWith(rule.item, c.score, c.once, c.limit);
        VovePortal::share().setCurrentCoinDetail(detail);
        VovePortal::share().setNewCoinCount(7);
        const O got = CoinAward::awardAt(c.place, c.owner);
        const std::string where = QStringLiteral("place %1 score %2 once %3 limit %4")
                                      .arg(int(c.place)).arg(c.score).arg(c.once).arg(c.limit).toStdString();
        EXPECT_EQ(got, c.outcome) << where;
        const int raised = got == O::Awarded ? c.once : 0;
        EXPECT_EQ(detail->item(rule.item)->score(), c.score + raised) << where;
        EXPECT_EQ(VovePortal::share().newCoinCount(), 7 + raised) << where;
        // GroupJoin awards with nobody logged in, and then there is no member whose balance could
        // be read.
        if (c.loggedIn) {
            EXPECT_EQ(VovePortal::share().user()->score(), 100 + raised) << where;
        }
        // Splitting an empty string gives a list with one empty entry, not an empty list, so the
        // silent rows are handled apart.
        const QStringList expected = c.shown.isEmpty() ? QStringList() : c.shown.split('|');
        EXPECT_EQ(m_prompts->shown, expected) << where;
    }
}

TEST_F(CoinAwardTest, MissingDetailIsNotEligibleAndShowsNoZeroPrompt)
{
    logIn(demoMember(10086));
    // A logged-in member without a detail is treated as not eligible: the outcome is Otherwise,
    // with the follow text, not Nothing.
    EXPECT_EQ(CoinAward::awardAt(P::Follow), O::Otherwise);
    EXPECT_EQ(m_prompts->shown, QStringList{"text:关注成功"});
    EXPECT_EQ(VovePortal::share().newCoinCount(), 0);
    EXPECT_FALSE(CoinAward::sessionEligible(P::OnlineTime));
    // After the daily reset every amount is 0: still not eligible.
    auto d = std::make_shared<VBMyCoinDetail>();
    VovePortal::share().setCurrentCoinDetail(d);
    EXPECT_EQ(CoinAward::awardAt(P::PostPublish), O::Otherwise);
    EXPECT_FALSE(m_prompts->shown.contains("coin:0"));
}

TEST_F(CoinAwardTest, PraiseShowsItsTextByType)
{
    logIn(demoMember(10086));
    // At the limit, 10 + 1 > 10, so each praise falls through to its text instead of a coin
    // prompt.
    VovePortal::share().setCurrentCoinDetail(detailWith(D::PicPraise, 10, 1, 10));
    // Four calls give three texts: type 4 shows nothing.
    for (int type : {1, 2, 3, 4})
        CoinAward::awardAt(P::Praise, 20001, CoinAward::praiseText(type));
    EXPECT_EQ(m_prompts->shown, (QStringList{"text:萌+1", "text:帅+1", "text:喜欢+1"}));
}

TEST_F(CoinAwardTest, ReachingTheCapThroughAnAwardShowsTheHintThenThePrompt)
{
    logIn(demoMember(10086));
    VovePortal::share().setCurrentCoinDetail(detailWith(D::FollowUser, 9, 1, 10));
    CoinAward::awardAt(P::Follow);
    EXPECT_EQ(m_prompts->shown, (QStringList{"hint:10", "coin:1"}));
}

TEST_F(CoinAwardTest, RegistrationRaisesOnlyItsItemAndSetsTheNewCoinCount)
{
    logIn(demoMember(10086));
    auto d = detailWith(D::Registered, 0, 20, 20);
    auto login = std::make_shared<VBCoinDetailItem>();
    // Coins already earned today on other items, there to prove that they count towards the new
    // total.
    login->setScore(5);
    d->setItem(D::Login, login);
    auto follow = std::make_shared<VBCoinDetailItem>();
    follow->setScore(3);
    d->setItem(D::FollowUser, follow);
    VovePortal::share().setNewCoinCount(99);
    // Must run before the call below, which goes through the hook it installs.
    CoinAward::installSessionServices();
    const qint64 count = VovePortal::services().applyRegistrationAward(*d);
    EXPECT_EQ(count, 5 + 3 + 20); // today's coins plus the amount, not added to 99
    EXPECT_EQ(d->registered()->score(), 20);
    EXPECT_EQ(VovePortal::share().user()->score(), 100); // balance untouched
}

TEST_F(CoinAwardTest, PublishPromptsAreThePlacesOfTheTable)
{
    logIn(demoMember(10086));
    auto d = std::make_shared<VBMyCoinDetail>();
    // The score is left at its starting 0, so a first award of 2 fits under 10 for each item.
    for (auto item : {D::PicPublish, D::PostPublish, D::PostComment, D::BljnrPublish}) {
        d->item(item)->once = 2;
        d->item(item)->limit = 10;
    }
    VovePortal::share().setCurrentCoinDetail(d);
    VBCoinPrompt::newCoinPromptForContentWallPublishComplete();
    VBCoinPrompt::newCoinPromptForPostPublishComplete();
    // Same id as the member, so the owner test refuses it and the reply text shows; 555 on the
    // next line is awarded.
    VBCoinPrompt::newCoinPromptForPostCommentCompleteWithCommentCreaterID(10086);
    VBCoinPrompt::newCoinPromptForPostCommentCompleteWithCommentCreaterID(QStringLiteral("555"));
    VBCoinPrompt::newCoinPromptForBljnrPublishComplete();
    EXPECT_EQ(m_prompts->shown, (QStringList{"coin:2", "coin:2", "text:回复成功", "coin:2", "coin:2"}));
    // Four of the five calls award 2 each; PostComment was awarded once, so its score is 2, not 4.
    EXPECT_EQ(VovePortal::share().newCoinCount(), 8);
    EXPECT_EQ(d->postComment()->score(), 2);
}

} // namespace
