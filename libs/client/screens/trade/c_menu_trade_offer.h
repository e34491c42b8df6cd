// c_menu_trade_offer: the working screen of a trade (sub-screen 0 of the trade main screen,
// beside the card info panel). Three tabs: the own tradeable cards, the partner's, and the
// credits to offer; the own offer and the partner's with their notes; the deal's state on a
// text and a lamp; the trade chat. Every change of the own offer is sent to the partner at
// once (940); the partner's offers arrive through the lobby client and replace his.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class BasicCardDef;
class LobbyTrade;
class c_ctrl_editbox;
class c_ctrl_led;
class c_ctrl_listview;
class c_ctrl_selectionbox;
class c_ctrl_tabbutton;
class c_ctrl_textbox;
class c_network_client_lobby;
class c_trade_offer;
struct c_card_inventory_entry;

class c_menu_trade_offer : public c_menu_screen
{
public:
    enum
    {
        TAB_NONE = -1,
        TAB_MY_CARDS = 0,
        TAB_HIS_CARDS = 1,
        TAB_CREDITS = 2,
        MAX_CARDS = 5
    };

    c_menu_trade_offer();

    // Tab none, no remembered rows, sort by number, both inputs empty, tabs and panels off.
    void reset();
    // New chat lines (all: the whole chat again).
    void refresh_chat(bool all);
    // Takes a new offer of the partner (the trade started flag): his list, the deal info and
    // the buttons again.
    void check_new_trade();
    // The four lists, the credits texts, the card info panel and the buttons.
    void refresh_lists(bool reset);

    bool bind_controls() override;
    void open() override;
    void update(int elapsed_ms) override;
    void on_click(c_control* control) override;
    void on_change(c_control* control) override;
    void on_select(c_control* control) override;
    void on_focus_change(c_control* control) override;
    bool on_word_hover(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;

    int get_tab() const { return m_tab; }
    int get_sort() const { return m_sort; }
    // The entry of a row of the own (mine) or the partner's card list in the current order.
    c_card_inventory_entry* card_entry(bool mine, int row) const;
    // Selects a tab as its button does.
    void select_tab(int tab);

private:
    c_network_client_lobby* lobby() const;
    c_trade_offer* offer() const;
    int own_credits() const;
    int partner_credits() const;
    int card_count(bool mine) const;
    bool unaffordable(bool mine, const c_card_inventory_entry& entry) const;

    void add_selected();
    void offer_credits();
    void remove_selected();
    void send_chat();
    void quote_selected();
    // Sends the own offer; on success the lists again (without reset).
    bool send_offer();
    void rebuild_offer_list(bool mine);
    void rebuild_deal_info();
    void update_buttons();
    void follow_card_info();
    int typed_credits();

    int m_tab = TAB_NONE;
    int m_rows[2] = {-1, -1};
    int m_sort = 0;
    int m_chat_kind = -1;
    const BasicCardDef* m_chat_card = nullptr;
    c_ctrl_tabbutton* m_tabs[3] = {};
    c_control* m_panels[3] = {};
    c_ctrl_listview* m_card_lists[2] = {};  // 430 mine, 530 his
    c_ctrl_listview* m_offer_lists[2] = {}; // 230 mine, 330 his
    c_ctrl_selectionbox* m_sort_box = nullptr;
    c_ctrl_editbox* m_credits_input = nullptr;
    c_ctrl_textbox* m_credits_info[2] = {};
    c_ctrl_textbox* m_offer_info[2] = {}; // 201 mine, 301 his
    c_ctrl_textbox* m_deal_info = nullptr;
    c_ctrl_led* m_deal_lamp = nullptr;
    c_ctrl_textbox* m_chat = nullptr;
    c_ctrl_editbox* m_chat_input = nullptr;
    c_control* m_send = nullptr;
    c_control* m_add = nullptr;
    c_control* m_remove = nullptr;
    c_control* m_quote = nullptr;
    c_control* m_confirm = nullptr;
};
