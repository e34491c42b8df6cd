// One simulated match: two clients, team 0's and team 1's, each with its own clock, joined by
// an in-memory relay of the in-match messages, the AIs playing both sides. Each client's state
// hash is taken at every period end and at the end; the runner compares the two clients.
#pragma once

#include "tools/matchsim/MatchSimUser.h"
#include "libs/match_engine/sim/fb_match_state_hash.h"

#include "libs/match_engine/sim/fb_relay_recording.h"

class fb_match_camera;
class matchsim_client;
class matchsim_watch;

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#ifndef KV_CARD_DATA_SOURCE
#define KV_CARD_DATA_SOURCE "data/gamedata/data"
#endif

struct matchsim_options
{
    // The folder holding Data/Game/Football/.
    std::string data_folder;
    // The folder holding the card tables the clubs and the match's cards are made from.
    std::string card_folder = KV_CARD_DATA_SOURCE;
    uint32_t seed = 1;
    // Real time runs as fast as the processor allows; else the clients wait for the wall clock.
    bool fast = false;
    // Real seconds per frame of each client.
    float frame_step = 0.04f;
    // The match is given up when either clock passes this game time.
    float time_limit = 900.0f;
    // A scripted user steers each side (matchsim_user); off, the AIs play alone.
    bool users = true;
    // Each checkpoint keeps the text of what its hash took in (fb_match_state_dump).
    bool dump = false;
    // The relay holds what a client sent for this many frames (1: the other client has it
    // before its next frame) and, with jitter, up to that many frames more, drawn per frame
    // and direction from a generator seeded by the match's seed; the order sent is kept.
    int delay_frames = 1;
    // A final: a draw goes to extra time, then to the shoot-out (with the data's finals.ini).
    bool final = false;
    int jitter_frames = 0;
    // A camera for a client's match to select its behaviours on, asked while the client is
    // set up (none: the calls are dropped), and what runs in each of that client's frames in
    // the camera's place of the game's frame, after the user and before the match.
    std::function<fb_match_camera*(int team, matchsim_client& client)> camera;
    std::function<void(int team, float game_time)> camera_frame;
    // What the relay passes, recorded here as the local server records it (the sender's real
    // time in milliseconds), to replay (matchsim_replay).
    std::vector<fb_recorded_message>* record = nullptr;
    // With a set-up (present, its club texts and lobby kind), both clients' sides are its clubs
    // as the game sets them up, with its lobby's rules, in place of the default clubs.
    fb_recorded_setup clubs;
};

struct matchsim_checkpoint
{
    std::string name; // "period end", "end" or "stopped"
    float time = 0.0f;
    uint64_t hash = 0;
    std::vector<fb_match_part_hash> parts;
    // With matchsim_options::dump.
    std::string dump;
};

// What one client saw.
struct matchsim_view
{
    int score[2] = {0, 0};
    // "time state" lines from the match's state timeline (goals with the score after them),
    // "time ball held by side/id" lines from the ball's owners and the play (passes, shots,
    // tackles, duels, keeper answers, fouls, cards, substitutions: matchsim_play_events), in
    // time order.
    std::vector<std::string> events;
    // What this client's user did.
    matchsim_user_counts user;
    std::vector<matchsim_checkpoint> checkpoints;
    std::string last_state;
    float game_time = 0.0f;
    // The match time played: the match's duration, with extra time when it came to that.
    float match_minutes = 0.0f;
};

struct matchsim_result
{
    // 0 when both clients were set up.
    int setup_status = 0;
    // Both clients reached the end of the match, and it ended as the rules say: no period
    // reopened after its whistle, nothing after the last whistle changed the score.
    bool finished = false;
    // Why it did not, when it reached its end otherwise.
    std::string end_fault;
    matchsim_view views[2];
    long frames = 0;
};

// One match played frame by frame. The clients of any number of matches share nothing, so a
// program may step several side by side.
class matchsim_match
{
public:
    // Sets both clients up and begins the match when they are.
    explicit matchsim_match(const matchsim_options& options);
    ~matchsim_match();
    matchsim_match(const matchsim_match&) = delete;
    matchsim_match& operator=(const matchsim_match&) = delete;

    // One frame of both clients and the relay between them; false once the match has ended or
    // been given up, or when the clients were not set up.
    bool step();
    // What each client saw; a match that did not end gets a "stopped" checkpoint.
    matchsim_result finish();
    // Team 0's or team 1's client.
    matchsim_client& client(int team) { return *m_clients[team == 0 ? 0 : 1]; }

private:
    matchsim_options m_options;
    matchsim_result m_result;
    std::unique_ptr<matchsim_client> m_clients[2];
    std::vector<matchsim_watch> m_watches;
    class delayed_link;
    std::vector<std::unique_ptr<delayed_link>> m_links;
    float m_real_time = 0.0f;
    bool m_running = false;
    bool m_reached_end = false;
    std::chrono::steady_clock::time_point m_wall_start;
};

// A whole match: steps one until it stops.
matchsim_result matchsim_play(const matchsim_options& options);
// True when both clients agree on scores, events and every checkpoint's time and hash; the
// first difference is described in `difference`.
bool matchsim_agree(const matchsim_result& result, std::string& difference);
// "PLAY", "GOAL", ...
const char* matchsim_state_name(int state);
