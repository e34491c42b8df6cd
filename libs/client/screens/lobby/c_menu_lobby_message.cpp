#include "libs/client/screens/lobby/c_menu_lobby_message.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"
#include "libs/client/screens/state/c_menu_state.h"

namespace
{
enum
{
    PANEL = 100,
    MESSAGE = 107,
    COUNTDOWN = 108,
    HEADER = 120,
    CLOSE = 151
};
} // namespace

c_menu_lobby_message::c_menu_lobby_message()
    : c_menu_screen("lobby_message")
{
}

void c_menu_lobby_message::show_message(const QNVString& header, const QNVString& text, int style, int seconds)
{
    if (!is_loaded())
        return;
    m_header->set_text(header);
    m_message->set_text(text, LOBBY_STYLE_PLAIN, 0);
    if (style == LOBBY_STYLE_ERROR || style == LOBBY_STYLE_NOTICE)
        m_message->set_line_style(0, style);
    m_seconds = seconds;
}

bool c_menu_lobby_message::bind_controls()
{
    return bind(m_panel, PANEL) && bind(m_message, MESSAGE) && bind(m_countdown, COUNTDOWN) &&
           bind(m_header, HEADER) && bind(m_close, CLOSE);
}

void c_menu_lobby_message::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    m_close->set_enabled(false);
    c_menu_state* state = menu_state();
    if (c_ctrl_window* main = state ? state->get_screen(MENU_MAIN) : nullptr)
        main->disable_input();
    m_animations_allowed = 1;
    lobby_slide_in(*this, m_panel);
    m_step = STEP_IDLE;
    c_menu_screen::open();
}

void c_menu_lobby_message::close(bool animate)
{
    if (!is_initialized())
        return;
    if (is_loaded())
    {
        m_close->set_enabled(false);
        if (animate)
            lobby_slide_out(*this, m_panel);
    }
    c_menu_screen::close(animate);
}

void c_menu_lobby_message::on_opened()
{
    if (is_loaded())
        set_step(STEP_SHOW);
}

void c_menu_lobby_message::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    if (is_loaded())
        update_step();
}

void c_menu_lobby_message::on_click(c_control* control)
{
    if (control && control == m_close && is_loaded())
        set_step(STEP_CLOSE);
}

void c_menu_lobby_message::set_step(int step)
{
    if (step == STEP_SHOW)
    {
        m_countdown_start = lobby_clock_seconds(*this);
        m_countdown_length = m_seconds;
        m_close->set_enabled(true);
    }
    m_step = step;
}

void c_menu_lobby_message::update_step()
{
    switch (m_step)
    {
    case STEP_SHOW:
    {
        c_menu_state* state = menu_state();
        if (state && state->get_lobby_client().get_state() == c_network_client_lobby::kFailed)
        {
            set_step(STEP_LOST);
            break;
        }
        int seconds = lobby_seconds_left(m_countdown_length, m_countdown_start, lobby_clock_seconds(*this));
        if (seconds < 1)
        {
            set_step(STEP_CLOSE);
            seconds = 0;
        }
        m_countdown->set_text(lobby_countdown_text(*this, seconds));
        break;
    }
    case STEP_CLOSE:
        m_step = STEP_IDLE;
        set_modal_result(3);
        break;
    case STEP_LOST:
        m_step = STEP_IDLE;
        set_modal_result(2);
        break;
    default:
        break;
    }
}
