// Benchmark of the ball's flight: 1,000,000 launches from a table of starts and velocities
// at the goals and across the pitch, each computed into its full chain of segments with its
// contacts and sounds; prints the launches per second and the segments written.
#include "libs/match_engine/ball/c_fb_ball.h"
#include "libs/match_engine/objects/fb_ball_settings.h"
#include "libs/match_engine/field/c_fb_field.h"
#include "libs/match_engine/objects/fb_data_source.h"
#include "libs/match_engine/timeline/fb_match_context.h"

#include "libs/foundation/tables/QNVIniFile.h"

#include <chrono>
#include <cstdio>

namespace
{
typedef std::chrono::steady_clock Clock;

const int kLaunches = 1000000;

// A match of one ball on the usual pitch, without players, network or sound.
class bench_match : public fb_ball_match
{
public:
    bench_match()
    {
        QNVIniFile ini;
        pitch.apply_settings(ini);
        const float centre_x = pitch.min_x + pitch.size.x / 2.0f;
        pitch.goal(0).set_up(0, NiPoint3(centre_x, pitch.max_y, 0.0f), pitch.goal_size, pitch.penalty_area.x,
                             pitch.penalty_area.y, pitch.penalty_spot, pitch.goal_thickness);
        pitch.goal(1).set_up(1, NiPoint3(centre_x, pitch.min_y, 0.0f), pitch.goal_size, pitch.penalty_area.x,
                             pitch.penalty_area.y, pitch.penalty_spot, pitch.goal_thickness);
    }
    fb_match_context& context() override { return match_context; }
    const fb_data_source& data_source() const override { return source; }
    c_fb_field& field() override { return pitch; }
    fb_sound_output* sound() override { return nullptr; }
    const fb_ball_holder* find_player(int) const override { return nullptr; }
    bool is_local_team_player(int) const override { return false; }
    bool local_controls_team0() const override { return true; }
    bool send_ball_owner(int, float) override { return false; }

    fb_match_context match_context;
    fb_data_source source;
    c_fb_field pitch;
};

struct launch
{
    NiPoint3 start;
    NiPoint3 velocity;
};

const launch kLaunchTable[] = {
    {{-3.6f, 40.0f, 2.0f}, {0.0f, 20.0f, 0.0f}},  // post
    {{0.0f, 40.0f, 3.606f}, {0.0f, 20.0f, 0.0f}}, // crossbar
    {{0.0f, 40.0f, 2.0f}, {0.0f, 30.0f, 0.0f}},   // back net
    {{-10.0f, 51.0f, 1.5f}, {20.0f, 0.0f, 0.0f}}, // side net
    {{0.0f, 45.0f, 6.0f}, {0.0f, 6.0f, 0.0f}},    // roof
    {{0.0f, 45.0f, 0.11f}, {0.0f, 10.0f, 0.0f}},  // rolling shot
    {{20.0f, 45.0f, 0.11f}, {0.0f, 20.0f, 0.0f}}, // over the end line
    {{0.0f, 0.0f, 0.11f}, {6.0f, -14.0f, 9.0f}},  // long ball
};
const int kTableSize = sizeof(kLaunchTable) / sizeof(kLaunchTable[0]);
} // namespace

int main()
{
    bench_match match;
    fb_match_context& context = match.context();
    context.ball_config.ground_resistance = 2.0f;
    c_fb_ball ball;
    // Without a settings file init stops early (and logs it); the benchmark then makes the
    // timelines itself and keeps the settings above.
    ball.init(&match, nullptr);
    if (!ball.is_initialized())
    {
        ball.positions().init(context, 0, "ball_position", KF_TYPE_BALL_POSITION, 1);
        ball.commands().init(context, 0, "ball_command", KF_TYPE_BALL_COMMAND, 0);
        ball.sounds().init(context, 0, "ball_sound", KF_TYPE_INT_STATE, 0);
        ball.owners().init(context, 0, "ball_owner", KF_TYPE_INT_STATE, 1);
        ball.effect_states().init(context, 0, "effect state", KF_TYPE_INT_STATE, 1);
        ball.debug.state = 1;
    }
    long long segments = 0;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kLaunches; ++i)
    {
        const launch& l = kLaunchTable[i % kTableSize];
        const float nudge = static_cast<float>(i % 97) * 0.001f;
        ball.compute_flight(0.0f, 7, l.start, l.velocity + NiPoint3(nudge, 0.0f, 0.0f),
                            NiPoint3(0.0f, 0.0f, 0.0f));
        segments += ball.positions().count();
        ball.positions().clear();
        ball.sounds().clear();
        ball.owners().clear();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("ballflight: %d launches in %.3f s, %.0f launches per second, %.2f segments per "
                "launch\n",
                kLaunches, seconds, kLaunches / seconds, static_cast<double>(segments) / kLaunches);
    return 0;
}
