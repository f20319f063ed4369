#pragma once
#include <QPointer>

#include "groups/common/VBMyGroupCommonView.h"
#include "groups/mine/MemberGroupsListVC.h"

// " 我的 ", the member's groups on the group tab. Logged out, or with no
// group joined, a hint lies over the list: its button opens the login gate
// or flips the tab to all groups. The first showing with a member logged in
// lays a one-time tip over the window. The tab starts the list.
class VBMyGroupVC : public MemberGroupsListVC, public MyGroupCommonViewDelegate {
    Q_OBJECT
public:
    static constexpr qreal kFooterHeight = 10;

    explicit VBMyGroupVC(QObject* parent = nullptr);
    ~VBMyGroupVC() override;

    VBMyGroupCommonView* commonView() const { return m_commonView; }
    // 0 the login hint, 1 the empty hint.
    int viewTag() const { return m_viewTag; }

    // Chooses between the list and the hint.
    void loginJudgement();
    // The one-time tip, once per installation.
    void tieshiJudgement();
    void commonViewBtnPressedAction(int type) override;
    // The login gate's answer: the hint goes and the list reloads.
    void LoginSuccessed();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    QVariant memberID() const override;
    bool answersFor(const QVariant& asked) const override;
    qreal footerHeight() const override { return kFooterHeight; }
    QString emptyText() const override;
    bool showsEmptyState() const override;
    void pageArrived() override { loginJudgement(); }
    void pageFailed() override { loginJudgement(); }

private:
    QPointer<VBMyGroupCommonView> m_commonView;
    int m_viewTag = 0;
};
