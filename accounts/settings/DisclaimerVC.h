#pragma once
#include <QPointer>

#include "core/shell/BaseScreens.h"
#include "platform/screens/ScrollView.h"

// "免责声明": the terms-of-use statement in a scrolling page, pushed from the
// settings pages.
class DisclaimerVC : public OtherBaseViewController {
    Q_OBJECT
public:
    explicit DisclaimerVC(QObject* parent = nullptr);

    platform::ScrollView* disScrollView() const { return m_disScrollView; }
    platform::Label* disclaimerLabel() const { return m_label; }
    // The statement shipped with the client ("texts/disclaimer.txt").
    static QString disclaimerText();

public Q_SLOTS:
    void LeftDown();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void initDisclaimerContent();

    QPointer<platform::ScrollView> m_disScrollView;
    QPointer<platform::Label> m_label;
};
