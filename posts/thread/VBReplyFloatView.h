#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"

class VBReplyFloatViewDelegate {
public:
    virtual ~VBReplyFloatViewDelegate() = default;
    virtual void floatViewReplyAction() {}
    virtual void floatViewShareAction() {}
};

// The bar at the foot of a thread: reply to the post, or share it. Both ask
// a visitor to log in first (a login repeats nothing).
class VBReplyFloatView : public BNNibView {
    Q_OBJECT
public:
    static VBReplyFloatView* create() { return BNNibView::create<VBReplyFloatView>(); }

    VBReplyFloatViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBReplyFloatViewDelegate* delegate) { m_delegate.set(delegate); }

    void replyButtonAction();
    void shareButtonAction();
    void LoginSuccessed() {}

    platform::Button* replyButton() const { return m_replyButton; }
    platform::Button* shareButton() const { return m_shareButton; }

protected:
    friend class BNNibView;
    VBReplyFloatView() = default;
    void awakeFromLayout() override;

private:
    // True when a member is logged in; else the login tip shows.
    bool loggedInOrTips();

    platform::WeakDelegate<VBReplyFloatViewDelegate> m_delegate;
    QPointer<platform::Button> m_replyButton, m_shareButton;
};
