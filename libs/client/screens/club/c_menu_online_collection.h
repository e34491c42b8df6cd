// c_menu_online_collection: the club's card collection, a sub-screen of the club hub. Six
// groups on tab buttons (the owned cards, player, move and bonus cards, the removed cards,
// the other kinds) list the cards with how many the club owns and has in its squad; a
// removed card can be bought back for its buyback price in credits (request 2004), after
// which the club record takes the card back as the server did.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/client/screens/state/menu_area_reset.h"
#include "libs/engine/core/math/NiColor.h"
#include "libs/gamedata/club/c_card_inventory.h"

class c_ctrl_listview;
class c_ctrl_tabbutton;

class c_menu_online_collection : public c_menu_screen, public menu_area_reset
{
public:
    enum
    {
        GROUP_COUNT = 6,
        GROUP_REMOVED = 4,
        GROUP_OTHERS = 5
    };
    enum
    {
        ACTION_IDLE = 0,
        ACTION_NOTICE = 1,
        ACTION_QUESTION = 2,
        ACTION_REQUEST = 3,
        ACTION_LEAVE = 5
    };
    static const int BUYBACK_REQUEST = 2004;

    c_menu_online_collection();

    // The remembered rows back to the first; the shown group stays.
    void reset_view();
    void reset() override { reset_view(); }

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void on_click(c_control* control) override;
    void on_double_click(c_control* control) override;
    void on_select(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;
    void on_modal_result(int result) override;

    int get_action() const { return m_action; }
    int get_group() const { return m_group; }
    int get_remembered_row(int group) const { return m_rows[group]; }
    const c_card_inventory& get_inventory() const { return m_inventory; }
    // Entry i of a group; none outside it.
    c_card_inventory_entry* entry_at(int group, int i) const;
    int group_count(int group) const;
    // The request text of a buy-back of the entry's card.
    QNVString buyback_text(const c_card_inventory_entry& entry) const;

private:
    void refresh_view(bool refill);
    void fill_list(int group);
    void select_group(int group);
    void start_buyback(int row);
    void show_attach_notice(int row);
    void show_message(const QNVString& header, const QNVString& body, int style);
    void show_confirm(const QNVString& header, const QNVString& body);
    QNVString with_card_name(const QNVString& text) const;
    void send_buyback();
    bool apply_buyback();
    void set_action(int action);
    void fill_owned_row(c_control* cell, const c_card_inventory_entry& entry);
    void fill_removed_row(c_control* cell, const c_card_inventory_entry& entry);

    int m_action = ACTION_IDLE;
    int m_group = -1;
    int m_rows[GROUP_COUNT] = {};
    NiColorA m_text_colour;
    c_card_inventory m_inventory;
    // The entry of the last buy-back or notice, by card and kind: the inventory is rebuilt.
    const BasicCardDef* m_chosen_card = nullptr;
    int m_chosen_kind = -1;
    int m_price = 0;
    c_control* m_line_left = nullptr;
    c_control* m_line_right = nullptr;
    c_ctrl_tabbutton* m_tabs[GROUP_COUNT] = {};
    c_ctrl_listview* m_list = nullptr;
};
