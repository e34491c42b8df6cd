/*
 * Builds the reply rules of the friends server and the messages tests push into it.
 * friends_peer_script registers a handler for each answered request number; a handler reads the
 * values it needs from the request text, looks names up in the setup where needed, and returns
 * steps holding "key=value;" text. The handlers share no changing state, since each works on its
 * own copy of the setup. The small builders at the end make unrequested messages, and the chat one
 * also serves the automatic answers.
 */
#include "tests/peers/friends_peer.h"

#include "tests/peers/peer_server_text.h"

namespace
{
const int search = 100;
const int status = 200;
const int chat_in = 201;
const int close_notice = 202;
const int login = 1000;
const int chat_out = 1001;
const int add = 1002;

peer_steps one(const peer_step& aStep)
{
    return peer_steps{aStep};
}

// The fields of a known name, or empty.
std::string known_entry(const std::vector<std::string>& aKnown, const std::string& aName)
{
    // The colon is part of the comparison, so "Al" does not match "Alice:1:Hall:7". With duplicate
    // names the first entry wins.
    for (const std::string& entry : aKnown)
        if (entry.compare(0, aName.size() + 1, aName + ":") == 0)
            return entry;
    return std::string();
}

// Fields count from 0, the name. For "Bob:1:Hall:7" and index 2, start moves from 0 to 4 to 6 and
// the result is "Hall". Too few colons give an empty string.
std::string field(const std::string& aEntry, int aIndex)
{
    size_t start = 0;
    for (int i = 0; i < aIndex; ++i)
    {
        start = aEntry.find(':', start);
        if (start == std::string::npos)
            return std::string();
        ++start;
    }
    // For the last field find returns npos; the huge length that follows is cut by substr to the
    // end of the entry.
    return aEntry.substr(start, aEntry.find(':', start) - start);
}
} // namespace

peer_script friends_peer_script(const friends_peer_setup& aSetup)
{
    peer_script script;
    script.on_call(login,
                   [aSetup](const peer_frame&)
                   {
                       return one(peer_step::frame(login, "error=" + std::to_string(aSetup.login_error) +
                                                              ";friends=" + aSetup.friends + ";"));
                   });
    script.on_call(
        chat_out,
        [aSetup](const peer_frame& aFrame)
        {
            if (!aSetup.answer_chat)
                return peer_steps();
            const std::string text = aFrame.text(true);
            return one(friends_peer_chat(peer_text_value(text, "to"), "re: " + peer_text_value(text, "txt")));
        });
    script.on_call(add,
                   [aSetup](const peer_frame& aFrame)
                   {
                       const std::string name = peer_text_value(aFrame.text(true), "friend");
                       const std::string entry = known_entry(aSetup.known, name);
                       // A match holds at least its colon, so empty can only mean an unknown name.
                       if (entry.empty())
                           return one(peer_step::frame(add, "error=3;friend=" + name + ";"));
                       return one(peer_step::frame(
                           add, "error=0;friend=" + name + ";online=" + field(entry, 1) +
                                    ";location=" + field(entry, 2) + ";shirt=" + field(entry, 3) + ";"));
                   });
    script.on_call(search,
                   [aSetup](const peer_frame& aFrame)
                   {
                       const std::string echo = peer_text_value(aFrame.text(true), "echo");
                       return one(peer_step::frame(search, "error=0;echo=" + echo +
                                                               ";top=" + std::to_string(aSetup.top) +
                                                               ";page=" + aSetup.page + ";"));
                   });
    script.otherwise(peer_steps()); // removals and locations are taken silently
    return script;
}

peer_step friends_peer_status(const std::string& aFriend)
{
    return peer_step::frame(status, "friend=" + aFriend + ";");
}

peer_step friends_peer_chat(const std::string& aFrom, const std::string& aText)
{
    return peer_step::frame(chat_in, "from=" + aFrom + ";txt=" + aText + ";");
}

peer_step friends_peer_close_notice()
{
    return peer_step::frame(close_notice, "");
}
