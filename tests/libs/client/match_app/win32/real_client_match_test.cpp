// The real game client started with "-match play 12" enters a match at once, fed without a
// lobby, and holds it at the first open play from 12 s of match time on; the places the match
// camera gives for that moment ("match_hold.txt") are compared with the window's picture: the
// pitch's lines and the grass beside them, the goals' posts and the sky where in view, every
// footballer in view drawn at his timeline's place in his club's shirt (the two sides' kits and
// keepers' kits apart), the ball white with its shadow beside it; and the held picture's
// effects: a ground decal grown by its program, an assist circle under a marked footballer and
// the sparks of another's bonus; then a running footballer told to stand changes his figure,
// and the pointer shows its picture.
#include "tests/libs/client/match_app/win32/match_client.h"
#include "tests/screen/window_picture.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// One line of the hold file: "<what> <index> <x> <y>", a footballer's with his side, animation
// and whether the client found him in the camera's view.
struct Place
{
    std::string what;
    int index = 0;
    int x = 0;
    int y = 0;
    int side = 0;
    std::string animation;
    int in_view = 0;
    float pitch_x = 0.0f;
    float pitch_y = 0.0f;
    int slot = -1;
};

std::vector<Place> read_places(const std::string& text)
{
    std::vector<Place> places;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream in(line);
        Place p;
        if (in >> p.what >> p.index >> p.x >> p.y)
        {
            in >> p.side >> p.animation >> p.in_view >> p.pitch_x >> p.pitch_y >> p.slot;
            places.push_back(p);
        }
    }
    return places;
}

bool White(const PicturePixel& p)
{
    return p.r > 170 && p.g > 170 && p.b > 170;
}
bool Grass(const PicturePixel& p)
{
    return p.g > p.r + 25 && p.g > p.b + 25;
}
bool Sky(const PicturePixel& p)
{
    return p.b > 150 && p.b > p.r + 30;
}
// The kits of the test's clubs (data/figures/shirts.txt), lit: the own club's red and its
// keeper's yellow (team 0), the opponent's blue and its keeper's purple (team 1).
bool Red(const PicturePixel& p)
{
    return p.r > 100 && p.r > p.g + 60 && p.r > p.b + 50;
}
bool Blue(const PicturePixel& p)
{
    return p.b > 90 && p.b > p.r + 50 && p.b > p.g + 25;
}
bool Yellow(const PicturePixel& p)
{
    return p.r > 130 && p.g > 110 && p.b + 70 < p.g;
}
bool Purple(const PicturePixel& p)
{
    return p.r > 60 && p.b > 60 && p.g + 30 < p.r && p.g + 30 < p.b;
}
// The light blue sparks of the held bonus (level 1) over the grass.
bool Spark(const PicturePixel& p)
{
    return p.g > 110 && p.b > 110 && p.g > p.r + 40 && p.b > p.r + 40;
}
using Colour = bool (*)(const PicturePixel&);

int count_in(const WindowPicture& picture, int left, int top, int right, int bottom, Colour colour)
{
    int count = 0;
    for (int j = std::max(0, top); j <= bottom && j < picture.Height(); ++j)
        for (int i = std::max(0, left); i <= right && i < picture.Width(); ++i)
            count += colour(picture.At(i, j)) ? 1 : 0;
    return count;
}

// The pixels that are not grass within [x - half_w, x + half_w] x [y - half_h, y + half_h]:
// how many, and their centre.
int figure_pixels(const WindowPicture& picture, int x, int y, int half_w, int half_h, float& cx, float& cy)
{
    int count = 0;
    double sx = 0.0, sy = 0.0;
    for (int j = y - half_h; j <= y + half_h; ++j)
        for (int i = x - half_w; i <= x + half_w; ++i)
        {
            if (i < 0 || j < 0 || i >= picture.Width() || j >= picture.Height() || Grass(picture.At(i, j)))
                continue;
            ++count;
            sx += i;
            sy += j;
        }
    cx = count ? static_cast<float>(sx / count) : 0.0f;
    cy = count ? static_cast<float>(sy / count) : 0.0f;
    return count;
}

