/*
 * Runs a table of texts through IsWebAddress and compares each answer with the expected one.
 */
#include <doctest/doctest.h>

#include "libs/update/WebAddress.h"

#include <string>

TEST_CASE("web addresses: what may be handed to the shell")
{
    struct Case
    {
        const char* text;
        bool web;
    };
    // The scheme may be in upper or lower case, but something must follow "://". A space, tab,
    // line feed or 0x7F spoils an address, and spaces at either end are not trimmed away first.
    const Case cases[] = {
        {"http://example.org/help", true},
        {"https://example.org/x?y=1", true},
        {"HTTP://EXAMPLE.ORG", true},
        {"hTtPs://a", true},
        {"", false},
        {"http://", false},
        {"https://", false},
        {"http:/example.org", false},
        {"example.org", false},
        {"C:\\Windows\\notepad.exe", false},
        {"Kickvale.exe", false},
        {"file:///C:/x.txt", false},
        {"mailto:someone", false},
        {" http://example.org", false},
        {"http://example.org ", false},
        {"http://a b", false},
        {"http://a\tb", false},
        {"http://a\x7F", false},
        {"http://a\nb", false},
        {"ftp://example.org", false},
    };
    for (const Case& c : cases)
    {
        CAPTURE(std::string(c.text));
        CHECK(IsWebAddress(c.text) == c.web);
    }
}
