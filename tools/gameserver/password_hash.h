#pragma once

// Stored passwords: PBKDF2-HMAC-SHA256 (OpenSSL's libcrypto) over a random 16-byte salt,
// 20000 rounds, kept as "rounds$salt-hex$hash-hex". The clear password is never stored.

#include <mutex>
#include <string>
#include <unordered_set>

const int password_hash_rounds = 20000;

// A new stored hash; fewer rounds only where speed matters more than strength (fuzzing).
std::string password_hash_make(const std::string& aPassword, int aRounds = password_hash_rounds);
// Whether aPassword matches a stored hash (a stored text that cannot be read never does).
bool password_hash_check(const std::string& aPassword, const std::string& aStored);

// Passwords that matched a stored hash, remembered for the next request of the same club
// (the client signs every request with the password) as a keyed digest whose key lives in
// this run only: a remembered password skips the slow hash, any other takes the whole
// check, and a changed stored hash forgets it. Safe from every thread; bounded.
class password_memo
{
public:
    password_memo();
    // Whether aPassword matched aStored before (for this stored hash).
    bool known(const std::string& aStored, const std::string& aPassword);
    void remember(const std::string& aStored, const std::string& aPassword);

private:
    std::string digest(const std::string& aStored, const std::string& aPassword) const;
    unsigned char mKey[32];
    std::mutex mLock;
    std::unordered_set<std::string> mKnown;
};
