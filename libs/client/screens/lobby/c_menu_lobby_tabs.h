// c_menu_lobby_tabs: the lobby's tab bar under its sub-screens: two tabs switch the lower
// panel between the players list and the trade collection; its panel is laid out by the
// lobby's kind.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_panel;
class c_ctrl_tabbutton;

class c_menu_lobby_tabs : public c_menu_screen
{
public:
    enum
    {
        NO_TAB = -1,
        TAB_PLAYERS = 0,
        TAB_COLLECTION = 1
    };

    c_menu_lobby_tabs();

    void reset() { m_current = NO_TAB; }
    void select_tab(int tab);
    int get_current_tab() const { return m_current; }

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void on_click(c_control* control) override;

private:
    c_ctrl_window* tab_screen(int tab) const;
    void open_tab(int tab);
    void close_tab(int tab);
    void update_layout();

    int m_current = NO_TAB;
    c_ctrl_panel* m_panel = nullptr;
    c_control* m_trade_part = nullptr;
    c_ctrl_tabbutton* m_tabs[2] = {};
};
