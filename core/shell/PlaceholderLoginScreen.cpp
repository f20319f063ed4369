/*
 * Builds a one-button login page and the presenter that lays it over a host widget. A click runs
 * logIn(), which stores a member in the session and then posts the login notification. logIn()
 * does not close the page: that waits for dismissLoginScreen().
 */
#include "core/shell/PlaceholderLoginScreen.h"

#include "core/session/DataCenter.h"
#include "platform/foundation/NotificationCenter.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PlaceholderLoginScreen::PlaceholderLoginScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MemberController"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("登录"), this);
    title->setAlignment(Qt::AlignCenter);
    m_login = new QPushButton(QStringLiteral("登录"), this);
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(m_login);
    layout->addStretch();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF9, 0x6B, 0x61));
    setPalette(pal);
    connect(m_login, &QPushButton::clicked, this, &PlaceholderLoginScreen::logIn);
}

void PlaceholderLoginScreen::logIn()
{
    // An unset callback and one that returns null both lead to the built-in member below.
    std::shared_ptr<VBUser> user = m_member ? m_member() : nullptr;
    if (!user) {
        user = std::make_shared<VBUser>(VBUser::userFromJsonDic(QVariantMap{
            {QStringLiteral("id"), 10001}, {QStringLiteral("tId"), 1}, {QStringLiteral("name"), QStringLiteral("豆豆")}}));
    }
    // Set before the post, so that observers reading the session find the member there.
    VovePortal::share().setUser(user);
    platform::NotificationCenter::defaultCenter().post(kNoteLoginSuccess, this);
}

void PlaceholderLoginPresenter::presentLoginScreen()
{
    if (m_screen)
        m_screen->deleteLater();
    m_screen = new PlaceholderLoginScreen(m_host);
    if (member)
        m_screen->setMember(member);
    if (m_host)
        m_screen->setGeometry(m_host->rect());
    m_screen->show();
}

void PlaceholderLoginPresenter::dismissLoginScreen()
{
    if (!m_screen)
        return;
    m_screen->hide();
    m_screen->deleteLater();
    // deleteLater() leaves the object alive for now, so the pointer is cleared by hand and
    // screen() is null at once.
    m_screen = nullptr;
}
