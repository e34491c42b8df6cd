// Our stadium drawn by the match renderer on a real Direct3D 8 device from the match camera
// at fixed places, read back from the presented frame: the pitch's lines where the field's
// sizes and the camera's projection put them, the goals at both ends, the sky behind; and the
// in-match GUI over all of it.
#include "libs/client/engines/textures/c_xni_decal.h"
#include "tests/libs/client/match_view/win32/drawn_match.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
bool White(const Dx8Pixel& p)
{
    return p.r > 200 && p.g > 200 && p.b > 200;
}
bool Magenta(const Dx8Pixel& p)
{
    return p.r > 200 && p.g < 60 && p.b > 200;
}
bool Grass(const Dx8Pixel& p)
{
    return p.g > p.r + 40 && p.g > p.b + 40;
}
} // namespace

TEST_CASE("drawn stadium: the match camera shows the lines where the field puts them, both goals and the sky")
{
    DrawnMatch match("stadium_camera");
    auto draw_from = [&](const NiPoint3& eye, const NiPoint3& target) { match.draw_from(eye, target); };
    auto pixel_of = [&](const NiPoint3& point) { return match.pixel_of(point); };
    Dx8TestScreen& screen = match.screen;
    // The stadium's ground lies 0.05 under the field node, its lines 0.03 above it.
    const float line_z = -0.02f;

    SUBCASE("over goal 1's areas: the lines of FieldDb.ini's sizes, grass beside them")
    {
        draw_from(NiPoint3(0.0f, -52.0f, 40.0f), NiPoint3(0.0f, -42.0f, 0.0f));
        CHECK(match.gui.draws == 1);
        // FieldDb.ini: 70 x 100, penalty area 32 wide and 13 deep, penalty spot 9 out, goal 6
        // wide; the goal area reaches 5.5 beside the posts and 5.5 deep; lines 0.12 wide
        // inside the areas they bound.
        struct Spot
        {
            const char* what;
            NiPoint3 at;
            bool white;
        };
        const Spot spots[] = {
            {"goal area, right side line", NiPoint3(8.44f, -47.0f, line_z), true},
            {"goal area, left side line", NiPoint3(-8.44f, -47.0f, line_z), true},
            {"goal area, front line", NiPoint3(4.0f, -44.56f, line_z), true},
            {"penalty area, front line", NiPoint3(-6.0f, -37.06f, line_z), true},
            {"penalty spot", NiPoint3(0.0f, -41.0f, line_z), true},
            {"grass outside the goal area", NiPoint3(9.5f, -47.0f, line_z), false},
            {"grass inside the goal area", NiPoint3(-7.0f, -47.0f, line_z), false},
            {"grass before the penalty area", NiPoint3(-6.0f, -36.0f, line_z), false},
            {"grass beside the spot", NiPoint3(1.0f, -41.0f, line_z), false},
        };
        for (const Spot& spot : spots)
        {
            CAPTURE(std::string(spot.what));
            const Dx8Pixel p = pixel_of(spot.at);
            CAPTURE(p.r);
            CAPTURE(p.g);
            CAPTURE(p.b);
            CHECK((spot.white ? White(p) : Grass(p)));
        }
    }

    SUBCASE("looking up from the centre spot: the sky above the stands")
    {
        draw_from(NiPoint3(0.0f, 0.0f, 1.8f), NiPoint3(0.0f, 60.0f, 25.0f));
        for (const int x : {100, 320, 540})
        {
            const Dx8Pixel sky = screen.pixel(x, 100);
            CAPTURE(x);
            CAPTURE(sky.r);
            CAPTURE(sky.g);
            CAPTURE(sky.b);
            CHECK(sky.b > 190);
            CHECK(sky.b > sky.r + 40);
        }
    }

    SUBCASE("from each penalty spot: the goal's white posts and crossbar, none beside them")
    {
        for (const float side : {1.0f, -1.0f})
        {
            CAPTURE(side);
            draw_from(NiPoint3(0.0f, side * 20.0f, 3.0f), NiPoint3(0.0f, side * 50.0f, 1.1f));
            // Goal 6 wide and 2.2 high, posts 0.12 thick standing behind the line.
            const float post_y = side * 50.06f;
            CHECK(White(pixel_of(NiPoint3(3.06f, post_y, 1.0f))));
            CHECK(White(pixel_of(NiPoint3(-3.06f, post_y, 1.0f))));
            CHECK(White(pixel_of(NiPoint3(0.0f, post_y, 2.21f))));
            CHECK_FALSE(White(pixel_of(NiPoint3(4.5f, post_y, 1.0f))));
            CHECK_FALSE(White(pixel_of(NiPoint3(-4.5f, post_y, 1.0f))));
        }
    }
}

TEST_CASE("drawn match: the in-match GUI lies over the scene, however close a goal stands to the camera")
{
    // A band over the lower quarter of the window, as the HUD's bar and panels are drawn: at a
    // menu control's depth, which puts a screen polygon a few metres in front of the camera.
    DrawnMatch match("gui_over_goal");
    xni_texture_slots slots;
    c_xni_decal band;
    REQUIRE(band.init(0, DrawnMatch::HEIGHT * 3 / 4, DrawnMatch::WIDTH, DrawnMatch::HEIGHT / 4, slots) == 0);
    band.set_color(NiColorA(1.0f, 0.0f, 1.0f, 1.0f));
    band.set_depth(0.003f);
    band.upload();
    // Goal 0's right post less than two metres away fills a column from the top of the window to
    // its bottom.
    const NiPoint3 eye(1.6f, 48.4f, 1.1f), post(3.06f, 50.06f, 1.1f);
    const int band_top = DrawnMatch::HEIGHT * 3 / 4 + 2;
    const auto whites_in_band = [&]
    {
        int whites = 0;
        for (const Dx8Pixel& p : match.screen.Read(0, band_top, DrawnMatch::WIDTH, DrawnMatch::HEIGHT))
            whites += White(p) ? 1 : 0;
        return whites;
    };
    match.draw_from(eye, post);
    const int post_whites = whites_in_band();
    CAPTURE(post_whites);
    REQUIRE(post_whites > 20 * (DrawnMatch::HEIGHT - band_top));

    match.gui.polygons.push_back(band.get_polygon());
    match.draw_from(eye, post);
    int magenta = 0, all = 0;
    for (const Dx8Pixel& p : match.screen.Read(0, band_top, DrawnMatch::WIDTH, DrawnMatch::HEIGHT))
    {
        ++all;
        magenta += Magenta(p) ? 1 : 0;
    }
    CHECK(magenta == all);
    // Above the band the post is drawn as before.
    int whites_above = 0;
    for (const Dx8Pixel& p : match.screen.Read(0, 0, DrawnMatch::WIDTH, band_top - 4))
        whites_above += White(p) ? 1 : 0;
    CHECK(whites_above > 20 * (band_top - 4));
    match.gui.polygons.clear();
}
