// The asset forge's vector pictures: shapes, paints and blending, the errors of a source, and
// the menus' own sources in data/menus/.
#include "tools/assetforge/SkinForge.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace
{
struct Rgba
{
    // Wider than the picture's bytes, so a test can subtract a channel and take the absolute
    // difference without wrapping.
    int r, g, b, a;
};

Rgba at(const SkinForge::Skin& skin, unsigned int x, unsigned int y)
{
    const uint8_t* p = skin.picture.At(x, y);
    return Rgba{p[0], p[1], p[2], p[3]};
}

// For sources that hold exactly one picture. A parse error ends the test case and shows its
// message; the picture is returned by value, so it outlives the local list.
SkinForge::Skin draw(const std::string& text)
{
    std::vector<SkinForge::Skin> skins;
    std::string error;
    REQUIRE_MESSAGE(SkinForge::Parse(text, skins, error), error);
    REQUIRE(skins.size() == 1);
    return skins[0];
}

// Reads the bytes unchanged, line ends included. A file that cannot be opened gives an empty
// string, not an error, so the caller has to notice that.
std::string read_source(const std::string& name)
{
    std::ifstream in(std::string(KV_DATA_SOURCE_DIR) + "/menus/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

TEST_CASE("skin forge: shapes cover their pixels, smooth their edges and blend over what is below")
{
    // A rounded square with a radius of 8: its corner pixel stays clear, its middle is solid and
    // a pixel half over its straight edge is half covered.
    const SkinForge::Skin square = draw("colour red FF0000FF\ntexture a.tga 32 32\nrect 4 4 24.5 24 8 red\n");
    CHECK(square.path == "a.tga");
    CHECK(square.picture.width == 32);
    // The corner's arc has its centre at (12, 12). The middle of pixel (4, 4) is about 10.6 away
    // from it, well past the radius of 8.
    CHECK(at(square, 4, 4).a == 0);
    const Rgba middle = at(square, 16, 16);
    CHECK((middle.r == 255 && middle.g == 0 && middle.a == 255));
    // The square runs from x = 4 to 4 + 24.5 = 28.5, so pixel 28 is covered for half its width:
    // 0.5 * 255 rounds to 128.
    CHECK(at(square, 28, 16).a == 128);
    CHECK(at(square, 3, 16).a == 0);

    // A vertical gradient runs from its first colour at the top to its second at the bottom.
    const SkinForge::Skin gradient = draw("texture g.tga 4 64\nrect 0 0 4 64 0 vgrad:000000FF:FFFFFFFF\n");
    CHECK(at(gradient, 1, 0).r < 8);
    CHECK(at(gradient, 1, 63).r > 247);
    // Colours are taken near a pixel's middle: row 32 of 64 lies at 32.5 / 64, about 0.508 of the
    // way, which gives about 129. The first and last rows likewise come close to 0 and 255 without
    // having to reach them.
    CHECK(std::abs(at(gradient, 1, 32).r - 129) <= 3);

    // A ring and an oval leave their middles clear; half-transparent white over opaque black
    // gives opaque grey.
    const SkinForge::Skin ring =
        draw("texture r.tga 32 32\nring 0 0 32 32 4 3 00FF00FF\noval 16 16 8 8 2 0000FFFF\n"
             "rect 0 0 2 2 0 000000FF\nrect 0 0 2 2 0 FFFFFF80\n");
    CHECK(at(ring, 1, 16).g == 255);
    CHECK(at(ring, 16, 9).b == 255);
    CHECK(at(ring, 16, 16).a == 0);
    CHECK(at(ring, 5, 16).a == 0);
    // The opaque black square is drawn first, so the grey does not depend on what the ring left in
    // this corner. White at alpha 80 hex, 128 of 255, then gives about 128, and the alpha stays
    // full.
    const Rgba grey = at(ring, 0, 0);
    CHECK((std::abs(grey.r - 128) <= 1 && grey.a == 255));

    // A triangle and a stroke: inside and outside points.
    const SkinForge::Skin paths =
        draw("texture p.tga 32 32\npoly FFFFFFFF 0,0 32,0 0,32\nstroke 4 FF0000FF 16,28 30,28\n");
    // The triangle's slanted side is the line x + y = 32: pixel (4, 4) is inside it and (28, 20)
    // is beyond it. The stroke, 4 wide along y = 28, covers y from 26 to 30, so row 28 is hit and
    // row 24 is not. Both stroke points lie outside the triangle, whose white would also have a
    // red of 255.
    CHECK(at(paths, 4, 4).a == 255);
    CHECK(at(paths, 28, 20).a == 0);
    CHECK(at(paths, 20, 28).r == 255);
    CHECK(at(paths, 20, 24).a == 0);

    // A blank in a quoted path; two pictures in one source.
    std::vector<SkinForge::Skin> skins;
    std::string error;
    // A texture line without shapes still makes a picture, and the pictures keep the order of
    // their lines. A side of 1 is accepted as a power of two.
    REQUIRE(SkinForge::Parse("texture \"a b.tga\" 1 1\ntexture c.tga 2 1\n", skins, error));
    REQUIRE(skins.size() == 2);
    CHECK(skins[0].path == "a b.tga");
    CHECK(skins[1].picture.width == 2);
}

TEST_CASE("skin forge: a faulty source is refused with its line")
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "no texture line"},
        {"# only a comment\n", "no texture line"},
        {"rect 0 0 1 1 0 FFFFFFFF\n", "line 1: a shape before the first texture line"},
        {"texture a.tga 24 32\n", "line 1: texture sides must be powers of two"},
        {"texture a.tga 4096 32\n", "line 1: texture sides must be powers of two"},
        {"texture a.tga 32\n", "line 1: texture <path> <width> <height>"},
        {"texture a.tga 4 4\ntexture a.tga 4 4\n", "line 2: texture \"a.tga\" twice"},
        {"texture a.tga 4 4\nrect 0 0 1 1 0 pink\n", "line 2: unknown colour \"pink\""},
        {"texture a.tga 4 4\nrect 0 0 x 1 0 FFFFFFFF\n", "line 2: \"x\" is not a number"},
        {"texture a.tga 4 4\nrect 0 0 1e9 1 0 FFFFFFFF\n", "line 2: \"1e9\" is not a number"},
        {"texture a.tga 4 4\nrect 0 0 1 1 FFFFFFFF\n", "line 2: rect <x> <y>"},
        {"texture a.tga 4 4\nrect 0 0 1 1 0 zgrad:FFFFFFFF:FFFFFFFF\n", "line 2: unknown gradient"},
        {"texture a.tga 4 4\nrect 0 0 1 1 0 vgrad:FFFFFFFF\n", "line 2: a gradient names two colours"},
        {"texture a.tga 4 4\npoly FFFFFFFF 0,0 1,1\n", "line 2: poly <paint> and at least three points"},
        {"texture a.tga 4 4\npoly FFFFFFFF 0,0 1,1 2;2\n", "line 2: \"2;2\" is not a point"},
        {"texture a.tga 4 4\nstroke 0 FFFFFFFF 0,0 1,1\n", "line 2: a stroke's width must be above 0"},
        {"texture a.tga 4 4\nellipse 1 1 0 1 FFFFFFFF\n", "line 2: an ellipse's radii must be above 0"},
        {"texture a.tga 4 4\nfill FFFFFFFF\n", "line 2: unknown command \"fill\""},
        {"texture \"a.tga 4 4\n", "line 1: a quoted word without its closing quote"},
        {"colour FFFFFFFF 000000FF\n", "line 1: a colour name may not look like a colour"},
        {"colour red FF0000\n", "line 1: colour <name> RRGGBBAA"},
    };
    for (const auto& item : cases)
    {
        CAPTURE(item.text);
        std::vector<SkinForge::Skin> skins;
        std::string error;
        CHECK_FALSE(SkinForge::Parse(item.text, skins, error));
        // Searched for, not compared whole, because some rows give just the start of a message,
        // such as the usage text of rect.
        CHECK_MESSAGE(error.find(item.error) != std::string::npos, error);
    }

    // A later source shares the colours of an earlier one; an error names its source.
    std::vector<SkinForge::Skin> skins;
    std::string error;
    // The palette has no texture line of its own, which is accepted here because the sources are
    // parsed together and the second one has a picture.
    CHECK(SkinForge::Parse(
        {{"palette", "colour red FF0000FF\n"}, {"faces", "texture a.tga 4 4\nrect 0 0 4 4 0 red\n"}}, skins,
        error));
    CHECK_FALSE(SkinForge::Parse(
        {{"palette", "colour red FF0000FF\n"}, {"faces", "texture a.tga 4 4\nrect\n"}}, skins, error));
    CHECK(error.rfind("faces: line 2: ", 0) == 0);
}

