#include "libs/client/engines/containers/xni_array.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
// Counts the live elements, so storage given back (or not) shows.
struct Counted
{
    static int live;
    int value = 0;
    Counted() { ++live; }
    ~Counted() { --live; }
};
int Counted::live = 0;

// A hash value whose creation fails for names starting with "MISSING".
struct Loaded : c_xni_debug
{
    static int creations;
    static int releases;
    QNVString made_from;
    Loaded() { set_uninitialized(); }
    int hash_create(const char* name)
    {
        ++creations;
        if (QNVString(name).ToUpper().Find("MISSING") == 0)
            return 2000;
        made_from = name;
        state = 1;
        return 0;
    }
    int release(int force)
    {
        if (!force && !is_initialized())
            return 0;
        ++releases;
        set_uninitialized();
        return 1;
    }
};
int Loaded::creations = 0;
int Loaded::releases = 0;
} // namespace

TEST_CASE("fixed array: allocation, checked access with the spare element, used count and free search")
{
    T_ARRAY<int> array;
    array.set_names("test.m_values", "int");
    CHECK(array.get_used_count() == 0); // not initialised
    CHECK(&array[0] == &array.get_spare());

    REQUIRE(array.alloc(5, false) == 0);
    CHECK(array.get_used_count() == -1);
    CHECK(&array[0] == &array.get_spare()); // not registered
    CHECK(array.get_free() == 0);
    CHECK(array.get_free() == 1);
    CHECK(array.get_free() == 2);
    array[1] = 11;
    CHECK(array[1] == 11);
    CHECK(array.get_used_count() == 2);
    CHECK(&array[5] == &array.get_spare()); // index == count is outside
    CHECK(&array[-1] == &array.get_spare());
    CHECK_FALSE(array.is_used(5));

    array.free(1);
    CHECK_FALSE(array.is_used(1));
    CHECK(array.get_free() == 3); // the search goes on from the cursor
    CHECK(array.get_free() == 4);
    CHECK(array.get_free() == 1); // then wraps to the freed one
    CHECK(array.get_free() == -1);

    // A refused size keeps the allocation usable.
    CHECK(array.alloc(-1, true) == 10000);
    CHECK(array.get_count() == 5);
    CHECK(array[1] == 11);

    REQUIRE(array.alloc(8, true) == 0);
    CHECK(array.get_used_count() == 7); // an index, not a number of elements
    REQUIRE(array.alloc(0, false) == 0);
    CHECK(array.get_used_count() == -1);
    CHECK(&array[0] == &array.get_spare());

    array.release();
    CHECK(array.get_free() == 0);
    CHECK(&array[0] == &array.get_spare());
}

TEST_CASE(
    "fixed array: a new allocation gives the previous elements back, and names are cut to 24 characters")
{
    {
        T_ARRAY<Counted> array;
        array.set_names("a name longer than twenty-four characters", "Counted");
        CHECK(std::string(array.get_array_name()) == "a name longer than twent");
        const int spare = Counted::live;
        REQUIRE(array.alloc(4, true) == 0);
        CHECK(Counted::live == spare + 4);
        REQUIRE(array.alloc(2, true) == 0);
        CHECK(Counted::live == spare + 2);
        array.release();
        CHECK(Counted::live == spare + 2); // release leaves the elements to their owner
    }
    CHECK(Counted::live == 0);
}

TEST_CASE("name hash: one item per name in any letter case, counted uses, failed creations retried")
{
    Loaded::creations = 0;
    Loaded::releases = 0;
    c_xni_debug owner;
    {
        T_HASH<Loaded> hash(owner);
        hash.init(2048);
        CHECK(hash.get(nullptr) == nullptr);

        Loaded* first = hash.get("data\\menus\\pointer.tga");
        REQUIRE(first);
        CHECK(hash.get("data\\menus\\pointer.tga") == first);
        CHECK(hash.get("DATA\\MENUS\\POINTER.TGA") == first);
        CHECK(Loaded::creations == 1);
        CHECK(std::string(first->made_from.c_str()) == "data\\menus\\pointer.tga");
        const int key = T_HASH<Loaded>::key("data\\menus\\pointer.tga");
        REQUIRE(hash.get_table()[key].m_items.size() == 1);
        CHECK(hash.get_table()[key].m_items.front().m_use_count == 3);
        CHECK(std::string(hash.get_table()[key].m_items.front().m_name.c_str()) ==
              "DATA\\MENUS\\POINTER.TGA");

        CHECK(hash.get("missing.tga") == nullptr);
        CHECK(hash.get("missing.tga") == nullptr);
        CHECK(Loaded::creations == 3); // tried again on every request

        // Names whose leading bytes sum below zero are served from the spare bucket.
        Loaded* high = hash.get("\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9.tga");
        REQUIRE(high);
        CHECK(hash.get("\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9.tga") == high);

        hash.release();
        CHECK(Loaded::releases == 1);
    }
    CHECK(Loaded::releases == 2); // the spare bucket's item at destruction
}
