/*
 * Runs a form with two tabs over seven edit boxes; one field index picks a box, its error flag and
 * its control id. A click leads to send_forgotten or send_change, which mark the failed fields of
 * their tab and send nothing while one of its flags is up. A flag goes down when its box is edited
 * or the panel opens again. The dialog's outcome comes back to on_modal_result, which reads the
 * boxes a second time, so they must keep their contents until then.
 */
#include "libs/client/screens/account/c_menu_account_password.h"

#include "libs/client/menus/c_ctrl_editbox.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/account/account_request_send.h"
#include "libs/client/screens/account/c_menu_account_login.h"
#include "libs/client/screens/account/c_menu_account_main.h"
#include "libs/client/screens/common/input_error_look.h"
#include "libs/client/screens/state/c_menu_state.h"

namespace
{
enum
{
    ID_INFO = 141,
    ID_HELP = 148,
    ID_TAB_FORGOTTEN = 145,
    ID_TAB_CHANGE = 146,
    ID_PANEL_FORGOTTEN = 160,
    ID_PANEL_CHANGE = 170,
    ID_SEND_FORGOTTEN = 166,
    ID_SEND_CHANGE = 177
};
// Listed in the order of the field enum, as bind_controls pairs them by index: entry 2, id 172,
// becomes CHANGE_NAME. A new field needs its id at the same place.
const int kFieldIds[c_menu_account_password::FIELD_COUNT] = {162, 163, 172, 173, 174, 175, 176};
} // namespace

c_menu_account_password::c_menu_account_password()
    : c_menu_screen("account_password")
{
}

bool c_menu_account_password::bind_controls()
{
    // The send buttons are bound only to make sure the layout has them; on_click tells them by id,
    // so the pointers are not kept.
    c_control* send_forgotten = nullptr;
    c_control* send_change = nullptr;
    bool found = bind(m_info, ID_INFO) && bind(m_help, ID_HELP) && bind(m_tab_buttons[0], ID_TAB_FORGOTTEN) &&
                 bind(m_tab_buttons[1], ID_TAB_CHANGE) && bind(m_tab_panels[0], ID_PANEL_FORGOTTEN) &&
                 bind(m_tab_panels[1], ID_PANEL_CHANGE) && bind(send_forgotten, ID_SEND_FORGOTTEN) &&
                 bind(send_change, ID_SEND_CHANGE);
    for (int i = 0; i < FIELD_COUNT && found; ++i)
        found = bind(m_fields[i], kFieldIds[i]);
    if (!found)
        return false;
    // Both panels start hidden because show_tab hides only the tab named by m_tab, and that is
    // TAB_NONE at first.
    m_tab_panels[0]->set_visible(false);
    m_tab_panels[1]->set_visible(false);
    return true;
}

QNVString c_menu_account_password::field(int index) const
{
    return m_fields[index]->get_text();
}

void c_menu_account_password::show_tab(int index)
{
    if (!is_loaded() || (index != TAB_FORGOTTEN && index != TAB_CHANGE))
        return;
    // TAB_NONE is -1 and would index before the start of both arrays. Asking for the tab already
    // shown works too: it is hidden here and shown again below.
    if (m_tab != TAB_NONE)
    {
        m_tab_buttons[m_tab]->set_selected(false);
        m_tab_panels[m_tab]->set_visible(false);
    }
    m_tab_buttons[index]->set_selected(true);
    m_tab_panels[index]->set_visible(true);
    m_tab = index;
    m_fields[index == TAB_FORGOTTEN ? GET_NAME : CHANGE_NAME]->set_focus(true);
    m_help->set_text(get_window_text(index == TAB_FORGOTTEN ? "help_get" : "help_change"), 0, 0);
    m_info->set_text(get_window_text("info"), 0, 0);
}

void c_menu_account_password::clear_fields()
{
    if (!is_loaded())
        return;
    for (c_ctrl_editbox* box : m_fields)
        box->set_text(QNVString());
}

void c_menu_account_password::open()
{
    if (is_loaded())
    {
        for (int i = 0; i < FIELD_COUNT; ++i)
        {
            set_input_error(m_fields[i], false);
            m_errors[i] = false;
        }
        const int tab = m_tab == TAB_NONE ? TAB_FORGOTTEN : m_tab;
        // Shown again from scratch, so its panel and button are set whatever they were.
        m_tab = TAB_NONE;
        show_tab(tab);
    }
    c_ctrl_window::open();
}

