// card_value_texts: the few card value displays the club's card dialogs write into their rows:
// signed attribute texts in their colours, numbers, star icons and a name in the colour of the
// card's position. A missing control or child is skipped.
#pragma once

#include "libs/foundation/text/QNVString.h"

class PlayerCardDef;
class c_control;
class c_ctrl_window;

// The value meaning "no value": shown as "---".
const int CARD_NO_VALUE = 10000;

// Child 0 (a text) the signed attribute text: "+v" green, "-v" red, "+0" and "---" neutral.
void show_attribute_text(c_control* control, int value);
// Child 0 (a text) the number.
void show_child_number(c_control* control, int value);
// Children 0..4 (images) a star each of a 0..100 value: full for each 20, half for 10 more.
void show_star_icons(c_ctrl_window& window, c_control* control, float value);
// The text (a text control) in the colour of the card's position letter.
void show_position_name(c_control* control, const PlayerCardDef* card, const QNVString& text);
