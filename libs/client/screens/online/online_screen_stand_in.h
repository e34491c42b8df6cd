// online_screen_stand_in: the answer of a club sub-screen the menus do not have yet: the club
// message dialog, shown modally for the hub, names the part and says it is not open yet. The
// hub disables itself and the main menu while it shows and enables them at its result.
#pragma once

class c_ctrl_window;
class c_menu_state;
class QNVString;

// Shows the notice with the header text of that hub position; false when the message dialog
// is missing or another modal dialog runs.
bool online_screen_stand_in(c_menu_state& state, c_ctrl_window& hub, const QNVString& header);