void c_menu_account_password::close(bool animate)
{
    // open leaves the texts alone, so typed passwords are emptied here, on the way out.
    clear_fields();
    c_ctrl_window::close(animate);
}

void c_menu_account_password::mark(int index)
{
    set_input_error(m_fields[index], true);
    m_errors[index] = true;
}

bool c_menu_account_password::any_error() const
{
    for (bool error : m_errors)
        if (error)
            return true;
    return false;
}

// Takes back the error look once a marked box is edited; without this the flag would go on
// blocking the send functions until the next open.
void c_menu_account_password::on_change(c_control* control)
{
    for (int i = 0; i < FIELD_COUNT; ++i)
    {
        if (control != m_fields[i] || !m_errors[i])
            continue;
        set_input_error(m_fields[i], false);
        m_errors[i] = false;
    }
}

void c_menu_account_password::on_click(c_control* control)
{
    if (!control)
        return;
    switch (control->get_id())
    {
    case ID_TAB_FORGOTTEN:
        show_tab(TAB_FORGOTTEN);
        break;
    case ID_TAB_CHANGE:
        show_tab(TAB_CHANGE);
        break;
    case ID_SEND_FORGOTTEN:
        send_forgotten();
        break;
    case ID_SEND_CHANGE:
        send_change();
        break;
    default:
        break;
    }
}

void c_menu_account_password::send_forgotten()
{
    const QNVString name = field(GET_NAME).Trim();
    const QNVString email = field(GET_EMAIL);
    // Each test marks and carries on, so an empty name and a bad address show up together after
    // one click.
    if (name.IsEmpty())
        mark(GET_NAME);
    if (!c_menu_account_main::is_valid_email(email))
        mark(GET_EMAIL);
    if (m_errors[GET_NAME] || m_errors[GET_EMAIL])
        return;

    account_request request =
        make_account_request(*this, REQUEST_FORGOTTEN, "account_password_get", "request_get", name, email);
    request.text = "email=" + email + ";version=" + installed_version_text(*this) + ";name=" + name + ";";
    send_account_request(*this, request);
}

void c_menu_account_password::send_change()
{
    const QNVString name = field(CHANGE_NAME).Trim();
    const QNVString email = field(CHANGE_EMAIL);
    if (name.IsEmpty())
        mark(CHANGE_NAME);
    if (!c_menu_account_main::is_valid_email(email))
        mark(CHANGE_EMAIL);
    if (field(CHANGE_PASSWORD).IsEmpty())
        mark(CHANGE_PASSWORD);
    if (field(CHANGE_NEW).IsEmpty())
        mark(CHANGE_NEW);
    // The repeat carries the text rule for both boxes, since it must equal the new password. "abc"
    // against "abd" marks only CHANGE_REPEAT.
    const QNVString repeat = field(CHANGE_REPEAT);
    if (repeat.IsEmpty() || repeat != field(CHANGE_NEW) || !c_menu_account_main::is_valid_login_text(repeat))
        mark(CHANGE_REPEAT);
    // Runs over a range of the enum, so the five change fields must stay in one block; flags of
    // the other tab do not hold this request back.
    for (int i = CHANGE_NAME; i <= CHANGE_REPEAT; ++i)
        if (m_errors[i])
            return;

    account_request request =
        make_account_request(*this, REQUEST_CHANGE, "account_password_change", "request_change", name, email);
    request.text = "email=" + email + ";version=" + installed_version_text(*this) + ";name=" + name +
                   ";pwd=" + field(CHANGE_PASSWORD).Trim() + ";newpwd=" + field(CHANGE_NEW).Trim() + ";";
    send_account_request(*this, request);
}

void c_menu_account_password::on_modal_result(int result)
{
    c_menu_state* state = menu_state();
    if (!state || !finish_account_request(*this, result))
        return;
    if (result != 0)
        return;
    // The log-in panel gets name and password trimmed, just as the request carried them. This has
    // to come before clear_fields, which empties the boxes they are read from.
    if (m_tab == TAB_CHANGE)
    {
        if (c_menu_account_login* login = state->screen<c_menu_account_login>(MENU_ACCOUNT_LOGIN))
        {
            login->set_login_name(field(CHANGE_NAME).Trim());
            login->set_login_password(field(CHANGE_NEW).Trim());
        }
    }
    clear_fields();
}
