/*
 * Runs a table of single path parts through IsReservedDeviceName and compares each answer with the
 * expected one. The rows pair the device names in their many spellings with ordinary names that
 * come close to them.
 */
#include <doctest/doctest.h>

#include "libs/foundation/paths/ReservedDeviceName.h"

#include <string>

TEST_CASE("reserved device names")
{
    struct Case
    {
        const char* part;
        bool reserved;
    };
    // The answers fit one rule: cut the part at its first dot, drop trailing blanks, and compare
    // the rest without regard to case. So "con .txt" comes down to con and is reserved, while
    // "txt.con" comes down to txt and is not. Leading and inner blanks count, as " CON" and "COM
    // 1" show. In new rows, a hex escape swallows any hex digits that follow it, so split the
    // literal there.
    const Case cases[] = {
        // The fixed names, in any letter case, with extensions, trailing blanks and dots.
        {"CON", true},
        {"prn", true},
        {"Aux", true},
        {"nUl", true},
        {"CONIN$", true},
        {"conout$", true},
        {"conin$.log", true},
        {"nul.txt", true},
        {"con.tar.gz", true},
        {"AUX.", true},
        {"aux..", true},
        {"prn ", true},
        {"con .txt", true},
        {"NUL  . ", true},
        {"con.", true},
        // COM and LPT with every digit, 0 included.
        {"COM0", true},
        {"com1", true},
        {"Com2", true},
        {"COM3", true},
        {"COM4", true},
        {"COM5", true},
        {"COM6", true},
        {"COM7", true},
        {"COM8", true},
        {"com9.txt", true},
        {"LPT0", true},
        {"lpt1", true},
        {"LPT2", true},
        {"LPT3", true},
        {"LPT4", true},
        {"LPT5", true},
        {"LPT6", true},
        {"LPT7", true},
        {"LPT8", true},
        {"lpt9 .dat", true},
        // The superscripts 1, 2, 3: one byte of the Windows code page, or UTF-8.
        {"COM\xB9", true},
        {"com\xB2.txt", true},
        {"LPT\xB3 ", true},
        {"COM\xC2\xB9", true},
        {"lpt\xC2\xB2.x", true},
        {"LPT\xC2\xB3.", true},
        // Ordinary names, some close to a device.
        {"", false},
        {".", false},
        {"..", false},
        {"readme.txt", false},
        {"data", false},
        {"CONSOLE", false},
        {"CONIN", false},
        {"CONOUT", false},
        {"conin$$", false},
        {"NULL", false},
        {"AUXI.txt", false},
        {"xcon", false},
        {" CON", false},
        {"txt.con", false},
        {"a.nul", false},
        {"COM", false},
        {"LPT", false},
        {"COM10", false},
        {"LPT00", false},
        {"COMA", false},
        {"COM-1", false},
        {"COM\xB4", false},
        {"COM\xBC", false},
        {"COM\xC2\xB4", false},
        {"COM\xC2", false},
        {"COM\xB9\xB9", false},
        {"COM 1", false},
        {"PRN1", false},
    };
    for (const Case& c : cases)
    {
        // Names the row in a failure message, as the check itself is the same for the whole table.
        CAPTURE(std::string(c.part));
        CHECK(IsReservedDeviceName(c.part) == c.reserved);
    }
}
