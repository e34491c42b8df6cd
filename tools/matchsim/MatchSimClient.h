// One simulated client of a match, as one machine runs it: its own match context, game clock
// on a real time it is handed, the whole headless match with the action machines and the AIs,
// its sides set up from club records with their cards, the match statistics, and the in-match
// network whose messages go to an in-memory relay. A scripted user steers the client's side;
// camera and application calls are dropped. Clients share nothing: any number of them, of any
// matches, run side by side in one program.
#pragma once

#include "libs/match_engine/actions/c_fb_action_machines.h"
#include "libs/match_engine/clock/c_clock_sample_link.h"
#include "libs/match_engine/clock/c_game_clock.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/c_fb_animation_table.h"
#include "libs/match_engine/player/c_game_player_core.h"
#include "libs/match_engine/protocol/c_game_network.h"
#include "libs/match_engine/protocol/c_game_network_match_receiver.h"
#include "libs/match_engine/protocol/c_game_opponent.h"
#include "libs/match_engine/sim/fb_relay_recording.h"
#include "libs/match_engine/sim/fb_relay_transport.h"
#include "libs/match_engine/sim/fb_stepped_clock.h"
#include "libs/match_engine/stats/c_game_statistics.h"
#include "tools/matchsim/MatchSimClub.h"
#include "tools/matchsim/MatchSimFaces.h"
#include "tools/matchsim/MatchSimUser.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class matchsim_client
{
public:
    // The data folder holds Data/Game/Football/ (matchsim_write_data), the card folder the card
    // tables. Both clients of a match get the same seed, as the server hands it to both; the
    // user's generator is seeded from it and the side.
    // A final goes to extra time and the shoot-out after a draw (the match's reset clears the
    // data's flag: the program that holds the match sets it, as the game does). A camera given
    // (asked with the client before its match is set up) gets the match's behaviour selections;
    // the frame hook runs in the camera's place of each frame. Recorded clubs (a set-up with
    // its club texts) take the place of the default ones, with their lobby's rules.
    matchsim_client(int team, const std::string& data_folder, const std::string& card_folder, uint32_t seed,
                    bool final = false,
                    const std::function<fb_match_camera*(matchsim_client&)>& camera_for = {},
                    const std::function<void(float game_time)>& camera_frame = {},
                    const fb_recorded_setup* clubs = nullptr);
    ~matchsim_client();
    matchsim_client(const matchsim_client&) = delete;
    matchsim_client& operator=(const matchsim_client&) = delete;

    // 0 when the match was set up; else the failing step's code.
    int status() const { return m_status; }
    // Enters CONNECTING; the clock-start handshake then starts clock and script.
    void begin();
    // One frame at the given real time: the clock advances, the match updates, the frame's
    // packages are sent.
    void frame(float real_time);
    // Applies what the other client sent.
    void receive(fb_relay_transport& relay);
    float now() const { return m_clock.get_game_time(); }
    fb_stepped_clock& clock() { return m_clock; }

    c_fb_match& match() { return m_match; }
    // The 28 footballers' timelines (14 of team 0, then 14 of team 1).
    c_game_player_core* footballers() { return m_footballers; }
    c_game_network& network() { return m_network; }
    fb_relay_transport& outbox() { return m_out; }
    const matchsim_user& user() const { return m_user; }
    matchsim_user& user() { return m_user; }
    const c_game_statistics& statistics() const { return m_statistics; }
    // The state the match switched the application to (-1: none yet; the menus at its end).
    int application_state() const { return m_application->switched_to; }

private:
    // First: the members below use it until they are destroyed.
    fb_match_context m_context;
    int m_status;
    c_fb_animation_table m_animations;
    matchsim_cards m_cards;
    std::unique_ptr<matchsim_club> m_clubs[2];
    c_game_player_core m_footballers[2 * c_fb_team::kSlots];
    c_fb_action_machines m_actions;
    c_game_network m_network;
    fb_relay_transport m_out;
    c_game_opponent m_opponent;
    fb_stepped_clock m_clock;
    c_game_statistics m_statistics;
    c_fb_match m_match;
    c_game_network_match_receiver m_receiver;
    matchsim_user m_user;
    std::unique_ptr<fb_match_camera> m_camera;
    std::unique_ptr<matchsim_null_application> m_application;
    std::function<void(float)> m_camera_frame;
};
