/*
 * Turns a click into a step and leaves ending the dialog to a later frame: yes ends here with
 * result 0, while no uses the base class's closing step.
 */
#include "libs/client/screens/lobby/c_menu_lobby_comfirm.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"

namespace
{
enum
{
    HEADER = 120,
    YES = 150
};
} // namespace

c_menu_lobby_comfirm::c_menu_lobby_comfirm()
    : c_menu_lobby_timed_dialog("lobby_comfirm", COUNTDOWN_SECONDS)
{
}

void c_menu_lobby_comfirm::set_texts(const QNVString& header, const QNVString& text)
{
    // The text controls are null until bound, so texts given before loading are dropped, not kept
    // for later; set them after loading.
    if (!is_loaded())
        return;
    m_header->set_text(header);
    m_message->set_text(text, LOBBY_STYLE_PLAIN, 0);
}

bool c_menu_lobby_comfirm::bind_timed()
{
    return bind(m_header, HEADER) && bind_button(m_yes, YES);
}

void c_menu_lobby_comfirm::on_click(c_control* control)
{
    // Both answers count whatever the step.
    if (!control || !is_loaded())
        return;
    if (control == m_yes)
        set_step(STEP_YES);
    else if (control == close_button())
        set_step(STEP_NO);
}

void c_menu_lobby_comfirm::update_own_step()
{
    if (m_step == STEP_YES)
        end_with(0);
}
