/*
 * Runs the friends window: a list of friends, a chat with the selected one, and adding or removing
 * names. The network client owns the friends and their chat lines; the screen remembers the
 * selection and the chat partner by name and looks the entries up again when it needs them.
 * update() polls the client each frame through fill_list() and update_chat(), while a selection
 * goes from on_select() to the chat partner and the buttons. bind_controls() must have succeeded
 * before the other methods touch the controls. update_friends_button() works on a lamp passed in
 * by the caller and serves the closed window as well.
 */
#include "libs/client/screens/friends/c_menu_friends.h"

#include "libs/client/menus/c_ctrl_button.h"
#include "libs/client/menus/c_ctrl_editbox.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/network/c_network_client_friends.h"
#include "libs/client/screens/common/input_error_look.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/sound_manager/c_sound_manager.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
// Control ids that bind_controls() looks up; they have to match the window's layout.
enum
{
    PANEL = 120,
    CHAT_HEADER = 121,
    CHAT = 122,
    CHAT_INPUT = 123,
    ADD_FRAME = 140,
    ADD_NAME = 142,
    ADD = 143,
    REMOVE = 170,
    SEND = 180,
    CLEAR = 181,
    LIST = 320
};
// Cells of a list row.
enum
{
    // The ids run from 0 without a gap, because on_fill_row() loops over them up to CELL_COUNT.
    CELL_LAMP = 0,
    CELL_SHIRT = 1,
    CELL_NAME = 2,
    CELL_LOCATION = 3,
    CELL_COUNT = 4
};
// Styles of the chat lines.
enum
{
    STYLE_TEXT = 0,
    STYLE_OWN_HEADER = 1,
    STYLE_FRIEND_HEADER = 2
};
const int TEXT_INDENT = 10;
const int FRIEND_MESSAGE_SOUND = 6;

const NiColorA ONLINE(0.1f, 0.34f, 0.09f, 1.0f);
const NiColorA OFFLINE(0.41f, 0.09f, 0.08f, 1.0f);
const NiColorA UNREAD(0.58f, 0.55f, 0.09f, 1.0f);

NiColorA with_alpha(NiColorA color, float alpha)
{
    color.a = alpha;
    return color;
}

// The friends server keeps names without its separators; such a name would break the request.
bool is_sendable_name(const QNVString& name)
{
    for (int i = 0; i < name.Length(); ++i)
        if (name[i] == ';' || name[i] == '=' || name[i] == ',' || name[i] == ':')
            return false;
    return true;
}
} // namespace

c_menu_friends::c_menu_friends()
    : c_menu_screen("friends")
{
}

bool c_menu_friends::bind_controls()
{
    bind(m_panel, PANEL);
    bind(m_list, LIST);
    bind(m_add_frame, ADD_FRAME);
    bind(m_add_name, ADD_NAME);
    bind(m_add, ADD);
    bind(m_remove, REMOVE);
    bind(m_chat_header, CHAT_HEADER);
    bind(m_chat, CHAT);
    bind(m_chat_input, CHAT_INPUT);
    bind(m_send, SEND);
    bind(m_clear, CLEAR);
    // One missing control fails the whole binding, which is why later methods use these pointers
    // without testing them.
    return m_panel && m_list && m_add_frame && m_add_name && m_add && m_remove && m_chat_header && m_chat &&
           m_chat_input && m_send && m_clear;
}

// Null while there is no menu state; callers test for it before they use the client.
c_network_client_friends* c_menu_friends::friends() const
{
    c_menu_state* state = menu_state();
    return state ? &state->get_friends_client() : nullptr;
}

c_friend_entry* c_menu_friends::selected_friend() const
{
    c_network_client_friends* client = friends();
    return client ? client->get_friend(m_list->get_selected()) : nullptr;
}

// Empty without settings. add_friend() refuses an empty name beforehand, so the comparison with
// this one then matches nothing.
QNVString c_menu_friends::own_name() const
{
    c_settings_manager* settings = get_settings();
    return settings ? settings->m_own_club.account_name : QNVString();
}

// ---- open, close, frame

void c_menu_friends::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    set_add_error(false);
    m_add_name->set_text(QNVString());
    m_chat_input->set_text(QNVString());
    // The list has to be filled before a writer's row can be selected further down. Both calls are
    // forced, as the friends and the partner's lines may have changed since the window was last
    // shown.
    fill_list(true);
    update_chat(true);
    if (m_chat_partner.IsEmpty())
        m_chat_header->set_text(get_window_text("chatheader_nosel"));
    if (c_network_client_friends* client = friends())
    {
        // A friend whose message is waiting takes the selection over from the earlier one; close()
        // clears that name so that the next opening does not jump there again.
        const int first_writer = client->find_friend(client->get_chat_from());
        if (first_writer >= 0)
            m_list->select_and_show(first_writer, true, true);
    }
    c_ctrl_window::open();
}

void c_menu_friends::close(bool animate)
{
    c_ctrl_window::close(animate);
    if (c_network_client_friends* client = friends())
        client->clear_chat_from();
}

