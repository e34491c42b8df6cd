/*
 * Keeps a friend list, its chat lines and three search results in step with a server over one
 * connection. After connect, update collects the messages and hands them to handle_message: the
 * connected message triggers the log-in request, and the reply to that fills the list. Later
 * messages change single entries or search results, while the public requests go out through
 * send_text and have their replies handled in a later update. A failure that ends the connection
 * goes through finish, which also empties the list. set_server must come before connect, and
 * set_login before the connected message is handled.
 */
#include "libs/client/network/c_network_client_friends.h"

#include "libs/client/network/friends_server_text.h"
#include "libs/gamedata/settings/c_settings_manager.h"

#include "libs/network/network_scramble.h"
#include "libs/network/network_server_text.h"

#include <vector>

namespace
{
const int init_result = 0;
// Must differ from every message type, because send_text tells a plain send from a request by this
// value.
const int no_reply = -1;
const int rank_step = 10; // searches by rank name tens of places
} // namespace

c_network_client_friends::c_network_client_friends()
    : mState(state_ended)
    , mResultCode(0)
    , mResultDetail(0)
    , mServerPort(0)
    , mListChanged(0)
    , mReplyTimeoutMs(default_reply_timeout_ms)
{
    set_object_name("c_network_client_friends");
    // Because the list is sorted, adding or deleting an entry can shift the others, so an index
    // from find_friend holds only until the next change.
    mFriends.SetSorted(true);
    mFriends.SetCaseInsensitive(true);
}

c_network_client_friends::~c_network_client_friends()
{
    release(0);
    // release(0) returns early when init was never called, yet add_friend may have created entries
    // even then; after a full release the list is already empty and this frees nothing.
    delete_friends();
}

int c_network_client_friends::init()
{
    mClient.init(message_capacity);
    set_initialized();
    return init_result;
}

int c_network_client_friends::release(int aForce)
{
    if (!aForce && !is_initialized())
        return 0;
    mClient.release(1);
    delete_friends();
    set_uninitialized();
    return 1;
}

void c_network_client_friends::set_server(const QNVString& aHost, int aPort)
{
    mServerHost = aHost;
    mServerPort = aPort;
}

void c_network_client_friends::set_login(const QNVString& aName, const QNVString& aLocation)
{
    mLoginName = aName;
    mLoginLocation = aLocation;
}

void c_network_client_friends::connect()
{
    mChatFrom = QNVString();
    delete_friends();
    for (c_ranking_list& result : mSearchResults)
    {
        result.clear();
        // Stays 0 until the log-in reply, which sets it for the results that still hold nothing,
        // or until a search sets it.
        result.ready = 0;
    }
    if (!mClient.connect(mServerHost, mServerPort, true))
    {
        finish(result_not_started, 0);
        return;
    }
    mState = state_connecting;
}

void c_network_client_friends::finish(int aCode, int aDetail)
{
    // The result is stored before the entries go. Pointers obtained from get_friend dangle after
    // this call, so a caller must not touch an entry once it has called finish. Code 0 is an
    // orderly end; any other code makes the state failed.
    mResultCode = aCode;
    mResultDetail = aDetail;
    mState = aCode != 0 ? state_failed : state_ended;
    mClient.disconnect();
    delete_friends();
}

void c_network_client_friends::update()
{
    // The flag lasts from one update to the next and is cleared even when the connection has
    // ended. A change made between two updates, by add_friend for example, has to be read before
    // the next update.
    mListChanged = 0;
    if (mState == state_failed || mState == state_ended)
        return;
    c_network_message_list* list = mClient.collect();
    // An ended connection handles nothing more, not even the rest of this frame's messages.
    for (int i = 0; i < list->count() && mState != state_failed && mState != state_ended; ++i)
        handle_message(*list->get(i));
}

