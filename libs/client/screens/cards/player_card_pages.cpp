/*
 * Fills the card, bonus and move pages from one squad player by pulling his figures into arrays of
 * six and handing them to the shared control writers. The arrays keep one index order, which ties
 * entry i to control 10 + i. Nothing is kept between calls, so a page must be shown again whenever
 * the player, the slot or the tactic changes.
 */
#include "libs/client/screens/cards/player_card_pages.h"

#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/club/c_staff_slots.h"

namespace
{
// set_value_bar counts the limit itself as low: form 70 gets the negative colour, 71 the positive
// one.
const int LOW_FORM = 70;
// An attribute without a card, shown as "---".
const int NO_VALUE = 10000;

template <class Control>
Control* part(c_control* page, int id)
{
    if (!page)
        return nullptr;
    // A child of the page first, then any descendant.
    c_control* found = page->find_control(id, false);
    // The search goes deeper only when no direct child has the id. A direct child of another type
    // than Control ends it with null, even if a descendant with that id would fit.
    return dynamic_cast<Control*>(found ? found : page->find_control(id, true));
}

// The player's six attributes for the tactic, in page order.
void attributes(const c_squad_player* player, const c_tactic* tactic, int out[6])
{
    out[0] = player->get_stamina(tactic);
    out[1] = player->get_speed(tactic);
    out[2] = player->get_attack(tactic);
    out[3] = player->get_defense(tactic);
    out[4] = player->get_shot(tactic);
    out[5] = player->get_stealth(tactic);
}

void card_columns(const PlayerCardDef* card, int out[6])
{
    out[0] = card ? card->Conditie : 0;
    out[1] = card ? card->Snelheid : 0;
    out[2] = card ? card->Aanval : 0;
    out[3] = card ? card->Verdediging : 0;
    out[4] = card ? card->Schot : 0;
    out[5] = card ? card->Stealth : 0;
}

// With slots 1 and 3 filled out of 5, boxes 1 and 3 are enabled, box 1 is checked, boxes 0, 2 and
// 4 are disabled and unchecked, and the answer is 1. Box 3 keeps the check it had.
template <typename SlotAt>
int check_filled_slots(c_control* page, int first_box, int count, SlotAt slot_at)
{
    int first = -1;
    for (int i = 0; i < count; ++i)
    {
        c_ctrl_checkbox* box = part<c_ctrl_checkbox>(page, first_box + i);
        const c_card_slot_entry* slot = slot_at(i);
        const bool filled = slot && slot->card;
        if (filled && first == -1)
            first = i;
        // The first filled slot is noted before this test, so the answer depends on the slots and
        // not on which boxes the page has.
        if (!box)
            continue;
        box->set_enabled(filled);
        if (filled && first == i)
            box->set_checked(true, true);
        else if (!filled)
            box->set_checked(false, false);
    }
    return first;
}

// Slot 7 is defence move 7 - 5 = 2. Slot -1, meaning none, and slots from 10 up give null.
const c_card_slot_entry* move_slot(const c_squad_player* player, int slot)
{
    if (!player || slot < 0 || slot >= PLAYER_MOVE_SLOTS)
        return nullptr;
    return slot < 5 ? player->get_attack_move(slot) : player->get_defense_move(slot - 5);
}
} // namespace

void show_player_card_page(c_ctrl_window& window, c_control* page, int league_id, const c_squad_player* player,
                           const c_tactic* tactic)
{
    if (!player || !page)
        return;
    const PlayerCardDef* card = player->card;
    if (c_ctrl_text* league = part<c_ctrl_text>(page, league_id))
        league->set_text(card ? card->GetLeagueName() : QNVString());
    if (c_ctrl_image* picture = part<c_ctrl_image>(page, 3))
        picture->set_texture(window.load_texture(card_full_picture(card ? card->Number : 0)), 0, 0, -1, -1);
    show_player_attributes(page, player, tactic);
}

