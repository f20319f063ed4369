#pragma once
#include "core/session/VBMyCoinDetail.h"

#include <QList>
#include <QString>
#include <QVariant>

// The coin award rule, applied in place by every place that awards coins.
// One rule; what differs between places (login needed, owner test, what
// shows) is the data of the place table below.
enum class CoinAwardPlace {
    Follow,
    Praise,
    Share,
    DailyLogin,
    OnlineTime,
    WallPublish,
    PostPublish,
    PostReply,
    RecordPublish,
    WallComment,
    PetTVComment,
    GroupJoin,
};

struct CoinAwardPlaceRule {
    enum class Show { CoinPrompt, CoinPopup, Nothing };

    CoinAwardPlace place;
    VBHisCoinDetail::Item item;
    bool requiresLogin;
    // The item's owner must not be the member (ids compared as integers).
    bool requiresOtherOwner;
    Show whenEligible;
    int popupType;          // for Show::CoinPopup
    QString otherwiseText;  // shown when not eligible; empty: nothing
};

enum class CoinAwardOutcome {
    Awarded,   // counters raised, the place's prompt shown
    Otherwise, // the place's other text shown (if it has one)
    Nothing,   // nobody logged in where a login is needed: nothing shown
};

// The table of all award places (registration is not a rule place; see
// applyRegistrationAward).
const QList<CoinAwardPlaceRule>& coinAwardPlaces();
const CoinAwardPlaceRule& coinAwardPlace(CoinAwardPlace place);

namespace CoinAward {

// The rule over data: the kind's item (null when missing) is eligible when
// an amount is given (once > 0) and score + once stays within the limit
// (signed 32-bit, reaching the limit exactly still awards).
bool isEligible(const VBCoinDetailItem* item);

// Decides a place's outcome without touching anything.
CoinAwardOutcome decide(const CoinAwardPlaceRule& rule, const VBCoinDetailItem* item, bool loggedIn,
                        const QVariant& memberId, const QVariant& ownerId);

// Raises the three counters by the item's amount: its score (through the
// cap-hint setter), the session's new-coin count and the member's balance.
void raiseCounters(VBCoinDetailItem& item);

// Applies a place in place on the session's state and shows what the place
// shows. `ownerId` is the other party for places with an owner test;
// `otherwiseText` replaces the table's text when given (praise by type).
CoinAwardOutcome awardAt(CoinAwardPlace place, const QVariant& ownerId = QVariant(),
                         const QString& otherwiseText = QString());
// The eligibility test of a place on the session's state, without applying
// (daily login tests before its claim; the online timer before arming).
bool sessionEligible(CoinAwardPlace place, const QVariant& ownerId = QVariant());

// The praise place's other text by praise type: 1 "萌+1", 2 "帅+1", 3 "喜欢+1".
QString praiseText(int praiseType);

// Registration: the registered item's score rises by its amount; returns the
// new-coin count (today's coins plus that amount). The balance is untouched.
qint64 applyRegistrationAward(VBMyCoinDetail& detail);

// Installs the session's coin hooks (registration award, logout clearing)
// and the reset notification's handling.
void installSessionServices();

} // namespace CoinAward

// The prompts the publish queue shows after an item has been published, each
// an award place of the table.
class VBCoinPrompt {
public:
    static void newCoinPromptForContentWallPublishComplete();
    static void newCoinPromptForPostPublishComplete();
    // The id of the member whose post or floor was answered.
    static void newCoinPromptForPostCommentCompleteWithCommentCreaterID(const QVariant& createrId);
    static void newCoinPromptForBljnrPublishComplete();
};
