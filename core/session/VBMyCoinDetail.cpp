/*
 * Reads coin scores and their limits from service maps, holds them as a fixed array of items and
 * saves and restores them together with an expiry moment. The kItems table ties it together: a
 * row's position is the item's index, and its columns give the service key, the saved name and the
 * kind number. Setting an expiry schedules a local notification, and its delivery resets the
 * portal's current detail. That last step needs installResetHandler to have been called.
 */
#include "core/session/VBMyCoinDetail.h"

#include "core/session/CoreHooks.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Values.h"

namespace {

// One row per item: property names it in the saved text, key names it in service maps, kind is the
// number kept in an item's type, and today marks the rows that count towards
// currentCoinSevenItemsTotalCount. Rows are indexed by VBHisCoinDetail::Item, so both orders must
// change together.
struct ItemRow {
    const char* property;
    const char* key;
    int kind;
    bool today;
};

// In declaration order of the detail.
const ItemRow kItems[VBHisCoinDetail::ItemCount] = {
    {"login", "login", 1, true},
    {"online", "duration", 2, true},
    {"bljnrPublish", "bljnrrelease", 3, true},
    {"picPublish", "picrelease", 4, true},
    {"picComment", "piccomment", 6, true},
    {"picPraise", "picpraise", 7, true},
    {"picShare", "picshare", 8, true},
    {"followUser", "followuser", 10, true},
    {"onStarShow", "darenshow", 12, false},
    {"registered", "regist", 13, false},
    {"specialAwards", "awards", 14, false},
    {"postPublish", "topicrelease", 5, true},
    {"postComment", "topiccomment", 16, true},
    {"groupJoin", "groupfollow", 11, true},
    {"helpPublish", "helprelease", 17, true},
};

const QString kLocalNoteType = QStringLiteral("LocalNoteType");
const QString kUserCoinTimeExpired = QStringLiteral("UserCoinTimeExpired");

} // namespace

// Restoring sets the score without the cap hint.
struct CoinItemAccess {
    static void setQuietly(VBCoinDetailItem& item, int score) { item.m_score = score; }
};

int VBCoinDetailItem::goldTypeFromString(const QString& key)
{
    // The table is searched by service key: "topicrelease" gives 5. "picviolate" has a kind but no
    // row, so it is matched separately, and itemForKind(15) finds no item. An unknown key gives 0.
    for (const ItemRow& r : kItems)
        if (key == QLatin1String(r.key))
            return r.kind;
    if (key == QLatin1String("picviolate"))
        return 15;
    return 0;
}

// These numbers are written to the saved text as period, so renumbering them would change the
// meaning of texts already stored.
int VBCoinDetailItem::validPeriodFromString(const QString& word)
{
    if (word == QLatin1String("day"))
        return 1;
    if (word == QLatin1String("month"))
        return 2;
    if (word == QLatin1String("time"))
        return 3;
    if (word == QLatin1String("all"))
        return 4;
    return 0;
}

bool VBCoinDetailItem::isHintKind(int kind)
{
    switch (kind) {
    // These are the kinds of the rows flagged today, except login (1) and online (2). The list is
    // separate from kItems, so a new row that should hint needs its kind added here as well.
    case 3: case 4: case 5: case 6: case 7: case 8: case 10: case 11: case 16: case 17:
        return true;
    default:
        return false;
    }
}

std::shared_ptr<VBCoinDetailItem> VBCoinDetailItem::objectFromCoinDictionary(const QVariantMap& d)
{
    auto item = std::make_shared<VBCoinDetailItem>();
    item->type = goldTypeFromString(platform::textFor(d, QStringLiteral("type")));
    CoinItemAccess::setQuietly(*item, platform::intFor(d, QStringLiteral("score")));
    item->once = platform::intFor(d, QStringLiteral("once"));
    item->limit = platform::intFor(d, QStringLiteral("limit"));
    item->coinDesc = platform::textFor(d, QStringLiteral("desc"));
    item->period = validPeriodFromString(platform::textFor(d, QStringLiteral("duration")));
    return item;
}

void VBCoinDetailItem::reset()
{
    type = 0;
    m_score = 0;
    coinDesc = QString();
    once = 0;
    limit = 0;
    period = 0;
}

void VBCoinDetailItem::setScore(int score)
{
    const int old = m_score;
    // The hint appears only when a score already begun lands exactly on the limit. With limit 10,
    // going from 8 to 10 shows it; 0 to 10, 10 to 10 and 8 to 12 do not. It is shown before
    // m_score changes, so code called from the prompt still reads the old score.
    if (isHintKind(type) && old >= 1 && old < limit && score == limit && VovePortal::share().isLogin())
        corePrompts().showCapHint(type);
    m_score = score;
}

