// Test helpers of the club model: the log-in reply fixture and a club parsed from it over
// the game data's card database.
#pragma once

#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "tests/libs/gamedata/gamedata_test_files.h"

#include <doctest/doctest.h>

#include <fstream>
#include <iterator>
#include <string>

inline std::string ReadClubFixture(const char* aName)
{
    std::ifstream in(std::filesystem::path(KV_TEST_SOURCE_DIR) / "club" / aName, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The value of one key of the fixture text replaced (or the key dropped when aValue is null).
inline std::string WithKey(std::string aText, const std::string& aKey, const char* aValue)
{
    const std::string needle = aKey + "=";
    size_t at = aText.rfind(";" + needle);
    at = at == std::string::npos ? (aText.compare(0, needle.size(), needle) == 0 ? 0 : at) : at + 1;
    REQUIRE(at != std::string::npos);
    size_t end = aText.find(';', at);
    if (end == std::string::npos)
        end = aText.size();
    if (aValue)
        return aText.replace(at, end - at, needle + aValue);
    return aText.erase(at == 0 ? 0 : at - 1, end - at + (at == 0 ? 1 : 1));
}

// The game data's card database and a club record linked to it.
struct ClubOnGameData
{
    ClubOnGameData() { club.set_database(&cards.db); }

    bool ParseFixture() { return club.parse_account_reply(ReadClubFixture("login_reply.txt").c_str()); }

    GameDataOnPack cards;
    c_account_data club;
};
