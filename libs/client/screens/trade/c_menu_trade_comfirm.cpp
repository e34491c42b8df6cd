/*
 * Shows both trade offers on two tabs and asks for a yes or no before the deal is made. The caller
 * fills the question with set_texts, open sizes both lists and shows the first tab, and
 * on_fill_row draws a row from the lobby client's current offer when a list asks for it. After
 * on_opened, update enables the buttons and then watches the lobby client, ending the dialog by
 * itself when the trade moves on.
 */
#include "libs/client/screens/trade/c_menu_trade_comfirm.h"

#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/screens/trade/trade_offer_rows.h"

namespace
{
// Index 0 is the partner's offer and index 1 the own one. These arrays, the control arrays filled
// from them and on_fill_row rely on the same order.
const int TAB_IDS[2] = {401, 402};
const int PANEL_IDS[2] = {200, 300};
const int LIST_IDS[2] = {230, 330};
} // namespace

c_menu_trade_comfirm::c_menu_trade_comfirm()
    : c_menu_screen("trade_comfirm")
{
}

bool c_menu_trade_comfirm::bind_controls()
{
    if (!m_parts.bind(*this, true))
        return false;
    for (int i = 0; i < 2; ++i)
        if (!bind(m_tabs[i], TAB_IDS[i]) || !bind(m_panels[i], PANEL_IDS[i]) ||
            !bind(m_lists[i], LIST_IDS[i]))
            return false;
    m_panels[0]->set_visible(false);
    m_panels[1]->set_visible(false);
    return true;
}

c_network_client_lobby* c_menu_trade_comfirm::lobby() const
{
    c_menu_state* state = menu_state();
    return state ? &state->get_lobby_client() : nullptr;
}

void c_menu_trade_comfirm::set_texts(const QNVString& header, const QNVString& body)
{
    if (is_loaded())
        m_parts.set_texts(header, body);
}

void c_menu_trade_comfirm::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    c_network_client_lobby* client = lobby();
    m_animations_allowed = 1;
    for (int i = 0; i < 2; ++i)
    {
        m_tabs[i]->set_selected(false);
        m_panels[i]->set_visible(false);
    }
    if (client)
    {
        m_lists[0]->set_count(offer_row_count(client->trade.offer.get_his_items()));
        m_lists[1]->set_count(offer_row_count(client->trade.offer.get_my_items()));
        m_lists[0]->select_and_show(0, true, false);
        m_lists[1]->select_and_show(0, true, false);
    }
    // With m_tab still 0 from an earlier opening, show_tab(0) would return at once and leave the
    // panel hidden by the loop above.
    m_tab = -1;
    show_tab(0);
    m_parts.start_opening(*this);
    m_dialog_state = 0;
    c_menu_screen::open();
}

void c_menu_trade_comfirm::close(bool animate)
{
    if (!is_initialized())
        return;
    if (is_loaded())
        m_parts.start_closing(*this, animate);
    c_menu_screen::close(animate);
}

void c_menu_trade_comfirm::on_opened()
{
    m_dialog_state = 1;
}

void c_menu_trade_comfirm::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    if (!is_loaded())
        return;
    c_network_client_lobby* client = lobby();
    // The states run 1 (opened), 2 (watching), 4 (ending) and back to 0. State 4 sets the result
    // one update after the change was seen and drops to 0 first, so the result is set once.
    switch (m_dialog_state)
    {
        case 1:
            m_parts.enable_buttons(true);
            m_dialog_state = 2;
            break;
        case 2:
            if (client && (client->get_state() == c_network_client_lobby::kFailed ||
                           client->trade.trade_active || client->trade.trade_phase == 6))
                m_dialog_state = 4;
            break;
        case 4:
            m_dialog_state = 0;
            set_modal_result(RESULT_CHANGED);
            break;
        default: break;
    }
}

void c_menu_trade_comfirm::show_tab(int tab)
{
    if (tab == m_tab)
        return;
    // After open there is no previous tab: m_tab is -1 and must not be used as an index.
    if (m_tab >= 0)
    {
        m_tabs[m_tab]->set_selected(false);
        m_panels[m_tab]->set_visible(false);
    }
    m_tab = tab;
    m_tabs[tab]->set_selected(true);
    m_panels[tab]->set_visible(true);
    m_lists[tab]->set_focus(true);
    m_lists[tab]->refill(0);
}

void c_menu_trade_comfirm::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    if (control == m_parts.yes)
        set_modal_result(RESULT_DEAL);
    else if (control == m_parts.no)
        set_modal_result(RESULT_CANCEL);
    else if (control == m_tabs[0])
        show_tab(0);
    else if (control == m_tabs[1])
        show_tab(1);
}

void c_menu_trade_comfirm::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    c_network_client_lobby* client = lobby();
    if (!client || !row.cell)
        return;
    c_trade_offer& offer = client->trade.offer;
    const QNVString credits = get_text("trade_offer", "input_credits");
    if (list == m_lists[0])
        fill_offer_row(row.cell, offer.get_his_items(), row.index, row.selected, credits, client);
    else if (list == m_lists[1])
        fill_offer_row(row.cell, offer.get_my_items(), row.index, row.selected, credits, client);
}
