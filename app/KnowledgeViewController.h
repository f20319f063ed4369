#pragma once
#include <QPointer>

#include "core/shell/BaseScreens.h"
#include "platform/screens/ScrollView.h"
#include "platform/ui/TextInput.h"

// The update notice page: a title and a text from its layout, a button that
// opens the client's page in the App Store and one that leaves. Nothing in
// the client opens it.
class KnowledgeViewController : public OtherBaseViewController {
    Q_OBJECT
public:
    explicit KnowledgeViewController(QObject* parent = nullptr);

    platform::ScrollView* baseScrollView() const { return m_baseScrollView; }
    platform::Label* titleLabel() const { return m_titleLabel; }
    platform::TextView* contentTextView() const { return m_contentTextView; }
    platform::Button* backButton() const { return m_backButton; }

public Q_SLOTS:
    // Opens the client's App Store page.
    void update();
    void noUpdate() { exit(); }
    void back() { exit(); }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void exit();

    QPointer<platform::ScrollView> m_baseScrollView;
    QPointer<platform::Label> m_titleLabel;
    QPointer<platform::TextView> m_contentTextView;
    QPointer<platform::Button> m_backButton;
};
