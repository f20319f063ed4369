/*
 * Declares a menu with three filter entries and the interface through which it reports taps. The
 * Pressed slots mark an entry and notify the delegate; the Selected methods only mark it, so an
 * owner can show a choice without being called back.
 */
#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

class PhotoWallMenuDelegate {
public:
    virtual ~PhotoWallMenuDelegate() = default;
    // The empty bodies let a delegate override just the choices it handles.
    virtual void menuAllPressed() {}
    virtual void menuPicOnlyPressed() {}
    virtual void menuVideoOnlyPressed() {}
};

// The photo wall's filter drop-down: all items, photos only, videos only.
// It marks the choice and tells its delegate; the wall does the rest.
class PhotoWallMenu : public BNNibView {
    Q_OBJECT
public:
    static PhotoWallMenu* create() { return BNNibView::create<PhotoWallMenu>(); }

    void setDelegate(PhotoWallMenuDelegate* delegate) { m_delegate.set(delegate); }
    PhotoWallMenuDelegate* delegate() const { return m_delegate.get(); }

    platform::Button* menuAll() const { return m_menuAll; }
    platform::Button* menuPicOnly() const { return m_menuPicOnly; }
    platform::Button* menuVideoOnly() const { return m_menuVideoOnly; }
    platform::ImageView* picOnPicOnlyBtn() const { return m_picOnPicOnlyBtn; }
    platform::ImageView* picOnVideoOnlyBtn() const { return m_picOnVideoOnlyBtn; }

    // All three entries unmarked.
    void normalAllWallMenu();
    void allContentsMenuSelected();
    void picOnlyMenuSelected();
    void videoOnlyMenuSelected();

public Q_SLOTS:
    void menuAllPressed();
    void menuPicOnlyPressed();
    void menuVideoOnlyPressed();

protected:
    // The constructor is protected, so outside code goes through create(); the friendship lets
    // BNNibView reach it.
    friend class BNNibView;
    PhotoWallMenu() = default;
    void awakeFromLayout() override;

private:
    platform::WeakDelegate<PhotoWallMenuDelegate> m_delegate;
    // Guarded pointers: they turn null when the view they point to is destroyed.
    QPointer<platform::Button> m_menuAll, m_menuPicOnly, m_menuVideoOnly;
    QPointer<platform::ImageView> m_picOnPicOnlyBtn, m_picOnVideoOnlyBtn;
};
