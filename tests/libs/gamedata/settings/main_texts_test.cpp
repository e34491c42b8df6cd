// The main language table that the screens, the lobby models and the match HUD read
// their texts from (data/gamedata/data/mainlanguages.dat): every row complete in every
// language with the same placeholders, each section in one block, and the texts the
// game asks for present after the game's own load.
#include "tests/libs/gamedata/gamedata_test_files.h"

#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/foundation/tables/QNVTextTable.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

const char* const kLanguages[] = {"EN", "DE", "NL"};

// The printf conversions of a text in order ("%s", "%5s", "%02d", ...); "%%" is none.
std::vector<std::string> PrintfConversions(const std::string& aText)
{
    std::vector<std::string> found;
    for (size_t i = 0; i < aText.size(); ++i)
    {
        if (aText[i] != '%')
            continue;
        size_t end = i + 1;
        while (end < aText.size() && std::strchr("-+ #0123456789.", aText[end]))
            ++end;
        if (end < aText.size() && std::strchr("sdiuc", aText[end]))
            found.push_back(aText.substr(i, end - i + 1));
        else if (end < aText.size() && aText[end] == '%' && end == i + 1)
            ++end;
        i = end;
    }
    return found;
}

// The "#word" placeholders and the "$c1$" colour switches of a text, sorted: languages
// may order their words differently, but each needs every one of them.
std::multiset<std::string> NamedMarks(const std::string& aText)
{
    std::multiset<std::string> found;
    for (size_t i = 0; i < aText.size(); ++i)
    {
        if (aText[i] == '#')
        {
            size_t end = i + 1;
            while (end < aText.size() && (std::isalnum(static_cast<unsigned char>(aText[end])) || aText[end] == '_'))
                ++end;
            if (end > i + 1)
                found.insert(aText.substr(i, end - i));
            i = end - 1;
        }
        else if (aText[i] == '$')
        {
            const size_t close = aText.find('$', i + 1);
            if (close != std::string::npos && close - i <= 4)
            {
                found.insert(aText.substr(i, close - i + 1));
                i = close;
            }
        }
    }
    return found;
}

// A Latin-1 file saved as UTF-8 turns every umlaut into a lead byte 0xC2/0xC3 and a
// continuation byte; Latin-1 texts never hold that pair.
bool LooksLikeUtf8(const std::string& aText)
{
    for (size_t i = 0; i + 1 < aText.size(); ++i)
    {
        const unsigned char lead = static_cast<unsigned char>(aText[i]);
        const unsigned char next = static_cast<unsigned char>(aText[i + 1]);
        if ((lead == 0xC2 || lead == 0xC3) && next >= 0x80 && next <= 0xBF)
            return true;
    }
    return false;
}

// What is wrong with one row of texts (the first column is the reference), or empty.
std::string RowFault(const std::vector<std::string>& aTexts)
{
    for (size_t i = 0; i < aTexts.size(); ++i)
    {
        const std::string& text = aTexts[i];
        if (text.find_first_not_of(' ') == std::string::npos)
            return "empty text in language " + std::to_string(i);
        if (LooksLikeUtf8(text))
            return "UTF-8 bytes in language " + std::to_string(i);
        if (i == 0)
            continue;
        if (PrintfConversions(text) != PrintfConversions(aTexts[0]))
            return "printf placeholders differ in language " + std::to_string(i);
        if (NamedMarks(text) != NamedMarks(aTexts[0]))
            return "# placeholders or colour switches differ in language " + std::to_string(i);
    }
    return std::string();
}

std::string Lower(std::string aText)
{
    std::transform(aText.begin(), aText.end(), aText.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return aText;
}

} // namespace

