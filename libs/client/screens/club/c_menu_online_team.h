// c_menu_online_team: the club's squad, a sub-screen of the club hub. The squad list (four
// orders) on the left; the selected player's header and attributes and four tabs on the
// right: the copies of his card (stacking, request 2002), his ten move slots (add 2001,
// remove 2003, reorder locally) and five bonus slots (2001, 2003), and the doctor's and
// trainer's items (3009). Players join (3000) and leave (3002) the squad. New names and
// move orders stay local until one save (3005) before the screen is left or a move card
// changes; a cancelled save undoes them. The club record changes only once the server has
// taken a request; a reply the record cannot take leaves the club area.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/client/screens/state/menu_area_reset.h"
#include "libs/foundation/containers/QNVList.h"
#include "libs/gamedata/cards/c_xp_patch_list.h"

class BasicCardDef;
class CardComboDef;
class c_ctrl_editbox;
class c_ctrl_listview;
class c_ctrl_selectionbox;
class c_ctrl_tabbutton;
class c_ctrl_text;
class c_ctrl_textbox;
class c_menu_online_addcard;
class c_menu_state;
class c_squad_player;
struct c_card_slot_entry;
struct c_tactic;

class c_menu_online_team : public c_menu_screen, public menu_area_reset
{
public:
    enum
    {
        ACTION_IDLE = 0,
        ACTION_LEAVE = 1,
        ACTION_MESSAGE = 2,
        ACTION_CHOOSE_PLAYER = 3,
        ACTION_CONFIRM_REMOVE_PLAYER = 4,
        ACTION_CHOOSE_STACK = 5,
        ACTION_CHOOSE_MOVE = 6,
        ACTION_CHOOSE_BONUS = 7,
        ACTION_CONFIRM_REMOVE_MOVE = 8,
        ACTION_CONFIRM_REMOVE_BONUS = 9,
        ACTION_CONFIRM_BUY_SLOT = 10,
        ACTION_CONFIRM_ITEM = 11,
        ACTION_ADD_PLAYER = 12,
        ACTION_REMOVE_PLAYER = 13,
        ACTION_STACK = 14,
        ACTION_SAVE = 15,
        ACTION_ADD_MOVE = 16,
        ACTION_ADD_BONUS = 17,
        ACTION_REMOVE_MOVE = 18,
        ACTION_REMOVE_BONUS = 19,
        ACTION_BUY_SLOT = 20,
        ACTION_USE_ITEM = 21
    };
    enum
    {
        SAVE_THEN_RESUME = 0,
        SAVE_THEN_ADD_MOVE = 1,
        SAVE_THEN_REMOVE_MOVE = 2
    };
    enum
    {
        TABS = 4,
        MOVE_TAB = 1,
        BONUS_TAB = 2,
        SORT_MODES = 4,
        STACK_ROWS = 6,
        MOVE_ROWS = 10,
        BONUS_ROWS = 5,
        // A player's most copies of his card.
        TOP_RANK = 6
    };

    c_menu_online_team();

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    bool may_close() override;
    bool release(bool force) override;
    void on_click(c_control* control) override;
    void on_select(c_control* control) override;
    void on_focus_change(c_control* control) override;
    bool on_key_down(int key) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;
    void on_modal_result(int result) override;

    // The hub's closing cover is complete: the rows, slots and order start afresh.
    void reset_view();
    void reset() override { reset_view(); }

    int get_action() const { return m_action; }
    int get_tab() const { return m_tab; }
    int get_sort_mode() const { return m_sort_mode; }
    c_squad_player* get_selected_player() const { return m_player; }
    const c_xp_patch_list& get_item_options() const { return m_item_options; }
    // The player at a position of the list in the current order.
    c_squad_player* player_at(int index) const;
    // The text of the save request of the local changes.
    QNVString save_text() const;

private:
    void set_action(int action);
    void select_tab(int tab);
    void fill_squad_list(int index);
    void refresh_squad_rows();
    void fill_sort_box();
    void set_sort_mode(int mode);
    int position_of(int player_id) const;
    void select_player();
    void fill_stack_list(int row);
    void fill_move_list(int row);
    void fill_bonus_list(int row);
    void fill_item_list(int row);
    void fill_list(c_ctrl_listview* list, int count, int row);
    void show_player_header();
    void show_attributes();
    void show_slot_texts();
    void show_building_texts();
    void update_tab_lamps();
    void update_buttons();
    void apply_name_edit();

