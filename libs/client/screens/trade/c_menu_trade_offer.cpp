/*
 * Shows and edits a running trade whose data lives in the lobby client; the screen keeps no copy
 * of the offer and fetches it through lobby() and offer() when needed. Changes to the own side go
 * through add_selected, offer_credits or remove_selected into send_offer, which sends the offer
 * and then refreshes the lists. News from the partner is seen through the flags trade_active and
 * trade_changed, cleared by check_new_trade and update. In the paired arrays index 0 is the own
 * side and 1 the partner's. The controls must be bound and the script loaded before the lists can
 * be filled.
 */
#include "libs/client/screens/trade/c_menu_trade_offer.h"

#include "libs/client/menus/c_ctrl_editbox.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_selectionbox.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/common/tab_choice.h"
#include "libs/client/screens/common/text_colour_codes.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/screens/trade/c_menu_trade_cardinfo.h"
#include "libs/client/screens/trade/c_menu_trade_main.h"
#include "libs/client/screens/trade/trade_card_rows.h"
#include "libs/client/screens/trade/trade_offer_rows.h"
#include "libs/client/sound_manager/c_sound_manager.h"
#include "libs/gamedata/cards/BasicCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
// The order follows the TAB_ values, so m_tab indexes both arrays directly: TAB_CREDITS (2) gives
// button 403 and panel 600.
const int TAB_IDS[3] = {401, 402, 403};
const int PANEL_IDS[3] = {400, 500, 600};
const int DEAL_SOUND = 8;
const NiColorA LIGHT_RED(0.92f, 0.2f, 0.3f, 1.0f);
const NiColorA DEAL_YELLOW(0.961f, 0.953f, 0.392f, 1.0f);
// Chat line styles: a notice, an own line, the partner's.
const int STYLE_NOTICE = 4;
const int STYLE_OWN = 1;
const int STYLE_PARTNER = 2;
const char CARD_REFERENCE_OPEN = 8;
} // namespace

c_menu_trade_offer::c_menu_trade_offer()
    : c_menu_screen("trade_offer")
{
}

bool c_menu_trade_offer::bind_controls()
{
    for (int i = 0; i < 3; ++i)
        if (!bind(m_tabs[i], TAB_IDS[i]) || !bind(m_panels[i], PANEL_IDS[i]))
            return false;
    // The chain stops at the first control that fails to bind, and m_confirm is the last one. A
    // set m_confirm therefore means that the others are bound too, which update_buttons and
    // follow_card_info rely on; keep it last when adding controls.
    if (!bind(m_card_lists[0], 430) || !bind(m_card_lists[1], 530) || !bind(m_offer_lists[0], 230) ||
        !bind(m_offer_lists[1], 330) || !bind(m_sort_box, 480) || !bind(m_credits_input, 610) ||
        !bind(m_credits_info[0], 620) || !bind(m_credits_info[1], 630) || !bind(m_offer_info[0], 201) ||
        !bind(m_offer_info[1], 301) || !bind(m_deal_info, 160) || !bind(m_deal_lamp, 161) ||
        !bind(m_chat, 101) || !bind(m_chat_input, 111) || !bind(m_send, 180) || !bind(m_add, 270) ||
        !bind(m_remove, 271) || !bind(m_quote, 470) || !bind(m_confirm, 170))
        return false;
    // select_tab hides only the panel of the tab it leaves, so a panel left visible here would
    // stay on beside the chosen one.
    for (c_control* panel : m_panels)
        panel->set_visible(false);
    return true;
}

// ---- the model

c_network_client_lobby* c_menu_trade_offer::lobby() const
{
    c_menu_state* state = menu_state();
    return state ? &state->get_lobby_client() : nullptr;
}

c_trade_offer* c_menu_trade_offer::offer() const
{
    // This is the address of a member, so it is non-null whenever there is a lobby client and does
    // not tell whether a trade is running. The clubs in it can still be null and are tested
    // separately.
    c_network_client_lobby* client = lobby();
    return client ? &client->trade.offer : nullptr;
}