TEST_CASE("main texts: the row check finds the faults it is for")
{
    struct Case
    {
        const char* what;
        std::vector<std::string> texts;
        bool fault;
    };
    const Case cases[] = {
        {"a placeholder missing in one language", {"#name beat #oppname", "#oppname verlor gegen #name", "#name won"}, true},
        {"same placeholders in another word order", {"#name beat #oppname", "#oppname verlor gegen #name", "#name won van #oppname"}, false},
        {"printf order swapped", {"%s has %d credits", "%d Credits hat %s", "%s heeft %d credits"}, true},
        {"printf width kept", {"%5s - %2d.", "%5s - %2d.", "%5s - %2d."}, false},
        {"printf conversion missing", {"%s left", "links", "%s weg"}, true},
        {"percent sign is no placeholder", {"10 %% more", "10 %% mehr", "10 %% meer"}, false},
        {"colour switch missing", {"pay $c2$#price", "zahle #price", "betaal $c2$#price"}, true},
        {"blank text", {"Close", " ", "Sluiten"}, true},
        {"saved as UTF-8", {"Close", "Schlie\xC3\x9F" "en", "Sluiten"}, true},
        {"Latin-1 umlaut", {"Close", "Schlie\xDF" "en", "Sluiten"}, false},
    };
    for (const Case& c : cases)
    {
        CAPTURE(c.what);
        CHECK(RowFault(c.texts).empty() != c.fault);
    }
}

TEST_CASE("main texts: every row complete in EN, DE and NL, once, grouped by section")
{
    QNVTextTable table;
    REQUIRE(LoadSourceTable("mainlanguages.dat", table));
    REQUIRE(table.ColumnCount(0) == 5);
    for (int i = 0; i < 3; ++i)
        CHECK(std::string(table.ColumnName(2 + i).c_str()) == kLanguages[i]);
    REQUIRE(table.RowCount() > 500);

    std::set<std::string> keys;
    std::set<std::string> closedSections;
    std::string section;
    for (int row = 0; row < table.RowCount(); ++row)
    {
        const std::string rowSection = table.GetString(row, 0, QNVString()).c_str();
        const std::string token = table.GetString(row, 1, QNVString()).c_str();
        CAPTURE(rowSection);
        CAPTURE(token);
        // The game compares sections and tokens without regard to case.
        CHECK_MESSAGE(keys.insert(Lower(rowSection) + "/" + Lower(token)).second, "duplicate section/token");
        if (Lower(rowSection) != Lower(section))
        {
            CHECK_MESSAGE(closedSections.count(Lower(rowSection)) == 0, "section split over two blocks");
            closedSections.insert(Lower(section));
            section = rowSection;
        }
        std::vector<std::string> texts;
        for (int column = 2; column < 5; ++column)
            texts.push_back(table.GetString(row, column, QNVString()).c_str());
        CHECK_MESSAGE(RowFault(texts).empty(), RowFault(texts));
    }

    // The language table's own load agrees: no duplicate and no text it refuses.
    TextStream stream(ReadGameDataSource("mainlanguages.dat"));
    QNVLanguages languages;
    CHECK_MESSAGE(languages.LoadFromStream(&stream), languages.ErrorText().c_str());
}

