// The HUD over our script (the menu tests' fixture) and a staged headless match: the rig is the
// game state the HUD asks, its statistics the record the match and the HUD count into, and the
// user's selected player a field player of team 0 who carries a move card.
#pragma once

#include "libs/client/match_app/hud/c_game_menu_hud.h"
#include "libs/client/match_app/hud/game_hud_owner.h"
#include "libs/client/states/c_m3d_state.h"
#include "libs/match_engine/stats/c_game_statistics.h"
#include "tests/libs/client/menus/menu_test_support.h"
#include "tests/libs/match_engine/match/match_stage.h"
#include "tests/libs/match_engine/support/match_test_cards.h"

#include <string>

// Our script with an edit: the first occurrence of `from` replaced by `to`.
std::string hud_script(const std::string& from = "", const std::string& to = "");

class hud_rig : public c_m3d_state, public game_hud_owner
{
public:
    static const int kMoveCard = 41;

    // With `match` the staged match is kicked off and carries the move card; without, the HUD
    // has no match (the script binding alone).
    explicit hud_rig(bool match = true);
    ~hud_rig();

    // Initialises the HUD over the script; its result.
    int init(const std::string& script);
    // One frame of the match and the HUD.
    void frame(float step = 0.05f);
    void run_until(float t);
    // Clicks the control of that id as the pointer does.
    void click(int id);
    std::string text_of(int id);
    bool visible(int id);

    c_settings_manager* hud_settings() override { return &fixture.settings; }
    c_sound_manager* hud_sounds() override { return nullptr; }
    c_fb_match* hud_match() override { return staged ? &m.match : nullptr; }
    bool hud_clock_ready() const override { return true; }
    float hud_time() const override { return m.now(); }
    float hud_last_step() const override { return m.clock.get_last_step(); }
    c_game_statistics* hud_statistics() override { return &statistics; }
    c_game_input_manager* hud_input() override { return nullptr; }
    int hud_user_team() const override { return 0; }
    c_fb_player* hud_selected_player(float) override { return selected; }
    void hud_select_player(float, int player_id) override { selected = m.match.get_player(player_id); }
    void hud_reset_cursor() override {}
    void hud_aim_cursor(const char*, int, float) override {}
    void hud_clear_action_decal() override {}
    bool hud_project(const NiPoint3&, int& x, int& y) override
    {
        x = 500;
        y = 300;
        return true;
    }
    bool hud_ask_quit() override { return ++quit_asks > 0; }

    MenuFixture fixture;
    match_test_cards cards;
    c_game_statistics statistics;
    staged_match m;
    c_game_menu_hud hud;
    c_fb_player* selected = nullptr;
    bool staged;
    int quit_asks = 0;
};
