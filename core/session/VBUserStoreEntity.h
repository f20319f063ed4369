#pragma once
#include "core/session/BNDB.h"
#include "core/session/VBUser.h"

#include <QVariant>
#include <array>
#include <functional>
#include <memory>

// What switching accounts asks of the service and of the shell. The member
// data layer and the side bar install these; the stored accounts only need
// the outcome of each call.
struct StoredAccountServices {
    // "user/ifLogined": complete(code) for every reply, failure on transport;
    // neither for a check cancelled by a newer one.
    std::function<void(const QVariant& woid, const QString& token, const QVariant& tId,
                       std::function<void(int code)> complete, std::function<void()> failure)>
        ifUserLogined;
    // "pobo/info" for a given member: complete(member) on code 0, else failure.
    std::function<void(const QVariant& woid, std::function<void(std::shared_ptr<VBUser>)> complete,
                       std::function<void()> failure)>
        userInfo;
    // The side bar opens the member's own timeline.
    std::function<void()> toMyTimeline;
};

// One stored account: a row of table_VBUserStoreEntity.
class VBUserStoreEntity : public BNObject {
public:
    enum Field {
        WoID, Nickname, Icon, FamilyName, Age, City, IsMale, IsCurrentUser, InfoString, CoinDetailString,
        ANewCoinCount, FieldCount
    };

    QVariant value(Field f) const { return m_values[f]; }
    void setValue(Field f, const QVariant& v) { m_values[f] = v; }

    QVariant woID() const { return m_values[WoID]; }
    void setWoID(const QVariant& v) { m_values[WoID] = v; }
    QVariant isCurrentUser() const { return m_values[IsCurrentUser]; }
    void setIsCurrentUser(const QVariant& v) { m_values[IsCurrentUser] = v; }
    QString nickname() const { return m_values[Nickname].toString(); }
    QString infoString() const { return m_values[InfoString].toString(); }
    QString coinDetailString() const { return m_values[CoinDetailString].toString(); }

    // "VBUserStoreEntity woID = %@"
    QString description() const override;

    // A row filled from the session, flagged current; not stored.
    static std::shared_ptr<VBUserStoreEntity> currentUserStoreEntity();
    // Makes this row the session (member, coin detail, new-coin count).
    void recoverTobeCurrentUser() const;
    // Start-up: the first row flagged current becomes the session.
    static void recoverDatabaseCurrentUser();
    // Stores the session as the current account; exactly its row is flagged.
    // A member whose logout is under way is not stored again.
    static void saveCurrentUserAccount();
    // A profile change the service accepted: the member's stored row takes
    // `apply` over what it holds (the last accepted profile), not the whole
    // session member, which may hold edits still waiting for their reply.
    // Nothing is stored without a row of the member.
    static void saveAcceptedFields(const QVariant& woID, const std::function<void(VBUser&)>& apply);
    // Switches the session to the row once the service confirms its stored
    // login; `done(true)` after a switch, `done(false)` when it did not happen.
    static void databaseSwitchUserTo(const std::shared_ptr<VBUserStoreEntity>& row,
                                     std::function<void(bool switched)> done = {});

    // Deletes the stored account of the member and its session token.
    static void deleteStoredAccount(const QVariant& woID);

    enum class LogoutResult { NothingStored, OnlyAccountRemoved, SwitchingToNext };
    // Logout of the current account: its row and token go at once and no row
    // is current any more. With several accounts the session stays until the
    // check of the next account answers: switched, or refused and then
    // logged out as for the only account. A second logout while the check
    // runs asks again for the same account. `done(true)` once switched,
    // `done(false)` once logged out.
    static LogoutResult databaseRemoveCurrentUserAndSwitchToNext(std::function<void(bool switched)> done = {});
    // The member whose logout waits for the next account's check; nil when none.
    static QVariant loggingOutMember();

    static void setServices(const StoredAccountServices& services);
    static StoredAccountServices& services();

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override { return staticClassInfo(); }

private:
    std::array<QVariant, FieldCount> m_values;
};
