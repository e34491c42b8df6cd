// The friends server's texts: the first byte picks the message (log-in reply, addition
// reply, search reply, status, chat, close notice), the rest is its text. The text is read
// as a friend list, a friend entry and an addition reply, and handed to a friends client
// that has two friends; whatever it holds afterwards must respect the readers' bounds.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/client/network/c_network_client_friends.h"
#include "libs/client/network/friends_server_text.h"
#include "libs/gamedata/lobby/server_list_fields.h"

#include <string>
#include <vector>

namespace
{
void check_status(const friend_status& aStatus)
{
    KV_FUZZ_CHECK(!aStatus.name.IsEmpty() && aStatus.name.Length() <= kMaxServerFieldLength);
    KV_FUZZ_CHECK(aStatus.location.Length() <= kMaxServerFieldLength);
    KV_FUZZ_CHECK(aStatus.shirt >= 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    if (aSize == 0)
        return 0;
    static const int types[] = {1000, 1002, 100, 200, 201, 202};
    const int type = types[aData[0] % 6];
    const char* body = reinterpret_cast<const char*>(aData + 1);
    const int length = static_cast<int>(aSize - 1);
    const QNVString text(body, length);

    std::vector<friend_status> list;
    parse_friend_list(text, list);
    KV_FUZZ_CHECK(list.size() <= static_cast<size_t>(kMaxFriendCount));
    for (size_t i = 0; i < list.size(); ++i)
    {
        check_status(list[i]);
        for (size_t j = 0; j < i; ++j)
            KV_FUZZ_CHECK(list[i].name.CompareNoCase(list[j].name) != 0);
    }
    friend_status status;
    if (parse_friend_status(text, status))
        check_status(status);
    if (parse_friend_reply(text, status))
        check_status(status);

    c_network_client_friends client;
    client.add_friend("ann"); // kept locally: nothing is connected
    client.add_friend("zed");
    c_network_message message(64);
    KV_FUZZ_CHECK(message.reserve(length + 1));
    message.type = type;
    message.set_body(body, length);
    client.handle_message(message);
    KV_FUZZ_CHECK(client.get_friend_count() <= 3);
    for (int i = 0; i < client.get_friend_count(); ++i)
    {
        const c_friend_entry* entry = client.get_friend(i);
        KV_FUZZ_CHECK(entry != nullptr && !entry->name.IsEmpty());
        KV_FUZZ_CHECK(entry->chat_line_count() <= c_friend_entry::max_chat_lines);
        KV_FUZZ_CHECK(entry->shirt >= 0);
    }
    for (int kind = 0; kind < c_network_client_friends::search_kind_count; ++kind)
    {
        const c_ranking_list* result = client.get_search_result(kind);
        KV_FUZZ_CHECK(result->state >= c_ranking_list::kNothing && result->state <= c_ranking_list::kFilled);
    }
    return 0;
}
