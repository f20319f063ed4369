#pragma once
#include <QPointer>
#include <functional>
#include <memory>

#include "accounts/social/VBPoBo.h"
#include "core/shell/BNNibView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// A row of the add-friends page: head, name, sex, family line and the follow
// toggle. The row only shows a state; the page decides it and runs the follow
// calls for the member and the list entry, so a reused row never carries an
// earlier member's outcome.
class StarFriendCell : public BNNibCell {
    Q_OBJECT
public:
    explicit StarFriendCell(const QString& reuseIdentifier);
    ~StarFriendCell() override;
    static StarFriendCell* create() { return BNNibCell::create<StarFriendCell>(QStringLiteral("StarFriendCell")); }

    void configWithEntity(const std::shared_ptr<VBPoBo>& entity);
    void configSearchWithEntity(const std::shared_ptr<VBPoBo>& entity);
    void configHeadImageWithIcon(const QString& icon, const QString& headName, const QVariant& woID);
    void configPetInfoWithCity(const QString& city, const QString& familyName, int ageYear);
    void setIsMale(bool male);
    void setIsfriend(bool isfriend);
    // The toggle's tap: hands the row's entry to the handler.
    void poboTaBut();
    void setToggleHandler(std::function<void(const std::shared_ptr<VBPoBo>&)> handler)
    {
        m_toggleHandler = std::move(handler);
    }

    std::shared_ptr<VBPoBo> entity() const { return m_entity; }
    QString ID() const { return m_ID; }
    bool isMale() const { return m_isMale; }
    bool isfriend() const { return m_isfriend; }
    platform::ImageView* starHeadImg() const { return m_starHeadImg; }
    platform::Label* starName() const { return m_starName; }
    platform::Label* petFamily() const { return m_petFamily; }
    platform::ImageView* sexImage() const { return m_sexImage; }
    platform::Button* poboTaButton() const { return m_poboTaBut; }

protected:
    void awakeFromLayout() override;

private:
    void fill(const std::shared_ptr<VBPoBo>& entity, const QString& name);

    std::shared_ptr<VBPoBo> m_entity;
    QString m_ID;
    bool m_isMale = false;
    bool m_isfriend = false;
    std::function<void(const std::shared_ptr<VBPoBo>&)> m_toggleHandler;
    QPointer<platform::ImageView> m_starHeadImg;
    QPointer<platform::Label> m_starName;
    QPointer<platform::Label> m_petFamily;
    QPointer<platform::ImageView> m_sexImage;
    QPointer<platform::Button> m_poboTaBut;
};

// The search row; nothing of its own and, as before, not used.
class VBSearchFriendCell : public StarFriendCell {
    Q_OBJECT
public:
    using StarFriendCell::StarFriendCell;
};
