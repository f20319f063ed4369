#pragma once
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

class AddCommentDelegate {
public:
    virtual ~AddCommentDelegate() = default;
    virtual void AddComment() = 0;
};

// A 40-point bar that slides in from the bottom edge of the screen with a head
// picture and a button asking for a comment.
class AddCommentView : public platform::View {
    Q_OBJECT
public:
    explicit AddCommentView(const QRectF& frame, QWidget* parent = nullptr);

    // Yes slides the bar out below the screen, no slides it in; a repeated
    // call in the same direction does nothing.
    void isHidden(bool hide);
    using platform::View::isHidden;
    bool isShowing() const { return m_isShowing; }
    void addbuttonPress();

    AddCommentDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(AddCommentDelegate* delegate) { m_delegate.set(delegate); }
    platform::Button* addButton() const { return m_addButton; }
    platform::ImageView* headImageView() const { return m_headImageView; }

private:
    bool m_isShowing = false;
    platform::WeakDelegate<AddCommentDelegate> m_delegate;
    platform::Button* m_addButton = nullptr;
    platform::ImageView* m_headImageView = nullptr;
};
