/*
 * Runs a server request behind a modal dialog as a small state machine. Opening resets lamps and
 * buttons, on_opened starts the shared request client, and update then calls run_phase each frame,
 * which compares the client's state with the current phase. Phases move from connecting over
 * waiting to succeeded or failed, and Cancel can break in. The final phases show their outcome and
 * fall back to idle, so that their work is done once; end_with hands the result to the caller.
 */
#include "libs/client/screens/common/c_menu_request_wait.h"

#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/menus/c_ctrl_textbutton.h"
#include "libs/client/network/c_network_client_request.h"
#include "libs/client/screens/common/dialog_tracks.h"
#include "libs/client/screens/common/request_failure_text.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
// The control ids the menu script must use; bind_controls fails if one is absent or of another
// kind.
enum
{
    ID_PANEL = 100,
    ID_LAMP_CONNECT = 101,
    ID_LAMP_SEND = 103,
    ID_REQUEST = 104,
    ID_LAMP_REPLY = 105,
    ID_OUTCOME = 107,
    ID_HEADER = 120,
    ID_OK = 150,
    ID_CANCEL = 151
};
enum
{
    STYLE_PLAIN = 0,
    STYLE_ERROR = 1,
    STYLE_SUCCESS = 2
};
} // namespace

c_menu_request_wait::c_menu_request_wait(const char* script_name)
    : c_menu_screen(script_name)
{
}

void c_menu_request_wait::set_caller_section(const QNVString& section)
{
    m_caller_section = section;
}

void c_menu_request_wait::set_texts(const QNVString& header, const QNVString& request)
{
    // Before the script is loaded the text controls are not bound, so texts given that early are
    // dropped.
    if (!is_loaded())
        return;
    m_header->set_text(fill_placeholders(header));
    m_request->set_text(fill_placeholders(request));
}

bool c_menu_request_wait::bind_controls()
{
    // The chain stops at the first control that fails, so the log names just that one even if
    // several are missing.
    return bind(m_panel, ID_PANEL) && bind(m_header, ID_HEADER) && bind(m_request, ID_REQUEST) &&
           bind(m_outcome, ID_OUTCOME) && bind(m_lamp_connect, ID_LAMP_CONNECT) && bind(m_lamp_send, ID_LAMP_SEND) &&
           bind(m_lamp_reply, ID_LAMP_REPLY) && bind(m_ok, ID_OK) && bind(m_cancel, ID_CANCEL);
}

c_network_client_request* c_menu_request_wait::request_client() const
{
    c_menu_state* state = menu_state();
    return state ? &state->get_request_client() : nullptr;
}

void c_menu_request_wait::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    m_ok->set_text(get_window_text("ok"));
    m_cancel->set_text(get_window_text("cancel"));
    // Both buttons stay off while the panel slides in; Cancel comes on with PHASE_CONNECTING.
    set_buttons(false, false);
    m_outcome->clear();
    set_lamp_idle(m_lamp_connect);
    set_lamp_idle(m_lamp_send);
    set_lamp_idle(m_lamp_reply);
    // A window closed without animation starts no animation until it opens again.
    m_animations_allowed = 1;
    reset_timer();
    m_panel->start_animation(DIALOG_SLIDE_IN, nullptr, nullptr, nullptr);
    c_menu_screen::open();
}

void c_menu_request_wait::close(bool animate)
{
    if (is_loaded())
    {
        // Turned off before the slide-out so that no further click can change the result.
        set_buttons(false, false);
        if (animate)
        {
            reset_timer();
            m_panel->start_animation(DIALOG_SLIDE_OUT, nullptr, nullptr, nullptr);
        }
    }
    c_menu_screen::close(animate);
}

void c_menu_request_wait::on_opened()
{
    if (!is_loaded())
        return;
    // The request starts here and not in open, so no reply is evaluated while the panel is still
    // moving.
    set_phase(PHASE_CONNECTING);
}

void c_menu_request_wait::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    if (is_loaded())
        run_phase();
}

void c_menu_request_wait::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    if (control->get_id() == ID_OK)
        end_with(ok_result());
    else if (control->get_id() == ID_CANCEL)
        set_phase(PHASE_CANCELLED);
}

int c_menu_request_wait::ok_result() const
{
    c_network_client_request* client = request_client();
    // OK also confirms a shown failure, so the result is taken from the client's code: 0 gives
    // success, any other code gives failed.
    return client && client->get_result_code() != 0 ? RESULT_FAILED : RESULT_SUCCESS;
}

void c_menu_request_wait::set_phase(int phase)
{
    // Stored before the entry effects run. Only connecting and waiting have such effects; the
    // other phases do their work in run_phase on the next frame.
    m_phase = phase;
    switch (phase)
    {
    case PHASE_CONNECTING:
        m_lamp_connect->set_blink(true);
        set_buttons(false, true);
        if (c_network_client_request* client = request_client())
            client->start();
        break;
    case PHASE_WAITING:
        m_lamp_reply->set_blink(true);
        break;
    default:
        break;
    }
}

