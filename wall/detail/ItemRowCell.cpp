/*
 * Binds the views of a wall item's row by name and takes a tapped praise through its checks. The
 * three praise buttons lead to praise(), which asks the concrete row whether it has an item,
 * checks the login and the kind's mark, and then hands the praise to the row's praised(). The mark
 * is the tag of the kind's image view: 0 means not yet given. awakeFromLayout() must run first,
 * because it sets the view pointers and wires the buttons.
 */
#include "wall/detail/ItemRowCell.h"

#include "core/session/CoreHooks.h"
#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "core/shell/VBUtility.h"

using namespace platform;

ItemRowCell::ItemRowCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

void ItemRowCell::awakeFromLayout()
{
    // The strings must match the names in the layout, and some differ from the member: m_mengBtn
    // is bound to "mengButton".
    m_headImageView = outlet<ImageView>("headImageView");
    m_petSexImageView = outlet<ImageView>("petSexImageView");
    m_petNameLab = outlet<Label>("petNameLab");
    m_petFamilyAndAgeLab = outlet<Label>("petFamilyAndAgeLab");
    m_isFriendBut = outlet<Button>("isFriendBut");
    m_viewPlayIcon = outlet<ImageView>("viewPlayIcon");
    m_praiseButbgView = outlet<View>("praiseButbgView");
    m_praiseButAlphaView = outlet<View>("praiseButAlphaView");
    m_praiseButAlpha6View = outlet<View>("praiseButAlpha6View");
    m_mengImageView = outlet<ImageView>("mengImageView");
    m_shuaiImageView = outlet<ImageView>("shuaiImageView");
    m_xihuanImageView = outlet<ImageView>("xihuanImageView");
    m_shareImageView = outlet<ImageView>("shareImageView");
    m_mengNumLab = outlet<Label>("mengNumLab");
    m_shuaiNumLab = outlet<Label>("shuaiNumLab");
    m_xihuanNumLab = outlet<Label>("xihuanNumLab");
    m_shareNumLab = outlet<Label>("shareNumLab");
    m_mengBtn = outlet<Button>("mengButton");
    m_shuaiBtn = outlet<Button>("shuaiButton");
    m_xihuanBtn = outlet<Button>("xihuanButton");
    m_shareBtn = outlet<Button>("shareButton");
    m_oneBtnLineVIew = outlet<View>("oneBtnLineVIew");
    m_twoBtnLineView = outlet<View>("twoBtnLineView");
    m_threeBtnLineView = outlet<View>("threeBtnLineView");
    m_fourBtnLineView = outlet<View>("fourBtnLineView");
    m_tvDesbgView = outlet<View>("tvDesbgView");
    m_tvdesbgAlphaView = outlet<View>("tvdesbgAlphaView");
    m_praisebgView = outlet<View>("praisebgView");
    m_praisebgAlphaView = outlet<View>("praisebgAlphaView");
    m_praisebgAlpha6View = outlet<View>("praisebgAlpha6View");
    m_praiseListBtn = outlet<Button>("praiseListBtn");
    m_commentNumView = outlet<View>("commentNumView");
    m_commentNumAlphaView = outlet<View>("commentNumAlphaView");
    m_commentNumLab = outlet<Label>("commentNumLab");
    m_commentbgView = outlet<View>("commentbgView");
    m_commentbgAlphaView = outlet<View>("commentbgAlphaView");
    m_commentbgAlpha6View = outlet<View>("commentbgAlpha6View");
    m_myHeadView = outlet<ImageView>("myHeadView");
    m_commentButton = outlet<Button>("commentButton");

    // The actions are called through member pointers, which still dispatch virtually, so
    // poboButton and the other pure virtual ones land in the concrete row. A null button is
    // skipped.
    auto tapUp = [this](Button* b, void (ItemRowCell::*action)()) {
        if (b)
            b->addTarget(this, [this, action](Control*) { (this->*action)(); }, ControlEventTouchUpInside);
    };
    tapUp(m_isFriendBut, &ItemRowCell::poboButton);
    tapUp(m_mengBtn, &ItemRowCell::mengButton);
    tapUp(m_shuaiBtn, &ItemRowCell::shuaiButton);
    tapUp(m_xihuanBtn, &ItemRowCell::xinhuanButton);
    tapUp(m_shareBtn, &ItemRowCell::shareButton);
    tapUp(m_praiseListBtn, &ItemRowCell::praiseListButton);
    tapUp(m_commentButton, &ItemRowCell::commentButtonPressed);
}

ImageView* ItemRowCell::kindImageView(wall::PraiseKind kind) const
{
    switch (kind) {
    case wall::PraiseKind::Meng:
        return m_mengImageView;
    case wall::PraiseKind::Shuai:
        return m_shuaiImageView;
    case wall::PraiseKind::Xihuan:
        return m_xihuanImageView;
    }
    // Reached only by a value outside the enum; praise() copes with null.
    return nullptr;
}

void ItemRowCell::praise(wall::PraiseKind kind)
{
    if (!hasItem())
        return;
    if (!VovePortal::share().isLogin()) {
        nologinView();
        return;
    }
    // Nothing in this class sets the tag back to 0, so the code that fills the row must set it for
    // the item shown. Without a view there is neither check nor mark, and the praise goes on.
    ImageView* view = kindImageView(kind);
    if (view && view->tag() != 0) {
        VBUtility::promptJustText(QStringLiteral("夸过我啦~"));
        return;
    }
    // Meng is 1, Shuai 2 and Xihuan 3 for the prompt. These are not the praiseType values of
    // wall::praiseParams, where Shuai is "0".
    const int promptKind = kind == wall::PraiseKind::Meng ? 1 : kind == wall::PraiseKind::Shuai ? 2 : 3;
    PromptManager::showPraisePromptViewWithPraiseType(promptKind, itemOwner());
    // Marked before praised() runs, so a further tap on this kind already meets the check above.
    if (view)
        view->setTag(1);
    praised(kind);
}

void ItemRowCell::nologinView()
{
    // The row may be gone by the time the tips are answered; the guarded pointer then makes the
    // answer do nothing. The tapped kind is not kept here, so a login does not by itself repeat
    // the praise.
    QPointer<ItemRowCell> self(this);
    corePrompts().showLoginTips([self] {
        if (self)
            VovePortal::share().loginConfigDelegate(LoginCallback(self.data(), &ItemRowCell::LoginSuccessed));
    });
}
