/*
 * Declares the drawer for the member's own timeline. The base class's slots arrive in
 * shortcutPressed, whose override calls the delegate.
 */
#pragma once
#include "platform/media/WeakDelegate.h"
#include "timemachine/drawer/TimeDrawer.h"

// The bodies are empty, so a delegate overrides only what it needs. There is no group handler, as
// that shortcut is dropped.
class VBMyTimeDrawerDelegate {
public:
    virtual ~VBMyTimeDrawerDelegate() = default;
    virtual void myTimeDrawerTappedToFansAction() {}
    virtual void myTimeDrawerTappedToCoinAction() {}
    virtual void myTimeDrawerTappedToPostAction() {}
    virtual void myTimeDrawerTappedToIllnessAction() {}
    virtual void myTimeDrawerTappedToFriendAction() {}
    virtual void myTimeDrawerTappedToAlbumAction() {}
    virtual void myTimeDrawerTappedToCollectionAction() {}
};

// The own timeline's drawer: seven counters, the coins the session member's.
class VBMyTimeDrawer : public TimeDrawer {
    Q_OBJECT
public:
    VBMyTimeDrawerDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBMyTimeDrawerDelegate* delegate) { m_delegate.set(delegate); }

    void configWithStatus(const VBTimelineStatusNum& status);

protected:
    // Lets BNNibView reach the protected constructor.
    friend class BNNibView;
    VBMyTimeDrawer() = default;
    void shortcutPressed(Shortcut shortcut) override;

private:
    // May give null, which shortcutPressed tests before each call.
    platform::WeakDelegate<VBMyTimeDrawerDelegate> m_delegate;
};
