#pragma once
#include <QPointer>

#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "platform/interaction/Alerts.h"
#include "platform/ui/TextInput.h"

// "吐槽": a free-text remark sent to the service, by anyone. The side bar's
// feedback stack has it as root (backStyle 1); the settings pages push it.
class TucaoViewController : public MainBaseViewController,
                            public platform::TextViewDelegate,
                            public platform::AlertViewDelegate {
    Q_OBJECT
public:
    explicit TucaoViewController(QObject* parent = nullptr);
    ~TucaoViewController() override;

    platform::TextView* tucaoView() const { return m_tucaoView; }
    platform::Label* textNum() const { return m_textNum; }
    platform::Button* clearBut() const { return m_clearBut; }

    void clearBtnPressed();
    // Sends the text as it stands.
    void rightButtonTapAction() override;

    void textViewDidChange(platform::TextView* textView) override;
    void alertViewClickedButtonAtIndex(platform::AlertView* alert, int index) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showCount();

    QPointer<platform::TextView> m_tucaoView;
    QPointer<platform::Label> m_textNum;
    QPointer<platform::Button> m_clearBut;
    platform::HttpOperationPtr m_tucaoRequest;
};
