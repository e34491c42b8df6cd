// The language table's colour codes turned into a text box's colour bytes.
#include "libs/client/screens/common/text_colour_codes.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("colour codes: $cN$ becomes the text box's byte N + 1; anything else stays")
{
    struct Case
    {
        const char* text;
        std::string drawn;
    };
    // The first text is split because a hex escape takes in every hex digit after it: "\x0312"
    // would be one character. In "$$c3$ $c3" the first dollar stays, $c3$ becomes byte 4, and the
    // unclosed code stays.
    const Case cases[] = {
        {"pay $c2$12$c0$ credits", "pay \x03"
                                   "12\x01 credits"},
        {"$c1$red$c8$", "\x02red\x09"},
        {"$c9$ and $cx$ and $C1$", "$c9$ and $cx$ and $C1$"},
        {"$$c3$ $c3", "$\x04 $c3"},
        {"$c12$", "$c12$"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        CAPTURE(c.text);
        CHECK(std::string(textbox_colour_codes(c.text).c_str()) == c.drawn);
    }
}
