#include "libs/client/network/friends_server_text.h"

#include "libs/foundation/text/QNVStringList.h"
#include "libs/gamedata/lobby/server_list_fields.h"
#include "libs/network/network_server_text.h"

namespace
{
const int friend_field_count = 4;

bool bounded(const QNVString& aField)
{
    return aField.Length() <= kMaxServerFieldLength;
}

// A shirt number: 0 when empty or not a number (the servers' default); false for a
// negative number or one beyond the int range.
bool read_shirt(const QNVString& aField, int& aOut)
{
    const QNVString text = aField.Trim();
    // Only a text that is no number gives both defaults.
    if (text.ToInt(-1) == -1 && text.ToInt(0) == 0)
    {
        aOut = 0;
        return true;
    }
    // Digits only from here; the conversion wraps, so the length decides the range.
    if (text[0] == '-' || text.Length() > 10 || (text.Length() == 10 && text.Compare("2147483647") > 0))
        return false;
    aOut = text.ToInt(0);
    return true;
}
} // namespace

bool parse_friend_status(const QNVString& aEntry, friend_status& aOut)
{
    QNVStringList fields;
    if (!split_entry_fields(aEntry, fields, friend_field_count, friend_field_count))
        return false;
    if (fields.Key(0).IsEmpty())
        return false;
    int shirt = 0;
    if (!read_shirt(fields.Key(3), shirt))
        return false;
    aOut.name = fields.Key(0);
    aOut.online = fields.Key(1).ToInt(0) != 0;
    aOut.location = fields.Key(2);
    aOut.shirt = shirt;
    return true;
}

void parse_friend_list(const QNVString& aList, std::vector<friend_status>& aOut)
{
    aOut.clear();
    QNVStringList entries;
    entries.Split(aList, ',');
    QNVStringList names; // the names taken, for the duplicate check
    names.SetCaseInsensitive(true);
    names.SetSorted(true);
    friend_status status;
    for (int i = 0; i < entries.Count() && static_cast<int>(aOut.size()) < kMaxFriendCount; ++i)
    {
        int at = 0;
        if (!parse_friend_status(entries.Key(i), status) || names.Find(status.name, at))
            continue;
        names.Add(status.name);
        aOut.push_back(status);
    }
}

bool parse_friend_reply(const QNVString& aReply, friend_status& aOut)
{
    const QNVString name = get_key_value(aReply, "friend");
    const QNVString location = get_key_value(aReply, "location");
    int shirt = 0;
    if (name.IsEmpty() || !bounded(name) || !bounded(location) ||
        !read_shirt(get_key_value(aReply, "shirt"), shirt))
        return false;
    aOut.name = name;
    aOut.online = get_key_value(aReply, "online").ToInt(0) != 0;
    aOut.location = location;
    aOut.shirt = shirt;
    return true;
}