void c_network_client_friends::handle_message(c_network_message& aMessage)
{
    // A reply carries the type that its request named as reply type, which is the request's own
    // type here, so requests and replies share the msg_ values. Timeouts arrive the same way, with
    // timed_out set.
    switch (aMessage.type)
    {
        case c_network_message_client::type_connected: handle_connected(aMessage.get_int(-1)); break;
        case c_network_message_client::type_lost: finish(result_lost, aMessage.get_int(0)); break;
        case msg_login: handle_login_reply(aMessage); break;
        case msg_add_friend: handle_add_reply(aMessage); break;
        case msg_search: handle_search_reply(aMessage); break;
        case msg_friend_status: handle_status(aMessage.get_text(false)); break;
        case msg_chat_in: handle_chat(aMessage.get_text(false)); break;
        case msg_close_notice: handle_close_notice(); break;
        default: break; // the replies to removals and locations among them
    }
}

void c_network_client_friends::handle_connected(int aResult)
{
    if (aResult != 0)
    {
        finish(result_not_connected, aResult);
        return;
    }
    const QNVString body =
        "name=" + mLoginName + ";location=" + mLoginLocation + ";shirt=" + own_shirt() + ";";
    // The state advances only when the request went out, since handle_login_reply ignores replies
    // in any other state.
    if (send_text(msg_login, body, msg_login))
        mState = state_logging_in;
    else
        finish(result_not_sent, 0);
}

void c_network_client_friends::handle_login_reply(c_network_message& aReply)
{
    // Only the reply to our log-in request fills the list; another one is a stray.
    if (mState != state_logging_in)
        return;
    if (aReply.timed_out)
    {
        finish(result_timed_out, 0);
        return;
    }
    const QNVString text = aReply.get_text(false);
    // The fallback is not 0, so a reply without a readable error number counts as a failure and
    // not as a log-in.
    const int code = get_key_value(text, "error").ToInt(result_no_error_value);
    if (code != 0)
    {
        finish(code, 0);
        return;
    }
    std::vector<friend_status> friends;
    parse_friend_list(get_key_value(text, "friends"), friends);
    // The server's list replaces whatever is there, including entries that add_friend made while
    // the log-in was under way. add_entry skips a name that occurs twice.
    delete_friends();
    for (const friend_status& status : friends)
        add_entry(status);
    mState = state_logged_in;
    // search is already allowed while logging in, so a result that is no longer kNothing belongs
    // to a running or answered search and is left alone.
    for (c_ranking_list& result : mSearchResults)
        if (result.state == c_ranking_list::kNothing)
            result.ready = 1;
}

void c_network_client_friends::handle_add_reply(c_network_message& aReply)
{
    const QNVString text = aReply.get_text(false);
    if (!aReply.timed_out && get_key_value(text, "error").ToInt(result_no_error_value) == 0)
    {
        friend_status status;
        if (!parse_friend_reply(text, status))
            return;
        c_friend_entry* entry = get_friend(find_friend(status.name));
        // Normally add_friend has created the entry already, and it is updated in place so that
        // its chat lines and pointers to it survive. It can be missing when the log-in reply
        // replaced the list in between; then it is created anew.
        if (entry == nullptr)
        {
            add_entry(status);
            return;
        }
        entry->online = status.online ? 1 : 0;
        entry->location = status.location;
        entry->shirt = status.shirt;
        entry->new_lines = 0;
        mListChanged = 1;
        return;
    }
    // Refused: the entry added while the request was under way goes again. A timed-out
    // reply has no body and names nobody.
    const int index = find_friend(get_key_value(text, "friend"));
    if (index < 0)
        return;
    // The list holds plain pointers, so the entry has to be deleted while its slot can still be
    // read; removing the slot first would lose the pointer.
    delete static_cast<c_friend_entry*>(mFriends.Value(index));
    mFriends.Delete(index);
    mListChanged = 1;
}

