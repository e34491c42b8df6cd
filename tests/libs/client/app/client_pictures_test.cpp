// The pictures the client reads at start are drawn as text in data/client/.
#include "libs/client/engines/shell/c_m3d_mouse.h"
#include "tools/assetforge/PictureForge.h"

#include <doctest/doctest.h>

#include <fstream>
#include <sstream>

namespace
{
// Reads the whole file unchanged. A file that cannot be opened is not reported here; it gives an
// empty string.
std::string read_source(const char* name)
{
    std::string folder = KV_CLIENT_DATA_DIR;
#ifdef _WIN32
    if (!folder.empty() && folder[0] == '/')
        folder = "Z:" + folder; // Wine sees the host's root as Z:
#endif
    std::ifstream in(folder + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Packs a pixel as RRGGBBAA, the order the colour lines use. At width 4, pixel (2, 0) starts at
// byte 8. The position is not checked against the picture's size.
uint32_t pixel(const ImageForge::Picture& picture, unsigned int x, unsigned int y)
{
    const size_t at = (size_t(y) * picture.width + x) * 4;
    return uint32_t(picture.rgba[at]) << 24 | uint32_t(picture.rgba[at + 1]) << 16 |
           uint32_t(picture.rgba[at + 2]) << 8 | picture.rgba[at + 3];
}
} // namespace

TEST_CASE("client pictures: letters become scaled pixels of their colours")
{
    ImageForge::Picture picture;
    std::string error;
    REQUIRE(PictureForge::Parse("# two by one\ncolour a FF000080\ncolour b 00FF00FF\nscale 2\nab\n", picture,
                                error));
    CHECK(picture.width == 4);
    CHECK(picture.height == 2);
    // Scale 2 makes each letter a 2 x 2 block: (1, 1) is the last pixel of a, and (2, 0) the first
    // of b.
    CHECK(pixel(picture, 1, 1) == 0xFF000080u);
    CHECK(pixel(picture, 2, 0) == 0x00FF00FFu);

    // In order: a colour without alpha, a letter without a colour, rows of unequal length, a scale
    // of zero, and no rows at all.
    const char* bad[] = {"colour a FF0000\nab\n", "colour a FF000080\nab\n", "colour a FF000080\naa\na\n",
                         "colour a FF000080\nscale 0\na\n", "colour a FF000080\n"};
    for (const char* text : bad)
    {
        CAPTURE(text);
        CHECK_FALSE(PictureForge::Parse(text, picture, error));
        CHECK_FALSE(error.empty());
    }
}

TEST_CASE("client pictures: the pointer fills the pointer's decal with its tip at the top-left corner")
{
    ImageForge::Picture picture;
    std::string error;
    REQUIRE(PictureForge::Parse(read_source("pointer.txt"), picture, error));
    CHECK(picture.width == unsigned(c_m3d_mouse::SIZE));
    CHECK(picture.height == unsigned(c_m3d_mouse::SIZE));
    // The low byte is alpha: the tip must be opaque, while (31, 31) must be fully transparent.
    CHECK((pixel(picture, 0, 0) & 0xFF) == 0xFF);
    CHECK((pixel(picture, 31, 31) & 0xFF) == 0);
}

TEST_CASE("client pictures: every picture parses, with sides that are powers of two")
{
    ImageForge::Picture picture;
    std::string error;
    // The renderer draws a texture whose sides are not powers of two white.
    const auto power_of_two = [](unsigned side) { return side != 0 && (side & (side - 1)) == 0; };
    for (const char* name : {"pointer.txt", "front.txt", "progress.txt"})
    {
        CAPTURE(name);
        CHECK(PictureForge::Parse(read_source(name), picture, error));
        // A power of two shares no bit with the number below it: 32 & 31 is 0, but 48 & 47 is 32.
        CHECK(power_of_two(picture.width));
        CHECK(power_of_two(picture.height));
    }
}
