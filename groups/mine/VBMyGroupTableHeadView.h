/*
 * Declares the section header and the delegate through which its tap reaches the list. The owner
 * makes the view with create, sets the delegate once and calls configWithDictionary for each group
 * to show; that call stores the group together with the section a later tap reports.
 */
#pragma once
#include <QPointer>
#include <memory>

#include "core/shell/BNNibView.h"
#include "groups/models/VBUserGroup.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// Implemented by the page that owns the groups. The section is an index as it stood when the
// header was configured, so the implementer has to check it against its present rows.
class MyGroupTableHeadviewDelegate {
public:
    virtual ~MyGroupTableHeadviewDelegate() = default;
    virtual void groupDetailBtnPressed(int section) = 0;
};

// The section header of a member's group list: the group's round logo, its
// name with the new-post badge beside it and the counts line. A tap hands
// the section back.
class VBMyGroupTableHeadView : public BNNibView {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 65;
    static constexpr qreal kNameMaxWidth = 220;
    // Also the badge's smallest width, so that a short number sits in a circle.
    static constexpr qreal kBadgeHeight = 16;
    // Added after the name only when there are new posts to count.
    static constexpr qreal kBadgeGap = 3;

    static VBMyGroupTableHeadView* create() { return BNNibView::create<VBMyGroupTableHeadView>(); }
    ~VBMyGroupTableHeadView() override;

    MyGroupTableHeadviewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(MyGroupTableHeadviewDelegate* delegate) { m_delegate.set(delegate); }

    void configWithDictionary(const std::shared_ptr<VBUserGroup>& group, int section);
    std::shared_ptr<VBUserGroup> userGroup() const { return m_userGroup; }
    int section() const { return m_section; }

    platform::View* bgView() const { return m_bgView; }
    platform::ImageView* iconBgIV() const { return m_iconBgIV; }
    platform::ImageView* groupImageView() const { return m_groupImageView; }
    platform::Label* groupNameLab() const { return m_groupNameLab; }
    platform::Label* groupInfoLab() const { return m_groupInfoLab; }
    platform::Label* groupNewNumberLab() const { return m_groupNewNumberLab; }

public Q_SLOTS:
    void groupDetailBtnPressed();

protected:
    void awakeFromLayout() override;

private:
    std::shared_ptr<VBUserGroup> m_userGroup;
    int m_section = 0;
    // May yield null, so it is tested at the moment of the tap.
    platform::WeakDelegate<MyGroupTableHeadviewDelegate> m_delegate;
    // The outlets are null until awakeFromLayout binds them and turn null again if their view is
    // destroyed, hence the checks before use.
    QPointer<platform::View> m_bgView;
    QPointer<platform::ImageView> m_iconBgIV;
    QPointer<platform::ImageView> m_groupImageView;
    QPointer<platform::Label> m_groupNameLab;
    QPointer<platform::Label> m_groupInfoLab;
    QPointer<platform::Label> m_groupNewNumberLab;
};
