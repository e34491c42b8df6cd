/*
 * Checks that a password hashes to a different text each time, that each text verifies only with
 * that password, and that the memo answers only for a remembered pair of stored hash and password.
 */
#include "tools/gameserver/password_hash.h"

#include <doctest/doctest.h>

TEST_CASE("Game server: stored passwords are salted hashes that only the password matches")
{
    const std::string first = password_hash_make("alder1");
    const std::string second = password_hash_make("alder1");
    CHECK(first != second); // salted
    CHECK(first.find("alder1") == std::string::npos);
    CHECK(password_hash_check("alder1", first));
    CHECK(password_hash_check("alder1", second));
    CHECK_FALSE(password_hash_check("Alder1", first));
    CHECK_FALSE(password_hash_check("", first));
    CHECK(password_hash_check("x", password_hash_make("x", 1))); // rounds are part of the stored text
    // Malformed stored texts must fail the check: nothing at all, empty fields, zero rounds, a
    // salt of non-hex letters, a digest of two digits instead of 64, and a round count too large
    // for 32 bits.
    const std::string stored[] = {"", "$$", "20000$$", "0$00$" + std::string(64, '0'), "20000$zz$" + std::string(64, '0'),
                                  "20000$00$00", "99999999999$00$" + std::string(64, '0')};
    for (const std::string& s : stored)
    {
        CAPTURE(s);
        CHECK_FALSE(password_hash_check("alder1", s));
    }
}

TEST_CASE("Game server: a remembered password lets only itself through, and only for its stored hash")
{
    password_memo memo;
    const std::string stored = password_hash_make("alder1", 1);
    // A miss before remember() shows that the later hit comes from that call.
    CHECK_FALSE(memo.known(stored, "alder1"));
    memo.remember(stored, "alder1");
    CHECK(memo.known(stored, "alder1"));
    CHECK_FALSE(memo.known(stored, "Alder1"));
    CHECK_FALSE(memo.known(stored, ""));
    // A new stored hash of the same password (a password change) is not remembered.
    CHECK_FALSE(memo.known(password_hash_make("alder1", 1), "alder1"));
}
