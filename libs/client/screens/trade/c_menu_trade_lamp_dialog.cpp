/*
 * Shared opening, closing and text lookup for the trade dialogs with a lamp. open resets
 * m_dialog_state to 0 and a derived class moves it on from there in its own on_opened and update.
 */
#include "libs/client/screens/trade/c_menu_trade_lamp_dialog.h"

#include "libs/client/screens/state/c_menu_state.h"

c_menu_trade_lamp_dialog::c_menu_trade_lamp_dialog(const char* script_name)
    : c_menu_screen(script_name)
{
}

bool c_menu_trade_lamp_dialog::bind_controls()
{
    return m_parts.bind(*this);
}

c_network_client_lobby* c_menu_trade_lamp_dialog::lobby() const
{
    c_menu_state* state = menu_state();
    return state ? &state->get_lobby_client() : nullptr;
}

void c_menu_trade_lamp_dialog::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    c_network_client_lobby* client = lobby();
    QNVString wait = get_window_text("wait");
    wait.Replace("#name", client ? client->get_challenge()->opponent : QNVString());
    m_animations_allowed = 1;
    m_parts.start_opening(*this, wait);
    m_dialog_state = 0;
    c_menu_screen::open();
}

void c_menu_trade_lamp_dialog::close(bool animate)
{
    if (!is_initialized())
        return;
    if (is_loaded())
        m_parts.start_closing(*this, animate);
    c_menu_screen::close(animate);
}

QNVString c_menu_trade_lamp_dialog::code_text(int code)
{
    // The dialog's texts are keyed by the code as a string. A code 612 without its own text takes
    // the text "600", and "#error" in it becomes 612.
    QNVString text = get_window_text(QNVString::FromInt(code));
    if (text.IsEmpty())
        text = get_window_text("600");
    text.Replace("#error", QNVString::FromInt(code));
    return text;
}
