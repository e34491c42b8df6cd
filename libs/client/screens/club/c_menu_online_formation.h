// c_menu_online_formation: the club's line-up and tactic, a sub-screen of the club hub and of
// the lobby main screen. The tactic comes from a selection box; fourteen place buttons (eleven
// on the pitch, arranged by the tactic's positions and coloured by position type, three on
// the bench) hold squad players; two sides compare the player on the selected place with the
// one selected in the squad list (card, move cards, bonus cards). Changes go into the club
// record at once; leaving the screen saves them with request 1005, and a cancelled save
// undoes them.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_listview;
class c_ctrl_selectionbox;
class c_ctrl_tabbutton;
class c_squad_player;
struct c_tactic;

class c_menu_online_formation : public c_menu_screen
{
public:
    enum
    {
        ACTION_IDLE = 0,
        ACTION_SAVE = 1,
        ACTION_MESSAGE = 2
    };
    enum
    {
        PLACES = 14,
        PITCH_PLACES = 11,
        SIDES = 2,
        SIDE_TABS = 3
    };
    static const int SAVE_REQUEST = 1005;

    c_menu_online_formation();

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    bool may_close() override;
    void on_click(c_control* control) override;
    void on_select(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;
    void on_modal_result(int result) override;

    int get_action() const { return m_action; }
    int get_place() const { return m_place; }
    int get_tactic_index() const { return m_tactic_index; }
    const c_tactic* get_tactic() const { return m_tactic; }
    // The player the squad list shows in a row (card type order), and the one on a place.
    c_squad_player* list_player(int row) const;
    c_squad_player* place_player(int place) const;
    // The text of the save request.
    QNVString save_text() const;

private:
    void reload();
    void select_side_tab(int side, int tab);
    void select_place_tab(bool bench);
    void fill_tactic_box();
    void select_tactic(int index, bool refresh_view);
    void update_place_buttons();
    void select_place(int place);
    void show_side(int side);
    void show_player(int side);
    void update_put_button();
    void put_player();
    void show_wrong_position();
    void save();
    bool in_lobby() const;
    void enable_owner();
    c_squad_player* side_player(int side) const;
    int list_row_of(const c_squad_player* player) const;

    int m_action = ACTION_IDLE;
    int m_side_tab[SIDES] = {-1, -1};
    int m_tactic_index = -1;
    const c_tactic* m_tactic = nullptr;
    int m_place = -1;
    int m_last_pitch_place = 0;
    int m_last_bench_place = PITCH_PLACES;
    bool m_bench_shown = false;
    QNVString m_saved_formation;
    const c_tactic* m_saved_tactic = nullptr;

    c_ctrl_listview* m_list = nullptr;
    c_ctrl_selectionbox* m_tactics = nullptr;
    c_control* m_headers[SIDES] = {};
    c_ctrl_tabbutton* m_tabs[SIDES][SIDE_TABS] = {};
    c_control* m_pages[SIDES][SIDE_TABS] = {};
    c_control* m_side_lines[SIDES][2] = {};
    c_ctrl_tabbutton* m_place_tabs[2] = {};
    c_control* m_place_pages[2] = {};
    c_control* m_place_lines[2] = {};
    c_ctrl_tabbutton* m_place_buttons[PLACES] = {};
    c_control* m_put = nullptr;
};
