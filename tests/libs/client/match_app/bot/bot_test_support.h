// The bot over a staged headless match: the local user's rig seen through a camera hanging
// straight above the centre spot, so a window pixel and a pitch point map both ways; the bot's
// clicks and keys go into the rig's input actions as the window's events would.
#pragma once

#include "libs/client/match_app/bot/c_game_auto_play.h"
#include "libs/client/match_app/bot/game_auto_play_owner.h"
#include "tests/libs/client/match_app/user/user_test_support.h"

#include <map>
#include <set>
#include <string>

class bot_rig : public user_rig, public game_auto_play_owner
{
public:
    static constexpr int kWidth = 1024, kHeight = 768;

    // The bot plays the user's side with the log file in the folder (none: no log file).
    explicit bot_rig(unsigned seed, const std::string& log_folder = std::string());

    // One frame: the match, the user's mode from the match, the input, the user, the bot.
    void frame(float step = 0.05f);
    // The lines the bot logged to its file so far.
    std::string log_text() const;

    // The camera over the pitch.
    NiPoint3 screen_to_pitch(int x, int y, bool clamp) override;
    NiPoint3 screen_to_direction(int x, int y) override;
    NiPoint3 camera_position() override { return camera; }
    bool ray_hits_ball(int x, int y) override;
    bool ray_hits_player(c_fb_player& player, int x, int y) override;

    // game_auto_play_owner
    float bot_engine_seconds() override { return engine_clock; }
    bool bot_world_to_screen(const NiPoint3& point, int& x, int& y) override;
    void bot_mouse_move(int x, int y) override
    {
        mouse_x = x;
        inputs.on_mouse_move(x, y);
    }
    void bot_button_down(int button, int x, int y) override;
    void bot_button_up(int button, int x, int y) override { inputs.on_button_up(x, y, button); }
    void bot_key_down(int key) override;
    void bot_key_up(int key) override;
    bool bot_key_held(int key) override { return keys_down.count(key) != 0; }
    bool bot_accepts_input() override { return true; }
    bool bot_can_play_card(float, int card_id, c_fb_player*) override { return playable.count(card_id) != 0; }
    bool bot_assist_circle(c_fb_player& player) override { return circles.count(player.get_id()) != 0; }
    bool bot_player_under(int x, int y) override;
    void bot_overlay(NiScreenTexture* texture, bool shown) override { overlay = shown ? texture : nullptr; }

    c_game_auto_play bot;
    std::string folder;
    NiPoint3 camera{0.0f, 0.0f, 40.0f};
    float focal = 280.0f;
    std::set<int> playable;
    std::set<int> circles;
    // Window columns a footballer covers from top to bottom (besides the rig's own footballers).
    std::set<int> covered_columns;
    std::vector<int> keys_pressed;
    std::vector<int> buttons_pressed;
    int mouse_x = -1;
    // The screen texture of the bot's overlay while shown.
    NiScreenTexture* overlay = nullptr;

private:
    bool ray_hits_sphere(int x, int y, const NiPoint3& centre, float radius);
};