TEST_CASE("main texts: the texts the game asks for, after the game's own load")
{
    // A sample from every area: a screen showing a blank in their place is broken.
    struct Needed
    {
        const char* section;
        const char* token;
    };
    const Needed needed[] = {
        {"dates", "month_12"},
        {"playertype", "age"},
        {"lobby_msg_general", "header"},
        {"lobby_msg_freeplay", "gamestart"},
        {"lobby_msg_tournament", "player_cantwinp&t"},
        {"lobby_msg_competition", "player_draw"},
        {"ingame_text", "TXT_STATE_PLAY"},
        {"ingame_text", "G_TXT_GOUDEN_WISSEL"},
        {"game_quit", "msg_quit"},
        {"default_server_errors", "600"},
        {"default_server_errors", "501"},
        {"world_select", "request"},
        {"account_main", "header_2"},
        {"account_login", "help"},
        {"account_register", "25"},
        {"account_password", "request_change"},
        {"quit", "text"},
        {"friends", "chatheader_nosel"},
        {"chats", "header_say"},
        {"chats", "header_says"},
        {"lobby_main", "welcomeheader"},
        {"prop_novalue", "female"},
        {"lobby_connect", "600"},
        {"lobby_request", "autoclose_0"},
        {"lobby_status", "freeplay_header_ready"},
        {"lobby_error", "600"},
        {"lobby_players", "player_has_bye"},
        {"lobby_challenge_received", "autoreject_1"},
        {"lobby_challenge_started", "200"},
        {"lobby_schedule", "winner_after_penalties"},
        {"lobby_finisched", "tournament_winner_noprice&ticket"},
        {"lobby_inspect", "header_busy"},
        {"lobby_powerchips", "msg_add_body_chip"},
        {"misc", "TXT_PLACE_DEFAULT"},
        {"trade_main", "trade_comfirm_body"},
        {"trade_offer", "deal_info_3"},
        {"trade_exchange", "0"},
        {"online_main", "newstar_body"},
        {"online_lobbies", "locknocredits"},
        {"online_team", "msg_inf_body_newcombo"},
        {"online_formation", "wrongbody"},
        {"online_club", "rnkpos"},
        {"online_collection", "msg_buy_inf_comfirm"},
        {"online_doctors", "msg_rmv_body_doctor_2"},
        {"online_trainers", "info_xppatch"},
        {"online_coaches", "rqs_upd_action_slots"},
        {"online_sponsors", "info_earningpower"},
        {"online_stadion", "msg_add_body_upgrade"},
        {"online_commerce", "info_building_2"},
        {"online_expand", "info_price_2"},
    };
    // Token families that the screens number: every member, or a screen shows a blank.
    struct Family
    {
        const char* section;
        const char* format;
        int first;
        int last;
    };
    const Family families[] = {
        {"misc", "TXT_PLACE_%02d", 1, 30},
        {"online_main", "header_%d", 0, 12},
        {"account_main", "header_%d", 0, 2},
        {"lobby_msg_tournament", "round_%d", 1, 8},
        {"online_team", "bonus_type_%d", 0, 4},
        {"online_team", "teamsort_%d", 0, 3},
        {"lobby_powerchips", "players_sortorder_%d", 0, 3},
        {"online_lobbies", "lobbysort_%d", 0, 6},
        {"online_lobbies", "price_%d", 3, 10},
        {"online_club", "tab_%d", 0, 2},
    };

    GameDataOnPack data;
    QNVLanguages& texts = data.settings.m_main_texts;
    for (const char* language : kLanguages)
    {
        CAPTURE(language);
        REQUIRE(texts.SelectLanguage(language));
        for (const Needed& n : needed)
        {
            CAPTURE(n.section);
            CAPTURE(n.token);
            CHECK_FALSE(texts.GetText(n.section, n.token).IsEmpty());
        }
        for (const Family& f : families)
        {
            for (int i = f.first; i <= f.last; ++i)
            {
                char token[64];
                std::snprintf(token, sizeof(token), f.format, i);
                CAPTURE(f.section);
                CAPTURE(token);
                CHECK_FALSE(texts.GetText(f.section, token).IsEmpty());
            }
        }
    }

    // The backslash escapes become line breaks: the appended lobby notices start a line.
    REQUIRE(texts.SelectLanguage("EN"));
    CHECK(std::string(texts.GetText("online_lobbies", "enterask").c_str()).rfind("\r\n", 0) == 0);
}

TEST_CASE("main texts: an event's prize minimum told as the lobby models apply it")
{
    // The lobby list gives an event's rounds; a competition's prize needs 2^rounds clubs, so its
    // texts name the clubs as that power, never the bare number.
    struct Minimum
    {
        const char* section;
        const char* token;
        const char* told;
    };
    const Minimum minimums[] = {
        {"lobby_main", "welcometournament", " #pricemin "},
        {"lobby_price", "tournament_pricemin", " #number "},
        {"lobby_main", "welcomecompetition", " 2^#pricemin "},
        {"lobby_price", "competition_pricemin", " 2^#number "},
    };
    GameDataOnPack data;
    QNVLanguages& texts = data.settings.m_main_texts;
    for (const char* language : kLanguages)
    {
        CAPTURE(language);
        REQUIRE(texts.SelectLanguage(language));
        for (const Minimum& m : minimums)
        {
            CAPTURE(m.token);
            CHECK(std::string(texts.GetText(m.section, m.token).c_str()).find(m.told) != std::string::npos);
        }
    }
}
