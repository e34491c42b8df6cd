/*
 * Turns passwords into stored text and checks them against it. password_hash_make draws a salt and
 * writes rounds, salt and hash joined by '$'; password_hash_check takes that text apart and runs
 * derive again with the same salt and rounds, so equal passwords give equal bytes. password_memo
 * stands beside them and remembers pairs of stored text and password as keyed digests. Its
 * remember method checks nothing itself, so it must be called after password_hash_check has
 * answered true.
 */
#include "tools/gameserver/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <vector>

namespace
{
const int salt_bytes = 16;
const int hash_bytes = 32;

std::string to_hex(const unsigned char* aBytes, int aCount)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < aCount; ++i)
    {
        out += digits[aBytes[i] >> 4];
        out += digits[aBytes[i] & 15];
    }
    return out;
}

// Takes lower-case digits only, as to_hex writes them. Empty text succeeds with no bytes, which is
// why password_hash_check tests for an empty salt itself.
bool from_hex(const std::string& aText, std::vector<unsigned char>& aOut)
{
    if (aText.size() % 2 != 0)
        return false;
    aOut.clear();
    for (size_t i = 0; i < aText.size(); i += 2)
    {
        int v = 0;
        for (int k = 0; k < 2; ++k)
        {
            const char c = aText[i + static_cast<size_t>(k)];
            const int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
            if (d < 0)
                return false;
            // "3f" gives 3, then 3 * 16 + 15 = 63.
            v = v * 16 + d;
        }
        aOut.push_back(static_cast<unsigned char>(v));
    }
    return true;
}

bool derive(const std::string& aPassword, const unsigned char* aSalt, int aSaltSize, int aRounds,
            unsigned char* aOut)
{
    return PKCS5_PBKDF2_HMAC(aPassword.data(), static_cast<int>(aPassword.size()), aSalt, aSaltSize, aRounds,
                             EVP_sha256(), hash_bytes, aOut) == 1;
}
} // namespace

std::string password_hash_make(const std::string& aPassword, int aRounds)
{
    unsigned char salt[salt_bytes];
    unsigned char hash[hash_bytes];
    // Each failure ends in an empty text, which password_hash_check refuses because it holds no
    // '$'.
    if (RAND_bytes(salt, salt_bytes) != 1 || aRounds < 1 || !derive(aPassword, salt, salt_bytes, aRounds, hash))
        return std::string();
    return std::to_string(aRounds) + "$" + to_hex(salt, salt_bytes) + "$" + to_hex(hash, hash_bytes);
}

bool password_hash_check(const std::string& aPassword, const std::string& aStored)
{
    const size_t first = aStored.find('$');
    const size_t second = first == std::string::npos ? first : aStored.find('$', first + 1);
    // At most seven characters may stand before the first '$', so atoi stays within int; text
    // without leading digits gives 0 and fails the rounds test below.
    if (second == std::string::npos || first == 0 || first > 7)
        return false;
    const int rounds = std::atoi(aStored.substr(0, first).c_str());
    std::vector<unsigned char> salt;
    std::vector<unsigned char> expected;
    // The hash must be exactly hash_bytes long, as the comparison at the end reads that many bytes
    // from it.
    if (rounds < 1 || rounds > 10000000 || !from_hex(aStored.substr(first + 1, second - first - 1), salt) ||
        !from_hex(aStored.substr(second + 1), expected) || expected.size() != hash_bytes || salt.empty())
        return false;
    unsigned char hash[hash_bytes];
    if (!derive(aPassword, salt.data(), static_cast<int>(salt.size()), rounds, hash))
        return false;
    // CRYPTO_memcmp takes the same time wherever the first difference lies.
    return CRYPTO_memcmp(hash, expected.data(), hash_bytes) == 0;
}

namespace
{
// Remembered passwords before the memo starts again (a few hundred kilobytes).
const size_t memo_entries = 8192;
} // namespace

password_memo::password_memo()
{
    if (RAND_bytes(mKey, sizeof(mKey)) != 1)
        std::abort(); // no key: no memo may be trusted
}

std::string password_memo::digest(const std::string& aStored, const std::string& aPassword) const
{
    // The stored hash (salt and all) and the password, apart by a byte neither holds.
    const std::string text = aStored + '\n' + aPassword;
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), mKey, sizeof(mKey), reinterpret_cast<const unsigned char*>(text.data()), text.size(), out,
              &length))
        return std::string();
    return std::string(reinterpret_cast<const char*>(out), length);
}

bool password_memo::known(const std::string& aStored, const std::string& aPassword)
{
    // The digest is made before the lock is taken: it reads only mKey, which stays as the
    // constructor filled it.
    const std::string key = digest(aStored, aPassword);
    std::lock_guard<std::mutex> guard(mLock);
    return !key.empty() && mKnown.count(key) != 0;
}

void password_memo::remember(const std::string& aStored, const std::string& aPassword)
{
    const std::string key = digest(aStored, aPassword);
    std::lock_guard<std::mutex> guard(mLock);
    if (key.empty())
        return;
    // A full set is emptied as a whole; a forgotten password costs one more slow check.
    if (mKnown.size() >= memo_entries)
        mKnown.clear();
    mKnown.insert(key);
}
