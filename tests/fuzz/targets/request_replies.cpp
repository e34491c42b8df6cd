// The menus' request client and what the screens take from its replies: the input's body is
// the reply to one of the requests the menus send (the world list, the log-in, the lobby
// list, an account request), in time or timed out, plain or to be unscrambled. The client
// reads its result code; a reply that succeeded goes into the settings manager as the
// screens read it, over our card database. Input: a byte choosing the request (bits 0-1),
// a timed-out reply (bit 2) and an unscrambled one (bit 3), then the reply's body.
#include "tests/fuzz/FuzzCardDatabase.h"

#include "libs/client/network/c_network_client_request.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/gamedata/settings/server_replies.h"
#include "libs/network/c_network_message.h"
#include "libs/network/network_server_text.h"

#include <set>

namespace
{
enum Request
{
    kWorldList,
    kLogIn,
    kLobbyList,
    kAccount
};
const int kRequestIds[] = {1000, 1002, 600, 1006};

c_settings_manager& Settings()
{
    static c_settings_manager settings;
    static const bool loaded = [] {
        FuzzLoadCardDatabase(settings.m_database);
        settings.m_own_club.set_database(&settings.m_database);
        return true;
    }();
    (void)loaded;
    return settings;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    if (aSize == 0)
        return 0;
    c_settings_manager& settings = Settings();
    const int request = aData[0] & 3;
    const bool timedOut = (aData[0] & 4) != 0;
    const bool unscramble = (aData[0] & 8) != 0;
    const int bodyLength = static_cast<int>(aSize - 1);

    c_network_client_request client;
    client.init();
    client.set_request(kRequestIds[request], "name=Fuzz;version=1;", true, unscramble);
    c_network_message reply(bodyLength + 1);
    reply.type = kRequestIds[request];
    reply.set_body(reinterpret_cast<const char*>(aData + 1), bodyLength);
    reply.timed_out = timedOut ? 1 : 0;
    client.handle_message(reply);

    const QNVString text = client.get_reply_text();
    KV_FUZZ_CHECK(text.Length() <= bodyLength);
    const int expected = timedOut ? c_network_client_request::result_timed_out
                                  : get_key_value(text, "error").ToInt(c_network_client_request::result_no_error_value);
    KV_FUZZ_CHECK(client.get_result_code() == expected);
    KV_FUZZ_CHECK(client.get_state() ==
                  (expected == 0 ? c_network_client_request::state_done : c_network_client_request::state_failed));
    bool reached = expected == 0;
    if (expected == 0)
    {
        switch (request)
        {
            case kWorldList:
                read_world_list_reply(settings, text);
                reached = settings.m_world_list.count() > 0;
                break;
            case kLogIn:
            {
                const bool read = read_login_reply(settings, text);
                c_squad& squad = settings.m_own_club.squad;
                // A squad read names each player id once.
                std::set<int> ids;
                for (int i = 0; i < squad.count(); ++i)
                    ids.insert(squad.player_at(i)->player_id);
                KV_FUZZ_CHECK(static_cast<int>(ids.size()) == squad.count());
                reached = read && squad.count() > 0;
                break;
            }
            case kLobbyList:
            {
                QNVString refused;
                read_lobby_list_reply(settings, text, refused);
                reached = false;
                for (int list = 0; list < c_lobby_list::kListCount; ++list)
                    reached = reached || settings.m_lobby_lists.count(list) > 0;
                break;
            }
            default: break;
        }
    }
    KV_FUZZ_SEED_REACHED(reached);
    client.release(1);
    return 0;
}
