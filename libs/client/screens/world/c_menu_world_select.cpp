/*
 * Shows the worlds held by the settings and drives the dialogs around them. A request goes out
 * through the menu state's request client while the wait dialog is modal; its result arrives in
 * on_modal_result, which reads the reply into the settings and refills the list. Selecting a row
 * may in turn open a message dialog, so m_last_dialog records which dialog the next result belongs
 * to. The main and world main screens are disabled before a dialog is shown, and each way out of
 * on_modal_result has to enable them again unless another dialog or the program's exit takes over.
 */
#include "libs/client/screens/world/c_menu_world_select.h"

#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/menus/c_ctrl_textbutton.h"
#include "libs/client/network/c_network_client_request.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/online/c_menu_online_message.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/screens/world/c_menu_world_main.h"
#include "libs/client/screens/world/c_menu_world_request.h"
#include "libs/client/startup/xni_region.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/gamedata/settings/c_settings_services.h"
#include "libs/gamedata/settings/server_replies.h"

namespace
{
enum
{
    ID_INFO = 101,
    ID_CHOOSE = 150,
    ID_REFRESH = 151,
    ID_LIST = 200,
    // The cells of a row.
    ID_CELL_NAME = 1,
    ID_CELL_ACCOUNT = 2,
    ID_CELL_STATE = 3
};
const int WORLD_LIST_REQUEST = 1000;
// The master server's answer for an installed version that is out of date.
const int RESULT_OUT_OF_DATE = 12;
const char* const SECTION = "world_select";

void set_cell_text(c_control* row, int id, const QNVString& text)
{
    // A missing row, or a child that is absent or not a text control, is skipped silently.
    if (c_ctrl_text* cell = row ? dynamic_cast<c_ctrl_text*>(row->find_control(id, true)) : nullptr)
        cell->set_text(text);
}
} // namespace

c_menu_world_select::c_menu_world_select()
    : c_menu_screen("world_select")
{
}

bool c_menu_world_select::bind_controls()
{
    return bind(m_info, ID_INFO) && bind(m_list, ID_LIST) && bind(m_choose, ID_CHOOSE);
}

void c_menu_world_select::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    m_choose->set_text(get_window_text("choose"));
    if (c_ctrl_textbutton* refresh = dynamic_cast<c_ctrl_textbutton*>(find_control(ID_REFRESH, true)))
        refresh->set_text(get_window_text("refresh"));
    // The rows show what the settings already hold; the fresh list is requested later, when the
    // world main screen's wipe has uncovered the area.
    fill_list();
    update_choose_button();
    m_info->set_text(get_window_text("info"), 0, 0);
    c_menu_screen::open();
}

bool c_menu_world_select::fill_list()
{
    c_settings_manager* settings = get_settings();
    if (!settings)
        return false;
    const c_world_list& worlds = settings->m_world_list;
    m_list->clear(false);
    m_list->set_count(worlds.count());
    // Looked up before a row is selected, because handle_selection overwrites m_remembered with
    // the newly selected world. A remembered world now at index 2 selects row 2; a result of -1
    // falls back to row 0.
    const int found = worlds.find_by_name(m_remembered);
    // Cleared just before the selection, which can lead through on_select and handle_selection to
    // show_world_message. That sets the flag again, so the return value speaks of this fill alone.
    m_message_shown = false;
    m_list->select_and_show(found >= 0 ? found : 0, true, true);
    m_list->set_focus(true);
    return m_message_shown;
}

const c_world_record* c_menu_world_select::selected_row_world() const
{
    const c_settings_manager* settings = get_settings();
    // Null without settings or without a world for the selected row, as with an empty list.
    // Callers fetch the record anew for each use instead of keeping it over a refresh.
    return settings ? settings->m_world_list.get(m_list->get_selected()) : nullptr;
}

