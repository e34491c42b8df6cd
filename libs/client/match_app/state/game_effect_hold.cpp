/*
 * Freezes the presented time at a chosen match moment and writes screen points of it for an
 * outside reader. All control runs through shown_time, called once per match frame: it asks starts
 * about each kind not yet done, keeps the running one in m_holding, then settles, writes and
 * finally calls end. starts leaves the circle's footballer and radii in members that keep_circle,
 * write and end rely on, so it has to succeed before they run. One hold runs at a time, and done
 * keeps a kind from being held twice.
 */
#include "libs/client/match_app/state/game_effect_hold.h"

#include "libs/client/match_app/state/c_game_state.h"
#include "libs/client/match_app/state/game_view_hold.h"
#include "libs/foundation/platform/NiSystem.h"

#include <cstdlib>

namespace
{
const char* const kFiles[] = {"circle_hold.txt", "trail_hold.txt"};
const char* const kCircleOffFile = "circle_off_hold.txt";
// Wall-clock seconds a phase of the hold stays when nobody says it has read it, and frames
// before its file is first written.
const float kPhaseSeconds = 20.0f;
const int kSettleFrames = 10;
// Sparks the trail has laid before its moment is held.
const unsigned int kLaidSparks = 12;

// A point that pitch_to_screen does not place gets no line, so the indices in the file may have
// gaps and pairs must be matched by index.
void write_point(std::FILE* file, c_game_camera& camera, const char* what, int index, const NiPoint3& point)
{
    int x = 0, y = 0;
    if (camera.pitch_to_screen(point, x, y) == 1)
        std::fprintf(file, "%s %d %d %d\n", what, index, x, y);
}
bool phase_over(const char* file, float since)
{
    return ClockSeconds() - since >= kPhaseSeconds || game_hold_taken(file);
}

// Whether a point of the screen lies clear of every footballer's figure in view, so that what
// is drawn there can be read back.
bool clear_of_figures(c_game_state& state, float t, int x, int y)
{
    // The blocked box round a figure's screen point reaches less than 24 to either side, and in y
    // from fy - 34 to fy + 44, edges excluded. With a figure at (100, 200), the point (123, 167)
    // is blocked and (124, 200) is clear.
    for (int i = 0; i < c_game_scene::kPlayers; ++i)
    {
        int fx = 0, fy = 0;
        if (game_footballer_on_screen(state, i, t, fx, fy) && std::abs(fx - x) < 24 && y > fy - 34 &&
            y < fy + 44)
            return false;
    }
    return true;
}
} // namespace

float game_effect_hold::shown_time(c_game_state& state, float t, float shown)
{
    // When the view hold already shows another time, its answer passes through and a hold running
    // here makes no progress, its frame count included.
    if (!m_on || shown != t)
        return shown;
    if (m_holding < 0)
    {
        // The circle is tried before the trail, and the loop stops at the first kind that starts.
        for (int which = 0; which < KINDS && m_holding < 0; ++which)
            if (!m_holds[which].done && starts(state, which, t))
            {
                m_holding = which;
                m_holds[which].at = t;
                m_holds[which].since = ClockSeconds();
                game_forget_hold_taken(kFiles[which]);
                if (which == CIRCLE)
                    game_forget_hold_taken(kCircleOffFile);
                // These two holds are given back in end, so a hold must finish there and not by
                // resetting m_holding alone.
                state.camera_link().hold(true);
                if (which == TRAIL)
                    state.scene().get_ball()->hold_effects(true);
            }
        if (m_holding < 0)
            return t;
    }
    hold& h = m_holds[m_holding];
    // With ten frames counted, write has run at least once on the first file before this phase can
    // be left. Clock and frame count then restart, so the picture without the circle gets its own
    // settling time and its own 20 s.
    if (m_holding == CIRCLE && !m_circle_off_phase && h.frames >= kSettleFrames &&
        phase_over(kFiles[CIRCLE], h.since))
    {
        m_circle_off_phase = true;
        h.since = ClockSeconds();
        h.frames = 0;
    }
    if (m_holding == CIRCLE)
        keep_circle(state, !m_circle_off_phase);
    // m_circle_off_phase stays set after the circle hold has ended, so the kind is checked as
    // well; otherwise a later trail hold would write to the circle's file.
    const char* file = m_circle_off_phase && m_holding == CIRCLE ? kCircleOffFile : kFiles[m_holding];
    // Frames 1 to 9 write nothing, and the tenth writes first.
    if (++h.frames >= kSettleFrames)
        write(state, m_holding, file);
    // Strictly more than the settle count: the tenth frame writes, and the eleventh is the
    // earliest that can end the hold. The circle hold ends only from its second phase. Returning t
    // lets the picture jump to the running match time.
    if ((m_holding == TRAIL || m_circle_off_phase) && h.frames > kSettleFrames && phase_over(file, h.since))
    {
        end(state, m_holding);
        return t;
    }
    return h.at;
}

