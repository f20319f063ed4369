#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "wall/detail/ItemActions.h"

// The views a wall item's big row shares with every such row (the detail
// page's head row, a pet TV row), laid out under the same names: the author
// row, the praise and share bar, the description, the praisers and the
// comment bars. Binding them also wires the bar's buttons to the row's actions.
class ItemRowCell : public BNNibCell {
    Q_OBJECT
public:
    platform::ImageView* headImageView() const { return m_headImageView; }
    platform::ImageView* petSexImageView() const { return m_petSexImageView; }
    platform::Label* petNameLab() const { return m_petNameLab; }
    platform::Label* petFamilyAndAgeLab() const { return m_petFamilyAndAgeLab; }
    platform::Button* isFriendBut() const { return m_isFriendBut; }
    platform::ImageView* viewPlayIcon() const { return m_viewPlayIcon; }
    platform::View* praiseButbgView() const { return m_praiseButbgView; }
    platform::ImageView* mengImageView() const { return m_mengImageView; }
    platform::ImageView* shuaiImageView() const { return m_shuaiImageView; }
    platform::ImageView* xihuanImageView() const { return m_xihuanImageView; }
    platform::ImageView* shareImageView() const { return m_shareImageView; }
    platform::Label* mengNumLab() const { return m_mengNumLab; }
    platform::Label* shuaiNumLab() const { return m_shuaiNumLab; }
    platform::Label* xihuanNumLab() const { return m_xihuanNumLab; }
    platform::Label* shareNumLab() const { return m_shareNumLab; }
    platform::Button* mengButtonView() const { return m_mengBtn; }
    platform::Button* shuaiButtonView() const { return m_shuaiBtn; }
    platform::Button* xihuanButtonView() const { return m_xihuanBtn; }
    platform::Button* shareButtonView() const { return m_shareBtn; }
    platform::View* tvDesbgView() const { return m_tvDesbgView; }
    platform::View* praisebgView() const { return m_praisebgView; }
    platform::Button* praiseListBtn() const { return m_praiseListBtn; }
    platform::View* commentNumView() const { return m_commentNumView; }
    platform::Label* commentNumLab() const { return m_commentNumLab; }
    platform::View* commentbgView() const { return m_commentbgView; }
    platform::ImageView* myHeadView() const { return m_myHeadView; }
    platform::Button* commentButton() const { return m_commentButton; }

    // Actions of the shared buttons.
    virtual void poboButton() = 0;
    void mengButton() { praise(wall::PraiseKind::Meng); }
    void shuaiButton() { praise(wall::PraiseKind::Shuai); }
    void xinhuanButton() { praise(wall::PraiseKind::Xihuan); }
    virtual void shareButton() = 0;
    virtual void praiseListButton() = 0;
    virtual void commentButtonPressed() = 0;
    // After a login from this row's tips.
    virtual void LoginSuccessed() = 0;

protected:
    explicit ItemRowCell(const QString& reuseIdentifier);
    // Binds the shared views and wires their buttons; a row binds its own after.
    void awakeFromLayout() override;
    // The member praises the item shown: only when logged in (else the login
    // tips) and once a kind ("夸过我啦~" after); the prompt shows and the
    // row's page hears of it.
    void praise(wall::PraiseKind kind);
    // The login tips; a login from them reaches LoginSuccessed().
    void nologinView();
    platform::ImageView* kindImageView(wall::PraiseKind kind) const;
    // Whether the row shows an item, and its owner (the other party of a praise).
    virtual bool hasItem() const = 0;
    virtual QVariant itemOwner() const = 0;
    // Tells the row's page of a praise given.
    virtual void praised(wall::PraiseKind kind) = 0;

    QPointer<platform::ImageView> m_headImageView, m_petSexImageView;
    QPointer<platform::Label> m_petNameLab, m_petFamilyAndAgeLab;
    QPointer<platform::Button> m_isFriendBut;
    QPointer<platform::ImageView> m_viewPlayIcon;
    QPointer<platform::View> m_praiseButbgView, m_praiseButAlphaView, m_praiseButAlpha6View;
    QPointer<platform::ImageView> m_mengImageView, m_shuaiImageView, m_xihuanImageView, m_shareImageView;
    QPointer<platform::Label> m_mengNumLab, m_shuaiNumLab, m_xihuanNumLab, m_shareNumLab;
    QPointer<platform::Button> m_mengBtn, m_shuaiBtn, m_xihuanBtn, m_shareBtn;
    QPointer<platform::View> m_oneBtnLineVIew, m_twoBtnLineView, m_threeBtnLineView, m_fourBtnLineView;
    QPointer<platform::View> m_tvDesbgView, m_tvdesbgAlphaView;
    QPointer<platform::View> m_praisebgView, m_praisebgAlphaView, m_praisebgAlpha6View;
    QPointer<platform::Button> m_praiseListBtn;
    QPointer<platform::View> m_commentNumView, m_commentNumAlphaView;
    QPointer<platform::Label> m_commentNumLab;
    QPointer<platform::View> m_commentbgView, m_commentbgAlphaView, m_commentbgAlpha6View;
    QPointer<platform::ImageView> m_myHeadView;
    QPointer<platform::Button> m_commentButton;
};
