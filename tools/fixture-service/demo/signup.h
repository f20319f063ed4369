#pragma once
#include <QString>

namespace fixture {
class FixtureService;

// Sign-up: "user/register" creates an account (ids from 20001 on) in the
// accounts demo (fixture::AccountsDemo), which keeps only a salted hash of its
// password, so the account then logs in with "user/login". A taken address is
// refused with 112, a malformed one or a password outside 4 to 12 characters
// with 128, each with its "desc". "user/fillProfile" completes an account
// without a profile once and gives it a session token.
void installSignupDemo(FixtureService& service);

// The id of the account registered under the address on this service; 0 for none.
qint64 signupAccountId(FixtureService& service, const QString& mail);

} // namespace fixture
