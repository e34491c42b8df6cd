#include <doctest/doctest.h>

#include "libs/match_engine/player/c_fb_cardlist.h"
#include "libs/match_engine/player/c_fb_player_card.h"
#include "libs/match_engine/player/c_fb_team_card.h"
#include "libs/match_engine/cards/fb_card_vocabulary.h"
#include "libs/match_engine/player/c_fb_player.h"

#include "libs/gamedata/cards/CardEffectDef.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"

#include "tests/libs/match_engine/support/match_test_cards.h"
#include "tests/libs/match_engine/match_test_support.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

namespace
{
std::string ending_with_line_break(std::string text)
{
    if (!text.empty() && text.back() != '\n')
        text += "\r\n";
    return text;
}

// An effect row: the ten changes of each set count up from `first` in the table's column
// order (the duration is the seventh).
std::string effect_row(const std::string& name, const std::string& type, float first)
{
    std::string row =
        name + "\t2.0\t10.0\t3.0\t0.5\t1.5\t1\t" + type + "\tstun\tclosest\tmega\tn.tga\ts.tga\td.tga\tt.tga";
    for (int i = 0; i < 30; ++i)
        row += "\t" + std::to_string(static_cast<int>(first) + i);
    return row + "\t\t0.25\r\n";
}

// The table without the rows whose first cell is one of the names.
std::string without_rows(const std::string& table, std::initializer_list<const char*> names)
{
    std::string kept;
    for (std::size_t at = 0; at < table.size();)
    {
        std::size_t end = table.find('\n', at);
        end = end == std::string::npos ? table.size() : end + 1;
        const std::string row = table.substr(at, end - at);
        bool named = false;
        for (const char* name : names)
            named = named || row.compare(0, std::strlen(name) + 1, std::string(name) + "\t") == 0;
        if (!named)
            kept += row;
        at = end;
    }
    return kept;
}

// Our tables with the virtual cards' effects replaced by rows of known numbers (the keeper
// steal's left out), and coach cards up to number 7 added.
struct card_database
{
    SoccerDatabase database;
    explicit card_database(bool with_virtual_effects = true)
    {
        std::string effects = without_rows(ending_with_line_break(our_card_table("cardeffects.dat")),
                                           {"CE1000", "CE1001", "Wissel"});
        if (with_virtual_effects)
            effects += effect_row("CE1000", "ball_attack", 1) + effect_row("Wissel", "none", 100);
        std::string coaches = ending_with_line_break(our_card_table("coachcards.dat"));
        // Copies of coach card 2 under their own ids and numbers.
        std::string second = coaches.substr(coaches.find("\n2\t") + 2);
        second = second.substr(0, second.find('\n') + 1);
        const int rows = static_cast<int>(std::count(coaches.begin(), coaches.end(), '\n')) - 1;
        for (int id = rows + 1; id <= 7; ++id)
        {
            std::string row = std::to_string(id) + second;
            const std::string number = "\t600" + std::to_string(id) + "\t";
            row.replace(row.find("\t6002\t"), number.size(), number);
            coaches += row;
        }
        REQUIRE(load_card_table(database, &SoccerDatabase::LoadCardEffects, effects));
        REQUIRE(load_card_table(database, &SoccerDatabase::LoadMoveCards, our_card_table("movecards.dat")));
        REQUIRE(load_card_table(database, &SoccerDatabase::LoadDoctorCards, our_card_table("doctorcards.dat")));
        REQUIRE(load_card_table(database, &SoccerDatabase::LoadCoachCards, coaches));
        REQUIRE(database.CardCount(SoccerDatabase::kCoach) == 7);
    }
};
} // namespace

