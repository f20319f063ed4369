/*
 * Saves, deletes and restores a Sina Weibo login, split between the user defaults and the secret
 * store. The three functions share the same keys, so a change to what is stored has to be made in
 * all of them. Restoring needs both stores to hold their part.
 */
#include "accounts/login/SinaWeiboSession.h"

#include "platform/foundation/SecretStore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/vendors/SinaWeibo.h"

#include <QDateTime>
#include <QVariantMap>

namespace SinaWeiboSession {

namespace {
QString key(const char* k) { return QString::fromLatin1(k); }
} // namespace

void storeAuthData(const platform::vendors::SinaWeibo& client)
{
    QVariantMap auth;
    auth.insert(QStringLiteral("ExpirationDateKey"), client.expirationDate());
    auth.insert(QStringLiteral("UserIDKey"), client.userID());
    platform::UserDefaults::standard().setObject(key(kAuthDataKey), auth);
    platform::SecretStore::setSecret(key(kAccessTokenSecret), client.accessToken());
    // A login without a refresh token deletes the stored one; otherwise an earlier session's token
    // would be restored alongside the new access token.
    if (client.refreshToken().isEmpty())
        platform::SecretStore::removeSecret(key(kRefreshTokenSecret));
    else
        platform::SecretStore::setSecret(key(kRefreshTokenSecret), client.refreshToken());
}

void removeAuthData()
{
    platform::UserDefaults::standard().removeObject(key(kAuthDataKey));
    platform::SecretStore::removeSecret(key(kAccessTokenSecret));
    platform::SecretStore::removeSecret(key(kRefreshTokenSecret));
}

bool restoreAuthData(platform::vendors::SinaWeibo& client)
{
    const QVariantMap auth = platform::UserDefaults::standard().dictionaryForKey(key(kAuthDataKey));
    const QDateTime expiry = auth.value(QStringLiteral("ExpirationDateKey")).toDateTime();
    const QString userId = auth.value(QStringLiteral("UserIDKey")).toString();
    const QString token = platform::SecretStore::secret(key(kAccessTokenSecret));
    // Checked before the first setter, so an incomplete session leaves the client untouched. The
    // date only has to be valid, not in the future: one already past is restored as well.
    if (token.isEmpty() || !expiry.isValid() || userId.isEmpty())
        return false;
    client.setAccessToken(token);
    client.setExpirationDate(expiry);
    client.setUserID(userId);
    // Not part of the check above, since storeAuthData() may have saved a session without a
    // refresh token.
    client.setRefreshToken(platform::SecretStore::secret(key(kRefreshTokenSecret)));
    return true;
}

} // namespace SinaWeiboSession
