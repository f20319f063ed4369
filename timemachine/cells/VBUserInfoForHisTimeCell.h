#pragma once
#include "timemachine/cells/TimeCardCell.h"

// Another member's card: head, sex, name, family and age, city and the
// follow toggle.
class VBUserInfoForHisTimeCell : public TimeCardCell {
    Q_OBJECT
public:
    explicit VBUserInfoForHisTimeCell(const QString& reuseIdentifier = QStringLiteral("VBUserInfoForHisTimeCell"));

    void configWithUserInfo(const std::shared_ptr<VBTimeUser>& user);

    platform::Button* smellButton() const { return m_smellButton; }

public Q_SLOTS:
    // Logged in, the button and the card's member flip at once and go back
    // when the service refuses or the call fails. Logged out, the follow goes
    // after a login from the tips, and they flip once the service takes it.
    void smellButtonPressed();

protected:
    void awakeFromLayout() override;

private:
    void showFollowed(bool followed);

    QPointer<platform::Button> m_smellButton;
};
