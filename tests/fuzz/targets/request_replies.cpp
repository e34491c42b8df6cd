// The menus' request client and what the screens take from its replies: the input's body is
// the reply to one of the requests the menus send (the world list, the log-in, the lobby
// list, an account request), in time or timed out, plain or to be unscrambled. The client
// reads its result code; a reply that succeeded goes into the settings manager as the
// screens read it, over our card database; a staff place's reply (bit 4: request 5000 in place
// of the one bits 0-1 choose) gives a doctor item as the doctors screen takes it. Input: a byte
// choosing the request (bits 0-1, bit 4), a timed-out reply (bit 2) and an unscrambled one
// (bit 3), then the reply's body.
#include "tests/fuzz/FuzzCardDatabase.h"

#include "libs/client/network/c_network_client_request.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/club/c_staff_slots.h"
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
const int kStaffAddId = 5000;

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
    const bool staff = (aData[0] & 16) != 0;
    const int requestId = staff ? kStaffAddId : kRequestIds[request];
    const int bodyLength = static_cast<int>(aSize - 1);

    c_network_client_request client;
    client.init();
    client.set_request(requestId, "name=Fuzz;version=1;", true, unscramble);
    c_network_message reply(bodyLength + 1);
    reply.type = requestId;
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
    if (expected == 0 && staff)
    {
        // A new item only with an id above 0; the list is left as it was found.
        c_doctor_list& doctors = settings.m_own_club.doctors;
        const BasicCardDef* card = settings.m_database.GetDoctorCard(1);
        const int before = doctors.count();
        const bool added = doctors.add_item(card, text);
        KV_FUZZ_CHECK(doctors.count() == before + (added ? 1 : 0));
        KV_FUZZ_CHECK(!added || doctors.get(before)->item_id > 0);
        if (added)
            doctors.remove_at(before);
        reached = added;
    }
    else if (expected == 0)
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
