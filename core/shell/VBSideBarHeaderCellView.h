#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The member header at the top of the side menu: picture, sex, name, family,
// age and city, coin total, new coins and unread messages, or the login
// button when nobody is logged in.
//
// Its delegate answers any of these slots, each optional (a delegate that
// lacks one is not called):
//   sideBarHeaderMessageButtonAction, sideBarHeaderPartnerButtonAction,
//   sideBarHeaderNotLoginButtonPressedAction, sideBarHeaderHeaderTapAction,
//   sideBarheaderGoldViewButtonAction, sidebarheaderStoreViewButtonAction
class VBSideBarHeaderCellView : public BNNibView {
    Q_OBJECT
public:
    VBSideBarHeaderCellView() = default;

    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    // Fills the header from the session.
    void refresh();
    void unreadMsgCountLabelAssignValueAndSizeToFit();
    void coinNewCountLabelAssignValueAndSizeToFit();

    platform::ImageView* iconBgIV() const { return m_iconBgIV; }
    platform::ImageView* iconIV() const { return m_iconIV; }
    platform::ImageView* sexIV() const { return m_sexIV; }
    platform::Label* nameLabel() const { return m_nameLabel; }
    platform::Button* noLoginButton() const { return m_noLoginButton; }
    platform::Label* familyAndAgeLabel() const { return m_familyAndAgeLabel; }
    platform::View* view1() const { return m_view1; }
    platform::Button* messageButton() const { return m_messageButton; }
    platform::Button* partnerButton() const { return m_partnerButton; }
    platform::Label* unreadMsgNumLabel() const { return m_unreadMsgNumLabel; }
    platform::View* coinbgView() const { return m_coinbgView; }
    platform::Label* coinNewCountLabel() const { return m_coinNewCountLabel; }
    platform::Button* coinButton() const { return m_coinButton; }
    platform::View* goldView() const { return m_goldView; }
    platform::Label* goldLab() const { return m_goldLab; }
    platform::View* lineView() const { return m_lineView; }

public Q_SLOTS:
    void messageAction();
    void partnerAction();
    void noLoginButtonPressedAction();
    void headerTapAction();
    void goldViewBtnPressed();
    void storeViewBtnPressed();

protected:
    void awakeFromLayout() override;

private:
    void tellDelegate(const char* method);

    QPointer<QObject> m_delegate;
    QPointer<platform::ImageView> m_iconBgIV;
    QPointer<platform::ImageView> m_iconIV;
    QPointer<platform::ImageView> m_sexIV;
    QPointer<platform::Label> m_nameLabel;
    QPointer<platform::Button> m_noLoginButton;
    QPointer<platform::Label> m_familyAndAgeLabel;
    QPointer<platform::View> m_view1;
    QPointer<platform::Button> m_messageButton;
    QPointer<platform::Button> m_partnerButton;
    QPointer<platform::Label> m_unreadMsgNumLabel;
    QPointer<platform::View> m_coinbgView;
    QPointer<platform::Label> m_coinNewCountLabel;
    QPointer<platform::Button> m_coinButton;
    QPointer<platform::View> m_goldView;
    QPointer<platform::Label> m_goldLab;
    QPointer<platform::View> m_lineView;
};
