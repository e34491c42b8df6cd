#pragma once

// The request side of a game server (account, world, club): each request of one type is
// answered by a reply of the same type, computed from the request's text. The reply may
// come scrambled, late or cut into pieces sent apart, and a request may be left
// unanswered or end the connection.

#include "tests/peers/peer_script.h"

#include <functional>
#include <string>
#include <vector>

struct request_peer_setup
{
    int id = 0;                     // the request's (and the reply's) message type
    bool scrambled_requests = true; // how the client sends the request text
    bool scrambled_replies = false; // how the server sends the reply text
    std::vector<int> cuts;          // the reply frame sent in pieces cut here (header counts)
    int gap_ms = 0;                 // between the pieces, or before a whole reply
    enum answer_t
    {
        reply,
        silence,
        hang_up
    } answer = reply;
    // The reply text for the request's plain text.
    std::function<std::string(const std::string&)> reply_text;
};

peer_script request_peer_script(const request_peer_setup& aSetup);
