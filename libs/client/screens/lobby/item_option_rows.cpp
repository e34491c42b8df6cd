/*
 * Turns one item option into what the player reads and what the club record books. The list row
 * and the confirmation texts both take their effect wording from item_option_effect, so a change
 * there shows in both. apply_item_option touches no control and works on the club record alone. No
 * state is kept between calls.
 */
#include "libs/client/screens/lobby/item_option_rows.h"

#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/lobby/region_text_case.h"
#include "libs/gamedata/cards/XPPatchDef.h"
#include "libs/gamedata/cards/c_xp_patch_list.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
const NiColorA ITEM_EMPTY(0.84f, 0.87f, 0.06f, 0.95f);
const NiColorA ITEM_READY(0.07f, 0.3f, 0.26f, 0.95f);
const NiColorA ITEM_UNAVAILABLE(0.37f, 0.09f, 0.09f, 0.95f);

// A null parent and a control of another class both end as null, so callers need to test only the
// result.
template <class Control>
Control* child(c_control* parent, int id)
{
    return parent ? dynamic_cast<Control*>(parent->find_control(id, false)) : nullptr;
}
} // namespace

QNVString item_option_effect(c_ctrl_window& window, const c_xp_patch_option& option,
                             const c_settings_manager* settings)
{
    switch (option.kind)
    {
    case c_xp_patch_option::kTrainer:
        return window.get_window_text("info_powerchips_2");
    case c_xp_patch_option::kDoctor:
        return window.get_window_text("info_powerchips_3");
    default:
        // Describe gets the address of a member of settings, so the patch and the settings must
        // both be there; otherwise the effect is empty.
        return option.xp_patch && settings ? option.xp_patch->Describe(&settings->m_main_texts) : QNVString();
    }
}

void fill_item_option_row(c_ctrl_window& window, const ctrl_row_info& row, const c_xp_patch_option* option,
                          const c_settings_manager* settings)
{
    c_ctrl_image* icon = child<c_ctrl_image>(row.cell, 0);
    c_ctrl_text* name = child<c_ctrl_text>(row.cell, 1);
    c_ctrl_textbox* effect = child<c_ctrl_textbox>(row.cell, 2);
    c_ctrl_panel* back = child<c_ctrl_panel>(row.cell, 10);
    // Tested before the first write, so a row that lacks a child stays as it was instead of being
    // half filled.
    if (!option || !icon || !name || !effect || !back)
        return;
    static const char* const icons[3] = {"data/menus/graphics/icon_shape_1.tga", "data/menus/graphics/icon_injury_1.tga",
                                         "data/menus/graphics/icon_xp_1.tga"};
    // Keeps the index inside icons: a kind of 7 or -1 becomes 2, which then also picks the text
    // "powerchip_2".
    const int kind = option->kind >= 0 && option->kind <= 2 ? option->kind : 2;
    icon->set_texture(window.load_texture(icons[kind]), 0, 0, -1, -1);
    name->set_text(QNVString::FromInt(option->count) + "x - " +
                   window.get_window_text("powerchip_" + QNVString::FromInt(kind)));
    effect->set_text(item_option_effect(window, *option, settings), 0, 0);
    // Usability is tested first, so an unusable option with a count of 0 gets the unavailable
    // colour, not the empty one.
    back->set_colors(!option->usable ? ITEM_UNAVAILABLE : option->count == 0 ? ITEM_EMPTY : ITEM_READY);
    // Both cases set a value, so a row that has lost the selection is dimmed again on its next
    // fill.
    name->set_color(row.selected ? 1.0f : 0.9f);
    icon->set_color(row.selected ? 1.0f : 0.8f);
    effect->set_color(row.selected ? 1.0f : 0.8f);
}

void item_option_confirm_texts(c_ctrl_window& window, const c_xp_patch_option& option, const QNVString& player_name,
                               const c_settings_manager* settings, QNVString& header, QNVString& body)
{
    QNVString chip = window.get_window_text("powerchip_" + QNVString::FromInt(option.kind));
    QNVString effect = item_option_effect(window, option, settings);
    if (!region_keeps_case(settings))
    {
        chip = chip.ToLower();
        if (option.kind != c_xp_patch_option::kXPPatch)
            effect = effect.ToLower();
    }
    header = window.get_window_text("msg_add_header_chip");
    body = window.get_window_text("msg_add_body_chip");
    header.Replace("#playername", player_name);
    body.Replace("#playername", player_name);
    // The option's name and effect go into the body alone; the header takes only the player's
    // name.
    body.Replace("#chipname", chip);
    body.Replace("#chipeffect", effect);
}

bool apply_item_option(c_account_data& club, c_squad_player* player, const c_xp_patch_option& option)
{
    // A missing player counts as a refusal, and the club record is not asked.
    if (!player)
        return false;
    switch (option.kind)
    {
    case c_xp_patch_option::kTrainer:
        return club.use_trainer_item(player, option.trainer_item);
    case c_xp_patch_option::kDoctor:
        return club.use_doctor_item(player, option.doctor_item);
    case c_xp_patch_option::kXPPatch:
        return club.use_xp_patch_item(player, option.trainer_item);
    default:
        // A kind outside the three books nothing and still reports success, so true alone does not
        // prove that the record changed.
        return true;
    }
}
