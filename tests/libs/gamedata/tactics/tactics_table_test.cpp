/*
 * Loads formations from markup text into a tactics table and checks lookups, defaults and
 * refusals. One case reads the real game data; the others build small documents from Positions()
 * and pass them through LoadTactics(), which parses the text and hands its "tactics" element to
 * the table. A tactic is accepted only with eleven positions whose ids are 0 to 10, each used
 * once.
 */
#include "libs/gamedata/tactics/c_tactics_table.h"
#include "tests/libs/gamedata/gamedata_test_files.h"

#include "libs/foundation/markup/QNVMLRoot.h"

#include <doctest/doctest.h>

#include <string>

namespace
{

// Positions(2) gives id 0 at x 0.5 and id 1 at x 1.5, both with y 2 and type M. The x tells which
// id a loaded position came from.
std::string Positions(int aCount, int aFirstId = 0)
{
    std::string text;
    for (int i = 0; i < aCount; ++i)
        text +=
            "<position id=" + std::to_string(aFirstId + i) + " x=" + std::to_string(i) + ".5 y=2 type=M>\n";
    return text;
}

// Loads a document's "tactics" element into the table.
bool LoadTactics(const std::string& aDocument, c_tactics_table& aTable)
{
    TextStream stream(aDocument);
    // The parsed document ends with this function while callers go on reading the table, so the
    // table must not point into it.
    QNVMLRoot root;
    REQUIRE(root.LoadFromStream(&stream));
    const QNVMLElement* tactics = root.Root()->FindChild("tactics");
    REQUIRE(tactics);
    return aTable.load(tactics);
}

} // namespace

TEST_CASE("tactics table of the game data")
{
    TextStream source(ReadGameDataSource("tactics.dat"));
    QNVMLRoot root;
    REQUIRE(root.LoadFromStream(&source));
    c_tactics_table table;
    REQUIRE(table.load(root.Root()->FindChild("TACTICS")));
    REQUIRE(table.count() == 5);
    const int index = table.find_by_name("4-3-3");
    REQUIRE(index >= 0);
    const c_tactic* tactic = table.get(index);
    CHECK(tactic->name == "4-3-3");
    CHECK(tactic->id == 1);
    CHECK(tactic->positions[0].type == 'K');
    CHECK(tactic->positions[0].x == doctest::Approx(50.0));
    CHECK(tactic->positions[9].type == 'A');
    CHECK(tactic->positions[9].y == doctest::Approx(88.0));
    // The result is an index into the table, not the tactic's id; -1 means not found.
    CHECK(table.find_by_name("4-4-2") == 1);
    CHECK(table.find_by_name("9-9-9") == -1);
    CHECK(table.get(table.count()) == nullptr);
    CHECK(table.get(-1) == nullptr);
    // Every formation is one keeper and ten field players.
    for (int i = 0; i < table.count(); ++i)
    {
        int keepers = 0;
        for (const c_tactic_position& position : table.get(i)->positions)
            keepers += position.type == 'K';
        CHECK(keepers == 1);
    }
}

TEST_CASE("tactics: names ignore case, defaults for missing attributes")
{
    c_tactics_table table;
    // Position 10 of the first tactic lacks y and type, which become 0 and D. The second tactic
    // lacks a name and id, which become ERROR and -1.
    REQUIRE(LoadTactics("<tactics <tactic id=7 name=\"Wide-Open\"\n" + Positions(10) +
                            "<position id=10 x=1>\n>\n<tactic\n" + Positions(11) + ">>",
                        table));
    REQUIRE(table.count() == 2);
    CHECK(table.find_by_name("wide-OPEN") == 0);
    CHECK(table.get(0)->positions[10].type == 'D');
    CHECK(table.get(0)->positions[10].y == 0.0f);
    CHECK(table.get(0)->positions[3].x == doctest::Approx(3.5));
    CHECK(table.get(1)->name == "ERROR");
    CHECK(table.get(1)->id == -1);
}

TEST_CASE("tactics refused: position counts and ids, and an empty table")
{
    struct Bad
    {
        const char* what;
        std::string positions;
    };
    // The last four rows have the right count of eleven, so only the id of the added position can
    // be what refuses them.
    const Bad bad[] = {
        {"10 positions", Positions(10)},
        {"12 positions", Positions(12)},
        {"position id 11", Positions(10) + "<position id=11 x=1 y=1>\n"},
        {"position without id", Positions(10) + "<position x=1 y=1>\n"},
        {"negative position id", Positions(10) + "<position id=-1 x=1 y=1>\n"},
        {"a position index twice", Positions(10) + "<position id=4 x=1 y=1>\n"},
    };
    for (const Bad& b : bad)
    {
        CAPTURE(b.what);
        c_tactics_table table;
        // A valid tactic goes first, to show that a refusal makes load() answer false without
        // emptying the table.
        const std::string good = "<tactic id=1 name=\"4-3-3\"\n" + Positions(11) + ">\n";
        CHECK_FALSE(
            LoadTactics("<tactics " + good + "<tactic id=2 name=\"bad\"\n" + b.positions + ">>", table));
        // The tactic before the refused one stays.
        CHECK(table.count() == 1);
    }
    // No tactic at all is a failure, so that no club plays a missing formation.
    c_tactics_table empty;
    CHECK_FALSE(LoadTactics("<tactics>", empty));
    CHECK(empty.count() == 0);
    CHECK_FALSE(empty.load(nullptr));
}
