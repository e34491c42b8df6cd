#include "tests/libs/match_engine/support/team_test_support.h"

#include "libs/match_engine/player/kf_player_cmd.h"

#include <doctest/doctest.h>

namespace
{
// Goes into FieldDb.ini before the field is initialised from that folder, so a test can reckon
// with these sizes.
const char* const kFieldDb =
    "[Ball]\r\nRadius=0.11\r\nAirResistance=0\r\nGroundResistance=2\r\nGravity=9.81\r\n"
    "EnergyLeftAfterBounce=0.6\r\nEnergyLeftAfterBounceNet=0.3\r\n"
    "[Field]\r\nSize=70.00,100.00\r\nExtraArea=5.00,10.00\r\nPenaltyArea=40.32,16.50\r\n"
    "GoalSize=7.32,2.00,2.44\r\nGoalThickness=0.12\r\nPenaltySpot=11.00\r\n"
    "GoalKickOffset=25.00,6.00\r\n[Match]\r\n";
} // namespace

bool team_network::owns_player(int player_id) const
{
    // The sign is tested first because a negative local_team means no local user and must not
    // index teams. The pointers are null until the team_match constructor fills them.
    return local_team >= 0 && teams[local_team] && teams[local_team]->get_player_by_id(player_id);
}

// Logs the command before acting on it, so applied keeps the order of arrival; the t logged is the
// time of the call, while the moves begin at the command's own start.
int stand_in_actions::apply(c_fb_player& player, float t, kf_cmd_t& k, bool keeper)
{
    applied.push_back({player.get_id(), k.command, t, keeper});
    c_game_player_core* footballer = player.get_gfx_node();
    const float s = k.start;
    const NiPoint3 from = pcmd_point(k, PCMD_WORD_FROM);
    const NiPoint3 to = pcmd_point(k, PCMD_WORD_TO);
    switch (k.command)
    {
        case 3:
            // A run turns him to the facing it carries.
            footballer->add_rotation(s, 0.0f, pcmd_float(k, PCMD_WORD_FACING),
                                     pcmd_float(k, PCMD_WORD_FACING));
            footballer->add_move(s, pcmd_float(k, PCMD_WORD_DURATION), from, to);
            break;
        case 2:
        case 4:
        case 37:
        case 38:
        case 65: footballer->add_move(s, pcmd_float(k, PCMD_WORD_DURATION), from, to); break;
        case 30:
        case 31:
        // A slide lasts the fixed k_sliding_length, the length the constructor also gives the
        // "sliding" animation, whatever end the command carries.
        case 32: footballer->add_accelerated_move(s, k_sliding_length, -1.0f, from, to); break;
        case 6:
        case 7:
        case 8:
        case 9:
            // The kicker stands still until the command ends, and the kick falls 0.3 after its
            // start. From (0, 0, 0) to (0, 10, 0) with start 2, the outputs are set for 2.3 with
            // the vector (0, 10, 0).
            footballer->add_move(s, k.end - s, from, from);
            player.set_kick_outputs(s + 0.3f, from, to - from, NiPoint3(0.0f, 0.0f, 0.0f));
            break;
        default: footballer->add_move(s, k.end - s, from, to); break;
    }
    k.executed = 1;
    return 0;
}

// Gives the ball the place where a player holds it: his position plus his ball offset, both taken
// at the same time. It does not own the player.
class team_match::holder : public fb_ball_holder
{
public:
    explicit holder(c_fb_player* player)
        : m_player(player)
    {
    }
    NiPoint3 ball_hold_position_at(float t) const override
    {
        return m_player->get_position_at(t) + m_player->get_ball_offset_at(t);
    }
    void run_commands_due_by(float t) const override { m_player->run_commands_due_by(t); }

private:
    c_fb_player* m_player;
};

team_match::team_match()
    : data("team")
{
    data.write("FieldDb.ini", kFieldDb);
    data.write_formations({"4-4-2"});
    // The field comes before the ball, because the ball is handed this match and field() returns
    // pitch.
    REQUIRE(pitch.init(data.source()) == 0);
    REQUIRE(match_ball.init(this, nullptr) == 0);
    for (const auto& [name, length] :
         std::vector<std::pair<const char*, float>>{{"idle", 1.0f},
                                                    {"schieten1", k_kick_length},
                                                    {"sliding", k_sliding_length},
                                                    {"rise", 0.5f},
                                                    {"fall", 0.4f},
                                                    {"shout", 0.7f},
                                                    {"free_kick", 1.0f},
                                                    {"SchaarL", 0.8f},
                                                    {"shoveL", 0.6f},
                                                    {"duwen", 0.5f}})
        animations.add(name, length);
    for (c_game_player_core& footballer : footballers)
        REQUIRE(footballer.init(match_context, &animations) == 0);
    // owns_player searches these teams for a player id.
    net.teams[0] = &teams[0];
    net.teams[1] = &teams[1];
}

