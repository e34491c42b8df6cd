// club_screen_requests: how the club's sub-screens talk to the club and account servers.
// A request goes through the club request dialog, a save of local changes through the club
// save dialog; either way the main screen and the club hub stop taking input while the
// dialog runs and the screen gets the dialog's result as its modal result.
#pragma once

#include "libs/foundation/text/QNVString.h"

class c_ctrl_window;
class c_menu_state;

// The servers of the selected world's entry the club screens use.
enum club_server
{
    CLUB_ACCOUNT_SERVER = 0,
    CLUB_CLUB_SERVER = 1
};

// "version=<installed version>;" and the account's "name=...;" and "pwd=...;" pairs, as the
// requests carry them.
QNVString club_version_pair(const c_menu_state& state);
QNVString club_name_pair(const c_menu_state& state);
QNVString club_password_pair(const c_menu_state& state);

// Request id with the text (scrambled, plain reply) to the club server (or the server named)
// of the selected world (none set without one) through the club request dialog, its texts
// the screen's window texts under the two keys. False when the menus lack the dialog or
// another dialog runs.
bool send_club_request(c_ctrl_window& screen, c_menu_state& state, int id, const QNVString& text,
                       const char* header_key, const char* action_key, club_server server = CLUB_CLUB_SERVER);
// A save of the screen's changes through the club save dialog to that server; the dialog's
// header and action texts are the screen's window texts under the two keys.
bool send_club_save(c_ctrl_window& screen, c_menu_state& state, club_server server, int id, const QNVString& text,
                    const char* header_key, const char* action_key);
// A modal dialog of the club menus for the screen: the main screen and the hub stop taking
// input and the dialog is shown with the screen as caller.
void show_club_dialog(c_ctrl_window& screen, c_menu_state& state, c_ctrl_window& dialog);
// The main screen and the club hub take input again (on) or not.
void set_club_input(c_menu_state& state, bool on);
