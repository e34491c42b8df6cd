/*
 * Keeps one of two sub-screens open beneath a pair of tab buttons. Opening, closing and clicking
 * all end in open_tab and close_tab, which change the button's selection and its screen together;
 * m_current names the tab in use. The screens themselves are fetched from the menu state each time
 * and are not held here.
 */
#include "libs/client/screens/lobby/c_menu_lobby_tabs.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "libs/client/screens/state/c_menu_state.h"

namespace
{
enum
{
    PANEL = 160,
    TRADE_PART = 150,
    TAB_PLAYERS_BUTTON = 151,
    TAB_COLLECTION_BUTTON = 152
};
const char* const BORDER = "data/menus/graphics/panel_sub_main_4.tga";
} // namespace

c_menu_lobby_tabs::c_menu_lobby_tabs()
    : c_menu_screen("lobby_tabs")
{
}

bool c_menu_lobby_tabs::bind_controls()
{
    // The order matters: a button's place in m_tabs is its tab number, which open_tab and
    // close_tab use as the index.
    return bind(m_panel, PANEL) && bind(m_trade_part, TRADE_PART) && bind(m_tabs[0], TAB_PLAYERS_BUTTON) &&
           bind(m_tabs[1], TAB_COLLECTION_BUTTON);
}

c_ctrl_window* c_menu_lobby_tabs::tab_screen(int tab) const
{
    c_menu_state* state = menu_state();
    if (!state)
        return nullptr;
    if (tab == TAB_PLAYERS)
        return state->get_screen(MENU_LOBBY_PLAYERS);
    if (tab == TAB_COLLECTION)
        return state->get_screen(MENU_TRADE_COLLECTION);
    return nullptr;
}

void c_menu_lobby_tabs::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    update_layout();
    // close() leaves m_current as it is, so reopening brings back the last tab; after reset() it
    // is the players tab.
    select_tab(m_current == NO_TAB ? TAB_PLAYERS : m_current);
    c_menu_screen::open();
}

void c_menu_lobby_tabs::close(bool animate)
{
    if (!is_initialized())
        return;
    close_tab(m_current);
    c_menu_screen::close(animate);
}

void c_menu_lobby_tabs::on_click(c_control* control)
{
    if (control == m_tabs[0])
        select_tab(TAB_PLAYERS);
    else if (control == m_tabs[1])
        select_tab(TAB_COLLECTION);
}

// The old tab is closed first, even when it is the one asked for, so choosing the current tab
// closes and reopens its screen.
void c_menu_lobby_tabs::select_tab(int tab)
{
    if (!is_loaded())
        return;
    close_tab(m_current);
    open_tab(tab);
    m_current = tab;
}

void c_menu_lobby_tabs::open_tab(int tab)
{
    // Keeps NO_TAB (-1) from being used as an index into m_tabs.
    if (tab != TAB_PLAYERS && tab != TAB_COLLECTION)
        return;
    m_tabs[tab]->set_selected(true);
    if (c_ctrl_window* screen = tab_screen(tab))
        screen->open();
}

void c_menu_lobby_tabs::close_tab(int tab)
{
    if (tab != TAB_PLAYERS && tab != TAB_COLLECTION)
        return;
    m_tabs[tab]->set_selected(false);
    if (c_ctrl_window* screen = tab_screen(tab))
        screen->close(true);
}

void c_menu_lobby_tabs::update_layout()
{
    c_menu_state* state = menu_state();
    const int kind = state ? state->get_lobby_client().get_lobby_kind() : -1;
    // No menu state gives -1, which falls outside the range like an unknown kind; the panel then
    // keeps its present layout.
    if (kind < c_network_client_lobby::kFreePlay || kind > c_network_client_lobby::kTrade)
        return;
    const bool trade = kind == c_network_client_lobby::kTrade;
    m_trade_part->set_visible(trade);
    m_panel->set_border_size(trade ? 32 : 16);
    m_panel->set_border_texture(load_texture(BORDER));
    // The trade lobby's panel starts lower and ends higher: 108 + 434 = 542 against 76 + 548 = 624
    // for the other kinds.
    m_panel->set_position(640, trade ? 108 : 76);
    m_panel->set_size(358, trade ? 434 : 548);
}
