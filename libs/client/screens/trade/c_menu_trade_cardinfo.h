// c_menu_trade_cardinfo: one card of a trade lobby: its picture, its price in the lobby and
// the details of its kind on one of four panels (161 player, 162 move, 163 bonus, 164 the
// other kinds and credits). A credits row shows the empty card and "---".
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class BasicCardDef;
class c_ctrl_image;
class c_ctrl_text;

class c_menu_trade_cardinfo : public c_menu_screen
{
public:
    enum
    {
        KIND_CREDITS = 10
    };

    c_menu_trade_cardinfo();

    // Stores the card (kind 0..9, or 10 with a credits amount) and rebuilds the panel.
    void show_card(int kind, const BasicCardDef* card, int credits);
    // Forgets the card; the panel shows the empty card on its next opening.
    void clear();

    bool bind_controls() override;
    void open() override;

    const BasicCardDef* get_card() const { return m_card; }
    int get_kind() const { return m_kind; }
    int get_credits() const { return m_credits; }
    // The detail panel shown (161..164), 0 when none.
    int get_shown_panel() const;

private:
    void rebuild();
    void show_panel(int index);

    const BasicCardDef* m_card = nullptr;
    int m_kind = 0;
    int m_credits = 0;
    c_ctrl_image* m_picture = nullptr;
    c_ctrl_text* m_price = nullptr;
    c_control* m_panels[4] = {};
};
