// The friends server: log-in by name (1000, with the friend list), private chat (1001 in,
// 201 out), adding and removing friends (1002, 1003), the location (1004) and the club
// rankings (100). Every club that lists a friend and is online hears of that friend's
// log-in, location and log-off (200). A second log-in of a name sends the first connection
// the close notice (202), on which the client ends it; that connection counts no more.
#include "tools/gameserver/game_transport.h"
#include "tools/gameserver/friends_ranking.h"
#include "tools/gameserver/game_server.h"
#include "tools/gameserver/game_text.h"

#include <algorithm>
#include <cctype>
#include <map>

// What the connections share. The two maps mirror each other: online[c].name is n where by_key[n]
// is c, so log_in and leave change both under one hold of the lock. The mutex is not recursive,
// and name_of, status_of and tell_watchers take it themselves; calling them with the lock held
// would deadlock.
struct game_server::friends_state
{
    struct presence
    {
        std::string name; // as registered
        std::string location;
        // One or two digits once read_presence has accepted it; an empty one is stored as "0".
        std::string shirt;
    };
    std::mutex lock;
    // Not owned, and null until attach_friends sets it; send_to and log_in test it before use.
    game_transport* server = nullptr;
    std::map<int, presence> online;    // connection -> who
    std::map<std::string, int, game_name_less> by_key; // name (the store's rule) -> connection
};

namespace
{
typedef game_server::friends_state friends_state;

const size_t max_location = 64;
const size_t max_chat_line = 1024;


// A connection of -1 stands for nobody: log_in passes it when there was no earlier log-in and chat
// when the target is offline, so neither needs a test of its own.
void send_to(friends_state& aState, int aConnection, const peer_steps& aSteps)
{
    if (aConnection >= 0 && aState.server)
        aState.server->push(aConnection, aSteps);
}

// A snapshot copied out of the shared state, usable after the lock is released. Its text reads
// "Reds:1:Lobby:12" for a club online and "Reds:0:Offline:0" for one that is not and has no stored
// shirt.
struct friend_status
{
    friends_state::presence where;
    bool online = false;
    // "name:online:location:shirt", as the lists and the status message carry it.
    std::string text() const { return where.name + (online ? ":1:" : ":0:") + where.location + ":" + where.shirt; }
};

friend_status offline(game_store& aStore, const std::string& aName)
{
    club_record club;
    // The result is not looked at: if the record stays empty, the shirt below falls back to "0".
    // The record is a local one, so the key that club["shirt"] may add never reaches the store.
    aStore.club(aName, club);
    friend_status status;
    status.where.name = aName;
    status.where.location = "Offline";
    status.where.shirt = club["shirt"].empty() ? "0" : club["shirt"];
    return status;
}

// Where a club is, online or not.
friend_status status_of(game_store& aStore, friends_state& aState, const std::string& aName)
{
    {
        // The inner block ends the lock before offline() goes to the store, so other connections
        // do not wait for that read.
        std::lock_guard<std::mutex> guard(aState.lock);
        const auto found = aState.by_key.find(aName);
        if (found != aState.by_key.end())
        {
            friend_status status;
            status.where = aState.online[found->second];
            status.online = true;
            return status;
        }
    }
    return offline(aStore, aName);
}

// Tells every online club that lists aName of its status.
void tell_watchers(game_store& aStore, friends_state& aState, const std::string& aName, const std::string& aStatus)
{
    // The store is asked before the lock is taken, and the frames are pushed after it is released;
    // only the connection numbers are gathered under it. A watcher may therefore log off between
    // the gathering and the push.
    const std::vector<std::string> owners = aStore.friend_of(aName);
    std::vector<int> watchers;
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        for (const std::string& owner : owners)
        {
            const auto found = aState.by_key.find(owner);
            if (found != aState.by_key.end())
                watchers.push_back(found->second);
        }
    }
    const peer_steps steps{peer_step::frame(200, "friend=" + aStatus + ";")};
    for (int connection : watchers)
        send_to(aState, connection, steps);
}

// The logged-in name of a connection; "" before log-in.
std::string name_of(friends_state& aState, int aConnection)
{
    // Returns a copy, so the name stays valid after the lock is gone, though the connection may
    // have been replaced by then.
    std::lock_guard<std::mutex> guard(aState.lock);
    const auto found = aState.online.find(aConnection);
    return found == aState.online.end() ? std::string() : found->second.name;
}

