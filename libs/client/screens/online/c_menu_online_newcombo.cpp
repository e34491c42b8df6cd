/*
 * Tells the user about a newly active card combo, with online_dialog_parts supplying the common
 * controls, the slide and the button switching. The script has to be loaded before the caller
 * fills the window, because set_texts and show_combo return without effect until then. The two are
 * independent: one writes the message, the other the combo's name and bonuses.
 */
#include "libs/client/screens/online/c_menu_online_newcombo.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/state/menu_screen_script.h"
#include "libs/gamedata/cards/CardComboDef.h"

namespace
{
const menu_screen_start START = {"Menus/c_menu_online_newcombo", "data\\menus\\menu_online_newcombo.cml"};
const int ID_COMBO_NAME = 121;
const int ID_ATTRIBUTES = 200;
const int STYLE_ERROR = 1;
const int STYLE_NOTICE = 2;
} // namespace

c_menu_online_newcombo::c_menu_online_newcombo()
{
    name = "c_menu_online_newcombo";
}

int c_menu_online_newcombo::init_window(c_m3d_state* state, int, int x, int y, int width, int height)
{
    return start_menu_screen(*this, START, state, x, y, width, height, m_menu_state);
}

bool c_menu_online_newcombo::bind_controls()
{
    // False leaves out the no button that the card removal question binds with true; on_click here
    // handles yes alone.
    if (!m_parts.bind(*this, false))
        return false;
    m_combo_name = dynamic_cast<c_ctrl_text*>(find_control(ID_COMBO_NAME, true));
    m_attributes = find_control(ID_ATTRIBUTES, true);
    // show_combo uses both pointers without a null check, so a script lacking either control must
    // fail here.
    if (!m_combo_name || !m_attributes)
        return false;
    m_parts.message->set_style_color(STYLE_ERROR, SCREEN_ERROR_RED);
    m_parts.message->set_style_color(STYLE_NOTICE, SCREEN_SUCCESS_GREEN);
    return true;
}

void c_menu_online_newcombo::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    m_parts.start_opening(*this);
    c_ctrl_window::open();
}

void c_menu_online_newcombo::close(bool animate)
{
    if (!is_initialized())
        return;
    // A window whose script is not loaded skips the slide but is still closed.
    if (is_loaded())
        m_parts.start_closing(*this, animate);
    c_ctrl_window::close(animate);
}

void c_menu_online_newcombo::on_opened()
{
    m_parts.enable_buttons(true);
}

void c_menu_online_newcombo::on_click(c_control* control)
{
    if (control == m_parts.yes)
        set_modal_result(0);
}

void c_menu_online_newcombo::set_texts(const QNVString& header, const QNVString& message)
{
    if (!is_loaded())
        return;
    m_parts.set_texts(header, message);
    // Set after the texts, so that the style lands on the new message's first line.
    m_parts.message->set_line_style(0, STYLE_NOTICE);
}

void c_menu_online_newcombo::show_combo(const CardComboDef* combo)
{
    if (!is_loaded() || !combo)
        return;
    m_combo_name->set_text(combo->Name);
    const int bonuses[6] = {combo->Stamina, combo->Speed, combo->Attack,
                            combo->Defense, combo->Shot,  combo->Stealth};
    // Children 10 to 15 take the bonuses in array order: Stamina goes to 10, Attack to 12, Stealth
    // to 15. Reordering the array would put values beside the wrong labels.
    for (int i = 0; i < 6; ++i)
        set_attribute_texts(m_attributes->find_control(10 + i, false), bonuses[i]);
}