void c_network_client_friends::handle_search_reply(c_network_message& aReply)
{
    const QNVString text = aReply.get_text(false);
    // The kind is read back from the echo number that search wrote into the request. It selects
    // the result to fill, so several kinds can be under way at once, and the range check must come
    // before the array access.
    const int kind = get_key_value(text, "echo").ToInt(-1);
    if (kind < 0 || kind >= search_kind_count)
        return;
    c_ranking_list& result = mSearchResults[kind];
    if (aReply.timed_out)
    {
        result.state = c_ranking_list::kTimedOut;
        result.ready = 1;
        return;
    }
    if (get_key_value(text, "error").ToInt(result_no_error_value) != 0)
    {
        result.state = c_ranking_list::kFailed;
        result.ready = 1;
        return;
    }
    result.parse_page(text, kind, mSettings ? &mSettings->m_database : nullptr);
}

void c_network_client_friends::handle_status(const QNVString& aText)
{
    friend_status status;
    if (!parse_friend_status(get_key_value(aText, "friend"), status))
        return;
    c_friend_entry* entry = get_friend(find_friend(status.name));
    // A status for an unknown name is dropped: it can change an entry but not create one. Unlike
    // an accepted add, it leaves new_lines as it is.
    if (entry == nullptr)
        return;
    entry->online = status.online ? 1 : 0;
    entry->location = status.location;
    entry->shirt = status.shirt;
    mListChanged = 1;
}

void c_network_client_friends::handle_chat(const QNVString& aText)
{
    c_friend_entry* sender = get_friend(find_friend(get_key_value(aText, "from")));
    const QNVString line = get_key_value(aText, "txt");
    // Nobody sends an empty line: a text without one is cut or hostile.
    if (sender == nullptr || line.IsEmpty())
        return;
    // Keeps the first sender until clear_chat_from is called; later senders do not replace it. The
    // name is taken from the entry, so it has the list's spelling even if the message differs in
    // case.
    if (mChatFrom.IsEmpty())
        mChatFrom = sender->name;
    sender->add_chat_line(line, false);
}

void c_network_client_friends::handle_close_notice()
{
    // This flag outlasts the result code: clear_closed_by_server resets the code but not the
    // settings.
    if (mSettings)
        mSettings->m_closed_by_server = 1;
    finish(result_closed_by_server, 0);
}

bool c_network_client_friends::was_closed_by_server() const
{
    return mState == state_failed && mResultCode == result_closed_by_server;
}

void c_network_client_friends::clear_closed_by_server()
{
    // The state stays failed, so update goes on ignoring the connection; only the code that
    // was_closed_by_server looks for is gone.
    if (was_closed_by_server())
        mResultCode = 0;
}

bool c_network_client_friends::send_chat(const QNVString& aFriend, const QNVString& aText)
{
    c_friend_entry* entry = get_friend(find_friend(aFriend));
    if (entry == nullptr)
        return false;
    // The line is stored before sending and raises new_lines just as a received one does.
    entry->add_chat_line(aText, true);
    if (send_text(msg_chat_out, "to=" + aFriend + ";txt=" + aText + ";", no_reply))
        return true;
    // Deletes the entry together with the line just added. aFriend may refer to that entry's name,
    // so neither may be read after this.
    finish(result_not_sent, 0);
    return false;
}

bool c_network_client_friends::update_location(const QNVString& aLocation)
{
    // The return value tells whether the request went out. A failure here does not end the
    // connection, unlike in send_chat, and the reply is ignored.
    return send_text(msg_location,
                     "name=" + mLoginName + ";location=" + aLocation + ";shirt=" + own_shirt() + ";",
                     msg_location);
}

bool c_network_client_friends::add_friend(const QNVString& aName)
{
    if (find_friend(aName) >= 0)
        return false;
    friend_status status;
    status.name = aName;
    status.location = "Offline";
    // The entry shows at once, before the server has answered; handle_add_reply later fills in its
    // data or removes it if the server refuses.
    add_entry(status);
    return send_text(msg_add_friend, "friend=" + aName + ";", msg_add_friend);
}

