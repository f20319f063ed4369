#pragma once
#include <QPointer>
#include <functional>
#include <memory>

#include "core/session/PoboUser.h"
#include "core/shell/BNNibView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// A nearby member in the list: head, name, sex, family and age, distance
// and the follow button. The member is held weakly: it belongs to the
// app-wide nearby list.
class NearbyFriendCell : public BNNibCell {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 68;
    static inline const QString kReuseIdentifier = QStringLiteral("NearbyFriendCellID");

    explicit NearbyFriendCell(const QString& reuseIdentifier);
    ~NearbyFriendCell() override;
    static NearbyFriendCell* create() { return BNNibCell::create<NearbyFriendCell>(kReuseIdentifier); }

    void setUser(const std::shared_ptr<PoboUser>& user);
    std::shared_ptr<PoboUser> user() const { return m_user.lock(); }
    // Redraws the follow button from the member's flag.
    void showFollowState();
    // Runs the screen's follow step for the member shown.
    void setFollowHandler(std::function<void(const std::shared_ptr<PoboUser>&)> handler)
    {
        m_followHandler = std::move(handler);
    }
    void watchOrUnwatchAction();

    // "距您999米", "距您2km".
    static QString distanceText(const QVariant& metres);

    platform::ImageView* headIV() const { return m_headIV; }
    platform::ImageView* sexIV() const { return m_sexIV; }
    platform::Label* nameLabel() const { return m_nameLabel; }
    platform::Label* familyAgeLabel() const { return m_familyAgeLabel; }
    platform::Label* distanceLabel() const { return m_distanceLabel; }
    platform::Button* watchButton() const { return m_watchButton; }

    void prepareForReuse() override;

protected:
    void awakeFromLayout() override;

private:
    std::weak_ptr<PoboUser> m_user;
    std::function<void(const std::shared_ptr<PoboUser>&)> m_followHandler;
    QPointer<platform::ImageView> m_headIV;
    QPointer<platform::ImageView> m_sexIV;
    QPointer<platform::Label> m_nameLabel;
    QPointer<platform::Label> m_familyAgeLabel;
    QPointer<platform::Label> m_distanceLabel;
    QPointer<platform::Button> m_watchButton;
};
