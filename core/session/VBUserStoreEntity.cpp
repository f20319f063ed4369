/*
 * Stores several members' accounts as database rows and moves the session from one to another. A
 * row is filled from the session or written back into it, with the whole member carried as
 * serialised text in infoString. A switch first has the stored token checked by a service and
 * changes the session once that check, or the profile request that may follow it, succeeds.
 * Logging out deletes the row at once, records a pending logout and switches to the next account.
 * The end of a switch settles that record, and until then saves for the departing member are
 * refused.
 */
#include "core/session/VBUserStoreEntity.h"

#include "core/session/CoreHooks.h"
#include "core/session/VBMyCoinDetail.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"

#include <optional>

namespace {

// Looked up by position with VBUserStoreEntity::Field, so the order of kColumns must follow that
// enum.
struct Column {
    const char* name;
    PropertyKind kind;
};

const Column kColumns[VBUserStoreEntity::FieldCount] = {
    {"woID", PropertyKind::Number},          {"nickname", PropertyKind::Text},
    {"icon", PropertyKind::Text},            {"familyName", PropertyKind::Text},
    {"age", PropertyKind::Text},             {"city", PropertyKind::Text},
    {"isMale", PropertyKind::Number},        {"isCurrentUser", PropertyKind::Number},
    {"infoString", PropertyKind::Text},      {"coinDetailString", PropertyKind::Text},
    {"aNewCoinCount", PropertyKind::Number},
};

using Row = VBUserStoreEntity;
using RowPtr = std::shared_ptr<VBUserStoreEntity>;

// Keeps empty text as a value and turns just a null string into an unset column.
QVariant textOrNil(const QString& s) { return s.isNull() ? QVariant() : QVariant(s); }

// Builds a row with one column set, used both as the condition and as the change of a database
// call. An invalid v leaves the condition empty, which matches every row, so ids need a nil check
// first.
RowPtr rowWith(Row::Field f, const QVariant& v)
{
    auto r = std::make_shared<Row>();
    r->setValue(f, v);
    return r;
}

// Exactly the rows of this member are flagged current.
void flagCurrent(const QVariant& woID)
{
    // Clearing has to come first. With member 7 current and 9 chosen, this sets 7 to 0 and then 9
    // to 1; in the reverse order the clearing step would also match 9 and leave nobody current.
    BNDB::updateWhere(*rowWith(Row::IsCurrentUser, 1), *rowWith(Row::IsCurrentUser, 0));
    BNDB::updateWhere(*rowWith(Row::WoID, woID), *rowWith(Row::IsCurrentUser, 1));
}

void prompt(const char* text) { corePrompts().promptJustText(QString::fromUtf8(text)); }

// Null when infoString yields no member. A switch then counts as failed, and saveAcceptedFields
// leaves the row as it is.
std::shared_ptr<VBUser> memberOf(const Row& row)
{
    std::unique_ptr<VBUser> u = BNJSON::deserializedObjectAs<VBUser>(row.infoString());
    return u ? std::shared_ptr<VBUser>(u.release()) : nullptr;
}

// The columns a row copies from its member.
void setMemberFields(VBUserStoreEntity& row, const VBUser& user)
{
    row.setValue(Row::Nickname, textOrNil(user.nickname()));
    row.setValue(Row::Icon, textOrNil(user.icon()));
    row.setValue(Row::FamilyName, textOrNil(user.familyName()));
    // The age is stored as text computed now, so the column stays at that value until the row is
    // saved again.
    row.setValue(Row::Age, textOrNil(user.age()));
    row.setValue(Row::City, textOrNil(user.city()));
    row.setValue(Row::IsMale, user.isMale());
    // memberOf reads this column alone; the columns above are copies. Changing one of them without
    // rewriting infoString would be lost when the member is restored.
    row.setValue(Row::InfoString, textOrNil(BNJSON::serializedString(user)));
}

void toMyTimeline()
{
    if (Row::services().toMyTimeline)
        Row::services().toMyTimeline();
}

// A logout of one of several accounts, waiting for the next account's check.
struct PendingLogout {
    // The departing member, whose row is already deleted while this record exists.
    QVariant woID;
    // Kept in memory so that a repeated logout can check the same account again without another
    // query.
    RowPtr next;
    std::function<void(bool switched)> done;
};

// There is one slot for the whole process, so the end of whichever switch comes first settles the
// waiting logout.
std::optional<PendingLogout>& pendingLogout()
{
    static std::optional<PendingLogout> pending;
    return pending;
}

// Ids are compared as integers, so a number and its text form match. A nil woID is refused first,
// so it cannot match through whatever number it would convert to.
bool isSessionMember(const QVariant& woID)
{
    const auto user = VovePortal::share().user();
    return user && !platform::isNil(woID) && platform::toInteger(user->woid()) == platform::toInteger(woID);
}

// A switch ended: a logout waiting for it ends with it.
void settleLogout(bool switched)
{
    std::optional<PendingLogout>& pending = pendingLogout();
    if (!pending)
        return;
    // The record is taken out and cleared before anything else runs, so the callback finds no
    // logout pending and may start a new one.
    const PendingLogout logout = std::move(*pending);
    pending.reset();
    // If the session has already moved to another member, the failure changes nothing and done is
    // dropped uncalled. Otherwise the session is emptied and the notification posted before
    // done(false) runs.
    if (!switched) {
        // Refused or failed: never a session of a deleted account.
        if (!isSessionMember(logout.woID))
            return;
        VovePortal::share().resetUserData();
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("NOTE_LOGOUT_COMPLETE"));
    }
    if (logout.done)
        logout.done(switched);
}

} // namespace

