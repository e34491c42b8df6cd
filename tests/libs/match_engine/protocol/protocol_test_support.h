// Fakes of the in-match network's transport and match side: the transport records every
// message, the receiver every receipt action as a line of text. Team 0 has the player ids
// 1 to 14, team 1 the ids 15 to 28; a player's squad id is 1000 + its id.
#pragma once

#include "libs/match_engine/protocol/c_game_network.h"
#include "libs/match_engine/protocol/c_game_opponent.h"
#include "libs/match_engine/protocol/fb_match_transport.h"
#include "libs/match_engine/protocol/fb_protocol_receiver.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// One message as the transport took it: its type and its own copy of the body.
struct recorded_message
{
    int type;
    std::string body;
};

// Stands in for the link to the other client: nothing is delivered, so a test reads `sent` and
// passes the bodies on itself if it wants them received.
class recording_transport : public fb_match_transport
{
public:
    bool send(int type, const char* body, int length) override
    {
        if (!accept)
            return false;
        // The copy goes by length, not up to a terminator, so a body with zero bytes in it is kept
        // whole. The length must not be negative, as the cast would turn it into a huge size.
        sent.push_back({type, std::string(body, static_cast<std::size_t>(length))});
        return true;
    }

    // While this is false, send() fails and the message is not recorded, so `sent` holds only what
    // was accepted.
    bool accept = true;
    std::vector<recorded_message> sent;
};

// Answers the protocol's questions with fixed or test-set values and writes each add, set or
// select call to `calls`, in the order received. Changing a format here changes the text a test
// has to compare with.
class recording_receiver : public fb_protocol_receiver
{
public:
    int local_team() const override { return local; }
    int player_team(int id) const override
    {
        // The extra player is looked up first, so he can take an id inside the normal ranges too.
        // Otherwise id 14 gives team 0, id 15 team 1, and 0 or 29 gives -1.
        if (id == extra_player)
            return extra_team;
        return id >= 1 && id <= 14 ? 0 : id >= 15 && id <= 28 ? 1 : -1;
    }
    int squad_player_id(int id) const override { return 1000 + id; }
    int shootout_goals(int team) const override { return team == 0 ? 4 : 3; }
    int substitutions_left(int) const override { return substitutions; }
    bool match_status_at(float, fb_match_status& status) const override
    {
        // Filled in even when match_ready is false, so only the return value tells the caller
        // whether there is a status. The time asked for plays no part.
        status = fb_match_status{5, 2, 1, 255};
        return match_ready;
    }
    float real_clock_time() const override { return 1.0f; }

