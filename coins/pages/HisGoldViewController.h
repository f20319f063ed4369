#pragma once
#include <QVariant>

#include "coins/pages/CoinPageVC.h"
#include "platform/foundation/Http.h"

// Another member's coin page ("TA的啵啵币"): that member's detail, fetched
// once when the page is set up. Until it arrives the head row stays empty and
// the table has no task rows.
class HisGoldViewController : public CoinPageVC {
    Q_OBJECT
    Q_PROPERTY(QVariant userID READ userID WRITE setUserID)
public:
    explicit HisGoldViewController(QObject* parent = nullptr);
    ~HisGoldViewController() override;

    QVariant userID() const { return m_userID; }
    void setUserID(const QVariant& userID) { m_userID = userID; }
    std::shared_ptr<VBHisCoinDetail> detail() const { return m_detail; }

    void requestAction();
    void refreshCoinArray();

protected:
    void viewDidLoad() override;
    void configHead(MyGoldHeadView* head) override;
    std::shared_ptr<VBHisCoinDetail> ruleDetail() const override { return m_detail; }

private:
    QVariant m_userID;
    std::shared_ptr<VBHisCoinDetail> m_detail;
    platform::HttpOperationPtr m_detailRequest;
};
