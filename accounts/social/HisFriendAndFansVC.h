#pragma once
#include "accounts/social/VBMemberListVC.h"

// Another member's followed members or fans. The title chooses the list:
// one beginning with "TA的啵友" lists the followed members, any other the fans;
// its last two characters name the list in the empty text.
class HisFriendAndFansVC : public VBMemberListVC {
    Q_OBJECT
    Q_PROPERTY(QVariant hisId READ hisId WRITE setHisId)
    Q_PROPERTY(QString nvTitle READ nvTitle WRITE setNvTitle)
public:
    explicit HisFriendAndFansVC(QObject* parent = nullptr);

    QVariant hisId() const { return m_hisId; }
    void setHisId(const QVariant& id) { m_hisId = id; }
    QString nvTitle() const { return m_nvTitle; }
    void setNvTitle(const QString& title) { m_nvTitle = title; }

    // Type 1 refresh, 2 next page.
    void hisFriendsRequestActionWithType(int type);
    void tableRefreshAction() override { hisFriendsRequestActionWithType(1); }
    void tableNextPageLoadingAction() override { hisFriendsRequestActionWithType(2); }

    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;

protected:
    void viewDidLoad() override;
    QList<std::shared_ptr<VBMyFriendsAndFans>> entriesFrom(const QVariantList& friends) const override;

private:
    QVariant m_hisId;
    QString m_nvTitle;
};
