#include "libs/client/match_app/state/game_test_feed.h"

#include "libs/client/match_app/state/c_game_state.h"
#include "libs/match_engine/objects/fb_match_states.h"

#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/match_engine/protocol/c_game_network.h"
#include "libs/match_engine/protocol/fb_protocol_ids.h"

#include <cstddef>
#include <cstdio>
#include <vector>

namespace
{
const int kSquadSize = 14;
// Frames shown at the held moment before its places are written: the camera settles.
const int kSettleFrames = 10;
const char* const kHoldFile = "match_hold.txt";
const float kPlayWait = 15.0f;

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
    }
    if (++m_held_frames == kSettleFrames)
        write_hold(state, t);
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

void game_test_feed::write_hold(c_game_state& state, float t)
{
    const std::string part = std::string(kHoldFile) + ".part";
    std::FILE* file = std::fopen(part.c_str(), "w");
    if (!file)
        return;
    c_game_camera& camera = state.camera();
    std::fprintf(file, "time %f\n", static_cast<double>(t));
    // Each shown footballer's middle, a metre over his place, with his side and animation.
    c_game_player_core* footballers = state.scene().get_footballers();
    for (int i = 0; i < c_game_scene::kPlayers; ++i)
    {
        c_game_player_core& one = footballers[i];
        if (!one.is_visible())
            continue;
        const NiPoint3 at = one.get_position_at(t);
        int x = 0, y = 0;
        if (camera.pitch_to_screen(at + NiPoint3(0.0f, 0.0f, 1.0f), x, y) != 1)
            continue;
        const char* animation = one.get_animations() ? one.get_animations()->name_of(one.get_animation_id_at(t)) : "";
        c_game_player* shown = state.scene().get_player(i);
        std::fprintf(file, "footballer %d %d %d %d %s %d %.2f %.2f\n", i, x, y, i / 14,
                     animation && *animation ? animation : "-", shown && shown->is_in_view() ? 1 : 0,
                     static_cast<double>(at.x), static_cast<double>(at.y));
    }
    const NiPoint3 ball = state.match().get_ball()->get_position_at(t);
    write_point(file, camera, "ball", 0, ball);
    // The ball's shadow lies on the ground under it, half a metre across.
    write_point(file, camera, "shadow", 0, NiPoint3(ball.x, ball.y, 0.0f));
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
    std::fclose(file);
    std::remove(kHoldFile);
    std::rename(part.c_str(), kHoldFile);
}
