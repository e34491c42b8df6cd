// The match's effects drawn in our stadium by the match renderer on a real Direct3D 8 device
// and read back from the presented frame: a ground decal whose scale program plays between two
// frames, an assist circle that follows a marked place, and the scene's ball's trail of sparks
// laid by its seeded spawner along its path while requested, drawn after the scene.
#include "libs/client/match_view/decals/c_decal_program.h"
#include "libs/client/match_view/effects/assist_circle_cache.h"
#include "libs/client/match_view/ball/c_game_ball.h"
#include "tests/libs/client/engines/screen/win32/dx8_window.h"
#include "tests/libs/client/match_view/win32/drawn_match.h"

#include <doctest/doctest.h>

#include <cmath>
#include <vector>

namespace
{
// A red picture (a decal's texture replaces its vertex colours).
void WriteRedPicture(const char* file_name)
{
    ImageForge::Picture picture;
    picture.width = picture.height = 16;
    for (unsigned int i = 0; i < picture.width * picture.height; ++i)
        picture.rgba.insert(picture.rgba.end(), {255, 0, 0, 255});
    WriteLooseImage(file_name, ImageForge::TgaTrueColour(picture, 32, true, false));
}

// The frame's pixels of a box around a window place.
std::vector<Dx8Pixel> Around(DrawnMatch& match, int x, int y, int half)
{
    const int left = std::max(0, x - half), top = std::max(0, y - half);
    const int right = std::min(static_cast<int>(DrawnMatch::WIDTH), x + half);
    const int bottom = std::min(static_cast<int>(DrawnMatch::HEIGHT), y + half);
    return match.screen.Read(left, top, right, bottom);
}

int CountRed(const std::vector<Dx8Pixel>& pixels)
{
    int count = 0;
    for (const Dx8Pixel& p : pixels)
        count += p.r > 180 && p.r > p.g + 100 ? 1 : 0;
    return count;
}

// How many pixels grew brighter than in the earlier frame by more than the margin.
int CountBrighter(const std::vector<Dx8Pixel>& before, const std::vector<Dx8Pixel>& after, int margin)
{
    int count = 0;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        count += after[i].sum() > before[i].sum() + margin ? 1 : 0;
    return count;
}

const NiPoint3 kEye(15.0f, 8.0f, 14.0f);
const NiPoint3 kLookAt(15.0f, 20.0f, 0.0f);
} // namespace

TEST_CASE("drawn effects: a ground decal's scale program plays, its square grows between two frames")
{
    DrawnMatch match("effects_decal");
    WriteRedPicture("decal_test.tga");
    c_game_ground_decal* decal = match.scene.get_gnd_decal(4);
    REQUIRE(decal != nullptr);
    REQUIRE(decal->load_texture("decal_test.tga", 272) == 0);
    // A pulse from 1 to 3 times its size, 10 degrees a step: the largest at step 18.
    REQUIRE(decal->add_program(new c_decal_scale(1.0f, 3.0f, 10.0f, 0)) == 0);
    const NiPoint3 spot(15.0f, 20.0f, 0.0f);
    REQUIRE(decal->set_position(spot) == 0);
    REQUIRE(decal->show() == 0);
    match.look(kEye, kLookAt);
    int x, y;
    match.place_of(spot, x, y);

    float time = 1.0f;
    match.scene.update(time);
    match.draw(time);
    const int small = CountRed(Around(match, x, y, 120));
    for (int step = 0; step < 17; ++step)
    {
        time += 1.0f / 60.0f;
        match.scene.update(time);
    }
    match.draw(time);
    const int large = CountRed(Around(match, x, y, 120));
    CAPTURE(small);
    CAPTURE(large);
    CHECK(small > 30);
    // Three times the edge: about nine times the pixels.
    CHECK(large > 6 * small);
    CHECK(large < 12 * small);
    // Hidden, it leaves the grass.
    REQUIRE(decal->hide() == 0);
    match.draw(time);
    CHECK(CountRed(Around(match, x, y, 120)) == 0);
}

