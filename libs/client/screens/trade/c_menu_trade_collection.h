// c_menu_trade_collection: the own card collection in a trade lobby (a tab of the lobby's
// tab bar): four card groups (players, moves, bonus, the other kinds) on tab buttons, the
// cards of the chosen group in one of three orders with their owned count, and the quote of
// the selected card into the lobby chat. The selected card shows in the card info panel.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/gamedata/club/c_card_inventory.h"

#include <functional>

class c_ctrl_listview;
class c_ctrl_selectionbox;
class c_ctrl_tabbutton;

class c_menu_trade_collection : public c_menu_screen
{
public:
    enum
    {
        GROUP_COUNT = 4,
        SORT_COUNT = 3
    };

    c_menu_trade_collection();

    // Group none, sort by number, no remembered rows, the tabs unselected.
    void reset();
    // Where a quote goes (the lobby chat's input, set by the lobby screens).
    void set_quote_target(std::function<void(const QNVString&)> target)
    {
        m_quote_target = std::move(target);
    }

    bool bind_controls() override;
    void open() override;
    void on_click(c_control* control) override;
    void on_change(c_control* control) override;
    void on_select(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;

    int get_group() const { return m_group; }
    int get_sort() const { return m_sort; }
    int get_remembered_row(int group) const { return m_rows[group]; }
    // The entry of a row of the shown group in the current order.
    c_card_inventory_entry* entry_at(int row) const;
    c_card_inventory& get_inventory() { return m_inventory; }

private:
    int list_index(int group, int sort) const;
    int row_of(int group, int sort, const c_card_inventory_entry* entry) const;
    void select_group(int group);
    void place_tabs();
    void show_selected_card();
    void update_quote_button();

    c_card_inventory m_inventory;
    int m_group = -1;
    int m_sort = 0;
    int m_rows[GROUP_COUNT] = {-1, -1, -1, -1};
    c_card_inventory_entry* m_entries[GROUP_COUNT] = {};
    c_ctrl_tabbutton* m_tabs[GROUP_COUNT] = {};
    c_ctrl_listview* m_list = nullptr;
    c_ctrl_selectionbox* m_sort_box = nullptr;
    c_control* m_quote = nullptr;
    c_control* m_header = nullptr;
    std::function<void(const QNVString&)> m_quote_target;
};