// Hands out the shared set itself, whose functions may be empty until setServices has run; the
// callers here test a function before calling it.
StoredAccountServices& VBUserStoreEntity::services()
{
    static StoredAccountServices s;
    return s;
}

void VBUserStoreEntity::setServices(const StoredAccountServices& s) { services() = s; }

const ClassInfo& VBUserStoreEntity::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.className = QStringLiteral("VBUserStoreEntity");
        c.create = [] { return std::make_unique<VBUserStoreEntity>(); };
        for (int i = 0; i < FieldCount; ++i) {
            const Field f = Field(i);
            // The accessors touch the slot directly without conversion, so code reading numbers
            // out of a row converts them itself.
            c.properties.append(makeProperty<Row>(
                QString::fromLatin1(kColumns[i].name), kColumns[i].kind, [f](const Row& r) { return r.m_values[f]; },
                [f](Row& r, const QVariant& v) { r.m_values[f] = v; }));
        }
        return c;
    }();
    return info;
}

BN_REGISTER_CLASS(VBUserStoreEntity);

QString VBUserStoreEntity::description() const
{
    return QStringLiteral("VBUserStoreEntity woID = %1").arg(platform::toText(woID()));
}

// Without a session member the row still gets the current flag and coin values but has no woID, so
// it must not be used as a lookup or saved before checking for a member.
std::shared_ptr<VBUserStoreEntity> VBUserStoreEntity::currentUserStoreEntity()
{
    VovePortal& portal = VovePortal::share();
    auto row = std::make_shared<Row>();
    if (auto user = portal.user()) {
        row->setValue(WoID, user->woid());
        setMemberFields(*row, *user);
    }
    row->setValue(IsCurrentUser, 1);
    if (auto detail = portal.currentCoinDetail())
        row->setValue(CoinDetailString, detail->jsonString());
    row->setValue(ANewCoinCount, portal.newCoinCount());
    return row;
}

// Replaces member, coin detail and new-coin count together, so no coin values of the previous
// account remain with the new member. The current flag in the database is left to the caller.
void VBUserStoreEntity::recoverTobeCurrentUser() const
{
    VovePortal& portal = VovePortal::share();
    portal.setUser(memberOf(*this));
    portal.setCurrentCoinDetail(VBMyCoinDetail::myCoinDetailFromJsonString(coinDetailString()));
    portal.setNewCoinCount(platform::toInteger(value(ANewCoinCount)));
}

