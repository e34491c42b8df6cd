// item_option_rows: what the pages that use doctor and trainer items on squad players share:
// an option's effect text, its row in an item list (icon, "<count>x - <name>", effect, the
// background by availability), the confirmation texts of a use, and the use applied to the
// club record once the server has taken it. The names and effects are the window's texts
// "powerchip_<kind>" and "info_powerchips_2" / "info_powerchips_3".
#pragma once

#include "libs/foundation/text/QNVString.h"

class c_account_data;
class c_ctrl_window;
class c_settings_manager;
class c_squad_player;
struct c_xp_patch_option;
struct ctrl_row_info;

QNVString item_option_effect(c_ctrl_window& window, const c_xp_patch_option& option,
                             const c_settings_manager* settings);
// Row children: 0 icon, 1 name, 2 effect text box, 10 background panel; nothing without one.
void fill_item_option_row(c_ctrl_window& window, const ctrl_row_info& row, const c_xp_patch_option* option,
                          const c_settings_manager* settings);
// The window's "msg_add_header_chip" and "msg_add_body_chip" with the player's name, the
// option's name and effect (lower case unless the region keeps it; an XP patch's
// description as it stands).
void item_option_confirm_texts(c_ctrl_window& window, const c_xp_patch_option& option, const QNVString& player_name,
                               const c_settings_manager* settings, QNVString& header, QNVString& body);
// The use booked in the club record; false when the record refuses it.
bool apply_item_option(c_account_data& club, c_squad_player* player, const c_xp_patch_option& option);
