#pragma once
// The home tab bar steps aside while a page of its tabs shows the reply bar
// (the bar sits where the tab bar is) and comes back a moment after it closes.
#include <QPointer>

#include "publish/PostReplyBar.h"

namespace home_tab_bar {

constexpr double kShowDelay = 0.15;

// Hides or shows the home tab bar and the side bar's centre button.
void setHidden(bool hidden);

} // namespace home_tab_bar

// A reply bar of a home tab's page: as it starts to close, the tab bar comes
// back kShowDelay later (unless the page has gone).
class TabBarReplyBar : public PostReplyBar {
public:
    TabBarReplyBar(platform::ViewController* page, std::shared_ptr<VBPostCommentEntity>* entity, QObject* parent);

protected:
    void didHide() override;

private:
    QPointer<platform::ViewController> m_page;
};