int c_menu_trade_offer::own_credits() const
{
    c_trade_offer* trade = offer();
    // Without a club the credits count as 0, so a partner's offer with a price above 0 then reads
    // as too expensive.
    return trade && trade->own_club() ? trade->own_club()->credits : 0;
}

int c_menu_trade_offer::partner_credits() const
{
    c_trade_offer* trade = offer();
    return trade && trade->partner_club() ? trade->partner_club()->credits : 0;
}

c_card_inventory_entry* c_menu_trade_offer::card_entry(bool mine, int row) const
{
    c_trade_offer* trade = offer();
    if (!trade)
        return nullptr;
    c_card_inventory& inventory = mine ? trade->get_my_inventory() : trade->get_his_inventory();
    // The same row number means another card in the other order. A row is valid only together with
    // the m_sort it was read under, which is why on_change looks the cards up again after a
    // switch.
    return m_sort == 0 ? inventory.owned_at(row) : inventory.owned_by_name_at(row);
}

int c_menu_trade_offer::card_count(bool mine) const
{
    c_trade_offer* trade = offer();
    return trade ? (mine ? trade->get_my_inventory() : trade->get_his_inventory()).count_owned() : 0;
}

bool c_menu_trade_offer::unaffordable(bool mine, const c_card_inventory_entry& entry) const
{
    c_trade_offer* trade = offer();
    const c_network_client_lobby* client = lobby();
    if (!trade)
        return false;
    // The receiver of a card pays for it, so an own card is checked against the partner's credits
    // and his card against the own ones. With 500 credits, 450 already on the offer and a price of
    // 60, 500 < 510 makes the card unaffordable; a price of 50 would just fit.
    const int price = lobby_price_of(client, entry.card);
    if (mine)
        return partner_credits() < trade->get_my_items().price_total + price;
    return own_credits() < trade->get_his_items().price_total + price;
}

// ---- operations of the trade main screen

void c_menu_trade_offer::reset()
{
    // The fields are reset even before the script has loaded; only the controls further down have
    // to wait for it. With TAB_NONE the next open starts on the own cards.
    m_tab = TAB_NONE;
    m_rows[0] = m_rows[1] = -1;
    m_sort = 0;
    m_chat_card = nullptr;
    m_chat_kind = -1;
    if (!is_loaded())
        return;
    m_chat_input->set_text("");
    m_credits_input->set_text("");
    for (int i = 0; i < 3; ++i)
    {
        m_tabs[i]->set_selected(false);
        m_panels[i]->set_visible(false);
    }
}

void c_menu_trade_offer::refresh_chat(bool all)
{
    c_network_client_lobby* client = lobby();
    c_menu_state* state = menu_state();
    c_settings_manager* settings = state ? state->get_settings() : nullptr;
    if (!client || !is_loaded())
        return;
    LobbyChatList& chat = client->trade.trade_chat;
    // The unread lines are the last ones of the list: with 20 lines and 3 unread, adding starts at
    // index 17.
    int first = chat.Count() - chat.unread;
    if (all)
    {
        m_chat->clear();
        first = 0;
    }
    // More unread lines than stored ones would give a negative start, for example 5 - 8 = -3; the
    // whole list is added then.
    if (first < 0)
        first = 0;
    for (int i = first; i < chat.Count(); ++i)
    {
        const LobbyChatLine* line = chat.Get(i);
        if (!line)
            continue;
        const int style = line->system ? STYLE_NOTICE : line->local ? STYLE_OWN : STYLE_PARTNER;
        QNVString text = QNVString("- ") + line->text + QNVString("\x01", 1);
        if (settings)
        {
            // The word filter runs before the card references are marked, so it works on text
            // without those marks. The marking also gets the line's style plus one, which is 3 for
            // a line of the partner.
            text = settings->m_word_filter.mask_text(text);
            text = settings->m_database.MarkCardReferences(text, static_cast<char>(style + 1),
                                                           CARD_REFERENCE_OPEN);
        }
        m_chat->add_text(text, style, 0);
    }
    // Without this the next call for new lines would add the same ones again.
    chat.unread = 0;
}

