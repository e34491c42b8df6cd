// c_menu_lobby_chat: the chat panel of a lobby. It shows the lobby's chat list (a header
// line per entry, notices in their own colours, every piece through the word filter; in a
// trade lobby card references coloured and clickable), sends the user's lines with a pause of
// 5 seconds between two sends, and holds the check box of the user's lobby-notice flag.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/client/screens/lobby/lobby_screen_links.h"

class BasicCardDef;
class c_ctrl_checkbox;
class c_ctrl_memobox;
class c_ctrl_textbox;
class c_network_client_lobby;

class c_menu_lobby_chat : public c_menu_screen
{
public:
    // The screens above the lobby it asks (handed in when it is made).
    void set_links(lobby_screen_links links) { m_links = std::move(links); }
    static constexpr float SEND_PAUSE_SECONDS = 5.0f;

    c_menu_lobby_chat();

    // Send pause off, no card hovered, the chat box emptied.
    void reset();
    // New chat entries into the box, or the whole list when full.
    void update_list(bool full);
    // The text appended to the input line.
    void append_input(const QNVString& text);
    float get_send_pause() const { return m_send_pause; }
    // The card under the mouse (none when the word there names no card) and its kind.
    BasicCardDef* get_hovered_card() const { return m_hovered_card; }
    int get_hovered_kind() const { return m_hovered_kind; }

    bool bind_controls() override;
    void open() override;
    void update(int elapsed_ms) override;
    bool on_word_hover(c_control* control) override;
    void on_click(c_control* control) override;

private:
    lobby_screen_links m_links;
    c_network_client_lobby* lobby() const;
    void add_line(const QNVString& text, int style, int offset);
    void send_input();
    void show_hovered_card();
    void toggle_notice_flag();
    void sync_notice_flag();
    void update_layout();

    BasicCardDef* m_hovered_card = nullptr;
    int m_hovered_kind = 0;
    float m_send_pause = 0.0f;
    float m_last_count = 0.0f;
    c_ctrl_textbox* m_chat = nullptr;
    c_ctrl_memobox* m_input = nullptr;
    c_control* m_lobby_part = nullptr;
    c_ctrl_checkbox* m_notices = nullptr;
};
