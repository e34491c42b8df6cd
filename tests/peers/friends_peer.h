#pragma once

// A friends server: answers the log-in with its friend list, hands every chat line back
// as the friend's answer, confirms additions of the names it knows and refuses the rest,
// and answers searches with one ranking page. Requests arrive scrambled; everything the
// server sends is plain. Other behaviour (status changes, the close notice, hostile
// texts) the tests push themselves (peer_server::push with friends_peer_status and the like).

#include "tests/peers/peer_script.h"

#include <string>
#include <vector>

struct friends_peer_setup
{
    int login_error = 0;
    std::string friends;            // the log-in reply's "friends" value
    std::vector<std::string> known; // "name:online:location:shirt" of names an addition confirms
    std::string page;               // the search reply's "page" value
    int top = 0;                    // and its "top"
    bool answer_chat = true;        // each chat line comes back as "re: <text>" from its friend
};

peer_script friends_peer_script(const friends_peer_setup& aSetup);

// The status message of one friend, "name:online:location:shirt".
peer_step friends_peer_status(const std::string& aFriend);
// A chat line from a friend.
peer_step friends_peer_chat(const std::string& aFrom, const std::string& aText);
// The server's close notice.
peer_step friends_peer_close_notice();
