#include "libs/client/match_app/state/game_view_hold.h"

#include "libs/client/match_app/state/c_game_state.h"
#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/platform/NiSystem.h"

#include <cstdio>

namespace
{
const char* const kHoldFile = "view_hold.txt";
// Wall-clock seconds the picture stays on the held moment when nobody says it was taken, and
// frames before the file is first written. The file is written anew each frame after: the
// other side's commands for the held moment may still come in and move what the picture shows.
const float kHoldSeconds = 20.0f;
const int kSettleFrames = 10;
} // namespace

float game_view_hold::shown_time(c_game_state& state, float t)
{
    // The clock starts again at nought when both sides are in: time spent waiting for the other
    // side before it is not the match's.
    if (m_at < 0.0f || m_done || t < m_at || state.match().get_current_state() == MATCH_STATE_CONNECTING)
        return t;
    const float now = ClockSeconds();
    if (m_held_since < 0.0f)
    {
        // The camera stays as the held moment has it: the match's later whistles would move it.
        m_held_since = now;
        state.camera_link().hold(true);
        game_forget_hold_taken(kHoldFile);
    }
    if (++m_frames >= kSettleFrames)
        write(state);
    if (now - m_held_since >= kHoldSeconds || (m_frames > kSettleFrames && game_hold_taken(kHoldFile)))
    {
        m_done = true;
        state.camera_link().hold(false);
        return t;
    }
    return m_at;
}

void game_view_hold::write(c_game_state& state)
{
    game_replace_file(kHoldFile, [&](std::FILE* file) {
        std::fprintf(file, "time %.3f\n", static_cast<double>(m_at));
        // The camera's behaviour, place and look-at point: what a reader of an odd picture asks first.
        c_game_camera& camera = state.camera();
        if (c_xni_camera* shown = camera.get_xni_camera())
        {
            const NiPoint3& p = shown->get_position();
            const NiPoint3& aim = shown->get_target();
            std::fprintf(file, "camera %d %.2f %.2f %.2f %.2f %.2f %.2f\n", camera.get_current_id(),
                         static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
                         static_cast<double>(aim.x), static_cast<double>(aim.y), static_cast<double>(aim.z));
        }
        game_write_shown_match(file, state, m_at);
        // The ball's place at the held moment and now, shown or not.
        const float now = state.clock().get_game_time();
        for (const float at : {m_at, now})
        {
            const NiPoint3 ball = state.match().get_ball()->get_position_at(at);
            std::fprintf(file, "ball_at %.3f %.2f %.2f %.2f\n", static_cast<double>(at), static_cast<double>(ball.x),
                         static_cast<double>(ball.y), static_cast<double>(ball.z));
        }
    });
}

namespace
{
bool shown_at(c_game_camera& camera, const NiPoint3& point, int& x, int& y)
{
    return camera.pitch_to_screen(point, x, y) == 1;
}
} // namespace

void game_write_shown_match(std::FILE* file, c_game_state& state, float t)
{
    c_game_camera& camera = state.camera();
    c_game_player_core* footballers = state.scene().get_footballers();
    int x = 0, y = 0;
    for (int i = 0; i < c_game_scene::kPlayers; ++i)
    {
        if (!game_footballer_on_screen(state, i, t, x, y))
            continue;
        c_game_player_core& one = footballers[i];
        const NiPoint3 at = one.get_position_at(t);
        const char* animation = one.get_animations() ? one.get_animations()->name_of(one.get_animation_id_at(t)) : "";
        c_game_player* shown = state.scene().get_player(i);
        std::fprintf(file, "footballer %d %d %d %d %s %d %.2f %.2f %d\n", i, x, y, i / 14,
                     animation && *animation ? animation : "-", shown && shown->is_in_view() ? 1 : 0,
                     static_cast<double>(at.x), static_cast<double>(at.y), i % 14);
    }
    const NiPoint3 ball = state.match().get_ball()->get_position_at(t);
    if (shown_at(camera, ball, x, y))
        std::fprintf(file, "ball 0 %d %d %.3f %.3f %.3f\n", x, y, static_cast<double>(ball.x),
                     static_cast<double>(ball.y), static_cast<double>(ball.z));
    // The ball's shadow lies on the ground under it.
    if (shown_at(camera, NiPoint3(ball.x, ball.y, 0.0f), x, y))
        std::fprintf(file, "shadow 0 %d %d\n", x, y);
}

bool game_footballer_on_screen(c_game_state& state, int index, float t, int& x, int& y)
{
    c_game_player_core& one = state.scene().get_footballers()[index];
    return one.is_visible() && shown_at(state.camera(), one.get_position_at(t) + NiPoint3(0.0f, 0.0f, 1.0f), x, y);
}

namespace
{
std::string taken_name(const char* name)
{
    return std::string(name) + ".taken";
}
} // namespace

bool game_hold_taken(const char* name)
{
    return QNVFileExists(QNVString(taken_name(name).c_str()));
}

void game_forget_hold_taken(const char* name)
{
    std::remove(taken_name(name).c_str());
}
