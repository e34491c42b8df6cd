#pragma once

// Stored passwords: PBKDF2-HMAC-SHA256 (OpenSSL's libcrypto) over a random 16-byte salt,
// 20000 rounds, kept as "rounds$salt-hex$hash-hex". The clear password is never stored.

#include <string>

const int password_hash_rounds = 20000;

// A new stored hash; fewer rounds only where speed matters more than strength (fuzzing).
std::string password_hash_make(const std::string& aPassword, int aRounds = password_hash_rounds);
// Whether aPassword matches a stored hash (a stored text that cannot be read never does).
bool password_hash_check(const std::string& aPassword, const std::string& aStored);
