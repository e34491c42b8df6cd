#include "libs/client/match_app/state/game_test_feed.h"

#include "libs/client/match_app/state/c_game_state.h"
#include "libs/client/match_app/state/game_view_hold.h"
#include "libs/client/match_view/decals/c_decal_program.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/match_engine/objects/fb_match_states.h"

#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/foundation/platform/PlatformClock.h"
#include "libs/match_engine/protocol/c_game_network.h"
#include "libs/match_engine/protocol/fb_protocol_ids.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
const int kSquadSize = 14;
// Frames shown at the held moment before its places are written: at least the first count,
// then until the camera has stood still for the second (it eases toward its aim every frame,
// held match or not), at most the third.
const int kSettleFrames = 10;
const int kStillFrames = 8;
const int kMostHeldFrames = 600;
const char* const kHoldFile = "match_hold.txt";
const float kPlayWait = 15.0f;
// The effects of the held picture: the ground decal nobody else uses, grown by its program
// to four times its size from this long before the hold; the circle's radii; the bonus level
// (its sparks light blue).
const int kHoldDecal = 6;
const float kDecalLead = 1.0f;
const float kDecalGrowth = 4.0f;
const float kCircleInner = 2.4f;
const float kCircleOuter = 3.2f;
const int kHoldBonus = 1;
const char* const kPoseAsk = "match_hold_next.txt";
const char* const kPoseFile = "match_hold_pose.txt";

bool running(const char* animation)
{
    return animation && (std::strcmp(animation, "rennen") == 0 || std::strcmp(animation, "lopen") == 0 ||
                         std::strcmp(animation, "renspring") == 0);
}

bool keeper_place(int place)
{
    return place == 0 || place == 11;
}
} // namespace

void game_test_club(const SoccerDatabase& database, int side, c_account_data& club)
{
    club.lineup.clear();
    club.squad.clear();
    club.account_name = side == 0 ? "Home" : "Away";
    club.tactic = "4-4-2";
    club.shirt = side;
    club.team_side = side == 0 ? 1 : 2;
    std::vector<const PlayerCardDef*> keepers, others;
    for (int i = 1; i <= database.CardCount(SoccerDatabase::kPlayer); ++i)
        if (const PlayerCardDef* card = database.GetPlayerCard(i))
            (!card->Type.IsEmpty() && card->Type[0] == 'K' ? keepers : others).push_back(card);
    std::size_t next[2] = {static_cast<std::size_t>(side) * 2, static_cast<std::size_t>(side) * (kSquadSize - 2)};
    for (int place = 0; place < kSquadSize; ++place)
    {
        const bool keeper = keeper_place(place) && !keepers.empty();
        const std::vector<const PlayerCardDef*>& cards = keeper ? keepers : others;
        if (cards.empty())
            continue;
        std::size_t& at = next[keeper ? 0 : 1];
        const PlayerCardDef* card = cards[at++ % cards.size()];
        c_squad_player* player = new c_squad_player();
        player->card = card;
        player->card_id = card->ID;
        player->player_id = 100 * (side + 1) + place;
        player->name = card->Name;
        if (!club.squad.add_player(player))
        {
            delete player;
            continue;
        }
        club.lineup.place_player(place, player);
    }
}

void game_test_feed::enter(c_settings_manager& settings, c_game_network& network)
{
    game_test_club(settings.m_database, 0, settings.m_own_club);
    game_test_club(settings.m_database, 1, settings.m_opponent_club);
    m_replies.clear();
    network.bind(this);
    // The server's word that both clients are in: code 0.
    m_replies.push_back({MSG_CONNECTED, std::string(4, '\0')});
}

void game_test_feed::sound_started(float t, const char* file)
{
    if (!m_sounds)
        m_sounds = std::fopen("match_sounds.txt", "w");
    if (!m_sounds)
        return;
    // The high-resolution counter's seconds beside the match time: where it sounded in real time.
    long long ticks = 0;
    const long long frequency = KvPlatform::PerformanceFrequency();
    const double now = KvPlatform::PerformanceCounter(ticks) && frequency > 0 ? double(ticks) / double(frequency) : 0.0;
    std::fprintf(m_sounds, "%.3f %.4f %s\n", t, now, file);
    std::fflush(m_sounds);
}

void game_test_feed::deliver(c_game_network& network)
{
    std::vector<reply> replies;
    replies.swap(m_replies);
    for (const reply& r : replies)
    {
        network.receive_message(r.type, r.body.data(), static_cast<int>(r.body.size()));
        ++m_delivered;
    }
}