team_match::~team_match()
{
    // The holders were made with new in set_up. Cards are let go with release instead, so whoever
    // puts one in the map must leave it a reference.
    for (auto& entry : m_holders)
        delete entry.second;
    for (auto& entry : cards)
        entry.second->release();
}

void team_match::set_up()
{
    // Team 0 takes footballers 0 to 13 and team 1 takes 14 to 27. Both are initialised before
    // either starts, so a starting team finds the other one ready.
    REQUIRE(teams[0].init(this, 0, &footballers[0]) == 0);
    REQUIRE(teams[1].init(this, 1, &footballers[14]) == 0);
    for (c_fb_team& team : teams)
    {
        REQUIRE(team.start(0.0f) == 0);
        for (int k = 0; k < c_fb_team::kFieldSlots; ++k)
            m_holders[team.get_player(k)->get_id()] = new holder(team.get_player(k));
        // Reserves get a holder too, so find_player also answers for a player who comes on later.
        for (int r = 0; r < 3; ++r)
            m_holders[team.get_reserve(r)->get_id()] = new holder(team.get_reserve(r));
    }
}

void team_match::place_players(int team_index)
{
    c_fb_team& team = teams[team_index];
    for (int i = 0; i < c_fb_team::kFieldSlots; ++i)
    {
        // Slot 3 stands at (3, 10, 0) for team 0 and at (3, -10, 0) for team 1. The move has equal
        // ends, so he stays put for its 300 seconds unless another move is written over it.
        const NiPoint3 at(static_cast<float>(i), team_index == 0 ? 10.0f : -10.0f, 0.0f);
        team.get_player(i)->get_gfx_node()->add_move(0.0f, 300.0f, at, at);
    }
}

void team_match::frame(float t)
{
    // Set before the updates, because current_time answers from it while they run.
    now = t;
    teams[0].update(t);
    teams[1].update(t);
}

c_fb_player* team_match::get_player(int player_id)
{
    c_fb_player* player = teams[0].get_player_by_id(player_id);
    return player ? player : teams[1].get_player_by_id(player_id);
}

std::unique_ptr<fb_player_ai> team_match::make_ai(int kind, c_fb_player& player)
{
    auto ai = std::make_unique<recording_ai>(kind);
    // The caller owns the AI; this plain pointer is good only while that owner keeps it. A new AI
    // for the same player takes over the entry.
    ais[player.get_id()] = ai.get();
    return ai;
}

const c_fb_card* team_match::get_card(int card_id)
{
    auto found = cards.find(card_id);
    return found == cards.end() ? nullptr : found->second;
}

void team_match::substituted(int team_index, int outgoing_id, int incoming_id, float t)
{
    events.push_back("substituted team " + std::to_string(team_index) + " " + std::to_string(outgoing_id) +
                     "->" + std::to_string(incoming_id) + " at " + std::to_string(t));
}

void team_match::team_card_played(c_fb_team& team, int card_id, int first_id, int second_id, float t)
{
    // Kept apart from events, so a test can compare the cards shown without the other notices.
    shown.push_back("team " + std::to_string(team.get_index()) + " card " + std::to_string(card_id) + " " +
                    std::to_string(first_id) + " " + std::to_string(second_id) + " at " + std::to_string(t));
}

void team_match::apply_team_card(c_fb_team& team, const kf_cmd_t& command, bool own)
{
    events.push_back("team card team " + std::to_string(team.get_index()) + " card " +
                     std::to_string(command.args[1]) + (own ? " own" : " other"));
}

const fb_ball_holder* team_match::find_player(int player_id) const
{
    auto found = m_holders.find(player_id);
    return found == m_holders.end() ? nullptr : found->second;
}

bool team_match::send_ball_owner(int player_id, float t)
{
    // std::to_string writes six decimals: player 7 at 2.5 gives "ball owner 7 at 2.500000".
    events.push_back("ball owner " + std::to_string(player_id) + " at " + std::to_string(t));
    return true;
}
