/*
 * Stands between server texts of key and value pairs and the lobby's data: values are fetched by
 * key and checked against limits before callers use them, and outgoing values lose the character
 * that ends a pair.
 */
#include "libs/client/lobby/lobby_text_values.h"

#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/lobby/model/LobbyLimits.h"
#include "libs/network/network_server_text.h"

#include <climits>

QNVString lobby_text_value(const QNVString& aValue)
{
    if (aValue.Find(';') < 0)
        return aValue;
    QNVString clean;
    for (int i = 0; i < aValue.Length(); ++i)
        if (aValue[i] != ';')
            clean += aValue[i];
    return clean;
}

bool lobby_read_int(const QNVString& aText, const char* aKey, int aDefault, int aMin, int aMax, int& aValue)
{
    return lobby_int_field(get_key_value(aText, aKey), aDefault, aMin, aMax, aValue);
}

bool lobby_read_name(const QNVString& aText, const char* aKey, QNVString& aName)
{
    const QNVString name = get_key_value(aText, aKey);
    if (!lobby_name_fits(name))
        return false;
    aName = name;
    return true;
}

// A reply counts as good only with an explicit error of 0, as a missing key gives 600.
int lobby_read_error(const QNVString& aText)
{
    int error = 600;
    if (!lobby_int_field(get_key_value(aText, "error"), 600, INT_MIN, INT_MAX, error))
        return 600;
    return error;
}

bool lobby_read_club(c_account_data& aClub, const QNVString& aText,
                     bool (c_account_data::*aReader)(const QNVString&))
{
    // The scratch record gets the same database, so both runs of the reader work under equal
    // conditions.
    c_account_data scratch;
    scratch.set_database(aClub.database());
    if (!(scratch.*aReader)(aText))
        return false;
    return (aClub.*aReader)(aText);
}