bool c_network_client_friends::remove_friend(const QNVString& aName)
{
    const int index = find_friend(aName);
    if (index < 0)
        return false;
    // The name may be the entry's own, which goes with it.
    const QNVString body = "friend=" + aName + ";";
    delete static_cast<c_friend_entry*>(mFriends.Value(index));
    mFriends.Delete(index);
    mListChanged = 1;
    return send_text(msg_remove_friend, body, msg_remove_friend);
}

bool c_network_client_friends::search(int aKind, const QNVString& aName, int aRank)
{
    if (mState == state_connecting || mState == state_failed || mState == state_ended)
        return false;
    QNVString body;
    switch (aKind)
    {
        case 0: body = "type=0;name=" + aName + ";echo=0;"; break;
        // The rank is sent as a count of whole tens: 57 / 10 gives 5.
        case 1: body = "type=0;pos=0;rank=" + QNVString::FromInt(aRank / rank_step) + ";echo=1;"; break;
        case 2: body = "type=1;name=" + aName + ";echo=2;"; break;
        // Leaving here for unknown kinds also keeps aKind within mSearchResults below.
        default: return false;
    }
    mSearchResults[aKind].state = c_ranking_list::kRequested;
    mSearchResults[aKind].ready = 1;
    return send_text(msg_search, body, msg_search);
}

c_friend_entry* c_network_client_friends::get_friend(int aIndex) const
{
    // Accepts the -1 of find_friend, which lets callers nest the two calls and test for null
    // alone.
    if (aIndex < 0 || aIndex >= mFriends.Count())
        return nullptr;
    return static_cast<c_friend_entry*>(mFriends.Value(aIndex));
}

int c_network_client_friends::find_friend(const QNVString& aName) const
{
    int position = 0;
    return mFriends.Find(aName, position) ? position : -1;
}

bool c_network_client_friends::has_new_lines_except(const QNVString& aName) const
{
    for (int i = 0; i < mFriends.Count(); ++i)
    {
        const c_friend_entry* entry = get_friend(i);
        if (entry->new_lines > 0 && entry->name != aName)
            return true;
    }
    return false;
}

c_ranking_list* c_network_client_friends::get_search_result(int aKind)
{
    if (aKind < 0 || aKind >= search_kind_count)
        return nullptr;
    // Points into this object, so the address stays the same while connect and later replies
    // change the contents.
    return &mSearchResults[aKind];
}

bool c_network_client_friends::add_entry(const friend_status& aStatus)
{
    // Checked before the allocation, so a duplicate neither creates an entry nor marks the list as
    // changed.
    if (find_friend(aStatus.name) >= 0)
        return false;
    mFriends.AddWithValue(aStatus.name,
                          new c_friend_entry(aStatus.name, aStatus.online, aStatus.location, aStatus.shirt));
    mListChanged = 1;
    return true;
}

void c_network_client_friends::delete_friends()
{
    for (int i = 0; i < mFriends.Count(); ++i)
        delete static_cast<c_friend_entry*>(mFriends.Value(i));
    mFriends.Clear();
    mListChanged = 1;
}

bool c_network_client_friends::send_text(int aType, const QNVString& aBody, int aReplyType)
{
    // scramble_text changes the bytes in place, so it works on a copy. The length is passed along
    // because a scrambled text may contain zeros and cannot be measured by its end.
    std::vector<char> bytes(aBody.c_str(), aBody.c_str() + aBody.Length());
    scramble_text(bytes.data(), static_cast<int>(bytes.size()));
    const int length = static_cast<int>(bytes.size());
    if (aReplyType == no_reply)
        return mClient.send(aType, bytes.data(), length);
    return mClient.send_request(aType, bytes.data(), length, mReplyTimeoutMs, aReplyType);
}

QNVString c_network_client_friends::own_shirt() const
{
    return QNVString::FromInt(mSettings ? mSettings->m_own_club.shirt : 0);
}
