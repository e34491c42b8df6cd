// c_menu_online_lobbies: the club hub's lobby list. It asks the selected world's lobby-list
// server for its lobbies (request 600), shows them in tabs by kind (competitions,
// tournaments, free play, trade, event lobbies, and the events of the log-in) with their
// state, prize, rank and players, tells the user why a lobby is locked, shows the notices
// and the confirmation a lobby asks for, and enters the chosen lobby through the lobby
// connect dialog; once connected the club area gives way to the lobby area. With the
// statistics switch on it asks again every 120 seconds and appends the player total to a
// daily log file ("log%02d%02d%02d.txt", named from the date alone).
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_listview;
class c_ctrl_selectionbox;
class c_ctrl_tabbutton;
class c_ctrl_text;
class c_ctrl_textbox;
class c_menu_online_main;
struct c_lobby_entry;

class c_menu_online_lobbies : public c_menu_screen
{
public:
    enum
    {
        TAB_COUNT = 6,
        TAB_COMPETITIONS = 0,
        TAB_TOURNAMENTS = 1,
        TAB_FREE_PLAY = 2,
        TAB_TRADE = 3,
        TAB_EVENT_LOBBIES = 4,
        TAB_EVENTS = 5,
        NO_TAB = -1
    };
    // What the next modal result belongs to.
    enum
    {
        PENDING_CONNECT = 0,
        PENDING_LIST = 1,
        PENDING_CONFIRM = 2,
        PENDING_LOCK = 3,
        PENDING_NOTICE_CONNECT = 4,
        PENDING_NOTICE_CONFIRM = 5
    };
    static constexpr float REFRESH_SECONDS = 120.0f;

    c_menu_online_lobbies();

    void select_tab(int tab, bool request);
    // Asks the lobby-list server again; with disable_first the shade and the hub go off first.
    void request_lobby_list(bool disable_first);
    // Enters the selected lobby (the enter button and a double click).
    void enter_selected();
    int get_current_tab() const { return m_current_tab; }
    int get_pending_action() const { return m_pending_action; }
    const QNVString& get_remembered_name(int tab) const { return m_remembered[tab]; }
    c_lobby_entry* get_selected_entry() const;
    // The statistics switch (the start-up settings' "stats" unless set) and the folder of
    // the daily log (the current folder unless set).
    void set_statistics(bool on) { m_statistics = on; }
    void set_log_folder(const QNVString& folder) { m_log_folder = folder; }
    // The text of the lock message for an entry check code.
    QNVString lock_text(const c_lobby_entry& entry, int code);
    // The daily log's file name for a date.
    static QNVString log_file_name(int year, int month, int day);

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void update(int elapsed_ms) override;
    void on_opened() override;
    void on_click(c_control* control) override;
    void on_double_click(c_control* control) override;
    void on_select(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;
    void on_modal_result(int result) override;

private:
    c_menu_online_main* hub() const;
    void shade(bool on);
    int tab_of_list(c_control* list) const;
    // The lobby list of a tab (tabs 0 to 4), and its entry at an index.
    int list_of_tab(int tab) const;
    c_lobby_entry* entry_at(int tab, int index) const;
    void refresh_view();
    void fill_list();
    void fill_sort_choice();
    void update_buttons();
    void fill_club_panel();
    void fill_event_panel(const c_lobby_entry& entry);
    void fill_lobby_row(int tab, const c_lobby_entry& entry, c_control* row, bool selected);
    void fill_event_row(int index, c_control* row, bool selected);
    void take_reply();
    void show_entry_notice(int mode);
    void show_confirmation();
    void show_lock(int code);
    void connect();
    void write_log_line();
    QNVString rank_text(int min_rank);
    QNVString prize_text(const c_lobby_entry& entry);
    QNVString ticket_name(const QNVString& ticket, bool error_when_missing);

    QNVString m_remembered[8];
    int m_current_tab = NO_TAB;
    int m_pending_action = PENDING_LIST;
    float m_last_refresh = -1.0f;
    c_lobby_entry* m_selected_entry = nullptr;
    bool m_statistics = false;
    QNVString m_log_folder;

    c_ctrl_tabbutton* m_tab_buttons[5] = {};
    c_ctrl_listview* m_lists[TAB_COUNT] = {};
    c_control* m_containers[TAB_COUNT] = {};
    c_control* m_rule_left = nullptr;
    c_control* m_rule_right = nullptr;
    c_control* m_enter = nullptr;
    c_control* m_refresh = nullptr;
    c_ctrl_selectionbox* m_sort = nullptr;
    c_ctrl_text* m_total = nullptr;
    c_control* m_club_panel = nullptr;
    c_control* m_shirt = nullptr;
    c_control* m_club_texts = nullptr;
    c_control* m_event_panel = nullptr;
    c_control* m_event_icon = nullptr;
    c_ctrl_text* m_event_ticket = nullptr;
    c_ctrl_textbox* m_event_text = nullptr;
};
