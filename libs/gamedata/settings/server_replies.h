// What the menus take from the replies of their requests, into the settings manager: the
// world list, the log-in reply and the lobby list. The screens call these once a request
// has succeeded; the fuzz target "request-replies" reads the same way.
#pragma once

#include "libs/foundation/text/QNVString.h"

class c_settings_manager;

// The world list request's "list".
void read_world_list_reply(c_settings_manager& settings, const QNVString& reply);
// The log-in reply: the message of the day ("motdh", "motdm"), the server's command list
// ("sotd", run by the caller once all of it has read), the events and event tickets, and
// the own club's record. False when the club record refuses it.
bool read_login_reply(c_settings_manager& settings, const QNVString& reply);
// The lobby list request's "lobbies", checked against the own club; aRefused names the
// entries the list refused.
void read_lobby_list_reply(c_settings_manager& settings, const QNVString& reply, QNVString& refused);
