#pragma once
#include <QPointer>

#include "coins/pages/GoldDetailView.h"
#include "core/session/VBMyCoinDetail.h"
#include "core/shell/BaseScreens.h"
#include "platform/screens/ScrollView.h"

// The rule page of one coin task ("奖励规则"). Amounts and caps come from the
// session's detail (or the defaults); today's score from `coinDetail` when
// another member's page opened it, else from the session's. Built once.
class GoldDetailVC : public MainBaseViewController {
    Q_OBJECT
public:
    explicit GoldDetailVC(QObject* parent = nullptr);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    std::shared_ptr<VBHisCoinDetail> coinDetail() const { return m_coinDetail; }
    void setCoinDetail(std::shared_ptr<VBHisCoinDetail> detail) { m_coinDetail = std::move(detail); }

    GoldDetailView::Rule coinDetailDic() const;
    int currentTypeScore(int hisScore, int myScore) const { return m_coinDetail ? hisScore : myScore; }
    void rightButtonTapAction() override;

    GoldDetailView* detailView() const { return m_detailView; }
    platform::ScrollView* scrollView() const { return m_scrollView; }

protected:
    void viewDidLoad() override;

private:
    int m_type = 0;
    std::shared_ptr<VBHisCoinDetail> m_coinDetail;
    QPointer<GoldDetailView> m_detailView;
    QPointer<platform::ScrollView> m_scrollView;
};
