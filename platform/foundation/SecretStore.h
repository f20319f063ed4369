#pragma once
#include <QString>

// Secrets (session tokens, outside-account tokens) by key. They live in the
// desktop keyring through QtKeychain; where no keyring service answers (CI, a
// bare server) in one file inside the sandbox that only the user can read
// (folder 0700, file 0600). Secrets never go into the entity store, the user
// defaults or a log. Calls are synchronous and safe from any thread.
namespace platform {

class SecretStore {
public:
    enum class Backend { Keychain, File };

    // Sets, reads (null when absent) and removes a secret. False when the
    // store could not be written.
    static bool setSecret(const QString& key, const QString& value);
    static QString secret(const QString& key);
    static bool removeSecret(const QString& key);

    // The backend in use. Decided on first use: BOBOWO_SECRET_BACKEND
    // ("keychain"/"file") when set; else the file when no session bus is
    // configured; else a short probe of the keyring (a few seconds at most).
    // Choosing the file says so once on standard error.
    static Backend backend();
    static void setBackend(Backend backend); // tests
    // Forgets the choice; the next call decides again (tests).
    static void forgetBackend();
    // The fallback file of the current sandbox.
    static QString filePath();
};

} // namespace platform
