/*
 * Moves chat lines between the lobby client's list and the text box, and sends what the user
 * types. update_list takes the unread entries and passes each piece through add_line, which masks
 * words and, in a trade lobby, marks card references. Hovering over such a reference stores the
 * card, and a later click on the chat hands it to the linked screen. A send starts a pause that
 * update counts down. The notice flag lives in the own club's settings; the check box and the
 * client are set from it.
 */
#include "libs/client/screens/lobby/c_menu_lobby_chat.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    CHAT = 101,
    INPUT = 111,
    LOBBY_PART = 112,
    NOTICES = 113,
    SEND = 180,
    CLEAR = 181
};
enum
{
    STYLE_TEXT = 0,
    STYLE_OWN_HEADER = 1,
    STYLE_OTHER_HEADER = 2,
    STYLE_NOTICE_SENDER = 4,
    STYLE_NOTICE_TEXT = 5
};
const int TEXT_INDENT = 10;
// The text box's colour codes around a card reference: style 7 on, back to the line's style.
const char CARD_ON = 8;
const char CARD_OFF = 1;
} // namespace

c_menu_lobby_chat::c_menu_lobby_chat()
    : c_menu_screen("lobby_chat")
{
}

bool c_menu_lobby_chat::bind_controls()
{
    return bind(m_chat, CHAT) && bind(m_input, INPUT) && bind(m_lobby_part, LOBBY_PART) && bind(m_notices, NOTICES);
}

c_network_client_lobby* c_menu_lobby_chat::lobby() const
{
    c_menu_state* state = menu_state();
    return state ? &state->get_lobby_client() : nullptr;
}

void c_menu_lobby_chat::reset()
{
    m_send_pause = 0.0f;
    m_hovered_card = nullptr;
    m_hovered_kind = 0;
    // The controls exist only once the screen is loaded, while the pause and the hovered card can
    // be reset at any time.
    if (is_loaded())
        m_chat->clear();
}

void c_menu_lobby_chat::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    // A full rebuild, so the box matches the list however many entries came in while the panel was
    // closed.
    update_list(true);
    update_layout();
    sync_notice_flag();
    m_input->set_focus(true);
    c_menu_screen::open();
}

void c_menu_lobby_chat::update(int elapsed_ms)
{
    if (m_send_pause != 0.0f)
    {
        const float now = lobby_clock_seconds(*this);
        // The pause shrinks by the lobby clock's progress since the last count, not by elapsed_ms.
        // With updates 2 and 5.5 seconds after a send, 5 drops to 3, then to -0.5, which becomes
        // 0.
        m_send_pause -= now - m_last_count;
        m_last_count = now;
        // The clamp is needed because sending is allowed at exactly 0; a negative rest would go on
        // falling and block the chat.
        if (m_send_pause < 0.0f)
            m_send_pause = 0.0f;
    }
    c_menu_screen::update(elapsed_ms);
}

void c_menu_lobby_chat::update_list(bool full)
{
    c_network_client_lobby* client = lobby();
    LobbyChatList* list = client && is_loaded() ? client->get_chat() : nullptr;
    if (!list)
        return;
    int fresh = list->unread;
    // Reset before the early return and for a full rebuild too, so that no entry is added a second
    // time by the next call.
    list->unread = 0;
    if (fresh == 0 && !full)
        return;
    const QNVString says = " " + get_text("chats", "header_says") + ":";
    m_chat->begin_update();
    int first = 0;
    if (full)
        m_chat->clear();
    else
        first = list->Count() - fresh;
    // More unread entries than the list holds would give a negative start, for example 3 - 5 = -2;
    // then the whole list is added.
    if (first < 0)
        first = 0;
    for (int i = first; i < list->Count(); ++i)
    {
        const LobbyChatLine* line = list->Get(i);
        if (!line)
            continue;
        if (line->system)
        {
            add_line(line->sender, STYLE_NOTICE_SENDER, 0);
            add_line(line->text, STYLE_NOTICE_TEXT, TEXT_INDENT);
        }
        else
        {
            add_line(line->sender + says, line->local ? STYLE_OWN_HEADER : STYLE_OTHER_HEADER, 0);
            add_line(line->text, STYLE_TEXT, TEXT_INDENT);
        }
    }
    m_chat->end_update(full);
}

