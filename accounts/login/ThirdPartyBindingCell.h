/*
 * Connects a row of the binding page to the screen that owns it. The screen sets itself as
 * delegate, fills the cell with a record and its index path, and gets that path back when the
 * button asks for a change. The cell sends no request itself.
 */
#pragma once
#include <QPointer>
#include <QVariantMap>

#include "core/shell/BNNibView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class ThirdPartyBindingDelegate {
public:
    virtual ~ThirdPartyBindingDelegate() = default;
    // The empty body makes the override optional.
    virtual void thirdPartyBindingWithIndexRow(const platform::IndexPath&) {}
};

// One outside service on the binding page: its icon, its name and a bind or
// unbind button.
class ThirdPartyBindingCell : public BNNibCell {
    Q_OBJECT
public:
    explicit ThirdPartyBindingCell(const QString& reuseIdentifier);

    ThirdPartyBindingDelegate* delegate() const { return m_delegate; }
    void setDelegate(ThirdPartyBindingDelegate* delegate) { m_delegate = delegate; }
    platform::ImageView* thirdPartyImageView() const { return m_thirdPartyImageView; }
    platform::Label* thirdPartyNameLab() const { return m_thirdPartyNameLab; }
    platform::Button* thirPartyBindingButton() const { return m_thirPartyBindingButton; }
    platform::IndexPath indexPath() const { return m_indexPath; }

    void configWithThirdPartyView(const QVariantMap& record, const platform::IndexPath& indexPath);
    // Meant for the row's button; the delegate needs the stored index path to know which service
    // is concerned.
    void thirdPartyBindingBtnPressed();

protected:
    void awakeFromLayout() override;

private:
    QPointer<platform::ImageView> m_thirdPartyImageView;
    QPointer<platform::Label> m_thirdPartyNameLab;
    QPointer<platform::Button> m_thirPartyBindingButton;
    // A plain pointer that is not cleared by itself, so the delegate must reset it before it dies.
    ThirdPartyBindingDelegate* m_delegate = nullptr;
    QVariantMap m_record;
    platform::IndexPath m_indexPath;
    bool m_styled = false;
};
