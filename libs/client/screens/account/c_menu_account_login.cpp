/*
 * Runs the log-in panel from the typed fields to the online area. log_in checks the fields, keeps
 * a copy of what it sends and passes the request to the account dialog. The dialog's answer
 * arrives in on_modal_result, which on success lets take_reply update the club record and read the
 * server's reply. The area's club record is shared with the other account screens, so the failure
 * paths reset it.
 */
#include "libs/client/screens/account/c_menu_account_login.h"

#include "libs/client/menus/c_ctrl_editbox.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/account/account_request_send.h"
#include "libs/client/screens/account/c_menu_account_main.h"
#include "libs/client/screens/common/input_error_look.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/gamedata/settings/server_replies.h"

namespace
{
enum
{
    ID_INFO = 101,
    ID_HELP = 121,
    ID_NAME = 141,
    ID_PASSWORD = 142,
    ID_LOG_IN = 150
};
} // namespace

c_menu_account_login::c_menu_account_login()
    : c_menu_screen("account_login")
{
}

bool c_menu_account_login::bind_controls()
{
    c_control* button = nullptr;
    // The log-in button is bound to a local only to prove that it exists; on_click recognises it
    // by its id.
    return bind(m_info, ID_INFO) && bind(m_help, ID_HELP) && bind(m_name, ID_NAME) && bind(m_password, ID_PASSWORD) &&
           bind(button, ID_LOG_IN);
}

void c_menu_account_login::set_login_name(const QNVString& name)
{
    if (is_loaded())
        m_name->set_text(name.Trim());
}

void c_menu_account_login::set_login_password(const QNVString& password)
{
    if (is_loaded())
        m_password->set_text(password);
}

void c_menu_account_login::clear_fields()
{
    if (!is_loaded())
        return;
    m_name->set_text(QNVString());
    m_password->set_text(QNVString());
}

void c_menu_account_login::open()
{
    if (is_loaded())
    {
        m_info->set_text(get_window_text("info"), 0, 0);
        m_help->set_text(get_window_text("help"), 0, 0);
        set_input_error(m_name, false);
        set_input_error(m_password, false);
        // The flags must change together with the frames, because log_in refuses to send while
        // either flag is set.
        m_name_error = false;
        m_password_error = false;
        m_name->set_focus(true);
    }
    c_ctrl_window::open();
}

void c_menu_account_login::on_change(c_control* control)
{
    // Only the edited field loses its mark; the other one stays marked until it changes as well.
    if (control == m_name && m_name_error)
    {
        set_input_error(m_name, false);
        m_name_error = false;
    }
    else if (control == m_password && m_password_error)
    {
        set_input_error(m_password, false);
        m_password_error = false;
    }
}

void c_menu_account_login::on_click(c_control* control)
{
    if (control && control->get_id() == ID_LOG_IN)
        log_in();
}

void c_menu_account_login::log_in()
{
    const QNVString name = m_name->get_text();
    const QNVString password = m_password->get_text();
    // A name of blanks counts as empty, but a password of blanks passes, since spaces may be part
    // of it.
    if (name.Trim().IsEmpty())
    {
        set_input_error(m_name, true);
        m_name_error = true;
    }
    if (password.IsEmpty())
    {
        set_input_error(m_password, true);
        m_password_error = true;
    }
    // The flags may also stem from an earlier try, as only a change of the field or a new opening
    // clears them.
    if (m_name_error || m_password_error)
        return;

    // The reply is handled later, when the fields may hold other text, so take_reply works from
    // these copies.
    m_sent_name = name;
    m_sent_password = password;
    account_request request = make_account_request(*this, REQUEST_LOGIN, get_name(), "request", name.Trim());
    // With " Bob ", version 7 and password "abc" this gives "name=Bob;version=7;pwd=abc;".
    request.text = "name=" + name.Trim() + ";version=" + installed_version_text(*this) + ";pwd=" + password + ";";
    send_account_request(*this, request);
}

void c_menu_account_login::on_modal_result(int result)
{
    c_menu_state* state = menu_state();
    c_menu_account_main* area = state ? state->screen<c_menu_account_main>(MENU_ACCOUNT_MAIN) : nullptr;
    // On false the menus are already leaving for the update, so the account is not touched any
    // more.
    if (!state || !area || !finish_account_request(*this, result))
        return;
    // Result 1 leaves the club record as it was, unlike the other nonzero results below.
    if (result == 1)
        return;
    if (result != 0)
    {
        area->reset_account();
        return;
    }
    if (take_reply(m_sent_name, m_sent_password))
    {
        state->close_account_area();
        state->open_online_area();
    }
    else
        area->reset_account();
}

// Expects the menu state and the account main screen to exist, which on_modal_result has checked.
bool c_menu_account_login::take_reply(const QNVString& name, const QNVString& password)
{
    c_menu_state* state = menu_state();
    c_menu_account_main* area = state->screen<c_menu_account_main>(MENU_ACCOUNT_MAIN);
    c_settings_manager* settings = get_settings();
    if (!settings)
        return false;
    const c_world_record* world = settings->m_world_list.selected();
    const QNVString world_name = world ? world->name : QNVString();

    // load_account saves the previous account before it reads this one. If no file can be read for
    // the name, a new record is created and saved; otherwise the stored password is replaced by
    // the one the server has just accepted.
    if (!area->load_account(name))
        area->create_account(name, password, QNVString(), world_name);
    else
        settings->m_own_club.password = password;
    // The name is remembered before the reply is read, so it survives even if the reply proves
    // unreadable.
    area->remember_account(world_name, name);

    if (!read_login_reply(*settings, state->get_request_client().get_reply_text()))
        return false;
    // A command from the server runs only once the whole reply has proved readable.
    settings->run_server_command();
    return true;
}