void c_menu_world_select::handle_selection()
{
    const c_world_record* world = selected_row_world();
    // With no world in the row the remembered name becomes empty. It is stored before the message
    // is considered, so an offline world is remembered as well.
    m_remembered = world ? world->name : QNVString();
    if (world && !world->online && !world->message.IsEmpty())
        show_world_message(*world);
    update_choose_button();
}

void c_menu_world_select::update_choose_button()
{
    const c_world_record* world = selected_row_world();
    // Only an online world can be chosen. The click and double click handlers test the same
    // condition themselves, since a double click on the list does not pass through this button.
    m_choose->set_enabled(world && world->online);
}

void c_menu_world_select::on_select(c_control* control)
{
    if (control == m_list && is_loaded())
        handle_selection();
}

void c_menu_world_select::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    if (list != m_list || !row.cell)
        return;
    const c_settings_manager* settings = get_settings();
    const c_world_record* world = settings ? settings->m_world_list.get(row.index) : nullptr;
    if (!world)
        return;
    c_menu_state* state = menu_state();
    const c_menu_world_main* main = state ? state->screen<c_menu_world_main>(MENU_WORLD_MAIN) : nullptr;
    // Saved accounts are grouped by world name, so one entry under this name is enough. Without
    // the world main screen each world counts as having none.
    const bool has_account = main && main->get_saved_accounts().count_group(world->name) > 0;
    set_cell_text(row.cell, ID_CELL_NAME, world->name);
    // The suffix runs against the flag: "account_0" is the text for a world with a saved account,
    // "account_1" for one without.
    set_cell_text(row.cell, ID_CELL_ACCOUNT, get_window_text(has_account ? "account_0" : "account_1"));
    set_cell_text(row.cell, ID_CELL_STATE, get_window_text(world->online ? "online" : "offline"));
    const float alpha = row.selected ? SCREEN_ROW_SELECTED_ALPHA : SCREEN_ROW_ALPHA;
    for (int id : {ID_CELL_NAME, ID_CELL_ACCOUNT, ID_CELL_STATE})
        if (c_control* cell = row.cell->find_control(id, true))
            cell->set_color(alpha);
}

void c_menu_world_select::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    if (control->get_id() == ID_CHOOSE)
    {
        const c_world_record* world = selected_row_world();
        if (world && world->online)
            choose_world(m_list->get_selected());
    }
    else if (control->get_id() == ID_REFRESH)
    {
        send_world_request();
    }
}

void c_menu_world_select::on_double_click(c_control* control)
{
    if (control != m_list || !is_loaded())
        return;
    const c_world_record* world = selected_row_world();
    if (world && world->online)
        choose_world(m_list->get_selected());
}

void c_menu_world_select::choose_world(int index)
{
    c_settings_manager* settings = get_settings();
    c_menu_state* state = menu_state();
    if (!settings || !state)
        return;
    // The choice is stored in the settings before the areas change, so the account area opens with
    // the selected world already in place.
    settings->m_world_list.select(index);
    state->close_world_area();
    state->open_account_area();
}

bool c_menu_world_select::is_leaving()
{
    // Either flag alone is enough: a screen still closing counts as leaving just like one already
    // closed.
    return (get_state() & (STATE_CLOSING | STATE_CLOSED)) != 0;
}

void c_menu_world_select::show_world_message(const c_world_record& world)
{
    // One modal dialog at a time: a message already up stays.
    if (is_leaving() || c_ctrl_window::get_modal_window())
        return;
    c_menu_state* state = menu_state();
    c_menu_online_message* dialog = state ? state->screen<c_menu_online_message>(MENU_ONLINE_MESSAGE) : nullptr;
    if (!dialog)
        return;
    dialog->show_message(get_window_text("msgheader"), world.message, 0);
    // Input is taken away only after the dialog has been found, so an early return above never
    // leaves the screens disabled with no dialog to bring them back.
    disable_screens();
    dialog->show_modal(this);
    m_last_dialog = DIALOG_MESSAGE;
    // Tells fill_list, and through it on_modal_result, that a dialog is up and the screens must
    // stay disabled.
    m_message_shown = true;
}