void c_menu_trade_offer::check_new_trade()
{
    c_network_client_lobby* client = lobby();
    if (!client || !client->trade.trade_active)
        return;
    // The flag is taken even when the script has not loaded yet. Nothing is lost by that, since
    // open fills the lists and the deal info from the current offer.
    client->trade.trade_active = 0;
    if (!is_loaded())
        return;
    // The remembered row belongs to the list as it was before this offer, so it is dropped and the
    // selection goes back to row 0.
    m_rows[1] = -1;
    m_card_lists[1]->set_count(card_count(false));
    m_card_lists[1]->select_and_show(0, true, false);
    rebuild_offer_list(false);
    rebuild_deal_info();
    update_buttons();
    if (c_menu_state* state = menu_state())
        if (c_sound_manager* sounds = state->get_sound_manager())
            sounds->play(DEAL_SOUND);
}

void c_menu_trade_offer::refresh_lists(bool reset)
{
    if (!is_loaded())
        return;
    // Here i is both the side and the tab number, as TAB_MY_CARDS is 0 and TAB_HIS_CARDS is 1.
    for (int i = 0; i < 2; ++i)
    {
        if (reset)
            m_rows[i] = -1;
        m_card_lists[i]->set_count(card_count(i == 0));
        // Only the list of the open tab returns to its remembered row. With m_tab 1 and m_rows[1]
        // 4, the partner's list goes to row 4 and the own one to row 0; on the credits tab both go
        // to row 0.
        const int remembered = m_tab == i ? m_rows[i] : -1;
        m_card_lists[i]->select_and_show(remembered >= 0 ? remembered : 0, true, false);
        // The number of rows can stay the same while counts or affordability have changed, so the
        // cells are filled again as well.
        m_card_lists[i]->refill(0);
    }
    rebuild_offer_list(true);
    rebuild_offer_list(false);
    // The replacing is done on a local copy, so the placeholder is there again for the next
    // refresh.
    QNVString mine = get_window_text("credits_info_0");
    mine.Replace("#credits", QNVString::FromInt(own_credits()));
    m_credits_info[0]->set_text(mine, 0, 0);
    QNVString his = get_window_text("credits_info_1");
    his.Replace("#oppcredits", QNVString::FromInt(partner_credits()));
    c_trade_offer* trade = offer();
    his.Replace("#oppname",
                trade && trade->partner_club() ? trade->partner_club()->account_name : QNVString());
    m_credits_info[1]->set_text(his, 0, 0);
    follow_card_info();
    update_buttons();
}

// ---- opening and the frame

void c_menu_trade_offer::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    refresh_chat(true);
    refresh_lists(true);
    rebuild_deal_info();
    m_sort_box->clear_choices(false);
    // The position of a choice is the value of m_sort, 0 or 1, because on_change takes the
    // selected index as the new order. Keep both in step.
    m_sort_box->add_choice(get_window_text("sort_0"), false);
    m_sort_box->add_choice(get_window_text("sort_1"), false);
    m_sort_box->select_choice(m_sort, false);
    // The last tab is kept aside and m_tab set to none, so select_tab has no earlier tab to switch
    // off and just shows the chosen one. After a reset that is the own cards.
    const int tab = m_tab == TAB_NONE ? TAB_MY_CARDS : m_tab;
    m_tab = TAB_NONE;
    select_tab(tab);
    follow_card_info();
    c_menu_screen::open();
}

void c_menu_trade_offer::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    c_network_client_lobby* client = lobby();
    if (!is_loaded() || !client)
        return;
    // The flag is cleared before the rebuild, so one change leads to one rebuild and one sound
    // instead of a repeat in each update.
    if (client->trade.trade_changed)
    {
        client->trade.trade_changed = 0;
        rebuild_deal_info();
    }
    // The buttons depend on focus, on the typed amount and on credits held by the model, so they
    // are worked out again here and do not wait for an input event.
    update_buttons();
}

