/*
 * Registers a new account from four edit boxes. on_click lets send run only after check_fields
 * passes; send copies the values into the m_sent members and hands the request on, and
 * on_modal_result works from those copies, not from the boxes. m_local_code links the two as well:
 * when send sets it, the result is treated as one that no server gave. Error flags go down on
 * editing or on opening, so a marked box must change before the next try gets through.
 */
#include "libs/client/screens/account/c_menu_account_register.h"

#include "libs/client/menus/c_ctrl_editbox.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/account/account_request_send.h"
#include "libs/client/screens/account/c_menu_account_login.h"
#include "libs/client/screens/account/c_menu_account_main.h"
#include "libs/client/screens/common/input_error_look.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    ID_INFO = 101,
    ID_HELP = 121,
    ID_REGISTER = 150
};
// Same order as the field enum: bind_controls gives id 141 to FIELD_NAME and 144 to FIELD_REPEAT.
const int kFieldIds[c_menu_account_register::FIELD_COUNT] = {141, 142, 143, 144};
} // namespace

c_menu_account_register::c_menu_account_register()
    : c_menu_screen("account_register")
{
}

bool c_menu_account_register::bind_controls()
{
    c_control* button = nullptr;
    bool found = bind(m_info, ID_INFO) && bind(m_help, ID_HELP) && bind(button, ID_REGISTER);
    for (int i = 0; i < FIELD_COUNT && found; ++i)
        found = bind(m_fields[i], kFieldIds[i]);
    return found;
}

void c_menu_account_register::open()
{
    if (is_loaded())
    {
        m_info->set_text(get_window_text("info"), 0, 0);
        m_help->set_text(get_window_text("help"), 0, 0);
        for (int i = 0; i < FIELD_COUNT; ++i)
        {
            // Texts from an earlier visit, passwords among them, are dropped on opening along with
            // their error marks.
            m_fields[i]->set_text(QNVString());
            set_input_error(m_fields[i], false);
            m_errors[i] = false;
        }
        m_fields[FIELD_NAME]->set_focus(true);
    }
    c_ctrl_window::open();
}

void c_menu_account_register::mark(int field)
{
    set_input_error(m_fields[field], true);
    m_errors[field] = true;
}

void c_menu_account_register::on_change(c_control* control)
{
    for (int i = 0; i < FIELD_COUNT; ++i)
    {
        if (control != m_fields[i] || !m_errors[i])
            continue;
        set_input_error(m_fields[i], false);
        m_errors[i] = false;
    }
}

bool c_menu_account_register::check_fields()
{
    const QNVString password = m_fields[FIELD_PASSWORD]->get_text();
    const QNVString repeat = m_fields[FIELD_REPEAT]->get_text();
    // The name keeps to the rule of names as well, not only to being there: a space or a
    // quote in it would only come back refused by the server.
    if (!c_menu_account_main::is_valid_login_text(m_fields[FIELD_NAME]->get_text().Trim()))
        mark(FIELD_NAME);
    if (!c_menu_account_main::is_valid_email(m_fields[FIELD_EMAIL]->get_text()))
        mark(FIELD_EMAIL);
    if (password.IsEmpty())
        mark(FIELD_PASSWORD);
    // Since the repeat must equal the password, its text rule covers both; a mismatch marks the
    // repeat alone.
    if (repeat.IsEmpty() || repeat != password || !c_menu_account_main::is_valid_login_text(repeat))
        mark(FIELD_REPEAT);
    for (bool error : m_errors)
        if (error)
            return false;
    return true;
}

void c_menu_account_register::on_click(c_control* control)
{
    if (control && control->get_id() == ID_REGISTER && check_fields())
        send();
}

void c_menu_account_register::send()
{
    m_sent_name = m_fields[FIELD_NAME]->get_text().Trim();
    m_sent_email = m_fields[FIELD_EMAIL]->get_text();
    // Either password box would do, as check_fields has found them equal.
    m_sent_password = m_fields[FIELD_REPEAT]->get_text();
    // A name with the refused word gets code 25, and the dialog then shows that error without
    // sending; any other name sets the code back to 0, so an earlier refusal does not linger.
    m_local_code = c_menu_account_main::contains_admin(m_sent_name) ? ERROR_NAME_REFUSED : 0;

    account_request request =
        make_account_request(*this, REQUEST_REGISTER, get_name(), "request", m_sent_name, m_sent_email);
    request.text = "pwd=" + m_sent_password + ";version=" + installed_version_text(*this) + ";name=" + m_sent_name +
                   ";email=" + m_sent_email + ";";
    request.local_code = m_local_code;
    send_account_request(*this, request);
}

void c_menu_account_register::on_modal_result(int result)
{
    c_menu_state* state = menu_state();
    c_menu_account_main* area = state ? state->screen<c_menu_account_main>(MENU_ACCOUNT_MAIN) : nullptr;
    // A refusal found here never reached a server: the client's code is an old one.
    if (!state || !area || !finish_account_request(*this, result, m_local_code == 0))
        return;
    // Result 1 leaves the account data as it is; any other nonzero result resets it.
    if (result == 1)
        return;
    if (result != 0)
    {
        area->reset_account();
        return;
    }
    c_settings_manager* settings = get_settings();
    const c_world_record* world = settings ? settings->m_world_list.selected() : nullptr;
    // With no settings or no selected world the account is still created, under an empty world
    // name.
    area->create_account(m_sent_name, m_sent_password, m_sent_email, world ? world->name : QNVString());
    if (c_menu_account_login* login = state->screen<c_menu_account_login>(MENU_ACCOUNT_LOGIN))
    {
        login->set_login_name(m_sent_name);
        login->set_login_password(m_sent_password);
    }
    area->show_panel(c_menu_account_main::PANEL_LOGIN);
}
