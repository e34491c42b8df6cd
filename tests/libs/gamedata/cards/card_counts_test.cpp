/*
 * Exercises the sorted number-and-count list and the key=value line lookup, both on data built in
 * the test. The list checks form one sequence: the adds merge into pairs, the reads go by index
 * and by number, and the removals work on what the adds left, so moving a line changes later
 * results.
 */
#include "libs/gamedata/cards/c_card_count_list.h"
#include "libs/gamedata/cards/find_key_value.h"

#include "libs/foundation/text/QNVStringList.h"

#include <doctest/doctest.h>

TEST_CASE("owned-card count list stays sorted with one pair per number")
{
    c_card_count_list list;
    list.add(30, 2);
    list.add(10, 1);
    list.add(20, 0);  // nothing
    list.add(20, -3); // nothing
    list.add(30, 1);
    list.add(20, 5);
    REQUIRE(list.size() == 3);
    int count = 0;
    CHECK(list.get_at(0, &count) == 10);
    CHECK(count == 1);
    CHECK(list.get_at(1) == 20);
    CHECK(list.get_at(2, &count) == 30);
    CHECK(count == 3);
    // Index 3 is one past the last pair; a position outside the list answers number 0.
    CHECK(list.get_at(3, &count) == 0);
    CHECK(list.get_at(-1) == 0);
    CHECK(list.get_count(20) == 5);
    CHECK(list.get_count(25) == -1);
    CHECK(list.find_index(30) == 2);
    CHECK(list.find(25) == nullptr);

    CHECK(list.remove_one(10) == 0); // the pair leaves the list
    CHECK(list.find_index(10) == -1);
    CHECK(list.remove_one(10) == -1);
    // Number 30 held 2 + 1 = 3, so one less leaves 2 and the pair stays.
    CHECK(list.remove_one(30) == 2);
    CHECK(list.size() == 2);
    list.clear();
    CHECK(list.size() == 0);
}

TEST_CASE("find_key_value reads key=value lines ignoring case")
{
    QNVStringList lines;
    lines.Add("name=Club One");
    lines.Add("no equals sign");
    lines.Add("  credits=250  ");
    lines.Add("rank = 12");
    lines.Add("formula=a=b");
    CHECK(find_key_value(lines, "CREDITS") == "250");
    CHECK(find_key_value(lines, "Name") == "Club One");
    CHECK(find_key_value(lines, "rank").IsEmpty()); // the key part keeps its blank
    CHECK(find_key_value(lines, "rank ") == " 12");
    // Only the first equals sign splits the line; later ones belong to the value.
    CHECK(find_key_value(lines, "formula") == "a=b");
    CHECK(find_key_value(lines, "missing").IsEmpty());
    QNVStringList empty;
    CHECK(find_key_value(empty, "credits").IsEmpty());
}
