/*
 * Hands a tap on the card's login button to the delegate through loginButtonPressed(). The cell
 * starts no login itself, and without a delegate the tap has no effect.
 */
#pragma once
#include "core/shell/BNNibView.h"
#include "platform/media/WeakDelegate.h"

class VBMyTMNotLoginCellDelegate {
public:
    virtual ~VBMyTMNotLoginCellDelegate() = default;
    // Has an empty body, so a delegate need not override it.
    virtual void myTMNotLoginCellLoginButtonPressed() {}
};

// The logged-out own timeline's card: an invitation and a login button.
class VBMyTMNotLoginCell : public BNNibCell {
    Q_OBJECT
public:
    explicit VBMyTMNotLoginCell(const QString& reuseIdentifier = QStringLiteral("VBMyTMNotLoginCell"));

    VBMyTMNotLoginCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBMyTMNotLoginCellDelegate* delegate) { m_delegate.set(delegate); }

public Q_SLOTS:
    void loginButtonPressed();

private:
    platform::WeakDelegate<VBMyTMNotLoginCellDelegate> m_delegate;
};