void c_menu_trade_offer::select_tab(int tab)
{
    // The tab is used as an index below, so values outside 0 to 2, TAB_NONE among them, are
    // refused.
    if (!is_loaded() || tab < TAB_MY_CARDS || tab > TAB_CREDITS)
        return;
    if (m_tab != TAB_NONE)
    {
        m_tabs[m_tab]->set_selected(false);
        m_panels[m_tab]->set_visible(false);
    }
    m_tab = tab;
    m_tabs[tab]->set_selected(true);
    m_panels[tab]->set_visible(true);
    // The credits tab has no card list: m_card_lists has two entries, and index 2 would lie past
    // its end. The casts give both branches the common type the conditional needs.
    c_control* focus = tab == TAB_CREDITS ? static_cast<c_control*>(m_credits_input)
                                          : static_cast<c_control*>(m_card_lists[tab]);
    focus->set_focus(true);
    update_buttons();
}

// ---- lists

void c_menu_trade_offer::rebuild_offer_list(bool mine)
{
    c_trade_offer* trade = offer();
    if (!trade)
        return;
    c_trade_side& side = mine ? trade->get_my_items() : trade->get_his_items();
    const int rows = offer_row_count(side);
    c_ctrl_listview* list = m_offer_lists[mine ? 0 : 1];
    list->set_count(rows);
    list->select_and_show(0, true, false);
    list->refill(0);
    // Text 0 is for exactly one row and text 1 for other counts, an empty offer included.
    QNVString text =
        get_window_text(QNVString(mine ? "myitem_info_" : "hisitem_info_") + (rows == 1 ? "0" : "1"));
    text.Replace("#cards", QNVString::FromInt(rows));
    if (!mine)
    {
        text.Replace("#price", QNVString::FromInt(side.price_total));
        // The colour code is swapped while it is still plain text, so this must come before
        // textbox_colour_codes. With 300 credits and a price of 350 the text gets $c1$ in place of
        // $c2$.
        if (own_credits() < side.price_total)
            text.Replace("$c2$", "$c1$");
    }
    m_offer_info[mine ? 0 : 1]->set_text(textbox_colour_codes(text), 0, 0);
}

void c_menu_trade_offer::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    c_trade_offer* trade = offer();
    if (!trade || !row.cell)
        return;
    // The list that asks decides the side and the kind of row: the card lists read the inventories
    // in the current order, the offer lists read the items on offer.
    for (int i = 0; i < 2; ++i)
    {
        if (list == m_card_lists[i])
        {
            if (c_card_inventory_entry* entry = card_entry(i == 0, row.index))
                fill_card_row(row.cell, *entry, row.selected, unaffordable(i == 0, *entry));
            return;
        }
        if (list == m_offer_lists[i])
        {
            fill_offer_row(row.cell, i == 0 ? trade->get_my_items() : trade->get_his_items(), row.index,
                           row.selected, get_window_text("input_credits"), lobby());
            return;
        }
    }
}

// ---- the deal and the buttons

void c_menu_trade_offer::rebuild_deal_info()
{
    c_trade_offer* trade = offer();
    c_network_client_lobby* client = lobby();
    if (!trade || !client || !is_loaded())
        return;
    const int mine = own_credits();
    const int his = partner_credits();
    const int his_price = trade->get_his_items().price_total;
    const int my_price = trade->get_my_items().price_total;
    const char* key = "deal_info_0";
    NiColorA on = DEAL_YELLOW;
    NiColorA off = SCREEN_WAITING_YELLOW;
    // The first matching case wins, so an own shortage hides the partner's confirmation. With 100
    // own credits and his price at 150, deal_info_2 is chosen even if he has confirmed. His
    // shortage is looked at only while he has not confirmed.
    if (mine < his_price)
    {
        key = "deal_info_2";
        on = SCREEN_ERROR_RED;
        off = LIGHT_RED;
    }
    else if (client->trade.partner_confirmed)
    {
        key = "deal_info_1";
        on = SCREEN_SUCCESS_GREEN;
        off = card_display_colour(CARD_POSITIVE);
    }
    else if (his < my_price)
    {
        key = "deal_info_3";
        on = SCREEN_ERROR_RED;
        off = LIGHT_RED;
    }
    QNVString text = get_window_text(key);
    text.Replace("#hisname", trade->partner_club() ? trade->partner_club()->account_name : QNVString());
    text.Replace("#mycredits", QNVString::FromInt(mine));
    // Only the price of the other side's offer is taken off; what the own offer brings in is not
    // added. In the example of 100 credits and a price of 150 this gives -50.
    text.Replace("#myleft", QNVString::FromInt(mine - his_price));
    text.Replace("#hiscredits", QNVString::FromInt(his));
    text.Replace("#hisleft", QNVString::FromInt(his - my_price));
    m_deal_info->set_text(text, 0, 0);
    m_deal_lamp->set_colors(on, off);
    m_deal_lamp->set_blink(true);
    m_deal_lamp->set_visible(!text.IsEmpty());
    if (c_menu_state* state = menu_state())
        if (c_sound_manager* sounds = state->get_sound_manager())
            sounds->play(DEAL_SOUND);
}

