// player_card_pages: the pages that show one squad player beside a list: the card page (league,
// picture, the six attributes for a tactic against their reference, the form), the bonus page
// and the move page (one slot's card: name, picture, bonus values or text), and the slot
// buttons of those pages, enabled where a card sits. Controls are looked up by id anywhere
// in the page; a missing one is skipped.
#pragma once

class c_control;
class c_ctrl_window;
class c_squad_player;
struct c_tactic;

const int PLAYER_MOVE_SLOTS = 10;
const int PLAYER_BONUS_SLOTS = 5;

// Text league_id the card's league, image 3 its picture, groups 10-15 the attributes for the
// tactic against the value without a tactic (when the position costs) or the card's own
// columns, group 16 the form.
void show_player_card_page(c_ctrl_window& window, c_control* page, int league_id, const c_squad_player* player,
                           const c_tactic* tactic);
// Groups 10-15 and 16 of the card page alone.
void show_player_attributes(c_control* page, const c_squad_player* player, const c_tactic* tactic);
// The bonus card of slot (-1 none): text 2 its name or the window's "nobonus", image 3 its
// picture, groups 10-15 its bonuses beside what the cards add to the player.
void show_player_bonus_page(c_ctrl_window& window, c_control* page, const c_squad_player* player, int slot,
                            const c_tactic* tactic);
// The move card of slot (-1 none; 0-4 attack, 5-9 defence): text 2 its name or the window's
// "nomoves", memo 4 its text, image 3 its icon.
void show_player_move_page(c_ctrl_window& window, c_control* page, const c_squad_player* player, int slot);
// The slot check boxes first_box.. of a page: a filled slot's box enabled, the first filled
// one checked, an empty one unchecked. Answers the first filled slot, -1 when none is.
int check_filled_bonus_slots(c_control* page, int first_box, const c_squad_player* player);
int check_filled_move_slots(c_control* page, int first_box, const c_squad_player* player);
