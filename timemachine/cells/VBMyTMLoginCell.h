/*
 * Turns a tap on the row's login button into a call on the delegate. Set the delegate before the
 * row is used: without one, loginButtonPressed() does nothing.
 */
#pragma once
#include "core/shell/BNNibView.h"
#include "platform/media/WeakDelegate.h"

class VBMyTMLoginCellDelegate {
public:
    virtual ~VBMyTMLoginCellDelegate() = default;
    // Empty rather than pure, so a delegate may leave it out.
    virtual void myTMLoginCellLoginButtonPressed() {}
};

// The last row of the logged-out own timeline: a login button.
class VBMyTMLoginCell : public BNNibCell {
    Q_OBJECT
public:
    explicit VBMyTMLoginCell(const QString& reuseIdentifier = QStringLiteral("VBMyTMLoginCell"));

    VBMyTMLoginCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBMyTMLoginCellDelegate* delegate) { m_delegate.set(delegate); }

public Q_SLOTS:
    void loginButtonPressed();

private:
    platform::WeakDelegate<VBMyTMLoginCellDelegate> m_delegate;
};
