/*
 * Declares the drawer for another member's timeline. The base class's slots and the group slot
 * added here all end in shortcutPressed, whose override picks the delegate call.
 */
#pragma once
#include "platform/media/WeakDelegate.h"
#include "timemachine/drawer/TimeDrawer.h"
#include "timemachine/models/VBTimeUser.h"

// Each handler has an empty body, so a delegate overrides only the taps it answers.
class VBHisTimeDrawerDelegate {
public:
    virtual ~VBHisTimeDrawerDelegate() = default;
    virtual void hisTimeDrawerTappedToFansAction() {}
    virtual void hisTimeDrawerTappedToCoinAction() {}
    virtual void hisTimeDrawerTappedToPostAction() {}
    virtual void hisTimeDrawerTappedToIllnessAction() {}
    virtual void hisTimeDrawerTappedToFriendAction() {}
    virtual void hisTimeDrawerTappedToAlbumAction() {}
    virtual void hisTimeDrawerTappedToCollectionAction() {}
    virtual void hisTimeDrawerTappedToGroupAction() {}
};

// Another member's drawer: eight counters, the coins the card's.
class VBHisTimeDrawer : public TimeDrawer {
    Q_OBJECT
public:
    VBHisTimeDrawerDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBHisTimeDrawerDelegate* delegate) { m_delegate.set(delegate); }

    void configWithStatus(const VBTimelineStatusNum& status, const std::shared_ptr<VBTimeUser>& user);

public Q_SLOTS:
    void pressToGroupAction() { shortcutPressed(Shortcut::Group); }

protected:
    // The constructor is protected; friendship lets BNNibView reach it.
    friend class BNNibView;
    VBHisTimeDrawer() = default;
    void shortcutPressed(Shortcut shortcut) override;

private:
    // Looked up again through delegate() at each press and tested for null there.
    platform::WeakDelegate<VBHisTimeDrawerDelegate> m_delegate;
};
