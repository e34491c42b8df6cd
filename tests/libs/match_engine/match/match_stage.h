// A headless match whose camera and sounds are recorded: the camera keeps every selection with
// its points and stands where a test puts it, the sound keeps every sample played. The match is
// initialised by init(), so a test may change the set-up first.
#pragma once

#include "tests/libs/match_engine/ball/ball_test_support.h"
#include "tests/libs/match_engine/support/match_test_fakes.h"

#include <string>
#include <vector>

class recording_camera : public fb_match_camera
{
public:
    enum kind
    {
        PLAIN,
        USER,
        AT,
        LOOKING,
        WITH_POINTS,
    };
    struct selection
    {
        int behaviour;
        int how;
        NiPoint3 point;
        NiPoint3 direction; // the target for LOOKING
        NiPoint3 other;
    };

    void select_behaviour(int b) override { add(b, PLAIN); }
    void select_user_behaviour() override { add(CT_USER_DEFAULT, USER); }
    void set_user_behaviour(int) override {}
    void select_behaviour_at(int b, const NiPoint3& point, const NiPoint3& direction) override
    {
        add(b, AT, point, direction);
    }
    void select_behaviour_looking(int b, const NiPoint3& point, const NiPoint3& target) override
    {
        add(b, LOOKING, point, target);
    }
    void select_behaviour_with_points(int b, const NiPoint3& point, const NiPoint3& direction,
                                      const NiPoint3& other) override
    {
        add(b, WITH_POINTS, point, direction, other);
    }
    void set_pitch(float, float, float, float) override {}
    bool is_initialized() const override { return ready; }
    bool get_position(NiPoint3& at) const override
    {
        at = position;
        return placed;
    }

    // The behaviour of the last selection, -1 before any.
    int current() const { return selections.empty() ? -1 : selections.back().behaviour; }

    std::vector<selection> selections;
    bool ready = true;
    bool placed = false;
    NiPoint3 position;

private:
    void add(int b, int how, const NiPoint3& point = NiPoint3(0.0f, 0.0f, 0.0f),
             const NiPoint3& direction = NiPoint3(0.0f, 0.0f, 0.0f),
             const NiPoint3& other = NiPoint3(0.0f, 0.0f, 0.0f))
    {
        selections.push_back({b, how, point, direction, other});
    }
};

class staged_match
{
public:
    // The [Match] section of the headless match (a 40 s match, short states).
    explicit staged_match(int user_team = 0);
    ~staged_match();

    // Initialises and resets the match with the set-up; the init's result.
    int init();
    // Begins the match as the game state does and starts the script at once: ENTER_FIELD
    // from 0, KICK_OFF from 2, PLAY from 3 to 23, END_PERIOD from 23.
    void kick_off();
    void frame(float step = 0.05f);
    void run_until(float t, float step = 0.05f);
    float now() const { return clock.get_game_time(); }
    // How often the whistle file was played.
    int whistles(const char* file) const;

    // First: the footballers, clock and match use it until they are destroyed.
    fb_match_context context;
    match_data_folder data;
    c_fb_animation_table animations;
    c_game_player_core footballers[28];
    fake_user user;
    recording_camera camera;
    fake_network net;
    fake_player_network player_net;
    fake_application app;
    recording_sound sound;
    quiet_link link;
    manual_match_clock clock;
    c_fb_match match;
    fb_match_setup setup;
};
