/*
 * Declares the cell for the member's own card and the interface through which its taps leave it.
 * The owner sets a delegate and calls configWithUserInfo; account taps then report the entry
 * stored by that call, while city results arrive through the LocationDelegate overrides.
 */
#pragma once
#include <QList>

#include "core/location/LocationController.h"
#include "core/session/VBUserStoreEntity.h"
#include "platform/interaction/Gestures.h"
#include "platform/media/WeakDelegate.h"
#include "timemachine/cells/TimeCardCell.h"

// All four calls are pure virtual, so an implementer has to answer each of them.
class VBUserInfoForMyTimeCellDelegate {
public:
    virtual ~VBUserInfoForMyTimeCellDelegate() = default;
    virtual void myTimelineCityInfoButtonPressed() = 0;
    virtual void myTimelineHeaderIVTapped() = 0;
    virtual void myTimelineIconIVTappedWith(const std::shared_ptr<VBUserStoreEntity>& account) = 0;
    virtual void myTimelineIconMoreTapped() = 0;
};

// The member's own card: head, sex, name, family and age, the city (located
// while the member has none) and the heads of two other stored accounts with
// the picture that opens the account manager.
class VBUserInfoForMyTimeCell : public TimeCardCell, public LocationDelegate {
    Q_OBJECT
public:
    using Accounts = QList<std::shared_ptr<VBUserStoreEntity>>;

    explicit VBUserInfoForMyTimeCell(const QString& reuseIdentifier = QStringLiteral("VBUserInfoForMyTimeCell"));
    ~VBUserInfoForMyTimeCell() override;

    VBUserInfoForMyTimeCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBUserInfoForMyTimeCellDelegate* delegate) { m_delegate.set(delegate); }

    // Only the first two accounts get a head; further ones are stored but not drawn. May be called
    // again on a reused cell.
    void configWithUserInfo(const std::shared_ptr<VBTimeUser>& user, const Accounts& extraAccounts);
    void refreshCityInfo();

    void locationControllerDidUpdateToCity(LocationController* controller, const QVariantMap& city) override;
    void locationControllerDidFailWithError(LocationController* controller, int code) override;

    const Accounts& extraAccounts() const { return m_extraAccounts; }
    platform::ImageView* locationIconIV() const { return m_locationIconIV; }
    platform::ImageView* iconIV1() const { return m_iconIV1; }
    platform::ImageView* iconIV2() const { return m_iconIV2; }
    platform::ImageView* iconIVMore() const { return m_iconIVMore; }

public Q_SLOTS:
    void cityInfoButtonPressed();
    void tapOnHeaderIV();
    void tapIcon1();
    void tapIcon2();
    void tapIconMore();

protected:
    void awakeFromLayout() override;
    void placeCity() override;

private:
    // The index is 0 or 1, the place of the account in m_extraAccounts.
    void tapIcon(int index);

    // Held weakly, so the cell does not own its delegate, and each use tests for null first.
    platform::WeakDelegate<VBUserInfoForMyTimeCellDelegate> m_delegate;
    // Replaced as a whole by each configWithUserInfo, even when the user is null.
    Accounts m_extraAccounts;
    // Null when the layout lacks the view or the view is gone, so test before use.
    QPointer<platform::ImageView> m_locationIconIV, m_iconIV1, m_iconIV2, m_iconIVMore;
};
