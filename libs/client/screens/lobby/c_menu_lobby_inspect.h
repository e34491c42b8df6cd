// c_menu_lobby_inspect: the lobby page that shows the line-up of the player selected in the
// players list: the fourteen places of that club and, for the selected member, three tabs
// (player card, move cards, bonus cards). Another club's record is asked of the lobby
// server once (700/701) and stays in its lobby entry; the user's own club is shown from the
// own record at once.
//
// The page keeps the shown player's name, never the entry itself: an entry the players list
// removes is looked up again and, when gone, forgotten as if nobody were selected. Once its
// opening has ended, the page shows the player selected in the players list (a list of one
// club never changes its selection).
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_account_data;
class c_ctrl_listview;
class c_ctrl_tabbutton;
class c_ctrl_text;
class c_squad_player;
struct LobbyPlayer;
struct c_tactic;

class c_menu_lobby_inspect : public c_menu_screen
{
public:
    enum
    {
        TAB_PLAYER = 0,
        TAB_MOVES = 1,
        TAB_BONUS = 2,
        TAB_COUNT = 3,
        LINEUP_PLACES = 14
    };

    c_menu_lobby_inspect();

    // Shows that player's team (none: nobody selected); the players list calls it on every
    // change of its selection, the page itself with force when a reply has arrived.
    void show_player(LobbyPlayer* entry, bool force);
    const QNVString& get_shown_name() const { return m_shown_name; }
    bool is_data_shown() const { return m_data_shown; }
    int get_selected_tab() const { return m_tab; }

    bool bind_controls() override;
    void open() override;
    // Once open, the player the players list has selected is shown.
    void on_opened() override;
    void update(int elapsed_ms) override;
    void on_click(c_control* control) override;
    void on_select(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;

private:
    // The shown entry looked up by name; none when nobody is shown or it has left.
    LobbyPlayer* shown_entry() const;
    c_account_data* shown_club() const;
    c_squad_player* selected_member() const;
    void forget();
    void select_tab(int tab);
    void set_header(const char* key, const QNVString& name);
    void refresh_list();
    void show_player_details(const c_squad_player* player);
    void show_bonus_slots(const c_squad_player* player);
    void show_bonus(const c_squad_player* player, int slot);
    void show_move_slots(const c_squad_player* player);
    void show_move(const c_squad_player* player, int slot);

    QNVString m_shown_name;
    bool m_shown = false;     // a player is shown
    bool m_shown_own = false; // the shown player is the user
    bool m_data_shown = false;
    int m_tab = -1;
    const c_tactic* m_tactic = nullptr;
    c_ctrl_text* m_header = nullptr;
    c_ctrl_listview* m_list = nullptr;
    c_control* m_member = nullptr;
    c_control* m_line_left = nullptr;
    c_control* m_line_right = nullptr;
    c_ctrl_tabbutton* m_tabs[TAB_COUNT] = {};
    c_control* m_pages[TAB_COUNT] = {};
};