bool game_effect_hold::starts(c_game_state& state, int which, float t)
{
    // In open play, where the match camera follows the game (a restart's or a break's camera
    // may look elsewhere).
    if (state.match().get_state_at(t) != MATCH_STATE_PLAY)
        return false;
    c_game_camera& camera = state.camera();
    if (which == TRAIL)
    {
        c_game_ball* ball = state.scene().get_ball();
        const NiSimpleParticleSystem* trail = ball ? ball->get_trail() : nullptr;
        int x = 0, y = 0;
        // trail is null whenever ball is, so testing it first covers both. pitch_to_screen must
        // come before clear_of_figures because it fills x and y.
        return trail && ball->trail_requested() && ball->get_trail_spawner()->GetMode() == 0 &&
               trail->GetLiveCount() >= kLaidSparks &&
               camera.pitch_to_screen(state.match().get_ball()->get_position_at(t), x, y) == 1 &&
               clear_of_figures(state, t, x, y);
    }
    c_game_player_core* footballers = state.scene().get_footballers();
    for (int i = 0; i < c_game_scene::kPlayers; ++i)
    {
        const c_game_player* shown = state.scene().get_player(i);
        const AssistCircle* circle = shown ? shown->get_assist_circle() : nullptr;
        int x = 0, y = 0;
        if (circle && circle->GetNode() && footballers[i].is_visible() &&
            camera.pitch_to_screen(footballers[i].get_position_at(t), x, y) == 1)
        {
            // The lowest-numbered footballer that qualifies wins. The radii are copied now because
            // the match may remove the circle during the hold.
            m_circle_index = i;
            m_circle_inner = circle->GetInner();
            m_circle_outer = circle->GetOuter();
            return true;
        }
    }
    return false;
}

// Runs before write in each frame of the circle hold. Having to put the circle back means the
// match removed it, and m_circle_taken_away remembers that for end.
void game_effect_hold::keep_circle(c_game_state& state, bool shown)
{
    c_game_player* footballer = state.scene().get_player(m_circle_index);
    if (!footballer)
        return;
    if (shown && !footballer->get_assist_circle())
    {
        footballer->set_assist_circle(m_circle_inner, m_circle_outer);
        m_circle_taken_away = true;
    }
    // Repeated each frame, so a circle the match sets again during this phase is cleared too.
    if (!shown)
        footballer->set_assist_circle(0.0f, 0.0f);
}

void game_effect_hold::end(c_game_state& state, int which)
{
    // The circle comes back only if keep_circle never had to replace it; one the match itself
    // dropped stays off.
    if (which == CIRCLE && !m_circle_taken_away)
        state.scene().get_player(m_circle_index)->set_assist_circle(m_circle_inner, m_circle_outer);
    m_holds[which].done = true;
    m_holding = -1;
    state.camera_link().hold(false);
    if (which == TRAIL)
        state.scene().get_ball()->hold_effects(false);
}

// Positions are taken at the held moment, not at the current match time, so rewriting the file
// each frame describes the same scene.
void game_effect_hold::write(c_game_state& state, int which, const char* name)
{
    const float at = m_holds[which].at;
    game_replace_file(name, [&](std::FILE* file) {
        std::fprintf(file, "time %.3f\n", static_cast<double>(at));
        game_write_shown_match(file, state, at);
        c_game_camera& camera = state.camera();
        if (which == CIRCLE)
        {
            const float inner = m_circle_inner, outer = m_circle_outer;
            std::fprintf(file, "circle %d %.2f %.2f\n", m_circle_index, static_cast<double>(inner),
                         static_cast<double>(outer));
            // Across the pitch (the same band of the mown grass): inside the hole halfway to the
            // inner radius, and on the ring two metres past it, each side, three rows.
            const NiPoint3 middle = state.scene().get_footballers()[m_circle_index].get_position_at(at);
            // Points with the same k share their y, so each hole is compared with the ring point
            // in its own row. With the middle at (10, 5) and inner 4, k = 0 gives the hole (8, 4)
            // and the ring (4, 4).
            int k = 0;
            for (const float side : {-1.0f, 1.0f})
                for (const float row : {-0.25f, 0.0f, 0.25f})
                {
                    const float dy = row * inner;
                    write_point(file, camera, "hole", k, NiPoint3(middle.x + side * 0.5f * inner, middle.y + dy, 0.0f));
                    write_point(file, camera, "ring", k, NiPoint3(middle.x + side * (inner + 2.0f), middle.y + dy, 0.0f));
                    ++k;
                }
            return;
        }
        // Spark positions are relative to the trail's geometry, so its world transform is applied
        // before projecting.
        const NiSimpleParticleSystem* trail = state.scene().get_ball()->get_trail();
        const NiTransform& world = trail->GetGeometry()->GetWorldTransform();
        for (unsigned int i = 0; i < trail->GetLiveCount(); ++i)
            write_point(file, camera, "spark", static_cast<int>(i), world * trail->GetLive(i)->m_kPosition);
    });
}
