// card_display: free functions that write card, player and lobby values into a screen's
// controls: stars, rank, class and type icons, signed values with their colours, value
// bars, position colours, line-up badges, prices, places and times. They keep no state.
//
// A function given a control writes into it or into its direct children, found by id
// (not recursively); a missing control or child is skipped without a word. Icons come from
// the window's texture pool under "data/menus/graphics/", texts from the language table.
#pragma once

#include "libs/engine/core/math/NiColor.h"
#include "libs/foundation/text/QNVString.h"

class BasicCardDef;
class PlayerCardDef;
class QNVLanguages;
class c_account_data;
class c_control;
class c_ctrl_image;
class c_ctrl_text;
class c_ctrl_trackbar;
class c_network_client_lobby;
class c_squad;
class c_squad_player;
struct c_tactic;

// A card's full picture by its number; number 0 is the empty card.
QNVString card_full_picture(int number);

// The display colours: RRGGBB at five sixths of their brightness, alpha 1.
NiColorA card_display_colour(unsigned int rrggbb);
const unsigned int CARD_POSITIVE = 0xA1FF77;
const unsigned int CARD_NEGATIVE = 0xF9B4B4;
const unsigned int CARD_NEUTRAL = 0xFDFDFD;
const unsigned int CARD_KEEPER = 0x82EEEB;
const unsigned int CARD_DEFENDER = 0x9090FF;
const unsigned int CARD_MIDFIELDER = 0xF0F0FF;
const unsigned int CARD_ATTACKER = 0xFF8040;
const unsigned int CARD_RESERVE = 0x969B59;

// The colour of a position letter (K, V, M, A, upper case only); false for any other.
bool position_letter_colour(char letter, NiColorA& colour);

void set_child_number(c_control* control, int n);
// Child 0 a track bar at value, child 1 the value, child 2 the signed difference to base.
void set_card_values(c_control* control, int value, int base);
// Child 0 the value, positive colour above the limit, negative at or below it.
void set_value_bar(c_control* control, int value, int limit);
// Children 0..4: a star each, full for 20 of a 0..100 value, half for 10.
void set_star_icons(c_control* control, float value);
// Children 0..4: rank icons for the rank's level (rank mod 10) + 1.
void set_rank_icons(c_control* control, int rank);
// Shows the control; child 5 the count followed by "x".
void set_count_badge(c_control* control, int count);
// The control the card's league shield, its child 0 the position mark.
void set_class_type_icons(c_ctrl_image* image, const PlayerCardDef* card);
// The text in the colour of the card's position.
void set_position_colour(c_ctrl_text* text, const PlayerCardDef* card, const QNVString& shown);
// "position (age <age>)" and the second control placed and sized after the measured text;
// the position name is lower-cased unless keep_case (the region's flag).
void set_player_type_text(c_ctrl_text* text, c_control* second, int total_width, const c_squad_player* player,
                          const QNVString& position_name, const QNVLanguages& texts, bool keep_case);
// The badge of a squad player on a list row: his line-up number on its back picture, or
// the empty picture and no text for a player outside the line-up (or without a tactic).
void set_lineup_badge(c_ctrl_image* number, c_ctrl_text* text, const c_squad_player* player, const c_tactic* tactic);
// The player at a row of a squad list sorted by type (order 0), position (1), name (2) or
// rating (3); null past the end or for another order.
c_squad_player* squad_view_at(const c_squad& squad, int order, int row);
// The form at or below which a squad player's row shows the doctor's cross.
const int SQUAD_LOW_FORM = 70;
// Whether something of the club can be used on the player: his row's lamp is green if so.
using squad_lamp_test = bool (*)(const c_account_data& club, const c_squad_player& player);
// A row of a squad list: child 0 the line-up badge with its number (child 1), child 3 the name
// in the position's colour, child 4 the rating's stars, child 5 the status icon (an image or a
// lamp): at low form the doctor's cross, lit when a doctor of the club can treat the player,
// otherwise the lamp, green when the test passes, red when not; all at the row's alpha.
// Nothing is written when the player or a part is missing.
void fill_squad_player_row(c_control* cell, bool selected, const c_squad_player* player, const c_tactic* tactic,
                           const c_account_data& club, squad_lamp_test usable);
// The line-up number badge of a squad player for a tactic.
void set_card_panel_colours(c_ctrl_text* text, c_ctrl_image* number, const c_squad_player* player,
                            const c_tactic* tactic);
// The track bar's position as the value's share of the maximum (0..100); child 0 the value.
void set_percentage_bar(c_ctrl_trackbar* bar, int value, int maximum);
// Child 0 the signed attribute text of the value ("---" for 10000) in its colour.
void set_attribute_texts(c_control* control, int value);
// As set_attribute_texts; child 1 the signed text of the second value, colour unchanged.
void set_attribute_texts_detailed(c_control* control, int value, int second);
// Child 0 "+value" (positive colour, 0 included) or the negative value (negative colour).
void set_signed_value(c_control* control, int value);
// Child 1 "a/b".
void set_ratio_text(c_control* control, int a, int b);
// The card's price in the chosen lobby: percentage x 0.01 x buyback, truncated; 0 without a
// card, a lobby client or a chosen lobby.
int lobby_price_of(const c_network_client_lobby* lobby, const BasicCardDef* card);
// The control the price, or "---" when it is 0.
void set_lobby_price_text(c_ctrl_text* text, const c_network_client_lobby* lobby, const BasicCardDef* card);
// The control the local time as hh:mm:ss.
void format_local_time(c_ctrl_text* text);
QNVString format_clock(int hours, int minutes, int seconds);
// hh:mm of a number of seconds (hours may take more than two digits).
QNVString format_hours_minutes(int seconds);
// The place's text of section "misc" ("TXT_PLACE_01".."TXT_PLACE_30"), else the number
// followed by "TXT_PLACE_DEFAULT".
QNVString get_place_text(const QNVLanguages& texts, int place);
