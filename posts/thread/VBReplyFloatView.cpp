/*
 * Wires the foot bar's two buttons and puts one login check in front of both. A tap goes from the
 * button to its action, through that check, and on to the delegate.
 */
#include "posts/thread/VBReplyFloatView.h"

#include "core/session/CoreHooks.h"
#include "core/session/VovePortal.h"
#include "platform/ui/Font.h"

using namespace platform;

void VBReplyFloatView::awakeFromLayout()
{
    m_replyButton = outlet<Button>("replyButton");
    m_shareButton = outlet<Button>("shareButton");
    if (m_replyButton) {
        m_replyButton->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
        m_replyButton->titleLabel()->setFont(Font::helveticaLight(14));
        m_replyButton->setTitleColor(QColor(183, 183, 183));
        m_replyButton->addTarget(this, [this](Control*) { replyButtonAction(); }, ControlEventTouchUpInside);
    }
    if (m_shareButton)
        m_shareButton->addTarget(this, [this](Control*) { shareButtonAction(); }, ControlEventTouchUpInside);
}

bool VBReplyFloatView::loggedInOrTips()
{
    if (VovePortal::share().isLogin())
        return true;
    // The tip's callback can run after the bar is gone; the QPointer turns null with the bar, so
    // the callback then does nothing.
    QPointer<VBReplyFloatView> self(this);
    corePrompts().showLoginTips([self] {
        if (self)
            VovePortal::share().loginConfigDelegate(LoginCallback(self.data(), &VBReplyFloatView::LoginSuccessed));
    });
    return false;
}

void VBReplyFloatView::replyButtonAction()
{
    // The check comes first, so a visitor gets the tip even with no delegate set.
    if (loggedInOrTips() && delegate())
        delegate()->floatViewReplyAction();
}

void VBReplyFloatView::shareButtonAction()
{
    if (loggedInOrTips() && delegate())
        delegate()->floatViewShareAction();
}