    void fill_squad_row(const ctrl_row_info& row);
    void fill_stack_row(const ctrl_row_info& row);
    void fill_move_row(const ctrl_row_info& row);
    void fill_bonus_row(const ctrl_row_info& row);

    QNVString with_names(const QNVString& text) const;
    void show_message(const char* header_key, const char* body_key);
    void clear_candidates();
    // The card choice dialog over the candidates listed (the offer's message when none is).
    void offer_cards(bool listed, int offer);
    void show_removal(const char* header_key, const char* body_key, const BasicCardDef* card);
    // The card of a move or bonus slot offered for removal: remembered, the confirm dialog
    // with the texts of its kind ("move", "bonus"), the action set; false for an empty slot.
    bool offer_slot_removal(const c_card_slot_entry* entry, const char* kind, int action);
    // After a card went onto the player or off him: the move or bonus tab's list from its
    // slot (the bonus tab with the player's header and attributes), the squad rows and tab
    // lamps, the focus on the tab's list.
    void show_slot_change(int tab);
    void send_changes(int save_mode);
    void on_save_result(int result);

    // The offers: a card choice or a confirmation.
    void add_player();
    void remove_player();
    void stack_card();
    void add_move(int row);
    void remove_move(int row);
    void move_to_slot(int row, int target);
    void add_bonus(int row);
    void remove_bonus(int row);
    void use_item();
    void buy_slot();
    void apply_buy_slot();
    void show_new_combo();
    bool record_removed(int kind, const BasicCardDef* card, int id);

    // The edits the club server takes, one row each (c_menu_online_team_edits.cpp).
    struct edit_kind;
    static const edit_kind EDITS[];
    // The edit whose field holds the value; nullptr for none.
    static const edit_kind* find_edit(int edit_kind::*field, int value);
    void answer_edit(c_menu_state& state, const edit_kind& edit);
    void send_edit(const edit_kind& edit);
    void apply_edit(const edit_kind& edit);
    bool add_player_text(const c_menu_state& state, QNVString& text) const;
    bool remove_player_text(const c_menu_state& state, QNVString& text) const;
    bool stack_text(const c_menu_state& state, QNVString& text) const;
    bool add_move_text(const c_menu_state& state, QNVString& text) const;
    bool remove_move_text(const c_menu_state& state, QNVString& text) const;
    bool add_bonus_text(const c_menu_state& state, QNVString& text) const;
    bool remove_bonus_text(const c_menu_state& state, QNVString& text) const;
    bool use_item_text(const c_menu_state& state, QNVString& text) const;
    bool apply_add_player();
    bool apply_remove_player();
    bool apply_stack();
    bool apply_add_move();
    bool apply_remove_move();
    bool apply_add_bonus();
    bool apply_remove_bonus();
    bool apply_use_item();

    int m_action = ACTION_IDLE;
    bool m_releasing = false;
    int m_tab = -1;
    int m_save_mode = SAVE_THEN_RESUME;
    const c_tactic* m_tactic = nullptr;
    c_squad_player* m_player = nullptr;
    int m_move_slot = -1;
    int m_bonus_slot = -1;
    int m_entry_id = 0;
    const BasicCardDef* m_entry_card = nullptr;
    const CardComboDef* m_new_combo = nullptr;
    int m_sort_mode = 0;
    int m_stack_row = -1;
    int m_move_row = -1;
    int m_bonus_row = -1;
    int m_chip_row = -1;
    QNVList m_candidates;
    QNVList m_candidate_counts;
    const BasicCardDef* m_chosen = nullptr;
    c_xp_patch_list m_item_options;
    c_xp_patch_option m_chip_option = {};

    c_control* m_lines[2] = {};
    c_ctrl_tabbutton* m_tabs[TABS] = {};
    c_control* m_pages[TABS] = {};
    c_ctrl_editbox* m_name = nullptr;
    c_ctrl_listview* m_squad = nullptr;
    c_ctrl_listview* m_lists[TABS] = {};
    c_ctrl_selectionbox* m_sort = nullptr;
    c_control* m_stack = nullptr;
    c_control* m_buy = nullptr;
    c_control* m_use = nullptr;
    c_control* m_slots_panel = nullptr;
    c_control* m_header = nullptr;
    c_ctrl_textbox* m_building_text = nullptr;
    c_ctrl_text* m_slots_text = nullptr;
};