int c_menu_trade_offer::typed_credits()
{
    // Both callers accept only amounts above 0, so a result of 0 counts as nothing to offer.
    return m_credits_input->get_text().ToInt(0);
}

void c_menu_trade_offer::update_buttons()
{
    c_trade_offer* trade = offer();
    // Nothing before the controls are bound (the script's loading notifies too).
    if (!trade || !is_loaded() || !m_confirm)
        return;
    // Both offers need at least one row, and credits that exactly equal the partner's price are
    // enough.
    m_confirm->set_enabled(m_offer_lists[0]->get_count() > 0 && m_offer_lists[1]->get_count() > 0 &&
                           own_credits() >= trade->get_his_items().price_total);
    bool add = false;
    bool quote = false;
    if (m_tab == TAB_MY_CARDS)
    {
        c_ctrl_listview* list = m_card_lists[0];
        const c_card_inventory_entry* entry = card_entry(true, list->get_selected());
        // The counts 0 and -1 are shown as "0x" by fill_card_row, and neither leaves a card to
        // add.
        add = list->get_count() > 0 && list->has_focus() && entry && entry->owned != 0 && entry->owned != -1;
        quote = entry != nullptr;
    }
    else if (m_tab == TAB_HIS_CARDS)
        quote = card_entry(false, m_card_lists[1]->get_selected()) != nullptr;
    else if (m_tab == TAB_CREDITS)
    {
        const int credits = typed_credits();
        // offer_credits tests the same range again before it changes the offer, so keep the two
        // conditions alike.
        add = m_credits_input->has_focus() && credits > 0 && credits <= own_credits();
    }
    m_add->set_enabled(add);
    m_quote->set_enabled(quote);
    c_ctrl_listview* mine = m_offer_lists[0];
    m_remove->set_enabled(mine->get_count() > 0 && mine->has_focus() && mine->get_selected() >= 0);
}

void c_menu_trade_offer::follow_card_info()
{
    c_menu_state* state = menu_state();
    c_menu_trade_cardinfo* info = state ? state->screen<c_menu_trade_cardinfo>(MENU_TRADE_CARDINFO) : nullptr;
    c_trade_offer* trade = offer();
    if (!info || !trade || !m_confirm)
        return;
    for (int i = 0; i < 2; ++i)
    {
        // The first focused list decides what the panel shows. If none of the four has the focus,
        // for example while typing in the chat, the panel is left as it is.
        if (m_card_lists[i]->has_focus())
        {
            if (c_card_inventory_entry* entry = card_entry(i == 0, m_card_lists[i]->get_selected()))
                info->show_card(entry->kind, entry->card, 0);
            return;
        }
        if (m_offer_lists[i]->has_focus())
        {
            c_trade_side& side = i == 0 ? trade->get_my_items() : trade->get_his_items();
            const int row = m_offer_lists[i]->get_selected();
            // A list without a selection, or a selection from before the offer shrank, must not
            // reach the item lookup.
            if (row < 0 || row >= offer_row_count(side))
                return;
            // Credits, if there are some, take row 0 and the cards follow: 50 credits and two
            // cards put the cards on rows 1 and 2. Without credits row 0 is the first card.
            // offer_row_item gets the list row unshifted.
            if (side.credits != 0 && row == 0)
                info->show_card(c_menu_trade_cardinfo::KIND_CREDITS, nullptr, side.credits);
            else if (const c_trade_item* item = offer_row_item(side, row))
                info->show_card(item->kind, item->card, 0);
            return;
        }
    }
}