TEST_CASE("drawn effects: an assist circle from the scene's cache follows a marked place on the pitch")
{
    DrawnMatch match("effects_circle");
    AssistCircleCache* cache = match.scene.get_assist_circle_cache();
    REQUIRE(cache != nullptr);
    NiPointer<AssistCircle> circle = cache->Get(0.5f, 1.5f);
    REQUIRE(circle != nullptr);
    NiTriangles* ring = circle->GetNode();
    REQUIRE(ring != nullptr);
    NiNode* root = match.scene.get_scene_object()->get_node();
    match.look(kEye, kLookAt);

    const NiPoint3 first(12.0f, 20.0f, 0.0f), second(18.0f, 23.0f, 0.0f);
    // Eight places on the ring's middle (radius 1) around a centre.
    auto ring_pixels = [&](const NiPoint3& centre)
    {
        std::vector<Dx8Pixel> pixels;
        for (int i = 0; i < 8; ++i)
        {
            const float a = 0.785398f * static_cast<float>(i) + 0.2f;
            pixels.push_back(match.pixel_of(centre + NiPoint3(std::sin(a), std::cos(a), 0.0f)));
        }
        return pixels;
    };
    match.draw();
    const std::vector<Dx8Pixel> bare_first = ring_pixels(first), bare_second = ring_pixels(second);

    // The ring lies flat just above the grass at the marked place, drawn additively.
    root->AttachChild(ring);
    root->RefreshPropertyState();
    for (const NiPoint3& marked : {first, second})
    {
        CAPTURE(marked.x);
        ring->SetTranslate(marked + NiPoint3(0.0f, 0.0f, 0.02f));
        match.draw();
        const bool at_first = marked == first;
        CHECK(CountBrighter(bare_first, ring_pixels(first), 25) == (at_first ? 8 : 0));
        CHECK(CountBrighter(bare_second, ring_pixels(second), 25) == (at_first ? 0 : 8));
    }
    root->DetachChild(ring);
}

TEST_CASE("drawn effects: the ball's requested trail lays glowing sparks along its path, for three seconds")
{
    DrawnMatch match("effects_trail");
    float now = 5.0f;
    match.app.m_services.app_time = [&]() { return now; };
    c_game_ball& ball = *match.scene.get_ball();
    game_render_layer* effects = match.scene.get_ball_layer();
    match.look(kEye, kLookAt);

    // The ball flies 4 across at 1 high, placed each 50th of a second.
    const NiPoint3 from(13.0f, 20.0f, 1.0f), to(17.0f, 20.0f, 1.0f);
    int x0, y0, x1, y1;
    match.place_of(from, x0, y0);
    match.place_of(to, x1, y1);
    // The path's first half, which the ball has left when the trail is read back.
    const int left = std::max(0, std::min(x0, x1) - 20), right = (x0 + x1) / 2;
    const int top = std::max(0, std::min(y0, y1) - 60), bottom = std::min(479, std::max(y0, y1) + 60);
    auto path_pixels = [&]() { return match.screen.Read(left, top, right, bottom); };

    ball.set_position(from, 1.0f);
    match.draw(0.0f, effects);
    const std::vector<Dx8Pixel> before = path_pixels();
    CHECK(ball.get_trail()->GetLiveCount() == 0);

    ball.request_trail(true);
    for (int i = 0; i <= 10; ++i)
    {
        now += 0.02f;
        ball.set_position(from + (to - from) * (0.1f * static_cast<float>(i)), 1.0f);
        match.draw(0.0f, effects);
    }
    // About 40 steps of 0.1 along the path (the frame that starts the trail lays none).
    const unsigned int laid = ball.get_trail()->GetLiveCount();
    CHECK(laid >= 38);
    CHECK(laid <= 41);
    const int lit = CountBrighter(before, path_pixels(), 60);
    CAPTURE(lit);
    CHECK(lit > 50);

    // Three seconds on the trail stops and the request is answered; the ball lays no more.
    now += c_game_ball::kTrailSeconds;
    match.draw(0.0f, effects);
    CHECK_FALSE(ball.trail_requested());
    const unsigned int left_alive = ball.get_trail()->GetLiveCount();
    for (int i = 1; i <= 5; ++i)
    {
        now += 0.02f;
        ball.set_position(to + NiPoint3(0.4f * static_cast<float>(i), 0.0f, 0.0f), 1.0f);
        match.draw(0.0f, effects);
    }
    CHECK(ball.get_trail()->GetLiveCount() <= left_alive);
}
