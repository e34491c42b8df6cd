#include <doctest/doctest.h>

#include "libs/foundation/paths/PathCase.h"

#include <string>

TEST_CASE("paths are lower-cased in ASCII only")
{
    struct Case
    {
        const char* path;
        const char* lowered;
    };
    const Case cases[] = {
        {"", ""},
        {"C:\\Game\\Data\\Ball.TGA", "c:\\game\\data\\ball.tga"},
        {"\\\\Server/Share\\X", "\\\\server/share\\x"},
        {"already\\lower.txt", "already\\lower.txt"},
        // The neighbours of A and Z stay: @ [ \ ] ^ _ `.
        {"@AZ[\\]^_`az{", "@az[\\]^_`az{"},
        // Letters of the code page and UTF-8 bytes are not folded.
        {"\xC4RGER\\\xD6L.TXT", "\xC4rger\\\xD6l.txt"},
        {"\xC3\x84RGER.txt", "\xC3\x84rger.txt"},
    };
    for (const Case& c : cases)
    {
        CAPTURE(std::string(c.path));
        CHECK(std::string(LowerCasePath(QNVString(c.path)).c_str()) == c.lowered);
        std::string buffer = c.path;
        LowerCasePath(&buffer[0]);
        CHECK(buffer == c.lowered);
    }
    LowerCasePath(static_cast<char*>(nullptr)); // left alone
}
