/*
 * Lays out one side of a trade as list rows. A non-zero credits amount takes row 0 and pushes the
 * cards down by one, and the row count, the card lookup and the cell filling all build on that
 * rule, so they have to change together. Nothing is kept between calls: each answer is worked out
 * from the side that is passed in.
 */
#include "libs/client/screens/trade/trade_offer_rows.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/gamedata/cards/BasicCardDef.h"
#include "libs/gamedata/lobby/trade/c_trade_side.h"

namespace
{
const NiColorA CREDITS_YELLOW(1.0f, 0.99f, 0.46f, 1.0f);

c_ctrl_text* cell_text(c_control* cell, int id)
{
    return dynamic_cast<c_ctrl_text*>(cell->find_control(id, true));
}

void show(c_ctrl_text* text, const QNVString& value, NiColorA colour, float alpha)
{
    if (!text)
        return;
    // The colour is a by-value copy, so the row's alpha never reaches the shared constants.
    colour.a = alpha;
    text->set_text(value);
    text->set_text_color(colour);
}
} // namespace

int offer_row_count(const c_trade_side& side)
{
    return side.count() + (side.credits != 0 ? 1 : 0);
}

const c_trade_item* offer_row_item(const c_trade_side& side, int row)
{
    // With credits, row 1 gives item 0 and the credits row asks for item -1, so the lookup relies
    // on item_at answering null outside its range.
    return side.item_at(side.credits != 0 ? row - 1 : row);
}

void fill_offer_row(c_control* cell, const c_trade_side& side, int row, bool selected,
                    const QNVString& credits_word, const c_network_client_lobby* lobby)
{
    if (!cell)
        return;
    const float alpha = selected ? SCREEN_ROW_SELECTED_ALPHA : SCREEN_ROW_ALPHA;
    if (side.credits != 0 && row == 0)
    {
        show(cell_text(cell, 0), QNVString::FromInt(side.credits) + " " + credits_word, CREDITS_YELLOW,
             alpha);
        show(cell_text(cell, 1), "-", CREDITS_YELLOW, alpha);
        show(cell_text(cell, 2), "-", SCREEN_WHITE, alpha);
        return;
    }
    const c_trade_item* item = offer_row_item(side, row);
    if (!item || !item->card)
        return;
    show(cell_text(cell, 0), item->card->Name, SCREEN_WHITE, alpha);
    show(cell_text(cell, 1), QNVString::FromInt(item->card->Number), SCREEN_WHITE, alpha);
    if (c_ctrl_text* price = cell_text(cell, 2))
    {
        set_lobby_price_text(price, lobby, item->card);
        // Coloured after the price is set, so the row's alpha is what stays.
        NiColorA white = SCREEN_WHITE;
        white.a = alpha;
        price->set_text_color(white);
    }
}
