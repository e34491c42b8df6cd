// c_menu_lobby_powerchips: the lobby page on which the user uses a doctor's or trainer's
// item (a power chip) on a squad player between matches: the squad in one of four orders,
// the selected player's card values, the item options that fit him (doctor, trainer form
// boost, each XP patch), and "use": a confirmation, then request 604 over the lobby
// connection, then the club record changed as the server did. A refused request or a use
// the record refuses leaves the lobby (phase 1, which the lobby main screen answers with
// its log-off dialog).
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/gamedata/cards/c_xp_patch_list.h"

class c_ctrl_listview;
class c_ctrl_selectionbox;
class c_ctrl_textbox;
class c_squad_player;
struct c_tactic;

class c_menu_lobby_powerchips : public c_menu_screen
{
public:
    enum
    {
        PHASE_IDLE = 0,
        PHASE_LEAVE = 1,
        PHASE_CONFIRM = 3,
        PHASE_REQUEST = 10
    };
    enum
    {
        SORT_BY_TYPE = 0,
        SORT_BY_PLACE = 1,
        SORT_BY_NAME = 2,
        SORT_BY_RATING = 3
    };
    static const int REQUEST_ID = 604;
    static const int REQUEST_TIMEOUT_MS = 20000;

    c_menu_lobby_powerchips();

    // Idle again, no option chosen; the lobby main screen calls it for a new visit.
    void reset();
    int get_phase() const { return m_phase; }
    int get_sort_mode() const { return m_sort_mode; }
    const c_xp_patch_list& get_options() const { return m_options; }
    // The request text of an option used on a player.
    static QNVString request_text(const c_xp_patch_option& option, const c_squad_player& player);

    bool bind_controls() override;
    void open() override;
    void on_click(c_control* control) override;
    void on_select(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;
    void on_modal_result(int result) override;

private:
    void set_phase(int phase);
    c_squad_player* player_at(int index) const;
    void fill_squad_list(int index);
    void fill_sort_box();
    void set_sort_mode(int mode);
    void load_tactic();
    void show_item_info();
    void show_player_details();
    void fill_item_list(int row);
    void update_buttons();
    void show_item_dialog();
    void send_use_item();
    bool apply_use_item();
    void fill_squad_row(const ctrl_row_info& row);
    void fill_item_row(const ctrl_row_info& row);

    int m_phase = PHASE_IDLE;
    int m_chip_row = -1;
    int m_sort_mode = SORT_BY_PLACE;
    const c_tactic* m_tactic = nullptr;
    c_xp_patch_list m_options;
    // The player and option chosen for a use, from the click until the reply: the player by
    // id (looked up again in the squad), the option as it was chosen.
    int m_use_player_id = -1;
    c_xp_patch_option m_use_option = {};
    bool m_has_use = false;
    c_ctrl_listview* m_squad = nullptr;
    c_ctrl_listview* m_items = nullptr;
    c_ctrl_selectionbox* m_sort = nullptr;
    c_control* m_player = nullptr;
    c_ctrl_textbox* m_info = nullptr;
    c_control* m_use = nullptr;
};