void show_player_attributes(c_control* page, const c_squad_player* player, const c_tactic* tactic)
{
    if (!player || !page)
        return;
    int values[6];
    int bases[6];
    attributes(player, tactic, values);
    // When the position costs, the same player without a tactic is the base, so 60 against 72
    // shows a difference of -12. Otherwise the bare card is the base, so 72 against a column of 65
    // shows the 7 added to the card.
    if (player->position_penalty(tactic) != 0)
        attributes(player, nullptr, bases);
    else
        card_columns(player->card, bases);
    for (int i = 0; i < 6; ++i)
        set_card_values(part<c_control>(page, 10 + i), values[i], bases[i]);
    set_value_bar(part<c_control>(page, 16), player->form, LOW_FORM);
}

void show_player_bonus_page(c_ctrl_window& window, c_control* page, const c_squad_player* player, int slot,
                            const c_tactic* tactic)
{
    // Slot -1 passes and shows the page without a card; a slot outside the range returns with the
    // page left as it was.
    if (!player || !page || slot < -1 || slot >= PLAYER_BONUS_SLOTS)
        return;
    const c_card_slot_entry* entry = slot >= 0 ? player->get_bonus_card(slot) : nullptr;
    const BonusCardDef* card = entry ? dynamic_cast<const BonusCardDef*>(entry->card) : nullptr;
    if (c_ctrl_text* name = part<c_ctrl_text>(page, 2))
        name->set_text(card ? card->Name.Trim() : window.get_window_text("nobonus"));
    if (c_ctrl_image* picture = part<c_ctrl_image>(page, 3))
        picture->set_texture(window.load_texture(card_full_picture(card ? card->Number : 0)), 0, 0, -1, -1);
    const int bonus[6] = {card ? card->BonusConditie : NO_VALUE,    card ? card->BonusSnelheid : NO_VALUE,
                          card ? card->BonusAanval : NO_VALUE,      card ? card->BonusVerdediging : NO_VALUE,
                          card ? card->BonusSchot : NO_VALUE,       card ? card->BonusStealth : NO_VALUE};
    int values[6];
    int columns[6];
    attributes(player, tactic, values);
    card_columns(player->card, columns);
    // The second figure is the total gain over the card's columns, not this bonus alone: with 72
    // against 65 it is 7 even if this card gives 3. Both are NO_VALUE without a bonus card.
    for (int i = 0; i < 6; ++i)
        set_attribute_texts_detailed(part<c_control>(page, 10 + i), bonus[i], card ? values[i] - columns[i] : NO_VALUE);
}

void show_player_move_page(c_ctrl_window& window, c_control* page, const c_squad_player* player, int slot)
{
    if (!player || !page || slot < -1 || slot >= PLAYER_MOVE_SLOTS)
        return;
    const c_card_slot_entry* entry = move_slot(player, slot);
    const MoveCardDef* card = entry ? dynamic_cast<const MoveCardDef*>(entry->card) : nullptr;
    if (c_ctrl_text* name = part<c_ctrl_text>(page, 2))
        name->set_text(card ? card->Name.Trim() : window.get_window_text("nomoves"));
    if (c_ctrl_memobox* memo = part<c_ctrl_memobox>(page, 4))
        memo->set_text(card ? card->Tekst : QNVString());
    // A move card numbered 12 loads data/menus/cards/icon/12.tga; without a card the full picture
    // of number 0 is used.
    if (c_ctrl_image* picture = part<c_ctrl_image>(page, 3))
        picture->set_texture(window.load_texture(card ? "data/menus/cards/icon/" + QNVString::FromInt(card->Number) + ".tga"
                                                      : card_full_picture(0)),
                             0, 0, -1, -1);
}

int check_filled_bonus_slots(c_control* page, int first_box, const c_squad_player* player)
{
    if (!page || !player)
        return -1;
    return check_filled_slots(page, first_box, PLAYER_BONUS_SLOTS, [player](int i) { return player->get_bonus_card(i); });
}

int check_filled_move_slots(c_control* page, int first_box, const c_squad_player* player)
{
    if (!page || !player)
        return -1;
    // The ten boxes follow move_slot's numbering, so an answer of 6 means defence move 1 and no
    // attack move at all.
    return check_filled_slots(page, first_box, PLAYER_MOVE_SLOTS, [player](int i) { return move_slot(player, i); });
}
