#pragma once
#include "core/session/VBUser.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

class VBMyCoinDetail;

// The callback the login gate calls on the asking screen after a login. It
// holds its target weakly: once the screen has gone it no longer answers.
class LoginCallback {
public:
    LoginCallback() = default;
    template <class T>
    LoginCallback(T* target, void (T::*method)())
        : m_target(target), m_call([method](QObject* t, const QVariant&) { (static_cast<T*>(t)->*method)(); })
    {
    }
    template <class T>
    LoginCallback(T* target, void (T::*method)(const QVariant&))
        : m_target(target), m_call([method](QObject* t, const QVariant& a) { (static_cast<T*>(t)->*method)(a); })
    {
    }
    // Any callable, bound to the target's lifetime.
    LoginCallback(QObject* target, std::function<void(const QVariant&)> call)
        : m_target(target), m_call(call ? [call](QObject*, const QVariant& a) { call(a); }
                                        : std::function<void(QObject*, const QVariant&)>())
    {
    }

    // A callback was chosen (whether or not its target still exists).
    bool isSet() const { return bool(m_call); }
    // The target still exists and has the callback.
    bool answers() const { return m_call && !m_target.isNull(); }
    QObject* target() const { return m_target; }
    // Calls the target; does nothing when it does not answer.
    void invoke(const QVariant& argument) const
    {
        if (answers())
            m_call(m_target.data(), argument);
    }

private:
    QPointer<QObject> m_target;
    std::function<void(QObject*, const QVariant&)> m_call;
};

// Presents and dismisses the login screen for the gate. The shell implements
// it (the side bar presents a navigation stack with the login screen).
class LoginGatePresenter {
public:
    virtual ~LoginGatePresenter();
    // A new login screen in a new navigation stack (bar hidden, bar background
    // 0xF96B61 at alpha 0.9), presented animated.
    virtual void presentLoginScreen() = 0;
    // Dismisses the presented login screen without animation.
    virtual void dismissLoginScreen() = 0;
};

// What the session's success handling asks of the stored accounts, the coin
// calls and the prompts (installed by those parts; any may be left empty).
struct SessionServices {
    std::function<void()> saveCurrentUserAccount;
    // Fetches the coin detail of the member; `done` runs only on success.
    std::function<void(const QVariant& woid, std::function<void(std::shared_ptr<VBMyCoinDetail>)> done)>
        fetchCoinDetail;
    std::function<void(VBMyCoinDetail&)> cleanUserScore;
    // The registration award on the detail; returns the new-coin count
    // (the seven-item total plus the registered item's amount).
    std::function<qint64(VBMyCoinDetail&)> applyRegistrationAward;
    std::function<void()> showCoinLoginRewardPrompt;
    std::function<void()> showRegisterCompleteView;
};

// The session: the logged-in member, the coin detail, the unseen coin count
// and the login gate. Main thread only; lives as long as the process.
class VovePortal : public QObject {
    Q_OBJECT
public:
    static VovePortal& share();

    bool isLogin() const { return bool(m_user); }
    // Whether the member of that id (compared as integers) is the one logged
    // in; a nil id asks whether nobody is. A reply asked for one member is
    // applied only while this holds.
    bool isSessionMember(const QVariant& woid) const;
    // Whether someone is logged in and `id` (compared as integers) is his:
    // his own rows, posts and records. False with nobody logged in or no id.
    bool isLoggedInMember(const QVariant& id) const;
    std::shared_ptr<VBUser> user() const { return m_user; }
    void setUser(std::shared_ptr<VBUser> user);

    std::shared_ptr<VBMyCoinDetail> currentCoinDetail() const { return m_currentCoinDetail; }
    void setCurrentCoinDetail(std::shared_ptr<VBMyCoinDetail> detail) { m_currentCoinDetail = std::move(detail); }
    qint64 newCoinCount() const { return m_newCoinCount; }
    void setNewCoinCount(qint64 count);

    // The login gate: remembers the asking screen, its callback and the
    // argument, and presents the login screen. It does not test isLogin.
    void loginConfigDelegate(const LoginCallback& callback, const QVariant& object = QVariant());
    const LoginCallback& loginCallback() const { return m_loginCallback; }
    QVariant objectForLoginSEL() const { return m_objectForLoginSEL; }

    // Logout: no member, the coin detail's member scores cleared, no unseen coins.
    void resetUserData();
    static void resetSharedUserData() { share().resetUserData(); }

    // An alert with the title, the message and the button "关闭"; without a
    // title, none is shown.
    static void showDialog(const QString& title, const QString& message);
    static void showDialog(const QString& message) { showDialog(QString(), message); }

    // The parsed "raceAndFamily.jsonText" resource, read on every call;
    // invalid when it cannot be read.
    static QVariant raceAndFamilyDictionary();
    // True when a file exists at the path, or when the bundle has a resource
    // of that name, which is then copied there.
    static bool judgeFileExist(const QString& path);

    static void setLoginPresenter(std::shared_ptr<LoginGatePresenter> presenter);
    static bool hasLoginPresenter();
    static void setServices(const SessionServices& services);
    static SessionServices& services();

Q_SIGNALS:
    void userChanged();
    // After userChanged, when the member is another one (or nobody, or
    // somebody after nobody): screens drop what they hold of the former one.
    // The app-wide nearby list of a former member is already dropped.
    void sessionMemberChanged();

private:
    VovePortal();
    void loginSucceeded(bool registration);

    std::shared_ptr<VBUser> m_user;
    std::shared_ptr<VBMyCoinDetail> m_currentCoinDetail;
    qint64 m_newCoinCount = 0;
    LoginCallback m_loginCallback;
    QVariant m_objectForLoginSEL;
};
