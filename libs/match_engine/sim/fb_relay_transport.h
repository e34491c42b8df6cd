// Two headless clients of a match in one program: the in-match network of each sends into a
// relay that holds its messages until the program hands them to the other client, as the
// server would. Used by the match simulator and the tests that join two matches.
#pragma once

#include "libs/match_engine/protocol/fb_match_transport.h"

#include <string>
#include <vector>

class c_game_network;

// A message on its way to the other client.
struct fb_relayed_message
{
    int type;
    std::string body;
};

class fb_relay_transport : public fb_match_transport
{
public:
    bool send(int type, const char* body, int length) override;
    std::vector<fb_relayed_message> queue;
};

// Hands everything the relay holds to the other client's network, in the order sent, and
// empties the relay.
void fb_deliver(fb_relay_transport& from, c_game_network& to);
