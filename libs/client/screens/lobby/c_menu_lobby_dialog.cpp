/*
 * Runs the life that the lobby's modal dialogs have in common. open prepares the contents and
 * starts the slide with the buttons off and the step idle; on_opened then sets the derived class's
 * first step, and update runs update_step on each frame while loaded. Ending returns the step to
 * idle, so an ended step does not fire again. The order of the bound buttons matters, because the
 * first one serves as OK.
 */
#include "libs/client/screens/lobby/c_menu_lobby_dialog.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/common/request_failure_text.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    PANEL = 100,
    MESSAGE = 107
};
} // namespace

c_menu_lobby_dialog::c_menu_lobby_dialog(const char* script_name, int first_step, bool holds_main)
    : c_menu_screen(script_name)
    , m_first_step(first_step)
    , m_holds_main(holds_main)
{
}

bool c_menu_lobby_dialog::bind_controls()
{
    // bind_button only appends, so binding again without this would keep old pointers, and front()
    // would no longer be the current OK button.
    m_buttons.clear();
    return bind(m_panel, PANEL) && bind(m_message, MESSAGE) && bind_dialog();
}

c_network_client_lobby* c_menu_lobby_dialog::lobby() const
{
    c_menu_state* state = menu_state();
    return state ? &state->get_lobby_client() : nullptr;
}

void c_menu_lobby_dialog::enable_buttons(bool enabled)
{
    for (c_control* button : m_buttons)
        button->set_enabled(enabled);
}

void c_menu_lobby_dialog::end_with(int result)
{
    m_step = STEP_IDLE;
    set_modal_result(result);
}

QNVString c_menu_lobby_dialog::client_failure_text(
    const std::function<void(QNVString&, const c_settings_manager&)>& more)
{
    c_network_client_lobby* client = lobby();
    c_settings_manager* settings = get_settings();
    if (!client || !settings)
        return QNVString();
    const int code = client->get_result_code();
    QNVString text = find_request_failure(settings->m_main_texts, get_name(), code, QNVString()).text;
    text.Replace("#name", settings->m_own_club.account_name);
    if (more)
        more(text, *settings);
    return fill_request_codes(text, code, client->get_result_detail());
}

void c_menu_lobby_dialog::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    enable_buttons(false);
    prepare();
    c_menu_state* state = menu_state();
    // The condition covers the whole "m_holds_main && state", so the main screen is looked up only
    // for a dialog that holds it and only when a menu state exists.
    if (c_ctrl_window* main = m_holds_main && state ? state->get_screen(MENU_MAIN) : nullptr)
        main->disable_input();
    m_animations_allowed = 1;
    lobby_slide_in(*this, m_panel);
    // A step left from an earlier showing must not run during the slide; on_opened sets the real
    // first step.
    m_step = STEP_IDLE;
    c_menu_screen::open();
}

void c_menu_lobby_dialog::close(bool animate)
{
    if (!is_initialized())
        return;
    if (is_loaded())
    {
        enable_buttons(false);
        if (animate)
            lobby_slide_out(*this, m_panel);
    }
    c_menu_screen::close(animate);
}

void c_menu_lobby_dialog::on_opened()
{
    if (is_loaded())
        set_step(m_first_step);
}

void c_menu_lobby_dialog::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    if (is_loaded())
        update_step();
}

void c_menu_lobby_dialog::end_done(c_ctrl_led* first, c_ctrl_led* second)
{
    lobby_lamp_done(first);
    lobby_lamp_done(second);
    enable_buttons(false);
    const QNVString success = get_window_text("0");
    if (success.IsEmpty())
    {
        end_with(0);
        return;
    }
    // Idle while the text is read, otherwise update_step would come back here every frame. The
    // modal result is then left to the click on OK.
    m_step = STEP_IDLE;
    lobby_show_outcome(*this, m_message, success, false);
    // front() needs at least one bound button, so a dialog that uses these ends must bind its OK
    // first.
    m_buttons.front()->set_enabled(true);
}

void c_menu_lobby_dialog::end_failed(c_ctrl_led* first, c_ctrl_led* second, const QNVString& text)
{
    lobby_lamp_still(first);
    lobby_lamp_still(second);
    enable_buttons(false);
    m_buttons.front()->set_enabled(true);
    lobby_show_outcome(*this, m_message, text, true);
    m_step = STEP_IDLE;
}

void c_menu_lobby_dialog::follow_countdown(int length, float start, c_ctrl_text* text, int timed_out, int lost,
                                           const char* key, int threshold)
{
    const c_network_client_lobby* client = lobby();
    // The connection is checked before the clock, so a failure in the very frame the time runs out
    // still counts as lost.
    if (client && client->get_state() == c_network_client_lobby::kFailed)
    {
        set_step(lost);
        return;
    }
    int seconds = lobby_seconds_left(length, start, lobby_clock_seconds(*this));
    if (seconds < 1)
    {
        // The method goes on after the step change so that the text ends on 0; a count below 1 is
        // never shown.
        set_step(timed_out);
        seconds = 0;
    }
    text->set_text(lobby_countdown_text(*this, seconds, key, threshold));
}
