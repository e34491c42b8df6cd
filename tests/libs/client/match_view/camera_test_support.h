// Helpers of the match camera tests: a game clock stepped by the test, an owner whose ball
// the test moves, a recording ground decal and the camera settings file in a data folder.
#pragma once

#include "libs/client/match_view/camera/game_camera_owner.h"
#include "libs/match_engine/clock/c_clock_sample_link.h"
#include "libs/match_engine/sim/fb_stepped_clock.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "tests/libs/match_engine/match_test_support.h"

#include <functional>
#include <string>
#include <vector>

// A started clock at speed 1 whose real time the test sets; step() advances it.
class camera_test_clock : public c_clock_sample_link
{
public:
    camera_test_clock();
    bool is_link_initialized() const override { return true; }
    void send_clock_sample(float, float) override {}
    // Advances real (and game) time by dt.
    void step(float dt);
    fb_stepped_clock clock;

private:
    fb_match_context m_context;
};

class camera_test_decal : public game_camera_decal
{
public:
    void set_texture(const char* file_name, unsigned int flags) override
    {
        texture = file_name;
        texture_flags = flags;
    }
    void set_scale(float s) override { scale = s; }
    void set_position(const NiPoint3& p) override { position = p; }
    void hide() override { ++hidden; }
    std::string texture;
    unsigned int texture_flags = 0;
    float scale = 0.0f;
    NiPoint3 position = NiPoint3(0.0f, 0.0f, 0.0f);
    int hidden = 0;
};

// An owner without a match: the ball where the test puts it, goals on y = +-50, the settings
// from its data folder.
class camera_test_owner : public game_camera_owner
{
public:
    explicit camera_test_owner(const char* folder_name)
        : data(folder_name)
    {
    }

    c_fb_match* get_match() override { return nullptr; }
    c_game_clock* get_clock() override { return &time.clock; }
    fb_data_source get_data_source() override { return data.source(); }
    c_fb_player* get_selected_player(float) override { return nullptr; }
    bool get_action_position(int, float&, float&) override { return false; }
    game_camera_decal* get_ground_decal(int index) override { return index == 3 && has_decal ? &decal : nullptr; }
    const xni_services* get_services() override { return nullptr; }
    NiPoint3 get_ball_position(float t) override { return ball ? ball(t) : NiPoint3(0.0f, 0.0f, 0.11f); }
    float get_goal_line_y(int goal) override { return goal == 0 ? 50.0f : -50.0f; }

    // Writes "Camera.ini" (scrambled, as the game reads it) into the data folder.
    void write_settings(const std::string& text) const { data.write("Camera.ini", text); }

    match_data_folder data;
    camera_test_clock time;
    camera_test_decal decal;
    bool has_decal = true;
    std::function<NiPoint3(float)> ball;
};

// "Camera.ini" with a section for every behaviour: each path camera a path of its own.
std::string camera_test_settings();

// True when the points agree within the tolerance in every coordinate.
bool near_point(const NiPoint3& a, const NiPoint3& b, float tolerance = 1e-4f);
std::string describe_point(const NiPoint3& p);