const ClassInfo& VBCoinDetailItem::staticClassInfo()
{
    static const ClassInfo info = [] {
        using I = VBCoinDetailItem;
        ClassInfo c;
        c.className = QStringLiteral("VBCoinDetailItem");
        c.create = [] { return std::make_unique<VBCoinDetailItem>(); };
        // The accessors capture the member pointer by value because they outlive this initialiser;
        // c is captured by reference only for the append itself.
        auto integer = [&c](const char* name, int I::*field) {
            c.properties.append(makeProperty<I>(
                QString::fromLatin1(name), PropertyKind::Integer, [field](const I& i) { return QVariant(i.*field); },
                [field](I& i, const QVariant& v) { i.*field = platform::toInt(v); }));
        };
        integer("type", &I::type);
        // score has no public field for the integer helper to point at, and its setter bypasses
        // setScore so that loading a saved item cannot raise a prompt.
        c.properties.append(makeProperty<I>(
            QStringLiteral("score"), PropertyKind::Integer, [](const I& i) { return QVariant(i.score()); },
            [](I& i, const QVariant& v) { CoinItemAccess::setQuietly(i, platform::toInt(v)); }));
        c.properties.append(makeProperty<I>(
            QStringLiteral("coinDesc"), PropertyKind::Text,
            [](const I& i) { return i.coinDesc.isNull() ? QVariant() : QVariant(i.coinDesc); },
            [](I& i, const QVariant& v) { i.coinDesc = platform::toText(v); }));
        integer("once", &I::once);
        integer("limit", &I::limit);
        integer("period", &I::period);
        return c;
    }();
    return info;
}

BN_REGISTER_CLASS(VBCoinDetailItem);

VBHisCoinDetail::~VBHisCoinDetail() = default;

QString VBHisCoinDetail::itemPropertyName(Item item) { return QString::fromLatin1(kItems[item].property); }
QString VBHisCoinDetail::itemServiceKey(Item item) { return QString::fromLatin1(kItems[item].key); }

VBHisCoinDetail::Item VBHisCoinDetail::itemForKind(int kind)
{
    for (int i = 0; i < ItemCount; ++i)
        if (kItems[i].kind == kind)
            return Item(i);
    // ItemCount means no match. Callers must test for it before indexing, since it lies one past
    // the last row.
    return ItemCount;
}

void VBHisCoinDetail::fillFromDetail(const QVariantMap& d)
{
    const QVariantMap current = platform::mapFor(d, QStringLiteral("current"));
    // Every slot gets a new item, even when "current" lacks its entry, so no slot is null
    // afterwards.
    for (int i = 0; i < ItemCount; ++i)
        m_items[i] = VBCoinDetailItem::objectFromCoinDictionary(platform::mapFor(current, QString::fromLatin1(kItems[i].key)));
    coinTotal = platform::intFor(d, QStringLiteral("total"));
    const QVariantMap user = platform::mapFor(d, QStringLiteral("user"));
    userName = platform::textFor(user, QStringLiteral("name"));
    userIcon = platform::textFor(user, QStringLiteral("icon"));
}

std::shared_ptr<VBHisCoinDetail> VBHisCoinDetail::objectFromCurrentDetailDictionary(const QVariantMap& detail)
{
    auto d = std::make_shared<VBHisCoinDetail>();
    d->fillFromDetail(detail);
    return d;
}

int VBHisCoinDetail::currentCoinSevenItemsTotalCount() const
{
    int total = 0;
    // Sums the twelve rows flagged today, whatever the method's name says. Login 5, picShare 3 and
    // registered 50 give 8, because registered is not flagged.
    for (int i = 0; i < ItemCount; ++i)
        if (kItems[i].today && m_items[i])
            total += m_items[i]->score();
    return total;
}

std::shared_ptr<VBMyCoinDetail> VBMyCoinDetail::objectFromCurrentDetailDictionary(const QVariantMap& detail)
{
    auto d = std::make_shared<VBMyCoinDetail>();
    d->fillFromDetail(detail);
    // Reading a detail also updates the portal user's score and, with a positive "duration",
    // schedules the reset, so this is more than a plain parse.
    if (auto user = VovePortal::share().user())
        user->setScore(d->coinTotal);
    d->setExpiredTime(platform::integerFor(detail, QStringLiteral("duration")));
    return d;
}

std::shared_ptr<VBMyCoinDetail> VBMyCoinDetail::objectFromConfigDictionary(const QVariantMap& rules)
{
    auto d = std::make_shared<VBMyCoinDetail>();
    // Here the entries sit at the top level of the map, not under "current". No expiry is set, so
    // reading the rules schedules nothing.
    for (int i = 0; i < ItemCount; ++i)
        d->m_items[i] = VBCoinDetailItem::objectFromCoinDictionary(platform::mapFor(rules, QString::fromLatin1(kItems[i].key)));
    return d;
}

QVariantMap VBMyCoinDetail::resetNotificationUserInfo() { return {{kLocalNoteType, kUserCoinTimeExpired}}; }

void VBMyCoinDetail::scheduleResetAt(const QDateTime& when)
{
    m_expiredDate = when;
    LocalNotificationScheduler& scheduler = localNotificationScheduler();
    // Earlier notifications are cancelled first, so a reset planned for an older moment does not
    // fire beside the new one.
    scheduler.cancelAllLocalNotifications();
    m_localNote = scheduler.scheduleLocalNotification(when, resetNotificationUserInfo());
}

