/*
 * Runs a staged match for bot tests and projects between pitch and window through a camera looking
 * straight down. Each frame steps match, input, user and bot in turn; the bot calls back through
 * the owner methods, which feed the rig's input actions and record its presses for the tests.
 */
#include "tests/libs/client/match_app/bot/bot_test_support.h"

#include <doctest/doctest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace
{
const float kCentreX = bot_rig::kWidth * 0.5f, kCentreY = bot_rig::kHeight * 0.5f;
} // namespace

bot_rig::bot_rig(unsigned seed, const std::string& log_folder)
    : folder(log_folder)
{
    auto_play_switches switches;
    switches.on = true;
    switches.log_file = !folder.empty();
    bot.set_owner(this);
    bot.set_switches(switches);
    bot.seed(seed);
    bot.log_sink().set_folder(folder);
}

void bot_rig::frame(float step)
{
    // The match steps first because the rest read its new time and mode. A negative mode leaves
    // the user's mode as it was.
    m.frame(step);
    engine_clock += step;
    if (m.user.mode >= 0)
        user.set_mode(m.user.mode);
    REQUIRE(inputs.update(m.now()) == 0);
    user.update(m.now());
    bot.update(m.now(), user);
}

std::string bot_rig::log_text() const
{
    std::ifstream in(const_cast<bot_rig*>(this)->bot.log_sink().file_name(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

NiPoint3 bot_rig::screen_to_direction(int x, int y)
{
    // Not unit length: z stays -1 so that callers can scale by height. Window y grows downwards,
    // hence the sign change.
    return NiPoint3((static_cast<float>(x) - kCentreX) / focal, -(static_cast<float>(y) - kCentreY) / focal, -1.0f);
}

NiPoint3 bot_rig::screen_to_pitch(int x, int y, bool clamp)
{
    last_clamp = clamp;
    const NiPoint3 d = screen_to_direction(x, y);
    // With z at -1, scaling by the camera's height lands on z = 0. Column 792 gives (792 - 512) /
    // 280 = 1, so from height 40 the point is at camera.x + 40.
    return NiPoint3(camera.x + d.x * camera.z, camera.y + d.y * camera.z, 0.0f);
}

bool bot_rig::bot_world_to_screen(const NiPoint3& point, int& x, int& y)
{
    const float depth = camera.z - point.z;
    // A point level with the camera or above it has no projection; this also avoids a division by
    // zero.
    if (depth <= 0.00001f)
        return false;
    const float sx = kCentreX + focal * (point.x - camera.x) / depth;
    const float sy = kCentreY - focal * (point.y - camera.y) / depth;
    if (sx < 0.0f || sy < 0.0f || sx >= kWidth || sy >= kHeight)
        return false;
    x = static_cast<int>(std::lround(sx));
    y = static_cast<int>(std::lround(sy));
    return true;
}

bool bot_rig::ray_hits_sphere(int x, int y, const NiPoint3& centre, float radius)
{
    NiPoint3 d = screen_to_direction(x, y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Unit length makes the dot product below a distance along the ray, which gives the point
    // nearest the centre.
    d = d * (1.0f / length);
    const NiPoint3 to = centre - camera;
    const float along = to.x * d.x + to.y * d.y + to.z * d.z;
    const NiPoint3 nearest = camera + d * along - centre;
    return nearest.x * nearest.x + nearest.y * nearest.y + nearest.z * nearest.z <= radius * radius;
}

bool bot_rig::ray_hits_ball(int x, int y)
{
    return ray_hits_sphere(x, y, m.match.ball().get_position_at(m.now()), 0.3f);
}

bool bot_rig::ray_hits_player(c_fb_player& player, int x, int y)
{
    // Centre 0.9 up with radius 0.9 covers heights 0 to 1.8 above the player's position.
    return ray_hits_sphere(x, y, player.get_position_at(m.now()) + NiPoint3(0.0f, 0.0f, 0.9f), 0.9f);
}

void bot_rig::bot_button_down(int button, int x, int y)
{
    buttons_pressed.push_back(button);
    inputs.on_button_down(x, y, button);
}

void bot_rig::bot_key_down(int key)
{
    keys_pressed.push_back(key);
    inputs.on_key_down(key);
}

void bot_rig::bot_key_up(int key)
{
    inputs.on_key_up(key);
    user.on_key_up(key);
}

bool bot_rig::bot_player_under(int x, int y)
{
    if (covered_columns.count(x) != 0)
        return true;
    for (int side = 0; side < 2; ++side)
        for (int i = 1; i <= 10; ++i)
            if (c_fb_player* p = team(side).get_player(i))
                if (ray_hits_player(*p, x, y))
                    return true;
    return false;
}