// Writes to aOut only when both values pass, and never touches its name, which log_in has already
// filled in. Shirts "7" and "12" pass; "123" and "1a" do not.
bool read_presence(const game_text& aRequest, friends_state::presence& aOut)
{
    const std::string location = aRequest.get("location");
    const std::string shirt = aRequest.get("shirt");
    if (!game_text_is_plain(location, max_location) || shirt.size() > 2 ||
        shirt.find_first_not_of("0123456789") != std::string::npos)
        return false;
    aOut.location = location;
    aOut.shirt = shirt.empty() ? "0" : shirt;
    return true;
}

// Registers the connection first, then notifies the replaced one, builds the friend list and tells
// the watchers. All of these later steps run without the lock, because status_of and tell_watchers
// take it.
peer_steps log_in(game_store& aStore, friends_state& aState, const peer_frame& aFrame, const game_text& aRequest)
{
    friends_state::presence me;
    // From here on the name is the one the store returns, not the one typed, so lists and messages
    // carry a single spelling.
    me.name = aStore.account_name(aRequest.get("name"));
    if (me.name.empty())
        return {peer_step::frame(1000, game_error(game_store::unknown_name))};
    // A connection logs in once. A second name on it would overwrite its online entry while by_key
    // still led from the first name to this connection.
    if (!read_presence(aRequest, me) || !name_of(aState, aFrame.connection).empty())
        return {peer_step::frame(1000, game_error(game_store::bad_request))};
    int earlier = -1;
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        const auto found = aState.by_key.find(me.name);
        if (found != aState.by_key.end())
        {
            earlier = found->second;
            // Without this, the later close of the earlier connection would make leave() drop the
            // new by_key entry and report the club offline. If a club on connection 4 logs in on
            // 9, online loses 4 and gains 9, and by_key moves from 4 to 9.
            aState.online.erase(earlier);
        }
        aState.online[aFrame.connection] = me;
        aState.by_key[me.name] = aFrame.connection;
        if (aState.server)
            aState.server->settle(aFrame.connection); // a logged-in club may stay silent
    }
    // The client ends that connection itself on the notice (a close from here could reach
    // it first, and a lost connection drops what the client has not read yet).
    send_to(aState, earlier, {peer_step::frame(202, "")});
    std::string list;
    for (const std::string& name : aStore.friends(me.name))
        list += (list.empty() ? "" : ",") + status_of(aStore, aState, name).text();
    tell_watchers(aStore, aState, me.name, me.name + ":1:" + me.location + ":" + me.shirt);
    return {peer_step::frame(1000, game_reply().add("error", 0).add("friends", list).text())};
}

// Gives no reply in any case: a message without a logged-in sender, an empty or overlong line and
// an offline target all end silently.
peer_steps chat(friends_state& aState, const peer_frame& aFrame, const game_text& aRequest)
{
    const std::string sender = name_of(aState, aFrame.connection);
    const std::string line = aRequest.get("txt");
    if (sender.empty() || line.empty() || line.size() > max_chat_line)
        return {};
    int target = -1;
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        // The match follows the map's game_name_less, so "to" need only be equal to the registered
        // name under that rule.
        const auto found = aState.by_key.find(aRequest.get("to"));
        if (found != aState.by_key.end())
            target = found->second;
    }
    // The sender is the connection's club, whatever the text claims.
    send_to(aState, target, {peer_step::frame(201, game_reply().add("from", sender).add("txt", line).text())});
    return {};
}

// Checks run from the request to the store, and each failure leaves through refuse() with its own
// code. On success the reply carries the registered name and the friend's present status, so the
// client need not wait for the next 200 message to show it.
peer_steps add_friend(game_store& aStore, friends_state& aState, const peer_frame& aFrame, const game_text& aRequest)
{
    const std::string owner = name_of(aState, aFrame.connection);
    const std::string asked = aRequest.get("friend");
    const std::string name = aStore.account_name(asked);
    // A refusal names the friend, so that the client drops the entry it added.
    const auto refuse = [&asked](int aCode)
    { return peer_steps{peer_step::frame(1002, game_reply().add("error", aCode).add("friend", asked).text())}; };
    if (owner.empty() || !game_text_is_plain(asked, 20))
        return refuse(game_store::bad_request);
    if (name.empty())
        return refuse(game_store::unknown_name);
    // Compared by the store's name rule, after account_name, so another spelling of the owner's
    // own name is refused too.
    if (game_same_name(name, owner))
        return refuse(game_store::refused);
    if (!aStore.add_friend(owner, name))
        return refuse(game_store::store_failed);
    const friend_status status = status_of(aStore, aState, name);
    return {peer_step::frame(1002, game_reply()
                                       .add("error", 0)
                                       .add("friend", name)
                                       .add("online", status.online ? 1 : 0)
                                       .add("location", status.where.location)
                                       .add("shirt", status.where.shirt)
                                       .text())};
}

