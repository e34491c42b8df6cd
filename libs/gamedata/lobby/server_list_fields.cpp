/*
 * Checks on single values from server lists: the shape of an entry, port numbers and file names.
 */
#include "libs/gamedata/lobby/server_list_fields.h"

#include "libs/foundation/paths/ReservedDeviceName.h"
#include "libs/foundation/text/QNVStringList.h"

bool split_entry_fields(const QNVString& aEntry, QNVStringList& aFields, int aMin, int aMax)
{
    aFields.Split(aEntry, ':');
    if (aFields.Count() < aMin || aFields.Count() > aMax)
        return false;
    for (int i = 0; i < aFields.Count(); ++i)
        if (aFields.Key(i).Length() > kMaxServerFieldLength)
            return false;
    return true;
}

int server_port_field(const QNVString& aField)
{
    const int port = aField.ToInt(0);
    // 70000 and -1 both give 0, so a caller cannot tell a bad port from a 0 that was sent.
    return port >= 0 && port <= 65535 ? port : 0;
}

bool is_plain_file_name(const QNVString& aName)
{
    // ".." is refused anywhere in the name, so "a..b.png" fails too.
    if (aName.IsEmpty() || aName.Find("..") >= 0)
        return false;
    if (aName.Find('\\') >= 0 || aName.Find('/') >= 0 || aName.Find(':') >= 0)
        return false;
    // "nul.png" or "COM1" would open a device, not a file.
    return !IsReservedDeviceName(aName);
}