// ---- changing the offer

bool c_menu_trade_offer::send_offer()
{
    c_network_client_lobby* client = lobby();
    if (!client || !client->send_trade_offer())
        return false;
    // Without a reset the remembered rows survive, so the open card list stays at its place after
    // a change.
    refresh_lists(false);
    return true;
}

void c_menu_trade_offer::add_selected()
{
    c_trade_offer* trade = offer();
    const int row = m_card_lists[0]->get_selected();
    c_card_inventory_entry* entry = card_entry(true, row);
    if (!trade || !entry)
        return;
    // The limit is tested before the item is added: with MAX_CARDS at 5, a count of 4 still lets
    // one in and a count of 5 brings up the message.
    if (trade->get_my_items().count() >= MAX_CARDS)
    {
        if (c_menu_state* state = menu_state())
            if (c_menu_trade_main* main = state->screen<c_menu_trade_main>(MENU_TRADE_MAIN))
                main->show_max_message(MAX_CARDS);
        return;
    }
    if (!trade->add_my_item(entry))
        return;
    // The row must be stored before send_offer, because the refresh in there reads m_rows[0] to
    // return to it.
    m_rows[0] = row;
    if (!send_offer())
        return;
    rebuild_deal_info();
    // The refresh has put the offer list on row 0, so the last row is selected only after sending.
    m_offer_lists[0]->select_and_show(m_offer_lists[0]->get_count() - 1, true, false);
}

void c_menu_trade_offer::offer_credits()
{
    c_trade_offer* trade = offer();
    const int credits = typed_credits();
    // Only a positive amount the club has: a negative one would ask the partner to pay.
    if (!trade || credits <= 0 || credits > own_credits())
        return;
    if (!trade->set_my_credits(credits))
        return;
    // The input is emptied only once the model has taken the amount; a refused amount stays there
    // to be corrected.
    m_credits_input->set_text("");
    if (!send_offer())
        return;
    m_offer_lists[0]->select_and_show(0, true, false);
}

void c_menu_trade_offer::remove_selected()
{
    c_trade_offer* trade = offer();
    c_ctrl_listview* list = m_offer_lists[0];
    const int row = list->get_selected();
    if (!trade || row < 0 || row >= list->get_count())
        return;
    c_trade_side& mine = trade->get_my_items();
    bool card = false;
    // Row 0 stands for the credits only while they are not 0, and setting them to 0 takes them
    // back. Otherwise row 0 goes through the item lookup like the other rows.
    if (mine.credits != 0 && row == 0)
        trade->set_my_credits(0);
    else if (const c_trade_item* item = offer_row_item(mine, row))
    {
        trade->remove_my_item(item);
        // The kind of the removed row is kept in a flag, so item is not needed after its removal.
        card = true;
    }
    else
        return;
    // send_offer stands first so that it also runs when credits were taken back; with the order
    // swapped that change would not be sent.
    if (send_offer() && card)
        rebuild_deal_info();
}

void c_menu_trade_offer::send_chat()
{
    const QNVString text = m_chat_input->get_text();
    c_network_client_lobby* client = lobby();
    if (text.IsEmpty() || !client)
        return;
    client->send_trade_chat(text);
    m_chat_input->set_text("");
    refresh_chat(false);
}

void c_menu_trade_offer::quote_selected()
{
    // The credits tab and no tab at all give -1, as there is no card to quote.
    const int list = m_tab == TAB_MY_CARDS ? 0 : m_tab == TAB_HIS_CARDS ? 1 : -1;
    if (list < 0)
        return;
    // The quote is appended, so text already typed stays in the input.
    if (c_card_inventory_entry* entry = card_entry(list == 0, m_card_lists[list]->get_selected()))
        m_chat_input->append_text(card_quote_text(entry->card));
}

// ---- input

