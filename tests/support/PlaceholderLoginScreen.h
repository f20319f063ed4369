#pragma once
// A login screen for tests of the session and the shell that need a gate
// without the accounts folder (tests that include this link core_session):
// its one button logs in as the given member (sets the session's member and
// posts "NOTE_LOGIN_SUCCESS"), as the real screen does after "user/login".
#include "core/session/DataCenter.h"
#include "core/session/VBUser.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/NotificationCenter.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>

class PlaceholderLoginScreen : public QWidget {
public:
    explicit PlaceholderLoginScreen(QWidget* parent = nullptr) : QWidget(parent)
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
        QObject::connect(m_login, &QPushButton::clicked, this, [this] { logIn(); });
    }

    // The member the button logs in as; by default a demo member.
    void setMember(std::function<std::shared_ptr<VBUser>()> member) { m_member = std::move(member); }
    QPushButton* loginButton() const { return m_login; }
    void logIn()
    {
        std::shared_ptr<VBUser> user = m_member ? m_member() : nullptr;
        if (!user) {
            user = std::make_shared<VBUser>(VBUser::userFromJsonDic(QVariantMap{
                {QStringLiteral("id"), 10001}, {QStringLiteral("tId"), 1}, {QStringLiteral("name"), QStringLiteral("豆豆")}}));
        }
        VovePortal::share().setUser(user);
        platform::NotificationCenter::defaultCenter().post(kNoteLoginSuccess, this);
    }

private:
    QPushButton* m_login;
    std::function<std::shared_ptr<VBUser>()> m_member;
};

// A gate presenter for those tests: shows the screen above over a host
// widget and removes it on dismissal.
class PlaceholderLoginPresenter : public LoginGatePresenter {
public:
    explicit PlaceholderLoginPresenter(QWidget* host = nullptr) : m_host(host) {}
    void presentLoginScreen() override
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
    void dismissLoginScreen() override
    {
        if (!m_screen)
            return;
        m_screen->hide();
        m_screen->deleteLater();
        m_screen = nullptr;
    }
    PlaceholderLoginScreen* screen() const { return m_screen; }
    // Set on each new screen.
    std::function<std::shared_ptr<VBUser>()> member;

private:
    QPointer<QWidget> m_host;
    QPointer<PlaceholderLoginScreen> m_screen;
};
