// One simulated client of a match, as one machine runs it: its own game clock on a real time
// it is handed, the whole headless match with the action machines and the AIs, and the
// in-match network whose messages go to an in-memory relay. Nobody sits at the keyboard: the
// user stand-in owns the client's side and triggers nothing, camera and application calls
// are dropped.
#pragma once

#include "Sources/Client/Engines/Football/actions/c_fb_action_machines.h"
#include "Sources/Client/Engines/Football/clock/c_clock_sample_link.h"
#include "Sources/Client/Engines/Football/clock/c_game_clock.h"
#include "Sources/Client/Engines/Football/match/c_fb_match.h"
#include "Sources/Client/Engines/Football/player/c_fb_animation_table.h"
#include "Sources/Client/Engines/Football/player/c_game_player_core.h"
#include "Sources/Client/Engines/Football/protocol/c_game_network.h"
#include "Sources/Client/Engines/Football/protocol/c_game_network_match_receiver.h"
#include "Sources/Client/Engines/Football/protocol/c_game_opponent.h"
#include "Sources/Client/Engines/Football/protocol/fb_match_transport.h"

#include <string>
#include <vector>

// A message on its way to the other client.
struct relayed_message
{
    int type;
    std::string body;
};

// Holds what one client sends until the relay hands it to the other.
class relay_transport : public fb_match_transport
{
public:
    bool send(int type, const char* body, int length) override;
    std::vector<relayed_message> queue;
};

// A game clock whose real time is set by its owner.
class stepped_clock : public c_game_clock
{
public:
    float real_time = 0.0f;
    float current_real_time() override { return real_time; }
};

class matchsim_client
{
public:
    // The data folder holds Data/Game/Football/ (matchsim_write_data). Both clients of a match
    // get the same seed, as the server hands it to both.
    matchsim_client(int team, const std::string& data_folder, uint32_t seed);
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
    void receive(std::vector<relayed_message>& messages);
    float now() const { return m_clock.get_game_time(); }

    c_fb_match& match() { return m_match; }
    c_game_network& network() { return m_network; }
    relay_transport& outbox() { return m_out; }

private:
    class user;
    class camera;
    class application;
    class link;

    int m_status;
    c_fb_animation_table m_animations;
    c_game_player_core m_footballers[2 * c_fb_team::kSlots];
    c_fb_action_machines m_actions;
    c_game_network m_network;
    relay_transport m_out;
    c_game_opponent m_opponent;
    stepped_clock m_clock;
    c_fb_match m_match;
    c_game_network_match_receiver m_receiver;
    std::unique_ptr<user> m_user;
    std::unique_ptr<camera> m_camera;
    std::unique_ptr<application> m_application;
    std::unique_ptr<link> m_link;
};
