// game_test_feed: what the test switch "-match play" plays instead of a lobby's match. The two
// clubs are made from the card database, and the other client's side of the link is answered
// in the client itself: the server's connect, the other side's clock start and its clock
// samples come back as if the other client sent them. The match then starts and runs with
// the local side on its AI and the other side's footballers where the match places them.
// With a hold time ("-match play 20") the clock pauses at the first moment of open play from
// then on (at most 15 s later, at whatever the match shows), and once the picture has settled the feed writes what the match camera projects
// where to "match_hold.txt" in the working folder, for a test to compare with the window. The
// held picture also shows the match's effects: a ground decal whose grow program ran from a
// second before the hold, laid where no footballer or line is near, an assist circle under one
// footballer standing apart and a bonus, with its ring of sparks, on another. One running
// footballer in view is named in the file; once the test answers with "match_hold_next.txt"
// he is told to stand ("idle") and, the picture settled, "match_hold_pose.txt" says so.
// Every sample the match starts is listed in "match_sounds.txt" (working folder) with the
// frame's match time and the high-resolution counter's seconds, for a test to find in what the
// sound output played.
#pragma once

#include "libs/match_engine/protocol/fb_match_transport.h"

#include "libs/engine/core/math/NiPoint3.h"

#include <cstdio>
#include <string>
#include <vector>

class SoccerDatabase;
class c_account_data;
class c_game_network;
class c_game_state;
class c_settings_manager;

class game_test_feed : public fb_match_transport
{
public:
    // As the game state enters, before it sets the sides up: the settings' two club records
    // made anew (game_test_club: the own club side 0, the opponent side 1); the network sends
    // into the feed from now on, and the server's connect waits for the next delivery.
    void enter(c_settings_manager& settings, c_game_network& network);
    // Once per frame before the clock and match update: what the other side answers, and the
    // hold.
    void frame(c_game_state& state);
    // Negative: never held.
    void set_hold_time(float seconds) { m_hold_at = seconds; }

    // fb_match_transport: the local side's packages; a clock start or sample is answered.
    bool send(int type, const char* body, int length) override;

    // How many answers were delivered (the connect included).
    int delivered() const { return m_delivered; }

    // The match started the sample of the file in the frame at match time t.
    void sound_started(float t, const char* file);

private:
    struct reply
    {
        int type;
        std::string body;
    };
    void deliver(c_game_network& network);
    void start_decal(c_game_state& state);
    void mark_effects(c_game_state& state, float t);
    // The hold file's lines.
    void write_hold(std::FILE* file, c_game_state& state, float t);
    void write_effects(std::FILE* file, c_game_state& state, float t);
    void switch_pose(c_game_state& state, float t);

    std::vector<reply> m_replies;
    int m_delivered = 0;
    float m_hold_at = -1.0f;
    int m_held_frames = 0;
    int m_still_frames = 0;
    float m_last_view[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    bool m_written = false;
    // The running footballer the test sees stand; -1: none.
    int m_runner_index = -1;
    int m_pose_frames = -1;
    bool m_decal_started = false;
    // The footballers (scene indexes) given the assist circle and the bonus; -1: none.
    int m_circle_index = -1;
    int m_bonus_index = -1;
    bool m_decal_placed = false;
    NiPoint3 m_decal_spot{0.0f, 0.0f, 0.0f};
    std::FILE* m_sounds = nullptr;
};

// A club of fourteen from the player cards in table order for the formation "4-4-2": a
// keeper in place 0 and on the bench in place 11, field players elsewhere; named "Home" for
// side 0 and "Away" for side 1, side 1 taking the cards after side 0's.
void game_test_club(const SoccerDatabase& database, int side, c_account_data& club);
