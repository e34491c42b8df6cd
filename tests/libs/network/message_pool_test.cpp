/*
 * Pins down how a network message record and the pool that recycles it behave: cutting long
 * bodies, the time-out flag, unscrambling in place and reuse. The first three cases build records
 * by hand. The last takes two from a pool, gives one back, takes it again and passes both to a
 * list that returns them on clear. Checks within a case build on the state left by earlier ones,
 * so their order matters.
 */
#include <doctest/doctest.h>

#include "libs/network/c_network_message.h"
#include "libs/network/c_network_message_list.h"
#include "libs/network/c_network_message_pool.h"
#include "libs/network/network_scramble.h"

#include <string>

TEST_SUITE("network")
{
    TEST_CASE("set_body keeps at most capacity - 1 bytes and clears the time-out flag")
    {
        c_network_message m(8);
        m.timed_out = 1;
        m.set_body("abcdefgh", 8);
        CHECK(m.length == 7);
        CHECK(std::string(m.body, 7) == "abcdefg");
        CHECK(m.timed_out == 0);
        m.set_body("xyz", 3);
        CHECK(m.length == 3);
        m.set_body(nullptr, 0);
        CHECK(m.length == 0);
        CHECK(m.get_text(false).IsEmpty());
        CHECK(m.get_int(-1) == -1); // too short for an int
        // Read as a little-endian int32, the bytes 2A 00 00 00 are 0x2A = 42.
        m.set_body("\x2A\x00\x00\x00", 4);
        CHECK(m.get_int(-1) == 42);
    }

    TEST_CASE("has_timed_out: never without a time-out, then stays set")
    {
        c_network_message m(4);
        CHECK_FALSE(m.has_timed_out(0xFFFFFFFFu));
        m.timeout_ms = 100;
        // Start plus 100 wraps to 84, and unsigned subtraction still gives the true wait: 84 -
        // 0xFFFFFFF0 = 100.
        m.start_tick = 0xFFFFFFF0u; // the tick count wraps during the wait
        CHECK_FALSE(m.has_timed_out(0xFFFFFFF0u + 99));
        CHECK(m.has_timed_out(0xFFFFFFF0u + 100));
        CHECK(m.has_timed_out(0xFFFFFFF0u + 1)); // once set the flag stays
    }

    TEST_CASE("get_text(true) unscrambles in place: a second call gives the scrambled bytes")
    {
        std::string scrambled = "error=0;";
        scramble_text(&scrambled[0], static_cast<int>(scrambled.size()));
        c_network_message m(64);
        m.set_body(scrambled.data(), static_cast<int>(scrambled.size()));
        CHECK(m.get_text(true) == "error=0;");
        QNVString again = m.get_text(true);
        // Scrambling is its own inverse, so the second call scrambles the plain text again. The
        // explicit length keeps a zero byte from cutting the comparison short.
        CHECK(std::string(again.c_str(), static_cast<size_t>(again.Length())) == scrambled);
    }

    TEST_CASE("pool reuses records with their index and capacity; lists give them back")
    {
        c_network_message_pool pool;
        c_network_message* a = pool.take(5, 16);
        c_network_message* b = pool.take_timed(6, 32, 250);
        REQUIRE(a);
        REQUIRE(b);
        CHECK(a->index == 0);
        CHECK(b->index == 1);
        CHECK(b->timeout_ms == 250);
        a->set_body("hello", 5);
        pool.give_back(a);
        CHECK(a->type == -1);
        CHECK(a->in_use == 0);
        pool.give_back(a); // a second give-back must not hand the record out twice
        CHECK(pool.free_count() == 1);

        // The free record serves this request although 999 exceeds its 16 bytes, so callers must
        // go by capacity, not by the size they asked for.
        c_network_message* c = pool.take(7, 999);
        CHECK(c == a);
        CHECK(c->index == 0);
        CHECK(c->capacity == 16);
        CHECK(c->type == 7);
        CHECK(c->length == 0);
        CHECK(c->timeout_ms == 0);
        CHECK(c->in_use == 1);
        CHECK(pool.count() == 2);

        c_network_message_list list;
        list.set_pool(&pool);
        list.add(b);
        list.add(c);
        CHECK(list.count() == 2);
        CHECK(list.get(1) == c);
        CHECK(list.get(2) == nullptr);
        CHECK(list.get(-1) == nullptr);
        list.clear();
        CHECK(list.count() == 0);
        CHECK(pool.free_count() == 2);
        CHECK(pool.count() == 2);
    }
}
