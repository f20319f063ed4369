#pragma once
#include <QPointer>
#include <memory>

#include "core/shell/BNNibView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "timemachine/models/VBTimeUser.h"

// What both member cards of a timeline share: the head, the sex, the name,
// the family and age line and the city button, filled by one routine.
class TimeCardCell : public BNNibCell {
    Q_OBJECT
public:
    ~TimeCardCell() override;

    void configWithImageUrlString(const QString& url, bool isMale, const QString& nickname, const QString& family,
                                  int ageMonth, const QString& city);

    std::shared_ptr<VBTimeUser> userInfo() const { return m_userInfo; }
    platform::ImageView* headerIV() const { return m_headerIV; }
    platform::ImageView* sexIV() const { return m_sexIV; }
    platform::Label* nicknameLabel() const { return m_nicknameLabel; }
    platform::Label* familyAgeLabel() const { return m_familyAgeLabel; }
    platform::Button* locationButton() const { return m_locationButton; }

protected:
    explicit TimeCardCell(const QString& reuseIdentifier);
    void awakeFromLayout() override;
    // Fills the card from a member (nothing for none).
    void fillWith(const std::shared_ptr<VBTimeUser>& user);
    // Between the texts and the city: the own card places the city after the
    // family line.
    virtual void placeCity() {}

    std::shared_ptr<VBTimeUser> m_userInfo;
    QPointer<platform::ImageView> m_headerIV, m_sexIV;
    QPointer<platform::Label> m_nicknameLabel, m_familyAgeLabel;
    QPointer<platform::Button> m_locationButton;
};
