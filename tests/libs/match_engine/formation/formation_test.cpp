/*
 * Checks how formations are read: the list in opstel.ini, the binary tables it names, and the
 * fitting of file points to pitch metres. The numbered test points are made from their own sector,
 * player and variant, so a single value shows which entry was read. The cases write their files to
 * a match_data_folder and then load them through c_fb_tactics, a single c_fb_tactic or the whole
 * field. A refused load is recognised by the return code 10000 together with the ending of a
 * logged line.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/match_test_support.h"

#include "libs/match_engine/field/c_fb_field.h"
#include "libs/match_engine/formation/c_fb_tactics.h"

#include <string>

using namespace std::string_literals;

namespace
{
// REQUIRE ends the test case when get_point refuses the indices, so callers can use the result
// unchecked. The order here is table, sector, player, variant, while get_tactic_position takes
// tactic, player, sector, variant, table.
fb_formation_point point_of(const c_fb_tactic& tactic, int table, int sector, int player, int variant)
{
    fb_formation_point point = {-1.0f, -1.0f};
    REQUIRE(tactic.get_point(table, sector, player, variant, point));
    return point;
}

// A version-41 file whose cell n places every player at x = 10 n (+ the variant), y = the
// player's number; sectors 128-141 hold their numbered values.
std::vector<fb_formation_point> old_file_points()
{
    std::vector<fb_formation_point> points(FB_COARSE_POINTS + FB_SPECIAL_POINTS);
    for (int n = 0; n < FB_COARSE_CELLS; ++n)
        for (int player = 0; player < FB_PLAYER_COUNT; ++player)
            for (int variant = 0; variant < FB_VARIANT_COUNT; ++variant)
                points[static_cast<std::size_t>(fb_formation_entry(n, player, variant))] = {
                    static_cast<float>(10 * n + variant), static_cast<float>(player)};
    // In a current table the special sectors form one block behind the 128 grid sectors, in an old
    // file one block behind the coarse cells. The order inside the block is the same, so it is
    // copied as a run.
    const std::vector<fb_formation_point> numbered = numbered_table();
    for (int i = 0; i < FB_SPECIAL_POINTS; ++i)
        points[static_cast<std::size_t>(FB_COARSE_POINTS + i)] =
            numbered[static_cast<std::size_t>(FB_GRID_SECTORS * FB_SECTOR_POINTS + i)];
    return points;
}
} // namespace

TEST_CASE("formations list: a missing or zero count and short lines fail the load")
{
    struct row
    {
        const char* ini;
        const char* line;
        int loaded;
    };
    const row rows[] = {
        {"[OPSTELLINGEN]\r\n", " : error : incorrect opstellingen count 0 (expected >0)\n", 0},
        {"[OPSTELLINGEN]\r\nCOUNT=0\r\n", " : error : incorrect opstellingen count 0 (expected >0)\n", 0},
        {"[OPSTELLINGEN]\r\nCOUNT=2\r\n0=4-4-2,a.bin,b.bin\r\n1=4-3-3,a.bin\r\n",
         " : illegal argcount 2, at line 1\n", 1},
        {"[OPSTELLINGEN]\r\nCOUNT=2\r\n0=4-4-2,a.bin,b.bin\r\n", " : illegal argcount 0, at line 1\n", 1},
        {"[OPSTELLINGEN]\r\nCOUNT=1\r\n0=4-4-2,a.bin,missing.bin\r\n",
         " : error : loading <Data/Game/Football/missing.bin>\n", 0},
    };
    for (const row& r : rows)
    {
        clear_error_log();
        match_data_folder data("formations list");
        data.write_formation("a.bin", FB_FORMATION_VERSION, numbered_table());
        data.write_formation("b.bin", FB_FORMATION_VERSION, numbered_table());
        data.write("opstel.ini", r.ini);
        c_fb_tactics tactics;
        CAPTURE(r.ini);
        CHECK(tactics.load(data.source()) == 10000);
        CHECK(error_log_has_line_ending(r.line));
        CHECK(tactics.count() == r.loaded); // formations before the failure stay
    }

    clear_error_log();
    match_data_folder empty("formations none");
    c_fb_tactics tactics;
    CHECK(tactics.load(empty.source()) == 10000);
    CHECK(error_log_has_line_ending(" : error : loading <Data/Game/Football/opstel.ini> failed\n"));
}

TEST_CASE("formations list: lines of three or more fields load both tables in order")
{
    match_data_folder data("formations three");
    // The added 1000 marks the points of attack.bin: sector 5, variant 1 reads 51 from defend.bin
    // and 1051 from attack.bin. The second formation swaps the two files, and its fourth field has
    // no effect.
    data.write_formation("attack.bin", FB_FORMATION_VERSION, numbered_table(1000.0f));
    data.write_formation("defend.bin", FB_FORMATION_VERSION, numbered_table());
    data.write("opstel.ini", "[OPSTELLINGEN]\r\nCOUNT=2\r\n0=4-4-2,attack.bin,defend.bin\r\n"
                             "1=5-3-2,defend.bin,attack.bin,ignored\r\n");
    c_fb_tactics tactics;
    REQUIRE(tactics.load(data.source()) == 0);
    REQUIRE(tactics.count() == 2);
    CAppRCPtr<c_fb_tactic> first = tactics.get(0);
    CAppRCPtr<c_fb_tactic> second = tactics.get(1);
    CHECK(first->get_formation_name() == "4-4-2");
    CHECK(second->get_index() == 1);
    CHECK(point_of(*first, 1, 5, 2, 1).x == 1051.0f); // table 1 from the first file
    CHECK(point_of(*first, 0, 5, 2, 1).x == 51.0f);
    CHECK(point_of(*second, 1, 5, 2, 1).x == 51.0f);
    CHECK(point_of(*first, 0, 141, 10, 1).y == 1000.0f);
    CHECK_FALSE(tactics.get(2));
    CHECK_FALSE(tactics.get(-1));
    CHECK(first->get_ref_count() == 2); // the list's reference and ours
    // The list gives up its reference here, but the pointer held by the test keeps the tactic
    // alive, so reading its count afterwards is valid.
    tactics.release(false);
    CHECK(first->get_ref_count() == 1);
}

TEST_CASE("formation files that are short, of another version or missing are refused")
{
    match_data_folder data("formation files");
    const std::vector<fb_formation_point> table = numbered_table();
    data.write_formation("whole.bin", FB_FORMATION_VERSION, table);
    // The s suffix keeps the zero bytes: a plain literal turned into a string would end at the
    // first of them and cut the four-byte version, lowest byte first, to one byte.
    std::string bytes = "\x32\0\0\0"s; // version 50 and only half of the table
    bytes.append(reinterpret_cast<const char*>(table.data()), table.size() * sizeof(fb_formation_point) / 2);
    data.write("short.bin", bytes);
    data.write("tiny.bin", "\x32\0"s);
    // This file has the same incomplete table as short.bin but is reported for its version, so the
    // version is tested before the table's length.
    data.write("other.bin", "\x2a\0\0\0"s + bytes.substr(4));
    struct row
    {
        const char* file;
        const char* line;
    };
    const row rows[] = {
        {"short.bin",
         " : error : could not load opstelling : <Data/Game/Football/short.bin> (file too short)\n"},
        {"tiny.bin",
         " : error : could not load opstelling : <Data/Game/Football/tiny.bin> (file too short)\n"},
        {"other.bin",
         " : error : could not load opstelling : <Data/Game/Football/other.bin> (wrong version 42, 41 required )\n"},
        {"none.bin", " : error : could not load opstelling : <Data/Game/Football/none.bin>\n"},
    };
    CAppRCPtr<c_fb_tactic> tactic(new c_fb_tactic("test", 0));
    // A good table goes in first, so that each refused file can be shown to leave it as it was.
    REQUIRE(tactic->load_table(data.source(), "whole.bin", 0) == 0);
    for (const row& r : rows)
    {
        clear_error_log();
        CAPTURE(r.file);
        CHECK(tactic->load_table(data.source(), r.file, 0) == 10000);
        CHECK(error_log_has_line_ending(r.line));
        // Sector 100 lies in the half that short.bin lacks, which stops after 71 of the 142
        // sectors. Its x is 10 x 100 + 1.
        CHECK(point_of(*tactic, 0, 100, 5, 1).x == 1001.0f); // the table kept its values
    }
}

TEST_CASE("version 41 file: cells expanded to four sectors each, then the grid smoothed")
{
    match_data_folder data("formation old");
    data.write_formation("old.bin", FB_FORMATION_VERSION_OLD, old_file_points());
    CAppRCPtr<c_fb_tactic> tactic(new c_fb_tactic("old", 0));
    REQUIRE(tactic->load_table(data.source(), "old.bin", 1) == 0);
    struct row
    {
        int sector;
        float x; // of variant 0; the cell values are 10 x the cell
    };
    // Cell of a sector: column / 2 + 4 x (row / 2). Smoothing blends each sector (counted twice)
    // with its listed neighbours, lower sectors already smoothed.
    const row rows[] = {
        {0, 0.0f},                           // even row, even column: unchanged
        {1, 10.0f / 3.0f},                   // with 2 (cell 1)
        {8, 40.0f / 3.0f},                   // with 16 (cell 4)
        {9, (10.0f + 40.0f + 50.0f) / 5.0f}, // with 2, 16 and 18
        {2, 10.0f},
        {18, 50.0f},
        {119, (2.0f * 310.0f + 270.0f) / 3.0f}, // last column: with 102 only
        {120, 280.0f},                          // odd row, first column, last row: no neighbours
        {127, 310.0f},                          // odd row, last column, last row: no neighbours
    };
    // Sector 9 as an example: row 1, column 1 falls in cell 0, so it starts at 0. Its neighbours
    // 2, 16 and 18 hold 10, 40 and 50, which gives (2 x 0 + 100) / 5 = 20.
    for (const row& r : rows)
    {
        CAPTURE(r.sector);
        CHECK(point_of(*tactic, 1, r.sector, 4, 0).x == doctest::Approx(r.x));
        // Each cell has the player's number as y and the blend is an average, so y stays the same:
        // (2 x 4 + 4) / 3 = 4.
        CHECK(point_of(*tactic, 1, r.sector, 4, 0).y == doctest::Approx(4.0f));
    }
    // Sectors 128-141 stay as stored.
    const std::vector<fb_formation_point> numbered = numbered_table();
    for (int sector = 128; sector < FB_SECTOR_COUNT; ++sector)
    {
        const fb_formation_point expected =
            numbered[static_cast<std::size_t>(fb_formation_entry(sector, 7, 1))];
        CHECK(point_of(*tactic, 1, sector, 7, 1).x == expected.x);
        CHECK(point_of(*tactic, 1, sector, 7, 1).y == expected.y);
    }

    // A version-50 file holding the converted table loads to the same table.
    std::vector<fb_formation_point> whole(FB_TABLE_POINTS);
    for (int sector = 0; sector < FB_SECTOR_COUNT; ++sector)
        for (int player = 0; player < FB_PLAYER_COUNT; ++player)
            for (int variant = 0; variant < FB_VARIANT_COUNT; ++variant)
                whole[static_cast<std::size_t>(fb_formation_entry(sector, player, variant))] =
                    point_of(*tactic, 1, sector, player, variant);
    data.write_formation("new.bin", FB_FORMATION_VERSION, whole);
    CAppRCPtr<c_fb_tactic> current(new c_fb_tactic("new", 0));
    REQUIRE(current->load_table(data.source(), "new.bin", 1) == 0);
    // Compared with == because a current file is taken as it stands. A second smoothing would move
    // the points again: sector 1 would go from 3.33 to (2 x 3.33 + 10) / 3 = 5.56.
    for (int sector = 0; sector < FB_SECTOR_COUNT; ++sector)
        for (int player = 0; player < FB_PLAYER_COUNT; ++player)
        {
            const fb_formation_point a = point_of(*tactic, 1, sector, player, 1);
            const fb_formation_point b = point_of(*current, 1, sector, player, 1);
            REQUIRE(a.x == b.x);
            REQUIRE(a.y == b.y);
        }
}

TEST_CASE("formations fitted to the usual pitch: file centre at the origin")
{
    match_data_folder data("formation fit");
    std::vector<fb_formation_point> table = numbered_table();
    // Players 0, 1 and 2 of sector 0 get the centre, the first corner and the last corner of the
    // 1280 by 1960 file area.
    table[static_cast<std::size_t>(fb_formation_entry(0, 0, 0))] = {640.0f, 980.0f};
    table[static_cast<std::size_t>(fb_formation_entry(0, 1, 0))] = {0.0f, 0.0f};
    table[static_cast<std::size_t>(fb_formation_entry(0, 2, 0))] = {1280.0f, 1960.0f};
    std::vector<fb_formation_point> old = old_file_points();
    // Counted from the end of the coarse cells, sector 0 is sector 128, the kick-off line-up,
    // because the old file goes straight on with the special sectors.
    old[static_cast<std::size_t>(FB_COARSE_POINTS + fb_formation_entry(0, 0, 0))] = {640.0f, 980.0f};
    data.write_formation("new.bin", FB_FORMATION_VERSION, table);
    data.write_formation("old.bin", FB_FORMATION_VERSION_OLD, old);
    // The file named first becomes table 1, so old.bin is read with a last argument of 1 and
    // new.bin with 0.
    data.write("opstel.ini", "[OPSTELLINGEN]\r\nCOUNT=1\r\n0=4-4-2,old.bin,new.bin\r\n");
    data.write_field_db("Size=70.00,100.00\r\n");
    c_fb_field field;
    REQUIRE(field.init(data.source()) == 0);
    const NiPoint3 centre = field.get_tactic_position(0, 0, 0, 0, 0);
    CHECK(centre.x == 0.0f);
    CHECK(centre.y == 0.0f);
    const NiPoint3 origin = field.get_tactic_position(0, 1, 0, 0, 0);
    CHECK(origin.x == -35.0f);
    CHECK(origin.y == 50.0f);
    const NiPoint3 far_corner = field.get_tactic_position(0, 2, 0, 0, 0);
    CHECK(far_corner.x == 35.0f);
    CHECK(far_corner.y == -50.0f);
    // The old file's kick-off line-up, fitted the same way.
    const NiPoint3 kick_off = field.get_tactic_position(0, 0, 128, 0, 1);
    CHECK(kick_off.x == 0.0f);
    CHECK(kick_off.y == 0.0f);
}
