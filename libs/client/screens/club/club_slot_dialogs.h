// club_slot_dialogs: the dialogs of the club screens that fill places with owned cards (staff,
// sponsors): the club message, the card choice over the free cards of a kind and the removal
// question, each opened modally for the screen with its texts from the screen's language
// section; and the earning power written as the rows and panels show it.
#pragma once

#include "libs/foundation/text/QNVString.h"

class BasicCardDef;
class QNVList;
class c_ctrl_text;
class c_ctrl_window;
class c_menu_state;

// The message dialog with the screen's texts (body's first line in style 1). False when the
// menus lack it or another dialog runs.
bool show_club_message(c_ctrl_window& screen, c_menu_state& state, const char* header_key, const char* body_key);
// The card choice dialog of that kind over the free cards, its texts the screen's
// "msg_add_header_<noun>", "msg_add_body_<noun>" and "msg_add_key_<noun>".
bool ask_club_card(c_ctrl_window& screen, c_menu_state& state, int kind, const QNVList& cards, const QNVList& counts,
                   const QNVString& noun);
// The removal question for the card: "msg_rmv_header_<noun>" and "msg_rmv_body_<noun>_2" (a
// card with a buyback value) or "_1", the name mark and "#cardprice" replaced.
bool ask_club_removal(c_ctrl_window& screen, c_menu_state& state, const BasicCardDef& card, const QNVString& noun,
                      const char* name_mark);
// "+n" in the rising colour, or the negative value in the falling one.
void set_earning_text(c_ctrl_text* text, int earning);
// An earning as those texts show it: "+" before a value of 0 or more, a negative one with its minus.
QNVString earning_text(int earning);