TEST_CASE("skin forge: the menus' sources draw, among others, the four screen pictures the shell looks up")
{
    const std::string palette = read_source("palette.txt");
    // Checked apart, because a missing palette would otherwise show up later as unknown colours in
    // the other sources.
    REQUIRE_FALSE(palette.empty());
    // Kept across all three sources. The parser refuses a path that comes twice within one call,
    // but each source here is parsed in its own call, so a path used by two of them is caught by
    // the failed insert.
    std::set<std::string> paths;
    for (const char* name : {"controls.txt", "pictures.txt", "icons.txt"})
    {
        CAPTURE(name);
        std::vector<SkinForge::Skin> skins;
        std::string error;
        REQUIRE_MESSAGE(SkinForge::Parse({{"palette.txt", palette}, {name, read_source(name)}}, skins, error),
                        error);
        for (const SkinForge::Skin& skin : skins)
        {
            CHECK_MESSAGE(paths.insert(skin.path).second, skin.path, " twice");
            // Nothing is drawn invisible: each picture has pixels that show.
            bool shows = false;
            // Pixels are four bytes with alpha last, so the walk starts at byte 3 and steps by 4;
            // it stops at the first pixel that shows.
            for (size_t i = 3; i < skin.picture.rgba.size() && !shows; i += 4)
                shows = skin.picture.rgba[i] != 0;
            CHECK_MESSAGE(shows, skin.path);
        }
    }
    // The match is exact, letter case and blanks included. The sources may hold further pictures.
    for (const char* name : {"achtergrond.tga", "logo_main_alpha_glow.tga", "lrm logo.tga", "shutdown.tga"})
        CHECK_MESSAGE(paths.count(std::string("data/Game/Graphics/") + name) == 1, name);
}