peer_steps remove_friend(game_store& aStore, friends_state& aState, const peer_frame& aFrame,
                         const game_text& aRequest)
{
    const std::string owner = name_of(aState, aFrame.connection);
    if (owner.empty())
        return {peer_step::frame(1003, game_error(game_store::bad_request))};
    // The name goes to the store as typed, without account_name, and any false result is reported
    // as store_failed.
    const int outcome = aStore.remove_friend(owner, aRequest.get("friend")) ? game_store::ok : game_store::store_failed;
    return {peer_step::frame(1003, game_error(outcome))};
}

peer_steps move(game_store& aStore, friends_state& aState, const peer_frame& aFrame, const game_text& aRequest)
{
    friends_state::presence now;
    std::string name;
    if (!read_presence(aRequest, now))
        return {peer_step::frame(1004, game_error(game_store::bad_request))};
    {
        // Look-up and update share one hold of the lock, so a log-in elsewhere cannot remove the
        // entry in between. The name is copied out for tell_watchers, which must run after the
        // release. by_key needs no change, as the name stays the same.
        std::lock_guard<std::mutex> guard(aState.lock);
        const auto found = aState.online.find(aFrame.connection);
        if (found == aState.online.end())
            return {peer_step::frame(1004, game_error(game_store::bad_request))};
        found->second.location = now.location;
        found->second.shirt = now.shirt;
        name = found->second.name;
    }
    tell_watchers(aStore, aState, name, name + ":1:" + now.location + ":" + now.shirt);
    return {peer_step::frame(1004, game_error(game_store::ok))};
}

void leave(game_store& aStore, friends_state& aState, int aConnection)
{
    std::string name;
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        const auto found = aState.online.find(aConnection);
        if (found == aState.online.end())
            return; // never logged in, or replaced by a later log-in
        // Copied before the erase, which destroys the entry that found points to.
        name = found->second.name;
        aState.by_key.erase(name);
        aState.online.erase(found);
    }
    // Built by offline() from the stored record, so the shirt sent is the stored one and not the
    // one last sent by the connection.
    tell_watchers(aStore, aState, name, offline(aStore, name).text());
}
} // namespace

std::shared_ptr<game_server::friends_state> make_friends_state()
{
    return std::make_shared<game_server::friends_state>();
}

// The state is made without a transport and gets it here. Passing null stops the pushes again; the
// requests are still answered.
void attach_friends(game_server::friends_state& aState, game_transport* aServer)
{
    std::lock_guard<std::mutex> guard(aState.lock);
    aState.server = aServer;
}

peer_script friends_script(game_store& aStore, game_server::friends_state& aState)
{
    // Pointers, because [=] would copy the objects behind the references, and a friends_state with
    // its mutex cannot be copied. Store and state must outlive the returned script.
    game_store* store = &aStore;
    friends_state* state = &aState;
    peer_script s;
    s.keep_frames(false).backlog(128).concurrent();
    s.otherwise_call(
        [=](const peer_frame& f)
        {
            game_text request;
            const bool readable = request.parse(f.text(true));
            peer_steps steps;
            // Tested before readability, so an unreadable chat message is dropped without a reply,
            // while any other unreadable request gets an error under its own id.
            if (f.type == 1001)
                steps = readable ? chat(*state, f, request) : peer_steps{};
            else if (!readable)
                steps = {peer_step::frame(f.type, game_error(game_store::bad_request))};
            else if (f.type == 1000)
                steps = log_in(*store, *state, f, request);
            else if (f.type == 1002)
                steps = add_friend(*store, *state, f, request);
            else if (f.type == 1003)
                steps = remove_friend(*store, *state, f, request);
            else if (f.type == 1004)
                steps = move(*store, *state, f, request);
            else if (f.type == 100)
                steps = {peer_step::frame(100, friends_search(*store, request))};
            else
                steps = {peer_step::frame(f.type, game_error(game_store::bad_request))};
            // Logged after the handler has run, so a successful log-in already shows its name;
            // chat is left out of the log.
            if (f.type != 1001)
                game_log("friends #" + std::to_string(f.connection) + " request " + std::to_string(f.type) +
                         " name=" + name_of(*state, f.connection));
            return steps;
        });
    s.on_close(
        [=](int aConnection)
        {
            game_log("friends #" + std::to_string(aConnection) + " closed");
            // No request logs a club off, so the close does it. For a connection that never logged
            // in or was replaced, leave() finds no entry and tells nobody.
            leave(*store, *state, aConnection);
        });
    return s;
}