TEST_CASE("card lists built from our card tables route lookups by id range")
{
    card_database db;
    fb_match_cards cards;
    REQUIRE(cards.init(&db.database) == 0);

    struct lookup
    {
        int id;
        const char* name; // nullptr: no card
    };
    const lookup lookups[] = {
        {1, "Curl Shot"},      {3, "Quick Feet"},     {4, "Long Dive"},     {85, "Nutmeg"},
        {86, nullptr},         {20003, "Front Push"}, {1000, "AUTO_STEAL"}, {1001, nullptr},
        {10001, "Quick Care"}, {10002, "Full Care"},  {10003, nullptr},     {20001, "Pep Talk"},
        {20002, "Game Plan"},  {20007, "Wissel"},     {20008, nullptr},     {0, nullptr},
    };
    for (const lookup& l : lookups)
    {
        CAPTURE(l.id);
        const CAppRCPtr<c_fb_card> card = cards.get_card(l.id);
        REQUIRE(static_cast<bool>(card) == (l.name != nullptr));
        if (!card)
            continue;
        CHECK(card->name == l.name);
        CHECK(card->id == l.id);
    }
    // The substitution takes key 7 of the coach list: coach card 7 cannot be reached.
    CHECK(cards.coach_cards.get_card(7)->id == FB_CARD_SUBSTITUTION);
    CHECK(cards.coach_cards.count() == 7);
    CHECK(read_error_log().find("Unable to create virtual card CARD_KEEPER_STEAL (1001)") !=
          std::string::npos);
}

TEST_CASE("a card takes its effect's numbers, ids and images, with the duration moved last")
{
    card_database db;
    fb_match_cards cards;
    REQUIRE(cards.init(&db.database) == 0);
    const CAppRCPtr<c_fb_card> card = cards.get_card(FB_CARD_AUTO_STEAL);
    REQUIRE(card);
    CHECK(card->type == 12);
    CHECK(card->side_effect == 2);
    CHECK(card->target == 1);
    CHECK(card->power_level == 2);
    CHECK(card->conquer_ball);
    CHECK(card->duration_active == 2.0f);
    CHECK(card->duration_ready == 10.0f);
    CHECK(card->action_radius == 3.0f);
    CHECK(card->minimum_action_radius == 0.5f);
    CHECK(card->effect_radius == 1.5f);
    CHECK(card->use_delay == 0.25f);
    // Columns speed .. shoot, duration, accuracy, stunresist, vorm hold first .. first + 9.
    const float attack[FB_CARD_VALUES] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 7};
    for (int i = 0; i < FB_CARD_VALUES; ++i)
    {
        CAPTURE(i);
        CHECK(card->attack[i] == attack[i]);
        CHECK(card->bonus[i] == attack[i] + 10.0f);
        CHECK(card->malus[i] == attack[i] + 20.0f);
    }
    CHECK(card->get_image_path(0) == "data\\game\\graphics\\cards\\n.tga");
    CHECK(card->get_image_path(3) == "data\\game\\graphics\\cards\\t.tga");

    // Names are exact: a capital letter is an unknown name.
    CHECK(lookup_card_type("attack") == 9);
    CHECK(lookup_card_type("Attack") == -1);
    CHECK(lookup_card_type("invalid") == -1);
    CHECK(lookup_target("closest free") == 7);
    CHECK(lookup_power_level("medic") == 4);
    CardEffectDef effect;
    effect.type = "Attack";
    c_fb_card capital(5);
    capital.fill("Capital", effect);
    CHECK(capital.type == -1);
    // A fresh card: type -1, everything else zero.
    const c_fb_card fresh(42);
    CHECK(fresh.type == -1);
    CHECK(fresh.attack[FB_CARD_DURATION] == 0.0f);
    CHECK(!fresh.conquer_ball);
}

TEST_CASE("card lists without the virtual cards' effects leave those keys empty")
{
    card_database db(false);
    fb_match_cards cards;
    REQUIRE(cards.init(&db.database) == 0);
    CHECK(!cards.get_card(FB_CARD_AUTO_STEAL));
    CHECK(cards.get_card(20007)->id == 20007); // coach card 7 keeps its key
    CHECK(error_log_has_line_ending("Unable to create virtual card Wissel\n"));
    CHECK(error_log_has_line_ending("Unable to create virtual card CARD_STEAL (1000)\n"));
    // A list without a database fails its init, and the match's lists stop there.
    fb_match_cards none;
    CHECK(none.init(nullptr) == 5002);
    CHECK(error_log_has_line_ending(" : error : could not initialize move cards dbase\n"));
}

