// trade_card_rows: the rows of the trade's card lists (a club's tradeable cards, the card
// collection): name, free or owned count with "x", card number; and the quote of a card.
#pragma once

#include "libs/foundation/text/QNVString.h"

class BasicCardDef;
class c_control;
struct c_card_inventory_entry;

// The card kind a card group shows: players 0, moves 1, bonus 2.
inline int trade_group_kind(int group)
{
    return group;
}
// "<name> (#<number>)".
QNVString card_quote_text(const BasicCardDef* card);
// Count 0 (or -1): "0x" in red; otherwise grey when the card cannot be afforded, else white.
// The selected row at full alpha, the others at 0.8.
void fill_card_row(c_control* cell, const c_card_inventory_entry& entry, bool selected, bool unaffordable);