// A white pixel within two of (x, y): a line a pixel or two wide lands there.
bool white_near(const WindowPicture& picture, int x, int y)
{
    for (int j = y - 2; j <= y + 2; ++j)
        for (int i = x - 2; i <= x + 2; ++i)
            if (i >= 0 && j >= 0 && i < picture.Width() && j < picture.Height() && White(picture.At(i, j)))
                return true;
    return false;
}

bool inside(const WindowPicture& picture, const Place& p)
{
    return p.x >= 0 && p.y >= 0 && p.x < picture.Width() && p.y < picture.Height();
}
} // namespace

TEST_CASE("real client with -match play: the held match drawn where the field, the timelines and the camera put it")
{
    TestScratchFolder folder("match_client_play");
    const std::string caption = "Kickvale Online (match play test)";
    const std::filesystem::path program = match_client::prepare(folder, caption);
    match_client::run client;
    REQUIRE(match_client::open(program, "-match play 12", caption, client));
    const HWND render = game_client_copy::wait_render_window(client.window, 60000);
    REQUIRE(render);

    // The hold comes some 20 s after the start (the clock runs from the kick-off's script).
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!folder.Exists("match_hold.txt") && std::chrono::steady_clock::now() < end &&
           WaitForSingleObject(client.process.hProcess, 0) == WAIT_TIMEOUT)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string hold = folder.ReadText("match_hold.txt");
    CAPTURE(match_client::tail(folder.ReadText("xni_error.txt")));
    REQUIRE(!hold.empty());
    CAPTURE(hold);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    WindowPicture picture;
    REQUIRE(picture.Take(render));
    REQUIRE(picture.Width() == 1024);
    REQUIRE(picture.Height() == 768);
    const std::vector<Place> places = read_places(hold);

    std::vector<const Place*> footballers;
    // Those whose middle lies well inside the picture.
    for (const Place& p : places)
        if (p.what == "footballer" && p.x >= 10 && p.y >= 10 && p.x < picture.Width() - 10 &&
            p.y < picture.Height() - 10)
            footballers.push_back(&p);
    // Whether a footballer's figure may cover the point.
    auto near_footballer = [&](const Place& p, int distance) {
        for (const Place* f : footballers)
            if (std::abs(f->x - p.x) < distance && std::abs(f->y - p.y) < distance * 2)
                return true;
        return false;
    };

    // The lines white and the grass beside them green, the posts white, the sky blue (one
    // start of the client for every check: no subcases).
    {
        int lines = 0, white = 0, grasses = 0, green = 0;
        for (const Place& p : places)
        {
            if (!inside(picture, p) || near_footballer(p, 30))
                continue;
            const PicturePixel pixel = picture.At(p.x, p.y);
            CAPTURE(p.what);
            CAPTURE(p.index);
            CAPTURE(pixel.r);
            CAPTURE(pixel.g);
            CAPTURE(pixel.b);
            if (p.what == "line")
            {
                ++lines;
                white += white_near(picture, p.x, p.y);
            }
            else if (p.what == "grass")
            {
                ++grasses;
                green += Grass(pixel);
            }
            else if (p.what == "post")
                CHECK(white_near(picture, p.x, p.y));
            else if (p.what == "sky")
                CHECK(Sky(pixel));
        }
        CAPTURE(lines);
        CAPTURE(white);
        CAPTURE(grasses);
        CAPTURE(green);
        REQUIRE(lines >= 4);
        CHECK(white * 5 >= lines * 4);
        CHECK(green * 5 >= grasses * 4);
    }

    // Every footballer in view drawn at his place, the ball white with its shadow.
    {
        REQUIRE(footballers.size() >= 4);
        for (const Place* f : footballers)
        {
            CAPTURE(f->index);
            CAPTURE(f->x);
            CAPTURE(f->y);
            CAPTURE(f->animation);
            CHECK(f->in_view == 1);
            float cx = 0.0f, cy = 0.0f;
            // His middle (the match camera, high on the stand, sees a footballer some 8 px wide
            // and 30 px tall): mostly not the grass.
            CHECK(figure_pixels(picture, f->x, f->y, 2, 2, cx, cy) >= 12);
            // His club's shirt (his keeper's kit in place 0) over his middle.
            const bool keeper = f->slot == 0;
            const Colour own = f->side == 0 ? (keeper ? Yellow : Red) : (keeper ? Purple : Blue);
            const Colour other = f->side == 0 ? Blue : Red;
            const int shirt = count_in(picture, f->x - 8, f->y - 25, f->x + 8, f->y + 6, own);
            CAPTURE(f->side);
            CAPTURE(f->slot);
            CAPTURE(shirt);
            CHECK(shirt >= 4);
            // Alone, the figure's columns centre on his middle.
            bool alone = true;
            for (const Place* other : footballers)
                if (other != f && std::abs(other->x - f->x) < 40 && std::abs(other->y - f->y) < 90)
                    alone = false;
            if (!alone)
                continue;
            // Alone, none of the other side's shirt.
            CHECK(count_in(picture, f->x - 8, f->y - 25, f->x + 8, f->y + 6, other) == 0);
            const int count = figure_pixels(picture, f->x, f->y, 15, 35, cx, cy);
            CAPTURE(count);
            CAPTURE(cx);
            CHECK(std::fabs(cx - static_cast<float>(f->x)) <= 4.0f);
        }
        const Place* ball = nullptr;
        const Place* shadow = nullptr;
        for (const Place& p : places)
        {
            if (p.what == "ball")
                ball = &p;
            if (p.what == "shadow")
                shadow = &p;
        }
        REQUIRE(ball);
        REQUIRE(inside(picture, *ball));
        // (At a footballer's feet his legs may cover it.)
        if (!near_footballer(*ball, 30))
            CHECK(white_near(picture, ball->x, ball->y));
        // The shadow darkens the grass around the ground under the ball (the ball itself may
        // cover its middle).
        if (shadow && inside(picture, *shadow) && !near_footballer(*shadow, 20))
        {
            int dark = 0;
            for (int j = shadow->y - 6; j <= shadow->y + 6; ++j)
                for (int i = shadow->x - 10; i <= shadow->x + 10; ++i)
                {
                    const PicturePixel p = picture.At(i, j);
                    dark += p.r + p.g + p.b < 110;
                }
            CHECK(dark >= 8);
        }
    }

    auto point = [&](const std::string& what, int index) -> const Place* {
        for (const Place& p : places)
            if (p.what == what && p.index == index && inside(picture, p))
                return &p;
        return nullptr;
    };
    // The effects: the decal's ring where its grow program took it (grass where the ungrown
    // ring would lie), the assist circle brightening the grass under the marked footballer
    // against the same grass beside it, the bonus's sparks around the other.
    {
        int rings = 0, ring_white = 0, ungrown_grass = 0;
        for (int k = 0; k < 4; ++k)
        {
            const Place* ring = point("decal_ring", k);
            const Place* ungrown = point("decal_ungrown", k);
            if (!ring || !ungrown)
                continue;
            ++rings;
            ring_white += white_near(picture, ring->x, ring->y);
            ungrown_grass += Grass(picture.At(ungrown->x, ungrown->y));
        }
        CAPTURE(rings);
        CAPTURE(ring_white);
        CAPTURE(ungrown_grass);
        REQUIRE(rings >= 3);
        CHECK(ring_white >= rings - 1);
        CHECK(ungrown_grass >= rings - 1);

        int pairs = 0, brighter = 0;
        for (int k = 0; k < 8; ++k)
        {
            const Place* on = point("circle", k);
            const Place* beside = point("circle_beside", k);
            if (!on || !beside)
                continue;
            const PicturePixel a = picture.At(on->x, on->y), b = picture.At(beside->x, beside->y);
            // Covered by his figure or on a line: not counted.
            if (!Grass(b) || a.g < a.r + 20 || a.g < a.b + 20)
                continue;
            ++pairs;
            brighter += a.r + a.g + a.b > b.r + b.g + b.b + 30 ? 1 : 0;
        }
        CAPTURE(pairs);
        CAPTURE(brighter);
        REQUIRE(pairs >= 4);
        CHECK(brighter * 5 >= pairs * 4);

        const Place* feet = nullptr;
        const Place* top = nullptr;
        for (const Place& p : places)
        {
            if (p.what == "sparks")
                feet = &p;
            if (p.what == "sparks_top")
                top = &p;
        }
        REQUIRE(feet);
        REQUIRE(top);
        const int half = std::max(12, (feet->y - top->y) / 2);
        int sparks = count_in(picture, feet->x - half, top->y - 10, feet->x + half, feet->y + 10, Spark);
        // The sparks come and go while the match is held: where this picture caught few of
        // them, later pictures of the same held moment are looked at too.
        const auto look_until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        WindowPicture later;
        while (sparks < 6 && std::chrono::steady_clock::now() < look_until && later.Take(render))
            sparks = std::max(sparks, count_in(later, feet->x - half, top->y - 10, feet->x + half, feet->y + 10, Spark));
        CAPTURE(sparks);
        CHECK(sparks >= 6);
        // Around a footballer without a bonus (on the pitch, below the boards) hardly any of
        // their colour; the opponent's blue kit, lit from the front, falls within it, so
        // around the own side's footballers.
        const int height = feet->y - top->y;
        for (const Place* f : footballers)
            if (f->side == 0 && std::abs(f->x - feet->x) > 3 * half && f->y - height > 60)
                CHECK(count_in(picture, f->x - half, f->y - height, f->x + half, f->y + height / 2, Spark) * 4 < sparks);
    }

    // A running footballer told to stand changes his figure and then stands still; the other
    // standing footballers keep theirs (but for a few pixels of their shadows and rings).
    {
        const Place* runner = nullptr;
        for (const Place& p : places)
            if (p.what == "runner")
                runner = &p;
        REQUIRE(runner);
        REQUIRE(inside(picture, *runner));
        folder.Write("match_hold_next.txt", "next\n");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!folder.Exists("match_hold_pose.txt") && std::chrono::steady_clock::now() < until &&
               WaitForSingleObject(client.process.hProcess, 0) == WAIT_TIMEOUT)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        REQUIRE(folder.Exists("match_hold_pose.txt"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        WindowPicture standing;
        REQUIRE(standing.Take(render));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        WindowPicture still;
        REQUIRE(still.Take(render));
        // Pixels of a figure's box that differ between two pictures.
        auto changed = [](const WindowPicture& one, const WindowPicture& two, int x, int y) {
            int count = 0;
            for (int j = std::max(0, y - 35); j <= y + 35 && j < one.Height(); ++j)
                for (int i = std::max(0, x - 15); i <= x + 15 && i < one.Width(); ++i)
                {
                    const PicturePixel a = one.At(i, j), b = two.At(i, j);
                    count += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60 ? 1 : 0;
                }
            return count;
        };
        // (A running figure keeps running on the spot while the match is held; standing, he
        // stands still.)
        const int runner_changed = changed(picture, standing, runner->x, runner->y);
        CAPTURE(runner->index);
        CAPTURE(runner_changed);
        CHECK(runner_changed >= 40);
        CHECK(changed(standing, still, runner->x, runner->y) <= 3);
        // (The bonus's sparks keep changing around theirs.)
        const Place* sparks = nullptr;
        for (const Place& p : places)
            if (p.what == "sparks")
                sparks = &p;
        for (const Place* f : footballers)
        {
            if (f->index == runner->index || f->animation != "idle" || std::abs(f->x - runner->x) < 40 ||
                (sparks && std::abs(f->x - sparks->x) < 80 && std::abs(f->y - sparks->y) < 160))
                continue;
            // A standing figure breathes (his animation runs on while the match is held): on a
            // loaded machine, where seconds pass between the two pictures, up to 14 pixels of
            // his box differ; the runner's by 60 and more.
            CAPTURE(f->index);
            CHECK(changed(picture, standing, f->x, f->y) <= 25);
        }
    }

    // The pointer moved over the grass shows its picture, not a plain square.
    {
        POINT origin = {0, 0};
        ClientToScreen(render, &origin);
        SetCursorPos(origin.x + 60, origin.y + 690);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        WindowPicture pointed;
        REQUIRE(pointed.Take(render));
        int white = 0, drawn = 0;
        for (int j = 680; j < 730; ++j)
            for (int i = 50; i < 100; ++i)
            {
                const PicturePixel p = pointed.At(i, j);
                white += White(p) ? 1 : 0;
                drawn += Grass(p) ? 0 : 1;
            }
        CAPTURE(white);
        CAPTURE(drawn);
        CHECK(drawn >= 40);
        CHECK(white < 500);
    }
    match_client::finish(client, 3000);
}
