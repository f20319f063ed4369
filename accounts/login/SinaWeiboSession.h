#pragma once
// The stored Sina Weibo session of the shared client. The access and refresh
// tokens live in the secret store; the user default "SinaWeiboAuthData" keeps
// only the expiry date ("ExpirationDateKey") and the user id ("UserIDKey").
namespace platform::vendors { class SinaWeibo; }

namespace SinaWeiboSession {

inline constexpr const char* kAuthDataKey = "SinaWeiboAuthData";
inline constexpr const char* kAccessTokenSecret = "SinaWeibo.accessToken";
inline constexpr const char* kRefreshTokenSecret = "SinaWeibo.refreshToken";

// Writes the client's session (after a login).
void storeAuthData(const platform::vendors::SinaWeibo& client);
// Removes both the user default and the tokens (token expired, logout).
void removeAuthData();
// Gives the client the stored session when token, expiry and user id are
// all there (at start-up); returns whether it did.
bool restoreAuthData(platform::vendors::SinaWeibo& client);

} // namespace SinaWeiboSession
