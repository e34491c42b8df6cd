// club_building_upgrade: one more level of a club building, as every club screen with a
// building buys it: the expansion dialog asks how to pay (credits or an owned expansion card
// of that building), request 4000 goes through the club request dialog (to the account server;
// the team screen's player places to the club server), and once the server has taken it the
// club record gets the level and books the payment.
#pragma once

#include "libs/client/screens/club/club_screen_requests.h"
#include "libs/foundation/text/QNVString.h"

class c_account_data;
class c_control;
class c_ctrl_textbox;
class c_ctrl_window;
class c_menu_state;
class c_settings_manager;

// A building of the club: its name in the slot-cost table and on expansion cards, its id in
// the upgrade request, the expansion dialog's kind for it, its highest level and the member of
// the club record that holds its level.
struct club_building
{
    const char* name;
    int bid;
    int expand_kind;
    int most;
    int c_account_data::*level;
};

extern const club_building CLUB_PLAYER_PLACES;
extern const club_building CLUB_DOCTOR_PLACES;
extern const club_building CLUB_TRAINER_PLACES;
extern const club_building CLUB_COACH_PLACES;
extern const club_building CLUB_FOODDRINKS;
extern const club_building CLUB_FANSHOP;
extern const club_building CLUB_TRIBUNE_W;
extern const club_building CLUB_TRIBUNE_O;
extern const club_building CLUB_TRIBUNE_Z;
extern const club_building CLUB_TRIBUNE_N;

int building_level(const c_account_data& club, const club_building& building);
// The price of the building's next level from the slot-cost table.
int next_level_price(const c_settings_manager& settings, const club_building& building);

// The text of request 4000: payment 1 credits ("cid=0;version=..."), 2 the expansion card
// ("version=...;bid=..;cid=<card>;..."). Empty for any other payment.
QNVString building_upgrade_text(int payment, int card_id, int bid, int version, const QNVString& name,
                                const QNVString& password, int price);

// The expansion dialog for the building's next level, its header and body the screen's window
// texts "msg_add_header_upgrade" and "msg_add_body_upgrade" ("#partname" in the body replaced
// by part_name when one is given). False when the menus lack the dialog or another one runs.
bool ask_building_upgrade(c_ctrl_window& screen, c_menu_state& state, const club_building& building,
                          const QNVString& part_name = QNVString());
// Request 4000 with the payment chosen in the expansion dialog to that server, through the
// club request dialog with the screen's texts "rqs_add_header_upgrade" and "rqs_add_action_upgrade".
bool send_building_upgrade(c_ctrl_window& screen, c_menu_state& state, const club_building& building,
                           club_server server = CLUB_ACCOUNT_SERVER);
// The server took the upgrade: below the highest level the level rises by one and the payment
// chosen in the expansion dialog is booked (its price off the credits, or its card from the
// owned expansion cards, where still listed, to those in use). Plays the sound of good news
// either way.
void apply_building_upgrade(c_menu_state& state, const club_building& building);

// The building's text box (the screen's "info_building_1" below the highest level,
// "info_building_2" at it; "#maxentries" the level, "#maxbuilding" the highest level, "#price"
// the next level's price) and its earning display (the signed earning power, level/highest).
void show_building_texts(c_ctrl_window& screen, c_ctrl_textbox* text, c_control* earning,
                         const club_building& building, int earning_power);
