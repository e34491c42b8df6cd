/*
 * Picks named values out of server replies and passes them to the parsers inside the settings
 * manager, which holds all the results. The log-in reply has to be read before the lobby list,
 * because the lobby parser checks against the club record and ticket list that the log-in fills.
 */
#include "libs/gamedata/settings/server_replies.h"

#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/network/network_server_text.h"

void read_world_list_reply(c_settings_manager& settings, const QNVString& reply)
{
    settings.m_world_list.parse(get_key_value(reply, "list"));
}

bool read_login_reply(c_settings_manager& settings, const QNVString& reply)
{
    settings.set_message_of_the_day(get_key_value(reply, "motdh"), get_key_value(reply, "motdm"));
    settings.set_server_command(get_key_value(reply, "sotd"));
    settings.m_event_list.parse(get_key_value(reply, "events"));
    settings.m_ticket_list.parse(get_key_value(reply, "etickets"));
    // Comes last and alone decides the result, so a refused record still leaves the new messages,
    // command, events and tickets in place.
    return settings.m_own_club.parse_account_reply(reply);
}

void read_lobby_list_reply(c_settings_manager& settings, const QNVString& reply, QNVString& refused)
{
    const c_account_data& club = settings.m_own_club;
    settings.m_lobby_lists.parse(get_key_value(reply, "lobbies"), club.rank, club.ecrdcnt, &settings.m_ticket_list,
                                 refused);
}