void VBMyCoinDetail::setExpiredTime(qint64 seconds)
{
    m_expiredTime = seconds;
    // 3600 puts the reset one hour from now, and a negative number clears the moment. Zero is
    // stored but leaves m_expiredDate as it was.
    if (seconds > 0)
        scheduleResetAt(platform::Clock::now().addSecs(seconds));
    else if (seconds < 0)
        m_expiredDate = QDateTime();
}

void VBMyCoinDetail::reset()
{
    // The slots get new items instead of having the old ones cleared, so anyone still holding an
    // old item keeps its values. Types and limits go too, while coinTotal, userName and userIcon
    // stay.
    for (auto& item : m_items)
        item = std::make_shared<VBCoinDetailItem>();
    setExpiredTime(-1);
}

void VBMyCoinDetail::cleanUserScore()
{
    for (auto& item : m_items)
        if (item)
            CoinItemAccess::setQuietly(*item, 0);
}

QString VBMyCoinDetail::jsonString() const
{
    QVariantMap d;
    d.insert(QStringLiteral("expiredTime"), m_expiredTime);
    // The moment is saved as well as the seconds because the seconds lose their meaning once time
    // has passed; restoring prefers the moment.
    if (m_expiredDate.isValid())
        d.insert(QStringLiteral("expiredDate"), m_expiredDate.toMSecsSinceEpoch());
    // Each item is stored as a JSON text inside the outer JSON, not as a nested object, so reading
    // parses twice.
    for (int i = 0; i < ItemCount; ++i)
        if (m_items[i])
            d.insert(QString::fromLatin1(kItems[i].property), BNJSON::serializedString(*m_items[i]));
    d.insert(QStringLiteral("coinTotal"), coinTotal);
    if (!userName.isNull())
        d.insert(QStringLiteral("userName"), userName);
    if (!userIcon.isNull())
        d.insert(QStringLiteral("userIcon"), userIcon);
    return QString::fromUtf8(platform::writeJson(d));
}

std::shared_ptr<VBMyCoinDetail> VBMyCoinDetail::myCoinDetailFromJsonString(const QString& text)
{
    auto d = std::make_shared<VBMyCoinDetail>();
    const QVariant parsed = platform::readJson(text.toUtf8());
    const QVariantMap s = parsed.typeId() == QMetaType::QVariantMap ? parsed.toMap() : QVariantMap();
    // An item missing from the text, or one that does not parse, leaves its slot null. This is why
    // other methods test the pointer before using it.
    for (int i = 0; i < ItemCount; ++i)
        d->m_items[i] = BNJSON::deserializedObjectAs<VBCoinDetailItem>(
            platform::textFor(s, QString::fromLatin1(kItems[i].property)));
    d->coinTotal = platform::intFor(s, QStringLiteral("coinTotal"));
    d->userName = platform::textFor(s, QStringLiteral("userName"));
    d->userIcon = platform::textFor(s, QStringLiteral("userIcon"));

    const QVariant at = platform::valueFor(s, QStringLiteral("expiredDate"));
    if (!platform::isNil(at)) {
        // The reset is a moment, not a remaining time: one already passed
        // resets now, one ahead keeps its moment.
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(platform::toInteger(at), Qt::UTC);
        const qint64 left = platform::Clock::now().secsTo(when);
        // With an expiry saved for 12:00, loading at 11:50 leaves 600 seconds and schedules 12:00,
        // while loading at 12:00 or later resets the items. The total and user fields read above
        // survive that reset.
        if (platform::Clock::now() >= when) {
            d->reset();
        } else {
            // Assigned directly, because setExpiredTime would rebuild the moment from whole
            // seconds. A moment 0.4 seconds ahead gives left 0, for which setExpiredTime schedules
            // nothing.
            d->m_expiredTime = left;
            d->scheduleResetAt(when);
        }
    } else {
        // A text without a moment has only the remaining seconds, which are counted from now.
        d->setExpiredTime(platform::integerFor(s, QStringLiteral("expiredTime")));
    }
    return d;
}

QString VBMyCoinDetail::description() const
{
    // Only the login item's score is shown, with 0 when that slot is null.
    return QString::number(m_items[Login] ? m_items[Login]->score() : 0);
}

void VBMyCoinDetail::didReceiveLocalNotification(const QVariantMap& userInfo)
{
    // Notifications without the marker pair from resetNotificationUserInfo are ignored, so both
    // places must keep the same key and value.
    if (platform::textFor(userInfo, kLocalNoteType) != kUserCoinTimeExpired)
        return;
    // The reset goes to the detail the portal holds at delivery, which need not be the one that
    // scheduled it.
    if (auto detail = VovePortal::share().currentCoinDetail())
        detail->reset();
}

void VBMyCoinDetail::installResetHandler() { setLocalNotificationDeliveryHandler(&didReceiveLocalNotification); }