void VBUserStoreEntity::recoverDatabaseCurrentUser()
{
    // After a logout has cleared the flag no row matches, and the session stays as it is. If
    // several rows match, the first is used.
    const auto rows = BNDB::selectWhereAs(*rowWith(IsCurrentUser, 1));
    if (rows && !rows->isEmpty())
        rows->first()->recoverTobeCurrentUser();
}

void VBUserStoreEntity::saveCurrentUserAccount()
{
    auto user = VovePortal::share().user();
    // Without a member id the lookup below would match every row.
    if (!user || platform::isNil(user->woid()))
        return;
    // The row and token of a member logging out are gone for good.
    if (pendingLogout() && isSessionMember(pendingLogout()->woID))
        return;
    // The flag is cleared everywhere before the write, and the row built next carries 1, so the
    // saved member ends up as the one flagged row.
    BNDB::updateWhere(*rowWith(IsCurrentUser, 1), *rowWith(IsCurrentUser, 0));
    const RowPtr row = currentUserStoreEntity();
    const RowPtr byId = rowWith(WoID, row->woID());
    const auto existing = BNDB::selectWhereAs(*byId);
    // Updating by member id keeps one row per account when the same member is saved repeatedly; a
    // null or empty result leads to an insert.
    if (existing && !existing->isEmpty())
        BNDB::updateWhere(*byId, *row);
    else
        BNDB::insert(*row);
}

// Edits the stored copy of a member, not the session, so it also works for an account that is not
// current. Nothing happens for a nil id, a member logging out, or an account without a readable
// row.
void VBUserStoreEntity::saveAcceptedFields(const QVariant& woID, const std::function<void(VBUser&)>& apply)
{
    if (platform::isNil(woID) || (pendingLogout() && platform::toInteger(pendingLogout()->woID) == platform::toInteger(woID)))
        return;
    const RowPtr byId = rowWith(WoID, woID);
    const auto rows = BNDB::selectWhereAs(*byId);
    if (!rows || rows->isEmpty())
        return;
    const std::shared_ptr<VBUser> stored = memberOf(*rows->first());
    if (!stored)
        return;
    apply(*stored);
    auto changes = std::make_shared<Row>();
    // The change carries just the columns derived from the member; woID, the current flag and the
    // coin columns are not set in it.
    setMemberFields(*changes, *stored);
    BNDB::updateWhere(*byId, *changes);
}

// Runs asynchronously when the service does, and may also finish before returning, as with a null
// or unreadable row. Callers must have their own state in place before calling.
void VBUserStoreEntity::databaseSwitchUserTo(const RowPtr& row, std::function<void(bool)> done)
{
    // Every outcome ends here, with the waiting logout settled first, so done sees the session in
    // its final state.
    auto finish = [done](bool switched) {
        settleLogout(switched);
        if (done)
            done(switched);
    };
    const std::shared_ptr<VBUser> member = row ? memberOf(*row) : nullptr;
    if (!member || !services().ifUserLogined) {
        finish(false);
        return;
    }
    // Capturing the shared pointer keeps the row alive until the reply arrives. This marks the row
    // object and fills the session; flagCurrent does the database part.
    auto becomeCurrent = [row] {
        row->setIsCurrentUser(1);
        row->recoverTobeCurrentUser();
    };
    services().ifUserLogined(
        member->woid(), member->token(), member->tId(),
        [row, member, becomeCurrent, finish](int code) {
            if (code == 0) {
                becomeCurrent();
                flagCurrent(row->woID());
                toMyTimeline();
                finish(true);
            } else if (code == 120) {
                // Code 120 goes on to fetch the member's profile, and the session is not touched
                // until that succeeds.
                if (!services().userInfo) {
                    prompt("登录失败，请检查网络~");
                    finish(false);
                    return;
                }
                services().userInfo(
                    member->woid(),
                    [row, member, becomeCurrent, finish](std::shared_ptr<VBUser> fresh) {
                        // The session stays the stored one: a profile reply's
                        // token is never taken for it.
                        if (fresh) {
                            fresh->setToken(member->token());
                            fresh->setTId(member->tId());
                        }
                        // This brings back the stored coin values together with the stored member,
                        // so it must run before setUser or it would overwrite the fresh profile.
                        becomeCurrent();
                        VovePortal::share().setUser(std::move(fresh));
                        // Saving after setUser puts the fresh profile into the row. A waiting
                        // logout does not block it, because the session member is by now the
                        // account switched to.
                        saveCurrentUserAccount();
                        flagCurrent(row->woID());
                        toMyTimeline();
                        finish(true);
                    },
                    [finish] {
                        prompt("登录失败，请检查网络~");
                        finish(false);
                    });
            } else {
                // Other codes leave the stored row in place, and the session too unless a waiting
                // logout empties it in finish.
                prompt("该用户已过期，请重新添加用户~");
                finish(false);
            }
        },
        [finish] {
            prompt("请检查网络后再次切换用户~");
            finish(false);
        });
}