void c_menu_request_wait::run_phase()
{
    c_network_client_request* client = request_client();
    if (!client)
        return;
    // Read once per frame, and one phase is handled per frame. If the reply is in at the first
    // look, that frame moves to waiting, the second to succeeded, and the third runs run_success.
    const int state = client->get_state();
    switch (m_phase)
    {
    case PHASE_CONNECTING:
        // A reply may already be in when the dialog first looks: the request went out.
        if (state == c_network_client_request::state_waiting || state == c_network_client_request::state_done)
        {
            set_lamp_done(m_lamp_connect);
            set_lamp_done(m_lamp_send);
            set_phase(PHASE_WAITING);
        }
        else if (state == c_network_client_request::state_failed)
        {
            // This code means the connection stood and only sending failed, so the connect lamp
            // turns green; any other code at this point fails the connect lamp.
            if (client->get_result_code() == c_network_client_request::result_not_sent)
            {
                set_lamp_done(m_lamp_connect);
                set_lamp_failed(m_lamp_send);
            }
            else
            {
                set_lamp_failed(m_lamp_connect);
                if (m_connect_failure_fails_send)
                    set_lamp_failed(m_lamp_send);
            }
            set_phase(PHASE_FAILED);
        }
        break;
    case PHASE_WAITING:
        if (state == c_network_client_request::state_done)
        {
            set_lamp_done(m_lamp_reply);
            set_phase(PHASE_SUCCEEDED);
        }
        else if (state == c_network_client_request::state_failed)
        {
            set_lamp_failed(m_lamp_reply);
            set_phase(PHASE_FAILED);
        }
        break;
    case PHASE_SUCCEEDED:
        run_success();
        break;
    case PHASE_FAILED:
        stop_lamps();
        show_failure(client->get_result_code(), client->get_result_detail(), client->get_reply_text());
        // Set to idle before settle_failure, so the failure is shown once and a phase chosen by an
        // override of settle_failure is kept.
        m_phase = PHASE_IDLE;
        settle_failure();
        break;
    case PHASE_CANCELLED:
        stop_lamps();
        set_buttons(false, false);
        // The client is finished before the dialog ends with its result. Since Cancel replaced the
        // phase, a reply that came in meanwhile is no longer evaluated.
        client->finish(0, 0);
        m_phase = PHASE_IDLE;
        end_with(RESULT_CANCELLED);
        break;
    default:
        break;
    }
}

void c_menu_request_wait::run_success()
{
    stop_lamps();
    set_lamp_done(m_lamp_connect);
    set_lamp_done(m_lamp_send);
    set_lamp_done(m_lamp_reply);
    set_buttons(false, false);
    m_phase = PHASE_IDLE;
    // The caller's text decides how it ends: without one the dialog closes with success at once,
    // with one it stays until OK is pressed.
    const QNVString text = get_text(m_caller_section, "0");
    if (text.IsEmpty())
    {
        end_with(RESULT_SUCCESS);
        return;
    }
    show_outcome(fill_placeholders(text), false);
    set_buttons(true, false);
}

void c_menu_request_wait::settle_failure()
{
    // Nothing is left to cancel, so only OK remains. This also lets the user leave when
    // show_failure found no settings and showed no text.
    set_buttons(true, false);
}

void c_menu_request_wait::end_with(int result)
{
    set_modal_result(result);
}

void c_menu_request_wait::show_failure(int code, int detail, const QNVString& reply)
{
    c_settings_manager* settings = get_settings();
    if (!settings)
        return;
    const request_failure failure = find_request_failure(settings->m_main_texts, m_caller_section, code, reply);
    // Uses the code returned by the lookup, not the one passed in, as the lookup also takes the
    // server's reply into account.
    show_outcome(fill_request_codes(fill_placeholders(failure.text), failure.code, detail), true);
}

void c_menu_request_wait::show_outcome(const QNVString& text, bool error)
{
    m_outcome->set_text(text, STYLE_PLAIN, 0);
    m_outcome->set_line_style(0, error ? STYLE_ERROR : STYLE_SUCCESS);
    reset_timer();
    m_outcome->start_animation(nullptr, nullptr, DIALOG_TEXT_FADE_IN, nullptr);
}

void c_menu_request_wait::stop_lamps()
{
    // Ends the blinking only; the colours stay, so a lamp keeps showing how far the request came.
    m_lamp_connect->set_blink(false);
    m_lamp_send->set_blink(false);
    m_lamp_reply->set_blink(false);
}

void c_menu_request_wait::set_lamp_idle(c_ctrl_led* lamp)
{
    lamp->set_colors(SCREEN_WHITE, SCREEN_WAITING_YELLOW);
    lamp->set_blink(false);
}

void c_menu_request_wait::set_lamp_done(c_ctrl_led* lamp)
{
    // Both colours are equal, so the lamp looks the same whichever of the two it shows.
    lamp->set_colors(SCREEN_SUCCESS_GREEN, SCREEN_SUCCESS_GREEN);
    lamp->set_blink(false);
}

void c_menu_request_wait::set_lamp_failed(c_ctrl_led* lamp)
{
    lamp->set_colors(SCREEN_ERROR_RED, SCREEN_ERROR_RED);
    lamp->set_blink(false);
}

void c_menu_request_wait::set_buttons(bool ok, bool cancel)
{
    m_ok->set_enabled(ok);
    m_cancel->set_enabled(cancel);
}
