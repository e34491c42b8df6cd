/*
 * Reads numbers out of lobby server texts under fixed bounds. Text that is no number falls back to
 * a default, while a number out of range is an error, and lobby_time_field uses that difference to
 * refuse a missing time as well.
 */
#include "libs/gamedata/lobby/model/LobbyLimits.h"

#include "libs/gamedata/lobby/server_list_fields.h"
#include "libs/network/network_server_text.h"

bool lobby_int_field(const QNVString& aField, int aDefault, int aMin, int aMax, int& aValue)
{
    // Held in a local because chars points into it.
    const QNVString text = aField.Trim();
    const char* chars = text.c_str();
    const int length = text.Length();
    const bool negative = length > 0 && chars[0] == '-';
    const int first = negative ? 1 : 0;
    // Covers an empty text and a lone "-".
    if (length == first)
    {
        aValue = aDefault;
        return true;
    }
    long long value = 0;
    for (int i = first; i < length; ++i)
    {
        if (chars[i] < '0' || chars[i] > '9')
        {
            aValue = aDefault;
            return true;
        }
        if (value <= 100000000000LL) // past every int: stays out of range, never overflows
            value = value * 10 + (chars[i] - '0');
    }
    if (negative)
        value = -value;
    if (value < aMin || value > aMax)
        return false;
    aValue = static_cast<int>(value);
    return true;
}

bool lobby_name_fits(const QNVString& aName)
{
    return aName.Length() <= kMaxServerFieldLength;
}

bool lobby_time_field(const QNVString& aText, int& aTime)
{
    // A missing time reads as the default -1, which skips the range check and is then caught by
    // the second test.
    return lobby_int_field(get_key_value(aText, "time"), -1, 0, kLobbyMaxSeconds, aTime) && aTime >= 0;
}