void c_menu_lobby_chat::add_line(const QNVString& text, int style, int offset)
{
    c_settings_manager* settings = get_settings();
    if (!is_loaded())
        return;
    // Words are masked before the card codes go in, so the filter sees the text without colour
    // codes between its letters.
    QNVString shown = settings ? settings->m_word_filter.mask_text(text) : text;
    c_network_client_lobby* client = lobby();
    if (settings && client && client->get_lobby_kind() == c_network_client_lobby::kTrade)
        shown = settings->m_database.MarkCardReferences(shown, CARD_OFF, CARD_ON);
    m_chat->add_text(shown, style, offset);
}

void c_menu_lobby_chat::append_input(const QNVString& text)
{
    if (is_loaded())
        m_input->append_text(text);
}

void c_menu_lobby_chat::send_input()
{
    c_network_client_lobby* client = lobby();
    if (!is_loaded() || !client || m_send_pause != 0.0f)
        return;
    const QNVString text = m_input->get_text();
    // An empty line leaves before the pause is set, so it does not delay the next real one.
    if (text.IsEmpty())
        return;
    m_send_pause = SEND_PAUSE_SECONDS;
    // Gives update its starting point; with an old value the first count would take off time from
    // before this send.
    m_last_count = lobby_clock_seconds(*this);
    client->send_chat(text);
    m_input->set_text(QNVString());
}

bool c_menu_lobby_chat::on_word_hover(c_control* control)
{
    // Cleared first, so that a click after the mouse has moved to a plain word does not open the
    // card hovered before.
    m_hovered_card = nullptr;
    m_hovered_kind = 0;
    c_network_client_lobby* client = lobby();
    c_settings_manager* settings = get_settings();
    if (!is_loaded() || !client || !settings || control != m_chat ||
        client->get_lobby_kind() != c_network_client_lobby::kTrade)
        return false;
    return settings->m_database.LookupCardReference(m_chat->get_word(), &m_hovered_card, &m_hovered_kind);
}

void c_menu_lobby_chat::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    // Told apart by id because the send and clear buttons are not bound to members.
    switch (control->get_id())
    {
    case NOTICES:
        toggle_notice_flag();
        break;
    case SEND:
        send_input();
        break;
    case CLEAR:
        m_input->set_text(QNVString());
        break;
    case CHAT:
        show_hovered_card();
        break;
    default:
        break;
    }
}

// A clicked card reference goes to the trade lobby's card panel, which leaves the keys to
// the chat.
void c_menu_lobby_chat::show_hovered_card()
{
    if (m_hovered_card && m_links.show_trade_card)
        m_links.show_trade_card(m_hovered_kind, m_hovered_card);
}

void c_menu_lobby_chat::toggle_notice_flag()
{
    c_settings_manager* settings = get_settings();
    if (!settings)
        return;
    // Any non-zero flag becomes 0, and 0 becomes 1.
    settings->m_own_club.lobby_status_flag = settings->m_own_club.lobby_status_flag ? 0 : 1;
    sync_notice_flag();
}

// Also runs on opening, so the client learns the stored flag even if the user never touches the
// check box.
void c_menu_lobby_chat::sync_notice_flag()
{
    c_settings_manager* settings = get_settings();
    if (!settings || !is_loaded())
        return;
    const unsigned char flag = settings->m_own_club.lobby_status_flag;
    m_notices->set_checked(flag != 0, true);
    if (c_network_client_lobby* client = lobby())
        client->set_own_player_status(flag);
}

void c_menu_lobby_chat::update_layout()
{
    c_network_client_lobby* client = lobby();
    if (!is_loaded() || !client)
        return;
    const int kind = client->get_lobby_kind();
    // The range test relies on the order of the lobby kinds, with free play first and competition
    // last. A kind outside it that is not trade leaves the control as it was.
    if (kind >= c_network_client_lobby::kFreePlay && kind <= c_network_client_lobby::kCompetition)
        m_lobby_part->set_visible(true);
    else if (kind == c_network_client_lobby::kTrade)
        m_lobby_part->set_visible(false);
}