void c_menu_trade_offer::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    // select_tab updates the buttons itself, so leaving here skips nothing.
    if (const int tab = tab_index(control, m_tabs); tab >= 0)
        return select_tab(tab);
    if (control == m_add)
    {
        // One button serves two tabs. On the partner's tab update_buttons keeps it disabled, so
        // the other branch is meant for the credits.
        if (m_tab == TAB_MY_CARDS)
            add_selected();
        else
            offer_credits();
    }
    else if (control == m_remove)
        remove_selected();
    else if (control == m_send)
        send_chat();
    else if (control == m_quote)
        quote_selected();
    else if (control == m_confirm)
    {
        if (c_menu_state* state = menu_state())
            if (c_menu_trade_main* main = state->screen<c_menu_trade_main>(MENU_TRADE_MAIN))
                main->show_confirm();
    }
    else if (control == m_chat && m_chat_card)
    {
        // The chat acts on the card that on_word_hover stored last; the panel shows it whether or
        // not the own club has it.
        c_menu_state* state = menu_state();
        if (c_menu_trade_cardinfo* info =
                state ? state->screen<c_menu_trade_cardinfo>(MENU_TRADE_CARDINFO) : nullptr)
            info->show_card(m_chat_kind, m_chat_card, 0);
        c_trade_offer* trade = offer();
        // Only a card from the own inventory also moves the list. Its row depends on the current
        // order, so the rows are searched for the same entry, compared by address.
        c_card_inventory_entry* entry = trade ? trade->get_my_inventory().find_entry(m_chat_card) : nullptr;
        if (entry)
            for (int row = 0; row < card_count(true); ++row)
                if (card_entry(true, row) == entry)
                {
                    select_tab(TAB_MY_CARDS);
                    m_card_lists[0]->select_and_show(row, true, true);
                    break;
                }
    }
    update_buttons();
}

void c_menu_trade_offer::on_change(c_control* control)
{
    if (control == m_sort_box)
    {
        const int sort = m_sort_box->get_selected();
        if (sort < 0 || sort > 1 || sort == m_sort)
            return;
        // The selected card of both lists stays selected.
        const c_card_inventory_entry* selected[2] = {card_entry(true, m_card_lists[0]->get_selected()),
                                                     card_entry(false, m_card_lists[1]->get_selected())};
        // The selected entries had to be read before this line, since card_entry goes by m_sort. A
        // card on row 4 by number may be on row 1 by name, and the loop finds that new row.
        m_sort = sort;
        for (int i = 0; i < 2; ++i)
        {
            // Row 0 is used when nothing was selected or the card number is not found.
            int row = 0;
            for (int r = 0; selected[i] && r < card_count(i == 0); ++r)
                if (card_entry(i == 0, r)->card->Number == selected[i]->card->Number)
                    row = r;
            m_card_lists[i]->refill(0);
            m_card_lists[i]->select_and_show(row, true, false);
            m_rows[i] = row;
        }
    }
    update_buttons();
}

void c_menu_trade_offer::on_select(c_control* control)
{
    // A selection change in the list of a tab that is not open leaves its remembered row alone.
    if (control == m_card_lists[0] && m_tab == TAB_MY_CARDS)
        m_rows[0] = m_card_lists[0]->get_selected();
    else if (control == m_card_lists[1] && m_tab == TAB_HIS_CARDS)
        m_rows[1] = m_card_lists[1]->get_selected();
    follow_card_info();
    update_buttons();
}

void c_menu_trade_offer::on_focus_change(c_control*)
{
    follow_card_info();
    update_buttons();
}

bool c_menu_trade_offer::on_word_hover(c_control* control)
{
    c_network_client_lobby* client = lobby();
    c_menu_state* state = menu_state();
    c_settings_manager* settings = state ? state->get_settings() : nullptr;
    if (control != m_chat || !client || !settings ||
        client->get_lobby_kind() != c_network_client_lobby::kTrade)
        return false;
    BasicCardDef* card = nullptr;
    int kind = -1;
    // The lookup writes to locals, so a word that is no card reference does not disturb the stored
    // pair, and card and kind change together.
    if (!settings->m_database.LookupCardReference(m_chat->get_word(), &card, &kind))
        return false;
    m_chat_card = card;
    m_chat_kind = kind;
    return true;
}