TEST_CASE("our card data speaks the vocabulary: every move card makes a player card")
{
    card_database db;
    fb_match_cards cards;
    REQUIRE(cards.init(&db.database) == 0);
    REQUIRE(cards.move_cards.count() > 2);
    for (int number = 1; number <= 4; ++number)
    {
        CAPTURE(number);
        const CAppRCPtr<c_fb_player_card> card(cards.move_cards.make_player_card(number));
        CHECK(static_cast<bool>(card));
    }
    const CAppRCPtr<c_fb_team_card> coach(cards.coach_cards.make_team_card(1));
    const CAppRCPtr<c_fb_team_card> medic(cards.medic_cards.make_team_card(1));
    REQUIRE(coach);
    REQUIRE(medic);
    CHECK(coach->get_card()->power_level == 3);
    CHECK(medic->get_card()->power_level == 4);
    CHECK_FALSE(cards.coach_cards.make_team_card(99));
}

TEST_CASE("our card data holds a card for each move, coach and duel card the match acts on")
{
    SoccerDatabase database;
    REQUIRE(load_card_table(database, &SoccerDatabase::LoadCardEffects,
                            ending_with_line_break(our_card_table("cardeffects.dat"))));
    REQUIRE(load_card_table(database, &SoccerDatabase::LoadMoveCards, our_card_table("movecards.dat")));
    REQUIRE(load_card_table(database, &SoccerDatabase::LoadDoctorCards, our_card_table("doctorcards.dat")));
    REQUIRE(load_card_table(database, &SoccerDatabase::LoadCoachCards, our_card_table("coachcards.dat")));
    fb_match_cards cards;
    REQUIRE(cards.init(&database) == 0);
    // Every move card the match knows by number, up to the last one, makes a player card.
    for (int number = 1; number <= 85; ++number)
    {
        CAPTURE(number);
        const CAppRCPtr<c_fb_player_card> card(cards.move_cards.make_player_card(number));
        CHECK(static_cast<bool>(card));
    }
    // The keeper's cards act at once, only keepers carry them.
    for (int number : {65, 70})
    {
        CAPTURE(number);
        CHECK(cards.get_card(number)->duration_active == 0.0f);
        CHECK(database.GetMoveCard(number)->Exclusief == "K");
    }
    // The duel cards: the automatic steal's approach, both win the ball.
    const CAppRCPtr<c_fb_card> steal = cards.get_card(FB_CARD_AUTO_STEAL);
    const CAppRCPtr<c_fb_card> keeper_steal = cards.get_card(FB_CARD_KEEPER_STEAL);
    REQUIRE(steal);
    REQUIRE(keeper_steal);
    CHECK(steal->effect_radius > 0.0f);
    CHECK(steal->conquer_ball);
    CHECK(keeper_steal->conquer_ball);
    // A foul is booked only when its card knocks the man out: the hard tackles defenders carry
    // do; the steal every player makes does not (it would floor every man it robs).
    for (int number : {9, 10, 60, 62})
    {
        CAPTURE(number);
        const CAppRCPtr<c_fb_card> tackle = cards.get_card(number);
        CHECK(tackle->type == FB_CARD_TYPE_ATTACK);
        CHECK(tackle->side_effect == COND_KO);
        CHECK(database.GetMoveCard(number)->Exclusief.Find("V") >= 0);
    }
    CHECK(steal->side_effect != COND_KO);
    // Coach cards with effects of their own, an attack on the other side, and the substitution.
    for (int id : {20003, 20004, 20005, 20006, FB_CARD_SUBSTITUTION})
    {
        CAPTURE(id);
        const CAppRCPtr<c_fb_card> coach = cards.get_card(id);
        REQUIRE(coach);
        CHECK(coach->type != -1);
    }
    CHECK(cards.get_card(20005)->type == FB_CARD_TYPE_ATTACK);
    CHECK(cards.get_card(20006)->bonus[FB_CARD_DURATION] > 0.0f);
    CHECK(cards.get_card(FB_CARD_SUBSTITUTION)->name == "Wissel");
    // The medic cards lift a low form.
    CHECK(cards.get_card(10001)->bonus[PROP_VORM] != 0.0f);
}
