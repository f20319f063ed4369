#pragma once
#include "core/session/VBUser.h"
#include "core/session/VovePortal.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;

// Stands in for the login screen of the accounts subsystem until it lands:
// its one button logs in as the given member (sets the session's member and
// posts "NOTE_LOGIN_SUCCESS"), as the real screen does after "user/login".
class PlaceholderLoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderLoginScreen(QWidget* parent = nullptr);

    // The member the button logs in as; by default a demo member.
    void setMember(std::function<std::shared_ptr<VBUser>()> member) { m_member = std::move(member); }
    QPushButton* loginButton() const { return m_login; }
    void logIn();

private:
    QPushButton* m_login;
    std::function<std::shared_ptr<VBUser>()> m_member;
};

// The gate's presenter until the side bar presents the real login screen:
// shows the placeholder over a host widget and removes it on dismissal.
class PlaceholderLoginPresenter : public LoginGatePresenter {
public:
    explicit PlaceholderLoginPresenter(QWidget* host = nullptr) : m_host(host) {}
    void presentLoginScreen() override;
    void dismissLoginScreen() override;
    PlaceholderLoginScreen* screen() const { return m_screen; }
    // Set on each new screen.
    std::function<std::shared_ptr<VBUser>()> member;

private:
    QPointer<QWidget> m_host;
    QPointer<PlaceholderLoginScreen> m_screen;
};