void c_menu_world_select::send_world_request()
{
    // Called by the world main screen after its wipe and by the refresh button. Everything the
    // request needs is checked before the client or the screens are touched, so a failed check
    // changes nothing.
    if (!is_loaded() || is_leaving())
        return;
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    c_menu_world_request* dialog = state ? state->screen<c_menu_world_request>(MENU_WORLD_REQUEST) : nullptr;
    if (!state || !settings || !dialog)
        return;
    c_network_client_request& client = state->get_request_client();
    client.set_server(settings->m_server_address, settings->m_server_port);
    // The code of the run's region, as the program tells the settings manager (none: region 0).
    const c_settings_platform* platform = settings->get_platform();
    const int region = platform ? platform->current_region() : 0;
    // The request text is a list of key=value pairs, each closed by a semicolon: installed version
    // 37 begins it with "version=37;lng=", followed by the region's code.
    const QNVString text = QNVString("version=") + QNVString::FromInt(settings->m_installed_version) + ";lng=" +
                           xni_get_region(region).code + ";";
    xni_error_msg("request '%s'\n", text.c_str());
    client.set_request(WORLD_LIST_REQUEST, text, true, false);
    dialog->set_caller_section(SECTION);
    dialog->set_texts(get_window_text("header"), get_window_text("request"));
    disable_screens();
    dialog->show_modal(this);
    // Routes the next result to the reply handling in on_modal_result instead of the message
    // branch.
    m_last_dialog = DIALOG_REQUEST;
}

void c_menu_world_select::on_modal_result(int result)
{
    c_menu_state* state = menu_state();
    if (!state)
        return;
    // The message dialog only tells the user something: nothing to read afterwards.
    if (m_last_dialog == DIALOG_MESSAGE)
    {
        enable_screens();
        return;
    }
    // Cancelled, or closed without a result (the menus are leaving): the reply is not read.
    if (result == 1 || result == 3 || result < 0 || is_leaving())
    {
        enable_screens();
        return;
    }
    // Result 2 leaves the world list unread. The client's own code then decides: an out-of-date
    // version leaves the program for the update, with the screens still disabled, while anything
    // else gives input back and keeps the old rows.
    if (result == 2)
    {
        if (state->get_request_client().get_result_code() == RESULT_OUT_OF_DATE)
            state->exit_for_update();
        else
            enable_screens();
        return;
    }
    // The reply must be read first, since fill_list builds its rows from the settings.
    if (c_settings_manager* settings = get_settings())
        read_world_list_reply(*settings, state->get_request_client().get_reply_text());
    // If the new selection opened a message dialog, the screens stay disabled beneath it, and that
    // dialog's own result enables them. Enabling them here would let the user click behind a modal
    // dialog.
    if (!fill_list())
        enable_screens();
    // Set again from the refreshed record, whether or not the selection raised an event: the same
    // world may have gone online or offline.
    update_choose_button();
}

void c_menu_world_select::enable_screens()
{
    c_menu_state* state = menu_state();
    if (!state)
        return;
    // The two screens are handled independently, so one that is missing does not keep the other
    // from taking input.
    if (c_ctrl_window* main = state->get_screen(MENU_MAIN))
        main->enable_input(0);
    if (c_ctrl_window* world_main = state->get_screen(MENU_WORLD_MAIN))
        world_main->enable_input(0);
}

void c_menu_world_select::disable_screens()
{
    c_menu_state* state = menu_state();
    if (!state)
        return;
    if (c_ctrl_window* main = state->get_screen(MENU_MAIN))
        main->disable_input();
    if (c_ctrl_window* world_main = state->get_screen(MENU_WORLD_MAIN))
        world_main->disable_input();
}
