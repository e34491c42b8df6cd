// The stand-in match of the side tests with real AIs: the local side's players get the field
// or keeper AI the match would give them, and the match state, period kind and clock step are
// the test's to set.
#pragma once

#include "tests/libs/match_engine/support/team_test_support.h"

#include "libs/match_engine/ai/c_fb_keeper_ai.h"
#include "libs/match_engine/ai/c_fb_player_ai.h"

#include <string>
#include <vector>

class ai_match : public team_match
{
public:
    ai_match();
    std::unique_ptr<fb_player_ai> make_ai(int kind, c_fb_player& player) override;
    int get_state_at(float) override { return match_state; }
    int get_period_kind_at(float) override { return period_kind; }
    float last_clock_step() override { return step; }

    c_fb_player_ai* field_ai(int team_index, int slot);
    c_fb_keeper_ai* keeper_ai(int team_index);
    // Frames of both sides from `from` up to and including `to`.
    void run(float from, float to);
    // A still ball at p from t on, held by nobody.
    void lay_ball(float t, const NiPoint3& p);
    // The commands sent so far as "slot command start end to" lines (slots of either side).
    std::vector<std::string> sent_lines();

    int match_state = 5;
    int period_kind = 1;
    float step = 0.05f;
};
