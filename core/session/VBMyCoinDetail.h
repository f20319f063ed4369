#pragma once
#include "core/session/PropertyList.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>

// One task kind's coin rule and the coins earned for it in the current period.
class VBCoinDetailItem : public Serializable {
public:
    VBCoinDetailItem() { reset(); }

    // Task kind from its key ("login" 1 ... "helprelease" 17); 0 otherwise.
    static int goldTypeFromString(const QString& key);
    // Period from its word ("day" 1, "month" 2, "time" 3, "all" 4); 0 otherwise.
    static int validPeriodFromString(const QString& word);
    static std::shared_ptr<VBCoinDetailItem> objectFromCoinDictionary(const QVariantMap& item);
    // The kinds whose reaching the cap shows the hint.
    static bool isHintKind(int kind);

    void reset();

    int type = 0;
    QString coinDesc;
    int once = 0;
    int limit = 0;
    int period = 0;

    int score() const { return m_score; }
    // Shows the cap hint when a hint kind steps onto its cap from 1 or more
    // while a member is logged in, then stores the score.
    void setScore(int score);

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override { return staticClassInfo(); }

private:
    friend struct CoinItemAccess;
    int m_score = 0;
};

// A member's coin detail as the coin service reports it.
class VBHisCoinDetail {
public:
    // The fifteen items, in declaration order.
    enum Item {
        Login, Online, BljnrPublish, PicPublish, PicComment, PicPraise, PicShare, FollowUser, OnStarShow,
        Registered, SpecialAwards, PostPublish, PostComment, GroupJoin, HelpPublish, ItemCount
    };

    virtual ~VBHisCoinDetail();

    static std::shared_ptr<VBHisCoinDetail> objectFromCurrentDetailDictionary(const QVariantMap& detail);

    // Property name ("followUser") and service key ("followuser") of an item.
    static QString itemPropertyName(Item item);
    static QString itemServiceKey(Item item);
    // The item of a task kind; ItemCount for kinds without one.
    static Item itemForKind(int kind);

    std::shared_ptr<VBCoinDetailItem> item(Item i) const { return m_items[i]; }
    void setItem(Item i, std::shared_ptr<VBCoinDetailItem> item) { m_items[i] = std::move(item); }

    std::shared_ptr<VBCoinDetailItem> login() const { return m_items[Login]; }
    std::shared_ptr<VBCoinDetailItem> online() const { return m_items[Online]; }
    std::shared_ptr<VBCoinDetailItem> bljnrPublish() const { return m_items[BljnrPublish]; }
    std::shared_ptr<VBCoinDetailItem> picPublish() const { return m_items[PicPublish]; }
    std::shared_ptr<VBCoinDetailItem> picComment() const { return m_items[PicComment]; }
    std::shared_ptr<VBCoinDetailItem> picPraise() const { return m_items[PicPraise]; }
    std::shared_ptr<VBCoinDetailItem> picShare() const { return m_items[PicShare]; }
    std::shared_ptr<VBCoinDetailItem> followUser() const { return m_items[FollowUser]; }
    std::shared_ptr<VBCoinDetailItem> onStarShow() const { return m_items[OnStarShow]; }
    std::shared_ptr<VBCoinDetailItem> registered() const { return m_items[Registered]; }
    std::shared_ptr<VBCoinDetailItem> specialAwards() const { return m_items[SpecialAwards]; }
    std::shared_ptr<VBCoinDetailItem> postPublish() const { return m_items[PostPublish]; }
    std::shared_ptr<VBCoinDetailItem> postComment() const { return m_items[PostComment]; }
    std::shared_ptr<VBCoinDetailItem> groupJoin() const { return m_items[GroupJoin]; }
    std::shared_ptr<VBCoinDetailItem> helpPublish() const { return m_items[HelpPublish]; }

    // Today's coins: the twelve daily kinds (not onStarShow, registered,
    // specialAwards); a missing item counts 0.
    int currentCoinSevenItemsTotalCount() const;

    int coinTotal = 0;
    QString userName;
    QString userIcon;

protected:
    void fillFromDetail(const QVariantMap& detail);
    std::array<std::shared_ptr<VBCoinDetailItem>, ItemCount> m_items;
};

// The logged-in member's coin detail: also knows when the service's daily
// reset falls due (as an absolute time) and keeps one local notification for
// it.
class VBMyCoinDetail : public VBHisCoinDetail {
public:
    VBMyCoinDetail() { reset(); }

    // From "uscore/current": sets the session member's score to the total
    // and schedules the reset from "duration".
    static std::shared_ptr<VBMyCoinDetail> objectFromCurrentDetailDictionary(const QVariantMap& detail);
    // From "uscore/config": the rules alone; no reset time.
    static std::shared_ptr<VBMyCoinDetail> objectFromConfigDictionary(const QVariantMap& rules);

    // Seconds until the reset, as last set; -1 after a reset.
    qint64 expiredTime() const { return m_expiredTime; }
    // When t > 0: the reset falls due t seconds from now; every earlier local
    // notification is cancelled and one is scheduled for that moment.
    void setExpiredTime(qint64 seconds);
    // The moment of the reset; invalid when none is due.
    QDateTime expiredDate() const { return m_expiredDate; }
    quint64 localNote() const { return m_localNote; }

    // The daily reset: every item new and empty, no reset due.
    void reset();
    // Logout: every item's score 0; amounts and caps stay.
    void cleanUserScore();

    // The stored form: JSON with the items as serialised item texts, the
    // reset as seconds ("expiredTime") and as an absolute time in ms since
    // 1970 ("expiredDate").
    QString jsonString() const;
    // A reset time already passed resets at once; a future one is scheduled
    // for that same moment.
    static std::shared_ptr<VBMyCoinDetail> myCoinDetailFromJsonString(const QString& text);

    // The login item's score as "%d".
    QString description() const;

    // User info of the reset notification and the handling of its delivery
    // (resets the session's detail).
    static QVariantMap resetNotificationUserInfo();
    static void didReceiveLocalNotification(const QVariantMap& userInfo);
    // Makes the default local-notification delivery reset the session's detail.
    static void installResetHandler();

private:
    void scheduleResetAt(const QDateTime& when);
    qint64 m_expiredTime = -1;
    QDateTime m_expiredDate;
    quint64 m_localNote = 0;
};
