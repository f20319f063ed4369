#pragma once
#include "coins/pages/CoinPageVC.h"
#include "platform/foundation/Http.h"

// The member's own coin page ("我的啵啵币"): the head row and today's coin
// tasks from the session's coin detail. It fetches only when asked to
// (`refresh`): by the side bar's coin button, and while shown, whenever the
// core has stored a fresh detail.
class MyGoldViewController : public CoinPageVC, public myGoldHeadViewdelegate {
    Q_OBJECT
public:
    static inline const QString kEnteredKey = QStringLiteral("KEY_MyGoldVC_ENTERED");

    explicit MyGoldViewController(QObject* parent = nullptr);
    ~MyGoldViewController() override;

    // Fetches the logged-in member's detail again; the reply becomes the
    // session's and the rows follow.
    Q_INVOKABLE void refresh();
    void refreshCoinArray();
    // The first-entry tip, once per installation, for a logged-in member.
    void tieshiJudgement();

    void againHeadInfo() override;
    void storePage() override;
    void headImagePressed() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void configHead(MyGoldHeadView* head) override;
    void willCountRows() override { refreshCoinArray(); }

private:
    platform::HttpOperationPtr m_detailRequest;
};
