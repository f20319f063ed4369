/*
 * Holds the logged-in member with his coin data and runs the login gate. A screen hands its
 * callback to loginConfigDelegate, which shows the login screen through the presenter; a login or
 * registration notification then reaches loginSucceeded, which saves the account, closes the
 * screen, calls back and fetches the coin detail. The work of other parts goes through the
 * installed services, each tested before use because it may be empty. Replies that arrive later
 * are matched against the current member by id.
 */
#include "core/session/VovePortal.h"

#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Values.h"

#include <QFile>
#include <QFileInfo>

LoginGatePresenter::~LoginGatePresenter() = default;

namespace {

std::shared_ptr<LoginGatePresenter>& presenterRef()
{
    static std::shared_ptr<LoginGatePresenter> p;
    return p;
}

} // namespace

SessionServices& VovePortal::services()
{
    static SessionServices s;
    return s;
}

void VovePortal::setServices(const SessionServices& s) { services() = s; }

void VovePortal::setLoginPresenter(std::shared_ptr<LoginGatePresenter> presenter)
{
    presenterRef() = std::move(presenter);
}

bool VovePortal::hasLoginPresenter() { return bool(presenterRef()); }

void VovePortal::showDialog(const QString& title, const QString& message)
{
    corePrompts().showAlert(title, message, QStringLiteral("关闭"));
}

VovePortal& VovePortal::share()
{
    static VovePortal* instance = new VovePortal; // lives as long as the process
    return *instance;
}

VovePortal::VovePortal()
{
    // Observing starts with the first call of share(), so a login posted before that is not heard.
    // Capturing this is fine because the instance is never destroyed.
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, kNoteLoginSuccess, [this](const platform::Notification&) { loginSucceeded(false); });
    center.addObserver(this, kNoteRegisterSuccess, [this](const platform::Notification&) { loginSucceeded(true); });
}

void VovePortal::setUser(std::shared_ptr<VBUser> user)
{
    // The old id must be read before m_user is replaced. Comparing it afterwards tells a refreshed
    // object of the same member, which emits userChanged only, from a real change of member.
    const QVariant former = m_user ? m_user->woid() : QVariant();
    m_user = std::move(user);
    Q_EMIT userChanged();
    if (!isSessionMember(former)) {
        // The nearby members were read with the former member's token (his
        // follow marks, his pet's filters); a list read by nobody marks none.
        if (!platform::isNil(former))
            DataCenter::singleton().nearbyUsers().clear();
        Q_EMIT sessionMemberChanged();
    }
}

bool VovePortal::isSessionMember(const QVariant& woid) const
{
    const QVariant mine = m_user ? m_user->woid() : QVariant();
    // A nil id matches only a session without an id; testing this first keeps nil from being
    // compared as a number.
    if (platform::isNil(mine) || platform::isNil(woid))
        return platform::isNil(mine) && platform::isNil(woid);
    return platform::toInteger(mine) == platform::toInteger(woid);
}

bool VovePortal::isLoggedInMember(const QVariant& id) const
{
    return m_user && !platform::isNil(id) && platform::toInteger(id) == platform::toInteger(m_user->woid());
}

void VovePortal::setNewCoinCount(qint64 count) { m_newCoinCount = count; }

void VovePortal::loginConfigDelegate(const LoginCallback& callback, const QVariant& object)
{
    // Stored before the screen is presented, so that a login finishing at once already finds them.
    // A new request replaces the former one.
    m_loginCallback = callback;
    m_objectForLoginSEL = object;
    if (presenterRef())
        presenterRef()->presentLoginScreen();
}

// The session member has to be set before the notification is posted: saving stores the session,
// and without a member no coins are fetched.
void VovePortal::loginSucceeded(bool registration)
{
    // Only a login that the gate asked for is finished here.
    if (!m_loginCallback.isSet())
        return;
    // Saved and dismissed even when the asking screen has gone: only its
    // callback is skipped then.
    if (services().saveCurrentUserAccount)
        services().saveCurrentUserAccount();
    if (presenterRef())
        presenterRef()->dismissLoginScreen();
    m_loginCallback.invoke(m_objectForLoginSEL);

    if (!services().fetchCoinDetail || !m_user)
        return;
    QPointer<VovePortal> self(this);
    // Read after the callback has run, so the fetch is for whoever is logged in by then.
    const QVariant member = m_user->woid();
    services().fetchCoinDetail(member, [self, member, registration](std::shared_ptr<VBMyCoinDetail> detail) {
        // The member has logged out (or another has logged in) meanwhile.
        if (!self || !self->isSessionMember(member))
            return;
        self->m_currentCoinDetail = detail;
        // The award sets the new-coin count before any prompt appears, and the refresh
        // notification goes out last, when detail and count are both in place.
        if (registration) {
            if (detail && services().applyRegistrationAward)
                self->m_newCoinCount = services().applyRegistrationAward(*detail);
            if (services().showRegisterCompleteView)
                services().showRegisterCompleteView();
        }
        if (services().showCoinLoginRewardPrompt)
            services().showCoinLoginRewardPrompt();
        platform::NotificationCenter::defaultCenter().post(kNoteUserInfoRefreshed);
    });
}

void VovePortal::resetUserData()
{
    setUser(nullptr);
    // The detail object stays in the session and is only cleaned in place by the service.
    if (m_currentCoinDetail && services().cleanUserScore)
        services().cleanUserScore(*m_currentCoinDetail);
    m_newCoinCount = 0;
}

QVariant VovePortal::raceAndFamilyDictionary()
{
    QFile file(platform::bundleFilePath(QStringLiteral("raceAndFamily.jsonText")));
    if (!file.open(QIODevice::ReadOnly))
        return QVariant();
    const QByteArray bytes = file.readAll();
    const QString text = QString::fromUtf8(bytes);
    // Invalid bytes decode to replacement characters, which encode back differently, so the round
    // trip exposes them.
    if (text.toUtf8() != bytes) // not UTF-8 text
        return QVariant();
    return platform::readJson(bytes);
}

bool VovePortal::judgeFileExist(const QString& path)
{
    // An existing file is kept as it is, even if the bundle has another one of that name.
    // Otherwise the result is that of the copy, false if the target cannot be written.
    if (QFileInfo::exists(path))
        return true;
    const QString resource = platform::bundleFilePath(QFileInfo(path).fileName());
    if (resource.isEmpty())
        return false;
    return QFile::copy(resource, path);
}
