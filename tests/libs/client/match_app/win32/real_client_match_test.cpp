// The real game client started with "-match play 12" enters a match at once, fed without a
// lobby, and holds it at the first open play from 12 s of match time on; the places the match
// camera gives for that moment ("match_hold.txt") are compared with the window's picture: the
// pitch's lines and the grass beside them, the goals' posts and the sky where in view, every
// footballer in view drawn at his timeline's place, the ball white with its shadow beside it.
#include "tests/libs/client/match_app/win32/match_client.h"
#include "tests/screen/window_picture.h"

#include <doctest/doctest.h>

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
            in >> p.side >> p.animation >> p.in_view;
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
    HWND render = GetWindow(client.window, GW_CHILD);
    if (!render)
        render = client.window;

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
            // His middle: not the grass.
            CHECK(figure_pixels(picture, f->x, f->y, 3, 3, cx, cy) >= 35);
            // Alone, the figure's columns centre on his middle.
            bool alone = true;
            for (const Place* other : footballers)
                if (other != f && std::abs(other->x - f->x) < 40 && std::abs(other->y - f->y) < 90)
                    alone = false;
            if (!alone)
                continue;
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
    match_client::finish(client, 3000);
}