TEST_CASE("skin forge: the stadium's source draws every picture the match asks for, the bitmaps opaque")
{
    std::ifstream in(std::string(KV_DATA_SOURCE_DIR) + "/stadium/textures.txt", std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration. If the file cannot be opened the text is empty, and the parse below fails for
    // want of a texture line.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<SkinForge::Skin> skins;
    std::string error;
    REQUIRE_MESSAGE(SkinForge::Parse(text, skins, error), error);
    std::set<std::string> paths;
    for (const SkinForge::Skin& skin : skins)
    {
        CAPTURE(skin.path);
        paths.insert(skin.path);
        // The ending is compared in lower case only, and the length test comes first so that the
        // subtraction cannot wrap on a short path.
        const bool bitmap = skin.path.size() > 4 && skin.path.compare(skin.path.size() - 4, 4, ".bmp") == 0;
        bool shows = false, opaque = true;
        // Unlike the menus' loop this one does not stop early, since one clear pixel anywhere,
        // even the last, must turn opaque to false.
        for (size_t i = 3; i < skin.picture.rgba.size(); i += 4)
        {
            shows = shows || skin.picture.rgba[i] != 0;
            opaque = opaque && skin.picture.rgba[i] == 255;
        }
        CHECK(shows);
        // A bitmap keeps no alpha: a clear pixel would turn black.
        if (bitmap)
            CHECK(opaque);
    }
    // The names mix upper and lower case, and the lookup tells them apart, so a path in the source
    // has to be spelled just as it is here.
    for (const char* name :
         {"soccer.bmp", "envmap3.bmp", "white.bmp", "Player_shadow.tga", "Player_shadow2.tga",
          "ball_shadow.tga", "decal_bonus1.tga", "decal_bonus2.tga", "decal_bonus3.tga", "decal_bonus4.tga",
          "decal_bonus5.tga", "decal_freetarget.tga", "Player_select.tga", "Opponent_Select.tga",
          "Marker_rundest.tga", "Decal_Assist_target.tga", "flare.tga", "icon_invalid.tga", "icon_run.tga",
          "icon_select.tga", "icon_pass0.tga", "icon_shoot4.tga", "icon_shootgoal0.tga", "icon_sniper4.tga",
          "icon_custom_action.tga", "wnd.tga"})
        CHECK_MESSAGE(paths.count(std::string("data/Game/Graphics/") + name) == 1, name);
}
