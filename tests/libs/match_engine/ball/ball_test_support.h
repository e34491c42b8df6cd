// A ball on a real field inside a stand-in match, with a match context of its own, that records
// what the ball plays and sends.
#pragma once

#include "tests/libs/match_engine/match_test_support.h"

#include "libs/match_engine/ball/c_fb_ball.h"
#include "libs/match_engine/field/c_fb_field.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/sound/fb_sound_output.h"

#include <map>
#include <string>
#include <vector>

class recording_sound : public fb_sound_output
{
public:
    int add_sample(const char* file_name) override;
    float sample_length(int index) override;
    int play(int index) override;
    int play_with_volume(int index, float volume_percent, bool loop) override;
    void set_channel_volume(int index, int channel, float volume_percent) override;
    void stop_channel(int index, int channel) override;
    void stop_sample(int index) override;

    std::vector<std::string> files; // by sample index
    std::vector<std::string> calls; // "play <file>", "loop <file> 30", ...
    std::map<std::string, float> lengths;

private:
    std::string file_of(int index) const;
};

class fixed_holder : public fb_ball_holder
{
public:
    explicit fixed_holder(const NiPoint3& at)
        : position(at)
    {
    }
    NiPoint3 ball_hold_position_at(float) const override { return position; }
    NiPoint3 position;
};

struct ball_send
{
    int player_id;
    float t;
};

// Players 1-3 play in team 0, 11-13 in team 1.
class stand_in_match : public fb_ball_match
{
public:
    stand_in_match();
    fb_match_context& context() override { return match_context; }
    const fb_data_source& data_source() const override { return data.source(); }
    c_fb_field& field() override { return pitch; }
    fb_sound_output* sound() override { return &sounds; }
    const fb_ball_holder* find_player(int player_id) const override;
    bool is_local_team_player(int player_id) const override;
    bool local_controls_team0() const override { return local_team == 0; }
    bool send_ball_owner(int player_id, float t) override;
    bool find_ball_texture(std::string& path) override
    {
        path = ball_texture;
        return !ball_texture.empty();
    }

    fb_match_context match_context;
    match_data_folder data;
    c_fb_field pitch;
    recording_sound sounds;
    std::map<int, fixed_holder> players;
    int local_team = 0;
    bool network = true;
    // The schedule's ball texture; empty: none.
    std::string ball_texture;
    std::vector<ball_send> sent;
};

struct ball_fixture
{
    ball_fixture();
    ~ball_fixture();
    stand_in_match match;
    c_fb_ball ball;
};

// The sound numbers of the ball's sound records, oldest first, with their times.
struct sound_record
{
    int sound;
    float t;
};
std::vector<sound_record> sound_records(c_fb_ball& ball);
