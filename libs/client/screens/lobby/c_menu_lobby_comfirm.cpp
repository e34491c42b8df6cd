#include "libs/client/screens/lobby/c_menu_lobby_comfirm.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"

namespace
{
enum
{
    COUNTDOWN = 108,
    HEADER = 120,
    YES = 150,
    NO = 151
};
} // namespace

c_menu_lobby_comfirm::c_menu_lobby_comfirm()
    : c_menu_lobby_dialog("lobby_comfirm", STEP_ASK, true)
{
}

void c_menu_lobby_comfirm::set_texts(const QNVString& header, const QNVString& text)
{
    if (!is_loaded())
        return;
    m_header->set_text(header);
    m_message->set_text(text, LOBBY_STYLE_PLAIN, 0);
}

bool c_menu_lobby_comfirm::bind_dialog()
{
    return bind(m_countdown, COUNTDOWN) && bind(m_header, HEADER) && bind_button(m_yes, YES) &&
           bind_button(m_no, NO);
}

void c_menu_lobby_comfirm::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    if (control == m_yes)
        set_step(STEP_YES);
    else if (control == m_no)
        set_step(STEP_NO);
}

void c_menu_lobby_comfirm::set_step(int step)
{
    if (step == STEP_ASK)
    {
        m_countdown_start = lobby_clock_seconds(*this);
        enable_buttons(true);
    }
    m_step = step;
}

void c_menu_lobby_comfirm::update_step()
{
    switch (m_step)
    {
    case STEP_ASK:
        follow_countdown(COUNTDOWN_SECONDS, m_countdown_start, m_countdown, STEP_NO, STEP_LOST);
        break;
    case STEP_YES:
        end_with(0);
        break;
    case STEP_NO:
        end_with(3);
        break;
    case STEP_LOST:
        end_with(2);
        break;
    default:
        break;
    }
}
