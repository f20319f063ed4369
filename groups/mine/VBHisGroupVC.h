#pragma once
#include "groups/mine/MemberGroupsListVC.h"

// "TA的群组": another member's groups, as on the member's own page but
// without hints. The opener sets `taID` before the push; the first page is
// asked for as the page loads.
class VBHisGroupVC : public MemberGroupsListVC {
    Q_OBJECT
    Q_PROPERTY(QVariant taID READ taID WRITE setTaID)
public:
    static constexpr qreal kFooterHeight = 3;

    explicit VBHisGroupVC(QObject* parent = nullptr) : MemberGroupsListVC(parent) {}

    QVariant taID() const { return m_taID; }
    void setTaID(const QVariant& id) { m_taID = id; }

protected:
    void viewDidLoad() override;
    QVariant memberID() const override { return m_taID; }
    qreal footerHeight() const override { return kFooterHeight; }
    QString emptyText() const override { return QStringLiteral("TA还没有加入任何群组哦~"); }

private:
    QVariant m_taID;
};
