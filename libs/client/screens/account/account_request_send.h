// account_request_send: how the account panels send a request: the request client aimed at
// the selected world's account server, the account request dialog filled, the main screen
// and the account main screen disabled, and the dialog shown with the panel as its caller.
// The panel enables both again when the dialog's result arrives.
#pragma once

#include "libs/foundation/text/QNVString.h"

class c_ctrl_window;

struct account_request
{
    int id = 0;
    QNVString text;           // key=value pairs, each ended by ';'
    QNVString caller_section; // the dialog's texts: success, errors
    QNVString header;         // the dialog's header and request line, already looked up
    QNVString request_line;
    QNVString name;           // the dialog's "#name" and "#email"
    QNVString email;
    int local_code = 0;       // an error found by the panel itself: nothing is sent
};

// A request of the panel with the dialog's texts: the caller's section, the panel's "header"
// and its request line under request_key, the placeholders; the text and a local code follow.
account_request make_account_request(c_ctrl_window& panel, int id, const QNVString& caller_section,
                                     const char* request_key, const QNVString& name,
                                     const QNVString& email = QNVString());
// False when the panel belongs to no menu state or the menus lack the dialog.
bool send_account_request(c_ctrl_window& panel, const account_request& request);
// Where a panel's answer to the dialog's result starts: a request that reached the server and
// was refused as out of date (error 12) ends the menus for the update (false); otherwise the
// main screen and the account main screen take input again (true).
bool finish_account_request(c_ctrl_window& panel, int result, bool sent = true);
// The installed version number in decimal, for the requests' "version".
QNVString installed_version_text(c_ctrl_window& panel);
