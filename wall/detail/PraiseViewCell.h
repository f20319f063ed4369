#pragma once
#include <QPointer>
#include <QVariantMap>
#include <memory>

#include "core/shell/BNNibView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The praise list answers this by reloading its table.
class PraiseViewCellDelegate {
public:
    virtual ~PraiseViewCellDelegate() = default;
    virtual void praiseViewCellPoboButton() = 0;
};

// Member id (the "pwoid" value as text) to follow state (non-zero: followed),
// owned by the praise list and shared by every row, so that all rows of one
// member show one state.
using PraiseFollowStates = std::shared_ptr<QVariantMap>;

// One praiser of an item: head, pet name, sex, family line, the mark of the
// praise given and the follow button.
class PraiseViewCell : public BNNibCell {
    Q_OBJECT
public:
    explicit PraiseViewCell(const QString& reuseIdentifier = QStringLiteral("PraiseViewCell"));
    ~PraiseViewCell() override;

    void configCellWithPraiseDic(const QVariantMap& praiseDic, const PraiseFollowStates& isFriends);
    void configPraiseMarkImage(const QVariantMap& praiseDic);
    void configIsMale(const QVariant& sex);
    void configPetFamilyAndAge(const QString& family, const QVariant& agemonth, const QString& city);
    void configIsfriend(const QVariant& state, const QVariant& pwoid);
    // The follow button's action.
    void poboButton();

    PraiseViewCellDelegate* delegate() const { return (!m_isObject || m_delegateGuard) ? m_delegate : nullptr; }
    void setDelegate(PraiseViewCellDelegate* delegate);
    platform::TableView* tableView() const { return m_tableView; }
    void setTableView(platform::TableView* table) { m_tableView = table; }
    bool isFriend() const { return m_isFriend; }
    const QVariantMap& praiseDic() const { return m_praiseDic; }

    platform::ImageView* praiseHeadImageView() const { return m_praiseHeadImageView; }
    platform::Label* praiseNameLab() const { return m_praiseNameLab; }
    platform::ImageView* praiseSexImage() const { return m_praiseSexImage; }
    platform::Label* praiseFamliyAndAgeLab() const { return m_praiseFamliyAndAgeLab; }
    platform::ImageView* praiseMarkImageView() const { return m_praiseMarkImageView; }
    platform::Button* poboBtn() const { return m_poboBtn; }
    platform::View* separatorView() const { return m_separator; }

protected:
    void awakeFromLayout() override;

private:
    void cellInitOnce();

    QVariantMap m_praiseDic;
    PraiseFollowStates m_isFriends;
    bool m_isFriend = false;
    QPointer<platform::TableView> m_tableView;
    PraiseViewCellDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_isObject = false;
    QPointer<platform::ImageView> m_praiseHeadImageView;
    QPointer<platform::Label> m_praiseNameLab;
    QPointer<platform::ImageView> m_praiseSexImage;
    QPointer<platform::Label> m_praiseFamliyAndAgeLab;
    QPointer<platform::ImageView> m_praiseMarkImageView;
    QPointer<platform::Button> m_poboBtn;
    platform::View* m_separator = nullptr;
    bool m_initOnce = false;
};
