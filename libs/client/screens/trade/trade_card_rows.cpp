/*
 * Turns a card into display text, as a quote for the chat or as the three texts and the colour of
 * a list row.
 */
#include "libs/client/screens/trade/trade_card_rows.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/gamedata/cards/BasicCardDef.h"
#include "libs/gamedata/club/c_card_inventory.h"

namespace
{
const NiColorA UNAFFORDABLE_GREY(0.5039f, 0.502f, 0.502f, 1.0f);
} // namespace

QNVString card_quote_text(const BasicCardDef* card)
{
    return card ? card->Name + " (#" + QNVString::FromInt(card->Number) + ")" : QNVString();
}

void fill_card_row(c_control* cell, const c_card_inventory_entry& entry, bool selected, bool unaffordable)
{
    if (!cell || !entry.card)
        return;
    // A count of -1 is treated like 0 and shows "0x". Red for no cards comes before grey for a
    // price out of reach.
    const bool none = entry.owned <= 0;
    NiColorA colour = none ? SCREEN_ERROR_RED : unaffordable ? UNAFFORDABLE_GREY : SCREEN_WHITE;
    colour.a = selected ? SCREEN_ROW_SELECTED_ALPHA : SCREEN_ROW_ALPHA;
    const QNVString texts[3] = {entry.card->Name,
                                (none ? QNVString("0") : QNVString::FromInt(entry.owned)) + "x",
                                QNVString::FromInt(entry.card->Number)};
    // The text index is also the control id within the cell. A cell without one of these text
    // controls skips that text.
    for (int id = 0; id < 3; ++id)
        if (c_ctrl_text* text = dynamic_cast<c_ctrl_text*>(cell->find_control(id, true)))
        {
            text->set_text(texts[id]);
            text->set_text_color(colour);
        }
}
