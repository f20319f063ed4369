#pragma once
#include <QPointer>
#include <memory>

#include "core/shell/BNNibView.h"
#include "groups/models/VBGroupMember.h"
#include "platform/screens/TableView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// One member of a group: head, sex, name, the lord's mark, the family, age
// and city line and the follow button (none on the member's own row).
//
// The follow state lives on the listed member, not on the row: a follow's
// outcome goes to the member it was made for, and the table is reloaded so
// whichever row shows that member now shows it.
class VBGroupMemberTableCell : public BNNibCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "VBGroupMemberTableCell";

    explicit VBGroupMemberTableCell(const QString& reuseIdentifier = QString::fromLatin1(kReuseIdentifier));
    ~VBGroupMemberTableCell() override;
    static VBGroupMemberTableCell* create() { return BNNibCell::create<VBGroupMemberTableCell>(); }

    void configWithCreater(const std::shared_ptr<VBGroupMember>& member);
    void configIsFriend(bool isFriend, const QVariant& pwoid);
    // The follow button's action.
    void poboBtnPressed();
    // The table reloaded when a follow's state shows.
    void setTableView(platform::TableView* table) { m_tableView = table; }

    std::shared_ptr<VBGroupMember> member() const { return m_member; }
    bool isFriend() const { return m_isFriend; }
    platform::ImageView* bgImageView() const { return m_bgImageView; }
    platform::ImageView* headImageView() const { return m_headImageView; }
    platform::ImageView* sexImageView() const { return m_sexImageView; }
    platform::ImageView* groupLordTagImage() const { return m_groupLordTagImage; }
    platform::Label* nameLab() const { return m_nameLab; }
    platform::Label* memberInfoLab() const { return m_memberInfoLab; }
    platform::Button* poboButton() const { return m_poboButton; }

protected:
    void awakeFromLayout() override;

private:
    std::shared_ptr<VBGroupMember> m_member;
    bool m_isFriend = false;
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::ImageView> m_bgImageView;
    QPointer<platform::ImageView> m_headImageView;
    QPointer<platform::ImageView> m_sexImageView;
    QPointer<platform::ImageView> m_groupLordTagImage;
    QPointer<platform::Label> m_nameLab;
    QPointer<platform::Label> m_memberInfoLab;
    QPointer<platform::Button> m_poboButton;
};