void c_menu_friends::update(int elapsed_ms)
{
    c_ctrl_window::update(elapsed_ms);
    fill_list(false);
    update_chat(false);
}

// ---- the list

void c_menu_friends::fill_list(bool force)
{
    c_network_client_friends* client = friends();
    // Unforced calls come every frame and end here unless the client reports a changed list.
    if (!client || !is_loaded() || (!force && !client->get_list_changed()))
        return;
    m_list->clear(false);
    m_list->set_count(client->get_friend_count());
    // The selection is restored by name, since an index may belong to another friend after the
    // list has changed.
    const int index = client->find_friend(m_selected_name);
    if (index >= 0)
        m_list->select_and_show(index, true, true);
    else
        update_buttons(nullptr);
}

void c_menu_friends::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    c_network_client_friends* client = friends();
    c_friend_entry* entry = client ? client->get_friend(row.index) : nullptr;
    // Rows of another list, rows without a cell and indexes the client has no friend for are left
    // as they are.
    if (list != m_list || !row.cell || !entry)
        return;
    const float alpha = row.selected ? SCREEN_ROW_SELECTED_ALPHA : SCREEN_ROW_ALPHA;
    if (c_ctrl_text* name_cell = dynamic_cast<c_ctrl_text*>(row.cell->find_control(CELL_NAME, true)))
        name_cell->set_text(entry->name);
    if (c_ctrl_image* shirt = dynamic_cast<c_ctrl_image*>(row.cell->find_control(CELL_SHIRT, true)))
        shirt->set_texture(
            load_texture("data/menus/graphics/icon_shirt_" + QNVString::FromInt(entry->shirt) + ".tga"), 0, 0, -1,
            -1);
    c_ctrl_text* location = dynamic_cast<c_ctrl_text*>(row.cell->find_control(CELL_LOCATION, true));
    c_ctrl_led* lamp = dynamic_cast<c_ctrl_led*>(row.cell->find_control(CELL_LAMP, true));
    if (entry->online)
    {
        if (location)
            location->set_text(entry->location);
        if (lamp)
        {
            // Unread lines blink only on rows that are not selected, as the selected friend's
            // lines appear in the chat. A friend who is offline gets a steady lamp even with
            // unread lines.
            const bool blink = entry->new_lines > 0 && !row.selected;
            lamp->set_colors(with_alpha(ONLINE, alpha), with_alpha(blink ? UNREAD : ONLINE, alpha));
            lamp->set_blink(blink);
        }
    }
    else
    {
        if (location)
            location->set_text(get_window_text("state_offline"));
        if (lamp)
        {
            lamp->set_colors(with_alpha(OFFLINE, alpha), with_alpha(OFFLINE, alpha));
            lamp->set_blink(false);
        }
    }
    for (int id = CELL_LAMP; id < CELL_COUNT; ++id)
        if (c_control* cell = row.cell->find_control(id, true))
            cell->set_alpha(alpha);
}

void c_menu_friends::on_select(c_control* control)
{
    // Selections in other controls must not change the chat partner.
    if (control != m_list)
        return;
    c_friend_entry* entry = selected_friend();
    m_selected_name = entry ? entry->name : QNVString();
    select_chat_partner(entry);
    update_buttons(entry);
}

void c_menu_friends::select_chat_partner(c_friend_entry* entry)
{
    if (entry)
    {
        QNVString header = get_window_text(entry->online ? "chatheader_online" : "chatheader_offline");
        header.Replace("#name", entry->name);
        m_chat_header->set_text(header);
        m_chat_partner = entry->name;
    }
    else
    {
        m_chat_partner = QNVString();
        m_chat_header->set_text(get_window_text("chatheader_nosel"));
    }
    // Comes after m_chat_partner is set, because update_chat() finds the entry by that name;
    // forced, so that the former partner's lines are replaced.
    update_chat(true);
}

// Adding depends on the login alone, removing on a selected friend, and typing a message on that
// friend being online.
void c_menu_friends::update_buttons(c_friend_entry* entry)
{
    c_network_client_friends* client = friends();
    const bool logged_in = client && client->get_state() == c_network_client_friends::state_logged_in;
    m_add_name->set_enabled(logged_in);
    m_add->set_enabled(logged_in);
    m_remove->set_enabled(entry != nullptr);
    m_chat_input->set_enabled(entry != nullptr && entry->online);
}

// ---- the chat

