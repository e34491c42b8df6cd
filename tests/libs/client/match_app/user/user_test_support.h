// A local user over a staged headless match: the owner's screen side is a table the test fills
// (which footballers and whether the ball lie under the pointer, where a window point meets the
// pitch), the decals hang under an empty scene object, the input actions run on a test clock.
#pragma once

#include "libs/client/engines/scene/c_m3d_object.h"
#include "libs/client/match_app/input/c_game_input_manager.h"
#include "libs/client/match_app/user/c_game_user.h"
#include "libs/client/match_app/user/game_user_owner.h"
#include "libs/client/match_view/decals/c_game_ground_decal.h"
#include "libs/match_engine/protocol/c_game_opponent.h"
#include "tests/libs/client/match_view/scene_test_support.h"
#include "tests/libs/match_engine/match/match_stage.h"

#include <set>
#include <string>
#include <vector>

class user_rig : public game_user_owner, public fb_opponent_owner
{
public:
    // Kicks the staged match off and runs it into PLAY; the user plays team 0.
    user_rig();
    ~user_rig();

    // One frame: the match, then the input actions and the user at the new time.
    void frame(float step = 0.05f);
    float now() const { return m.now(); }
    c_fb_team& team(int index) { return *m.match.get_team(index); }
    // Puts the ball at the player's feet from the next frame on (run until it holds).
    void give_ball(c_fb_player& player);

    // game_user_owner
    bool camera_ready() const override { return camera_up; }
    bool network_ready() const override { return network_up; }
    bool gui_ready() const override { return gui_up; }
    c_fb_match* user_match() override { return &m.match; }
    c_game_input_manager* input() override { return &inputs; }
    c_game_ground_decal* ground_decal(int index) override;
    int keyboard_language() const override { return language; }
    bool input_locked() const override { return locked; }
    float game_time() const override { return m.now(); }
    NiPoint3 screen_to_pitch(int x, int y, bool clamp) override;
    NiPoint3 screen_to_direction(int, int) override { return direction; }
    NiPoint3 camera_position() override { return eye; }
    void next_user_camera() override { ++camera_switches; }
    bool ray_hits_ball(int, int) override { return ball_hit; }
    bool ray_hits_player(c_fb_player& player, int, int) override { return hit_ids.count(player.get_id()) != 0; }
    bool has_pointer_image(const char*) override { return true; }
    void set_pointer_image(const char* file_name, float, float) override { pointer_images.push_back(file_name); }
    void set_default_pointer() override {}
    void show_pointer(bool on) override { pointer_shown = on; }
    void print_screen(int x, int y, const char* text) override;
    void set_assist_circle(c_fb_player& player, float inner, float outer) override
    {
        circles.push_back(std::to_string(player.get_id()) + " " + std::to_string(inner) + " " + std::to_string(outer));
    }

    // fb_opponent_owner
    c_fb_match* opponent_match() override { return &m.match; }

    MatchSceneFiles files;
    SceneAppStandIn app;
    c_m3d_object parent;
    c_game_ground_decal decals[7];
    staged_match m;
    game_input_activity activity;
    c_game_input_manager inputs;
    c_game_opponent opponent;
    c_game_user user;
    float engine_clock = 100.0f;
    std::set<int> keys_down;

    bool camera_up = true, network_up = true, gui_up = true, decals_up = true, locked = false;
    int language = 9;
    NiPoint3 pitch_point{0.0f, 0.0f, 0.0f};
    bool last_clamp = false;
    NiPoint3 direction{0.0f, 1.0f, 0.0f};
    NiPoint3 eye{0.0f, 0.0f, 5.0f};
    bool ball_hit = false;
    std::set<int> hit_ids;
    std::vector<std::string> pointer_images;
    bool pointer_shown = false;
    int camera_switches = 0;
    std::vector<std::string> printed;
    // The assist circles set: "<player id> <inner> <outer>".
    std::vector<std::string> circles;
};