void VBUserStoreEntity::deleteStoredAccount(const QVariant& woID)
{
    // A nil id would match every row.
    if (platform::isNil(woID))
        return;
    BNDB::deleteWhere(*rowWith(WoID, woID));
    // Must be the same text that secretIdentity in VBUser::staticClassInfo produces, since the
    // token is filed under it.
    const QString identity = platform::toText(woID);
    if (!identity.isEmpty())
        secretSink().remove(secretKey(VBUser::staticClassInfo(), QStringLiteral("token"), identity));
}

// Invalid when no logout is waiting.
QVariant VBUserStoreEntity::loggingOutMember()
{
    return pendingLogout() ? pendingLogout()->woID : QVariant();
}

// done is kept and called later just for SwitchingToNext. With the other two results it is never
// called and the session is left untouched, so the caller has to finish the logout itself.
VBUserStoreEntity::LogoutResult VBUserStoreEntity::databaseRemoveCurrentUserAndSwitchToNext(
    std::function<void(bool)> done)
{
    auto user = VovePortal::share().user();
    if (!user)
        return LogoutResult::NothingStored;
    // Confirmed again while the next account's check runs: a new check of
    // the same account replaces the first, whose cancellation changes nothing.
    if (std::optional<PendingLogout>& pending = pendingLogout(); pending && isSessionMember(pending->woID)) {
        pending->done = std::move(done);
        // Copied out because the switch can end before returning and clear the pending record,
        // which would leave a reference into it dangling.
        const RowPtr next = pending->next;
        databaseSwitchUserTo(next);
        return LogoutResult::SwitchingToNext;
    }
    const auto rows = BNDB::selectWhereAs(Row());
    if (!rows || rows->isEmpty()) {
        // Even with no row to delete, this call removes the member's token from the secret store.
        deleteStoredAccount(user->woid());
        return LogoutResult::NothingStored;
    }
    const qint64 id = platform::toInteger(user->woid());
    qsizetype i = -1;
    for (qsizetype k = 0; k < rows->size(); ++k) {
        if (platform::toInteger(rows->at(k)->woID()) == id) {
            i = k;
            break;
        }
    }
    if (i < 0) {
        deleteStoredAccount(user->woid());
        return LogoutResult::NothingStored;
    }
    const QVariant oldId = rows->at(i)->woID();
    // Wraps round at the end: with three rows and i = 2, (2 + 1) % 3 gives 0. With a single row,
    // (0 + 1) % 1 gives 0, which equals i and means no other account is left.
    const qsizetype next = (i + 1) % rows->size();
    // The row, its token and the current flag go at once: a client quit
    // before the check answers starts logged out.
    deleteStoredAccount(oldId);
    BNDB::updateWhere(*rowWith(IsCurrentUser, 1), *rowWith(IsCurrentUser, 0));
    if (next == i)
        return LogoutResult::OnlyAccountRemoved;
    // Recorded before the switch starts, because a switch that fails immediately calls
    // settleLogout before returning and must find it. The next row is an object already loaded, so
    // the deletion above does not affect it.
    pendingLogout() = PendingLogout{oldId, rows->at(next), std::move(done)};
    databaseSwitchUserTo(rows->at(next));
    return LogoutResult::SwitchingToNext;
}