bool game_test_feed::send(int type, const char* body, int length)
{
    if (type != MSG_PACKAGE || !body || length <= 0)
        return true;
    // The other side starts its clock as this one does and keeps the same time: its package
    // carries the same clock start and samples.
    std::string answer;
    int at = 0;
    while (at < length)
    {
        const int id = static_cast<signed char>(body[at]);
        const int size = fb_sub_message_payload_size(id);
        if (size <= 0 || size > length - at - 1)
            break;
        if (id == MSG_CLOCK_START || id == MSG_CLOCK_SYNC)
            answer.append(body + at, static_cast<std::size_t>(size) + 1);
        at += 1 + size;
    }
    if (!answer.empty())
        m_replies.push_back({MSG_PACKAGE, answer});
    return true;
}

void game_test_feed::frame(c_game_state& state)
{
    deliver(state.network());
    if (m_hold_at < 0.0f)
        return;
    c_game_clock& clock = state.clock();
    const float t = clock.get_game_time();
    if (!m_decal_started && t >= m_hold_at - kDecalLead)
        start_decal(state);
    if (m_held_frames == 0)
    {
        // Open play, or whatever the match shows once it has not come for a while (the other
        // side's kick-off never comes).
        const bool play = state.match().get_state_at(t) == MATCH_STATE_PLAY;
        if (t < m_hold_at || (!play && t < m_hold_at + kPlayWait))
            return;
        clock.set_paused(true);
        // The held picture is the scene's: the HUD leaves the screen.
        state.gui().hud().close(false);
        mark_effects(state, t);
    }
    if (m_written)
    {
        switch_pose(state, t);
        return;
    }
    ++m_held_frames;
    // The camera eases toward its aim a little each frame: still once it moves less than a
    // millimetre and turns less than a hundred-thousandth of a radian a frame.
    float view[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    if (c_xni_camera* camera = state.camera().get_xni_camera())
    {
        const NiPoint3 at = camera->get_position(), looking = camera->get_direction();
        const float now[6] = {at.x, at.y, at.z, looking.x, looking.y, looking.z};
        std::copy(now, now + 6, view);
    }
    bool still = true;
    for (int i = 0; i < 6; ++i)
        still = still && std::fabs(view[i] - m_last_view[i]) < (i < 3 ? 1.0e-3f : 1.0e-5f);
    std::copy(view, view + 6, m_last_view);
    m_still_frames = still ? m_still_frames + 1 : 0;
    if ((m_held_frames >= kSettleFrames && m_still_frames >= kStillFrames) || m_held_frames >= kMostHeldFrames)
    {
        game_replace_file(kHoldFile, [&](std::FILE* file) { write_hold(file, state, t); });
        m_written = true;
    }
}

namespace
{
// One line "<what> <index> <x> <y>" for a point the camera shows.
void write_point(std::FILE* file, c_game_camera& camera, const char* what, int index, const NiPoint3& point)
{
    int x = 0, y = 0;
    if (camera.pitch_to_screen(point, x, y) == 1)
        std::fprintf(file, "%s %d %d %d\n", what, index, x, y);
}
} // namespace

void game_test_feed::write_hold(std::FILE* file, c_game_state& state, float t)
{
    c_game_camera& camera = state.camera();
    std::fprintf(file, "time %f\n", static_cast<double>(t));
    game_write_shown_match(file, state, t);
    // The lines (0.12 wide inside the pitch they bound, on the stadium's ground 0.02 under the
    // field) and the grass a metre and a half inside them; the goals' posts.
    const c_fb_field& field = *state.match().get_field();
    const float z = -0.02f;
    const float in = 0.06f;
    int n = 0;
    // Off the middle, where the lines cross.
    for (float along = -0.9f; along <= 0.91f; along += 0.2f)
    {
        const float x = along * field.max_x;
        const float y = along * field.max_y;
        write_point(file, camera, "line", n, NiPoint3(field.min_x + in, y, z));
        write_point(file, camera, "grass", n++, NiPoint3(field.min_x + 1.5f, y, z));
        write_point(file, camera, "line", n, NiPoint3(field.max_x - in, y, z));
        write_point(file, camera, "grass", n++, NiPoint3(field.max_x - 1.5f, y, z));
        write_point(file, camera, "line", n, NiPoint3(x, field.min_y + in, z));
        write_point(file, camera, "grass", n++, NiPoint3(x, field.min_y + 1.5f, z));
        write_point(file, camera, "line", n, NiPoint3(x, field.max_y - in, z));
        write_point(file, camera, "grass", n++, NiPoint3(x, field.max_y - 1.5f, z));
        write_point(file, camera, "line", n, NiPoint3(x, 0.0f, z));
        write_point(file, camera, "grass", n++, NiPoint3(x, 1.5f, z));
    }
    const float post_x = 0.5f * field.goal_size.x + 0.5f * field.goal_thickness;
    for (int end = 0; end < 2; ++end)
    {
        const float y = end == 0 ? field.min_y - 0.5f * field.goal_thickness : field.max_y + 0.5f * field.goal_thickness;
        write_point(file, camera, "post", end * 2, NiPoint3(-post_x, y, 1.0f));
        write_point(file, camera, "post", end * 2 + 1, NiPoint3(post_x, y, 1.0f));
    }
    // High above the stands beyond each end: the sky.
    write_point(file, camera, "sky", 0, NiPoint3(0.0f, field.max_y + 400.0f, 250.0f));
    write_point(file, camera, "sky", 1, NiPoint3(0.0f, field.min_y - 400.0f, 250.0f));
    write_effects(file, state, t);
}

void game_test_feed::start_decal(c_game_state& state)
{
    m_decal_started = true;
    c_game_ground_decal* decal = state.scene().get_gnd_decal(kHoldDecal);
    if (!decal)
        return;
    decal->load_texture("data\\game\\graphics\\decal_freetarget.tga", 0);
    decal->add_program(new c_decal_scale(1.0f, kDecalGrowth, 10.0f, 1));
    decal->set_position(NiPoint3(0.0f, 0.0f, 0.0f));
    decal->show();
}

namespace
{
struct shown_footballer
{
    int index;
    NiPoint3 at;
};

// The footballers shown on screen at t with their places, well inside the picture.
std::vector<shown_footballer> footballers_on_screen(c_game_state& state, float t)
{
    std::vector<shown_footballer> shown;
    c_game_player_core* footballers = state.scene().get_footballers();
    for (int i = 0; i < c_game_scene::kPlayers; ++i)
    {
        if (!footballers[i].is_visible())
            continue;
        const NiPoint3 at = footballers[i].get_position_at(t);
        int x = 0, y = 0;
        if (state.camera().pitch_to_screen(at + NiPoint3(0.0f, 0.0f, 1.0f), x, y) == 1 && x >= 80 && y >= 80 &&
            x < 1024 - 80 && y < 768 - 80)
            shown.push_back({i, at});
    }
    return shown;
}

float ground_distance(const NiPoint3& a, const NiPoint3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// How far the nearest shown footballer (other than the one at skip) stands from a spot.
float room_around(c_game_state& state, float t, const NiPoint3& spot, int skip)
{
    float room = 1.0e9f;
    c_game_player_core* footballers = state.scene().get_footballers();
    for (int i = 0; i < c_game_scene::kPlayers; ++i)
        if (i != skip && footballers[i].is_visible())
            room = std::min(room, ground_distance(spot, footballers[i].get_position_at(t)));
    return room;
}

c_fb_player* engine_player_of(c_fb_match& match, c_game_player_core* core)
{
    for (int team = 0; team < 2; ++team)
        for (int k = 0; k < kSquadSize; ++k)
        {
            c_fb_player* player = match.get_team(team)->get_player(k);
            if (player && player->get_gfx_node() == core)
                return player;
        }
    return nullptr;
}
} // namespace

void game_test_feed::mark_effects(c_game_state& state, float t)
{
    const std::vector<shown_footballer> shown = footballers_on_screen(state, t);
    // The circle under the footballer with the most room around him, the bonus on the next
    // one standing apart from him.
    std::vector<std::pair<float, int>> apart;
    for (size_t k = 0; k < shown.size(); ++k)
        apart.push_back({room_around(state, t, shown[k].at, shown[k].index), static_cast<int>(k)});
    std::sort(apart.begin(), apart.end(), [](const std::pair<float, int>& a, const std::pair<float, int>& b) {
        return a.first > b.first;
    });
    for (const std::pair<float, int>& a : apart)
    {
        const shown_footballer& f = shown[static_cast<size_t>(a.second)];
        if (m_circle_index < 0)
            m_circle_index = f.index;
        else if (m_bonus_index < 0 &&
                 ground_distance(f.at, state.scene().get_footballers()[m_circle_index].get_position_at(t)) > 5.0f)
            m_bonus_index = f.index;
    }
    if (m_circle_index >= 0)
        state.scene().get_player(m_circle_index)->set_assist_circle(kCircleInner, kCircleOuter);
    if (m_bonus_index >= 0)
        if (c_fb_player* player = engine_player_of(state.match(), &state.scene().get_footballers()[m_bonus_index]))
            player->set_bonus_state(t, 600.0f, kHoldBonus);

    // The decal on grass in view, clear of footballers, ball and the lines (between the centre
    // circle and the penalty areas).
    const c_fb_field& field = *state.match().get_field();
    const NiPoint3 ball = state.match().get_ball()->get_position_at(t);
    for (int row = 0; row < 4 && !m_decal_placed; ++row)
        for (int column = 0; column < 7 && !m_decal_placed; ++column)
        {
            const int x = 160 + column * 117, y = 420 + row * 90;
            const NiPoint3 spot = state.camera().screen_to_pitch(x, y, false);
            const float along = std::fabs(spot.y);
            const bool clear_of_lines = spot.x > field.min_x + 4.0f && spot.x < field.max_x - 4.0f && along > 3.0f &&
                                        std::fabs(ground_distance(spot, NiPoint3(0.0f, 0.0f, 0.0f)) - 9.15f) > 3.0f &&
                                        along < field.max_y - 24.0f;
            if (!clear_of_lines || room_around(state, t, spot, -1) < 5.0f || ground_distance(spot, ball) < 4.0f)
                continue;
            m_decal_spot = spot;
            m_decal_placed = true;
        }
    if (c_game_ground_decal* decal = state.scene().get_gnd_decal(kHoldDecal))
    {
        if (m_decal_placed)
            decal->set_position(m_decal_spot);
        else
            decal->hide();
    }
}

void game_test_feed::write_effects(std::FILE* file, c_game_state& state, float t)
{
    c_game_camera& camera = state.camera();
    // The decal's ring (its picture's ring lies at 25/32 of the half edge) where the program
    // grew it, and where it would lie ungrown; both on the diagonals, clear of its cross.
    if (m_decal_placed)
    {
        const float half = 0.5f * state.scene().get_gnd_decal(kHoldDecal)->get_size();
        const float ring = half * 25.0f / 32.0f;
        write_point(file, camera, "decal", 0, m_decal_spot);
        for (int k = 0; k < 4; ++k)
        {
            const float a = 0.785398f + 1.570796f * static_cast<float>(k);
            const NiPoint3 way(NiSin(a), NiCos(a), 0.0f);
            write_point(file, camera, "decal_ring", k, m_decal_spot + way * (ring * kDecalGrowth));
            write_point(file, camera, "decal_ungrown", k, m_decal_spot + way * ring);
        }
    }
    // The circle's middle in eight ways around the marked footballer, each with the grass
    // beside it outside the circle (across the pitch: the same band of the mown grass).
    if (m_circle_index >= 0)
    {
        const NiPoint3 at = state.scene().get_footballers()[m_circle_index].get_position_at(t);
        const float middle = 0.5f * (kCircleInner + kCircleOuter);
        for (int k = 0; k < 8; ++k)
        {
            const float a = 0.785398f * static_cast<float>(k) + 0.2f;
            const NiPoint3 on = NiPoint3(at.x, at.y, 0.0f) + NiPoint3(NiSin(a), NiCos(a), 0.0f) * middle;
            write_point(file, camera, "circle", k, on);
            write_point(file, camera, "circle_beside", k, on + NiPoint3(on.x >= at.x ? 1.6f : -1.6f, 0.0f, 0.0f));
        }
    }
    // A running footballer in view, apart from the circle and the bonus, whom the test will
    // see stand.
    c_game_player_core* footballers = state.scene().get_footballers();
    float best = 0.0f;
    for (const shown_footballer& f : footballers_on_screen(state, t))
    {
        const c_fb_animation_table* table = footballers[f.index].get_animations();
        if (f.index == m_circle_index || f.index == m_bonus_index || !table ||
            !running(table->name_of(footballers[f.index].get_animation_id_at(t))))
            continue;
        float room = room_around(state, t, f.at, f.index);
        if (m_bonus_index >= 0)
            room = std::min(room, ground_distance(f.at, footballers[m_bonus_index].get_position_at(t)) - 2.0f);
        if (room > best)
        {
            best = room;
            m_runner_index = f.index;
        }
    }
    if (m_runner_index >= 0)
        write_point(file, camera, "runner", m_runner_index,
                    footballers[m_runner_index].get_position_at(t) + NiPoint3(0.0f, 0.0f, 1.0f));
    // The bonus footballer's feet and middle: his sparks rise around him.
    if (m_bonus_index >= 0)
    {
        const NiPoint3 at = state.scene().get_footballers()[m_bonus_index].get_position_at(t);
        write_point(file, camera, "sparks", m_bonus_index, NiPoint3(at.x, at.y, 0.0f));
        write_point(file, camera, "sparks_top", m_bonus_index, NiPoint3(at.x, at.y, 2.0f));
    }
}

void game_test_feed::switch_pose(c_game_state& state, float t)
{
    if (m_runner_index < 0)
        return;
    if (m_pose_frames < 0)
    {
        std::FILE* ask = std::fopen(kPoseAsk, "r");
        if (!ask)
            return;
        std::fclose(ask);
        c_game_player_core& runner = state.scene().get_footballers()[m_runner_index];
        runner.add_animation(t, 60.0f, 1.0f, runner.get_animation_id("idle"));
        m_pose_frames = 0;
    }
    if (++m_pose_frames != kSettleFrames)
        return;
    if (std::FILE* file = std::fopen(kPoseFile, "w"))
    {
        std::fprintf(file, "runner %d idle\n", m_runner_index);
        std::fclose(file);
    }
}