    bool add_player_command(const fb_player_command_message& m) override
    {
        return note("command " + describe(m));
    }
    bool add_targeted_command(const fb_player_command_message& m) override
    {
        // The value is added here because describe() leaves it out, so a plain command's line does
        // not show it.
        return note("targeted " + describe(m) + " v" + number(m.value));
    }
    bool add_player_card(float time, int card, int player, int target, int play) override
    {
        return note(text("card t%g c%d p%d target%d stop%d", time, card, player, target, play));
    }
    bool add_player_info(float time, int info, int player, int target) override
    {
        return note(text("info t%g i%d p%d target%d", time, info, player, target));
    }
    bool add_team_card(float time, int card, int team, int first, int second, bool stop) override
    {
        return note(
            text("team card t%g c%d team%d %d/%d stop%d", time, card, team, first, second, stop ? 1 : 0));
    }
    bool set_ball_owner(float time, int player) override { return note(text("owner t%g p%d", time, player)); }
    bool select_player(float time, int team, int player) override
    {
        return note(text("select t%g team%d p%d", time, team, player));
    }
    bool add_goal(float time, int team, int scorer, int score, int other) override
    {
        return note(text("goal t%g team%d p%d %d:%d", time, team, scorer, score, other));
    }
    bool add_position_command(int id, float time, int team, const NiPoint3& at) override
    {
        return note(text("position %d t%g team%d ", id, time, team) + point(at));
    }
    bool add_play(float time) override { return note(text("play t%g", time)); }
    bool add_penalty(float time, int team) override { return note(text("penalty t%g team%d", time, team)); }
    bool add_penalty_shot_taken(float time, int team) override
    {
        return note(text("shot taken t%g team%d", time, team));
    }
    bool add_conflict_resolved(const fb_conflict_message& c) override
    {
        // The extra field is printed as eight hex digits: 0x2a becomes x0000002a.
        return note(point(c.point_a) + " " + point(c.point_b) +
                    text(" conflict t%g x%08x c%d p%d/%d type%d out%d", c.time, c.extra, c.card_id,
                         c.acting_player_id, c.other_player_id, c.conflict_type, c.outcome));
    }
    bool add_offence(float time, int player, const NiPoint3& at, int type) override
    {
        return note(text("offence t%g p%d type%d ", time, player, type) + point(at));
    }
    bool add_end_game(float time, int reason) override
    {
        return note(text("end game t%g r%d", time, reason));
    }
    bool set_turn_team(float time, int team) override { return note(text("turn t%g team%d", time, team)); }
    bool add_end_match(float time, int first, int second) override
    {
        return note(text("end match t%g %d %d", time, first, second));
    }
    bool add_end_period(float time) override { return note(text("end period t%g", time)); }
    bool set_remote_time(float sequence, float value) override
    {
        // With clock_ready false the && stops before note(), so the refused call leaves no line.
        // start_clock_and_script() works the same way.
        return clock_ready && note(text("remote time %g %g", sequence, value));
    }
    bool start_clock_and_script() override { return clock_ready && note("clock start"); }
    // Kept apart from `calls`, so messages to the user do not disturb the sequence of receipts.
    void show_message(const char* message) override { shown.push_back(message); }

    int local = 1;
    int extra_player = -1; // a player made by the test, of extra_team
    int extra_team = -1;
    int substitutions = 3;
    bool match_ready = true;
    // Cleared to make the two clock calls fail, as on a client whose clock is not ready yet.
    bool clock_ready = true;
    std::vector<std::string> calls;
    std::vector<std::string> shown;

private:
    // Returns true so that an override can record its call and report success in one expression.
    bool note(const std::string& call)
    {
        calls.push_back(call);
        return true;
    }
    // The attribute has the compiler check the arguments against the format. Its positions are 1
    // and 2 because a static function has no hidden `this` argument.
    static std::string text(const char* format, ...) __attribute__((format(printf, 1, 2)))
    {
        // Room for 255 characters and the terminator; vsnprintf cuts a longer line instead of
        // writing past the end.
        char line[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        return line;
    }
    // %g drops trailing zeros and keeps six significant digits, so 3.0 reads "3" and 0.5 reads
    // "0.5".
    static std::string number(float value) { return text("%g", value); }
    static std::string point(const NiPoint3& p) { return text("(%g,%g,%g)", p.x, p.y, p.z); }
    // Command 2 for player 3 from time 1 to 2.5, facing 0, from the origin to (4,5,0), gives "2 p3
    // t1-2.5 f0 (0,0,0)->(4,5,0)".
    static std::string describe(const fb_player_command_message& m)
    {
        return text("%d p%d t%g-%g f%g ", m.command, m.player_id, m.start, m.end, m.facing) + point(m.from) +
               "->" + point(m.to);
    }
};

// One client's network: its match side and what it sent, initialised with the link up.
struct protocol_client
{
    // The team must be 0 or 1, as the opponent gets the other one by 1 - local_team. The
    // receiver's side is set first, so it already answers correctly when the network is given it.
    explicit protocol_client(int local_team)
    {
        receiver.local = local_team;
        opponent.init(1 - local_team);
        network.init(&receiver, &opponent);
        network.bind(&transport);
    }

    // The network is declared last and so destroyed first, while the receiver, transport and
    // opponent it was given still exist.
    recording_receiver receiver;
    recording_transport transport;
    c_game_opponent opponent;
    c_game_network network;
};