void c_menu_friends::update_chat(bool force)
{
    c_network_client_friends* client = friends();
    if (!client || !is_loaded())
        return;
    // Looked up by name on each call, so a partner who was removed simply yields no entry.
    c_friend_entry* entry = client->get_friend(client->find_friend(m_chat_partner));
    if (!entry)
    {
        // No partner: no other friend's lines stay under the header.
        if (force)
            m_chat->clear();
        return;
    }
    const int unread = entry->new_lines;
    // Looking at the partner's chat marks the lines as read. The count is kept in unread first,
    // because it tells how many lines still have to be added.
    entry->new_lines = 0;
    if (unread == 0 && !force)
        return;
    m_chat->begin_update();
    int first = 0;
    if (force)
        m_chat->clear();
    else
        first = entry->chat_line_count() - unread;
    // More unread lines than the entry holds would give a negative start, as 5 lines with 8 unread
    // give -3; then all the lines held are added.
    if (first < 0)
        first = 0;
    const QNVString says = " " + get_text("chats", "header_say") + ":";
    const QNVString own = own_name();
    for (int i = first; i < entry->chat_line_count(); ++i)
    {
        const bool sent = entry->chat_line_sent(i);
        // Each chat line takes two entries in the box: a header with the speaker's name, then the
        // indented text.
        m_chat->add_text((sent ? own : entry->name) + says, sent ? STYLE_OWN_HEADER : STYLE_FRIEND_HEADER, 0);
        m_chat->add_text(entry->chat_line(i), STYLE_TEXT, TEXT_INDENT);
    }
    m_chat->end_update(force);
}

// ---- input

void c_menu_friends::set_add_error(bool error)
{
    // Remembered so that on_change() resets the frame only when an error is showing.
    m_add_error = error;
    set_input_error(m_add_frame, error);
}

void c_menu_friends::add_friend()
{
    c_network_client_friends* client = friends();
    if (!client)
        return;
    const QNVString name = m_add_name->get_text().Trim();
    // Refused are an empty name, the player's own name in any case, a friend already listed and a
    // name with a separator. The typed text stays in the box to be corrected.
    if (name.IsEmpty() || name.CompareNoCase(own_name()) == 0 || client->find_friend(name) >= 0 ||
        !is_sendable_name(name))
    {
        set_add_error(true);
        return;
    }
    client->add_friend(name);
    m_add_name->set_text(QNVString());
    fill_list(true);
}

void c_menu_friends::send_chat()
{
    c_network_client_friends* client = friends();
    const QNVString text = m_chat_input->get_text();
    // The text is not trimmed, so a message of blanks is sent; without a text or a partner the
    // input stays untouched.
    if (!client || text.IsEmpty() || m_chat_partner.IsEmpty())
        return;
    client->send_chat(m_chat_partner, text);
    m_chat_input->set_text(QNVString());
}

void c_menu_friends::on_click(c_control* control)
{
    if (control == m_add)
        add_friend();
    else if (control == m_remove)
    {
        c_network_client_friends* client = friends();
        // An entry proves that the client exists, since selected_friend() gets it through the same
        // friends(); hence no separate test of client.
        if (c_friend_entry* entry = selected_friend())
        {
            client->remove_friend(entry->name);
            fill_list(true);
        }
    }
    else if (control == m_send)
        send_chat();
    else if (control == m_clear)
        m_chat_input->set_text(QNVString());
}

void c_menu_friends::on_change(c_control* control)
{
    // The first edit after a refusal takes the error look away.
    if (control == m_add_name && m_add_error)
        set_add_error(false);
}

// ---- the hubs' lamp

void c_menu_friends::start_lamp_blinking(c_ctrl_led* lamp)
{
    lamp->set_colors(SCREEN_WAITING_YELLOW, SCREEN_WHITE);
    lamp->set_blink(true);
}

// Called repeatedly with the lamp's current state as its memory: is_blinking() tells whether a
// message was already announced. The order of the cases matters: login first, then the open
// window, then the closed one.
void c_menu_friends::update_friends_button(c_ctrl_led* lamp)
{
    c_network_client_friends* client = friends();
    if (!lamp || !client)
        return;
    if (client->get_state() != c_network_client_friends::state_logged_in)
    {
        lamp->set_colors(SCREEN_ERROR_RED, SCREEN_ERROR_RED);
        lamp->set_blink(false);
        return;
    }
    if (!(m_state & STATE_CLOSED))
    {
        // The partner's lines are left out because update_chat() shows them in the open window.
        if (client->has_new_lines_except(m_chat_partner))
        {
            if (!lamp->is_blinking())
                start_lamp_blinking(lamp);
            // The rows are refilled although the list itself may not have changed, a case in which
            // an unforced fill_list() would do nothing.
            m_list->refill(0);
            return;
        }
        lamp->set_colors(SCREEN_WHITE, SCREEN_WHITE);
        lamp->set_blink(false);
        return;
    }
    // While the window is closed a blinking lamp is left alone, so the sound plays once and not on
    // every call. Blinking ends when the window opens without other unread lines or when the login
    // is lost.
    if (lamp->is_blinking())
        return;
    // With the window closed nobody is being read, so the last chat partner's lines count too.
    if (client->has_new_lines_except(QNVString()))
    {
        c_menu_state* state = menu_state();
        if (c_sound_manager* sound = state ? state->get_sound_manager() : nullptr)
            sound->play(FRIEND_MESSAGE_SOUND);
        start_lamp_blinking(lamp);
        return;
    }
    lamp->set_colors(SCREEN_WHITE, SCREEN_WHITE);
    lamp->set_blink(false);
}
