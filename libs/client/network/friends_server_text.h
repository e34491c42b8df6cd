// The friends server's texts about one friend: "name:online:location:shirt", as entries of
// the log-in reply's "friends" list and as the status message's "friend" value, and the
// add reply's separate keys. Every field is bounded before a friend is made of it.
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <vector>

// The most friends a log-in reply may list; entries beyond it are skipped.
const int kMaxFriendCount = 1000;

struct friend_status
{
    QNVString name;
    bool online = false;
    QNVString location;
    int shirt = 0;
};

// One entry of four fields; false for another field count, an empty name, a field longer
// than the server lists allow or a shirt number that is negative or beyond the int range
// (a shirt that is no number reads as 0).
bool parse_friend_status(const QNVString& aEntry, friend_status& aOut);

// The log-in reply's list: entries separated by ','; malformed entries and names already
// listed (case ignored) are skipped, and so is everything after kMaxFriendCount friends.
void parse_friend_list(const QNVString& aList, std::vector<friend_status>& aOut);

// The add reply's "friend", "online", "location" and "shirt" keys, bounded the same way;
// false when the name is empty.
bool parse_friend_reply(const QNVString& aReply, friend_status& aOut);
