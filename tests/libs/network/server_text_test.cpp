/*
 * Checks the text and framing layer of the network code: looking up keys in "key=value;" texts,
 * scrambling a buffer in place, and writing and reading the 16-byte frame header. The cases share
 * no state. Key lookup runs over a table of texts, while the scramble and header cases reuse one
 * buffer through several steps, each relying on what the previous call left there.
 */
#include <doctest/doctest.h>

#include "libs/network/network_frame.h"
#include "libs/network/network_server_text.h"

#include <cstring>
#include <string>

TEST_SUITE("network")
{
    TEST_CASE("get_key_value reads a key at the start of the text, after ';' or after white space")
    {
        struct row
        {
            const char* text;
            const char* key;
            const char* value;
        };
        // A value runs up to the next ';', so in "txt=x=1;y=2;" only the first '=' separates and
        // txt is "x=1". A missing key, an empty value and an unfinished pair all give "", so a
        // caller cannot tell them apart by the result.
        const row rows[] = {
            {"pid=5;id=7;", "id", "7"}, // "id=" inside "pid=" is not the key
            {"pid=5;id=7;", "pid", "5"},
            {"error=0;name=Kick;", "error", "0"},
            {"error=0;name=Kick;", "name", "Kick"},
            {"a=1;b=2", "b", ""},      // no ';' after the value
            {"a=;b=2;", "a", ""},      // empty value
            {"a=1;b=2;", "c", ""},     // missing key
            {"txt=x=1;y=2;", "x", ""}, // "x=" inside a value is no key
            {"txt=x=1;y=2;", "txt", "x=1"},
            {"ab=1;a=2;", "a", "2"},
            {"Name=1;", "name", ""}, // case-sensitive
            {"", "a", ""},
            {"a=1;", "", ""},
            {"list=1:2,3:4;error=14;", "error", "14"},
            {"error=0; list=a;", "list", "a"}, // white space between pairs
            {"error=0;\tlist=a;", "list", "a"},
            {"error=0;\r\nlist=a;\r\n", "list", "a"},
            {"error=0;\nlist=a;", "error", "0"},
            {"txt=a pid=5;id=7;", "pid", "5"}, // after a space inside a value
            {"xpid=5; id=7;", "id", "7"},
        };
        for (const row& r : rows)
        {
            CAPTURE(r.text);
            CAPTURE(r.key);
            CHECK(get_key_value(r.text, r.key) == r.value);
        }
    }

    TEST_CASE("scramble_text is its own inverse and keeps the length")
    {
        // Longer than 18 bytes, so the round trip also covers the point where the table starts
        // over.
        std::string plain = "dmy=00;name=Kick;pwd=secret;more text past eighteen bytes";
        std::string buffer = plain;
        scramble_text(&buffer[0], static_cast<int>(buffer.size()));
        CHECK(buffer.size() == plain.size());
        CHECK(buffer != plain);
        // The table repeats every 18 bytes: equal plain bytes 18 apart scramble alike.
        std::string same(40, 'q');
        scramble_text(&same[0], 40);
        CHECK(same[0] == same[18]);
        CHECK(same[5] == same[23]);
        // The plain bytes are equal here, so a difference can only come from the table.
        CHECK(same[0] != same[1]);
        scramble_text(&buffer[0], static_cast<int>(buffer.size()));
        CHECK(buffer == plain);
        scramble_text(nullptr, 5); // nothing to do, no crash
        scramble_text(&buffer[0], 0);
        CHECK(buffer == plain);
    }

    TEST_CASE("frame header: written little-endian, read back, bad lengths found")
    {
        char header[16];
        network_frame_write_header(header, 1001, 0x0102);
        CHECK(std::memcmp(header, "_QNV\0\0\0\0", 8) == 0);
        // 1001 is 0x03E9, so E9 comes first at offset 8 and 03 follows. The length 0x0102 likewise
        // puts 02 at offset 12 and 01 at 13. The casts are needed because a signed char holding
        // 0xE9 would compare as a negative number.
        CHECK(static_cast<unsigned char>(header[8]) == 0xE9);
        CHECK(static_cast<unsigned char>(header[9]) == 0x03);
        CHECK(static_cast<unsigned char>(header[12]) == 0x02);
        CHECK(static_cast<unsigned char>(header[13]) == 0x01);

        int type = 0, length = 0;
        char frame[16 + 3] = {};
        network_frame_write_header(frame, -5, 3);
        CHECK(network_frame_peek(frame, 15, &type, &length) == network_frame_incomplete); // truncated header
        CHECK(network_frame_peek(frame, 18, &type, &length) == network_frame_incomplete); // short body
        CHECK(network_frame_peek(frame, 19, &type, &length) == network_frame_complete);
        CHECK(type == -5);
        CHECK(length == 3);

        // The smallest int is spelled as a subtraction because 2147483648 does not fit an int.
        // With 0x7FFFFFFF, adding the 16 header bytes would overflow an int, so the length has to
        // be checked before it is used in a sum.
        const int bad[] = {-1, -2147483647 - 1, network_frame_max_received_body + 1, 0x7FFFFFFF};
        for (int field : bad)
        {
            CAPTURE(field);
            network_frame_write_header(frame, 7, field);
            // A bad length must not be reported as incomplete, or a receiver would go on waiting
            // for a body that can never fit.
            CHECK(network_frame_peek(frame, 19, &type, &length) == network_frame_bad_length);
        }
        // The largest body that still fits the receive buffer is accepted.
        network_frame_write_header(frame, 7, network_frame_max_received_body);
        // Only 3 body bytes are present, so an accepted length shows up as incomplete here.
        CHECK(network_frame_peek(frame, 19, &type, &length) == network_frame_incomplete);
    }
}
