/*
 * Shows an event lobby's prize, the minimum for it and the list of winners. The prize part is
 * written once, when the page opens, while the winners are polled on each update through the
 * changed flag of the lobby client's price list. Refreshing sets just the number of rows;
 * on_fill_row then reads the names straight from that list, so the page keeps no copy of them.
 */
#include "libs/client/screens/lobby/c_menu_lobby_price.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/lobby/lobby_prize_display.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    WINNERS = 320,
    MINIMUM = 111,
    PICTURE = 112,
    AMOUNT = 113
};
} // namespace

c_menu_lobby_price::c_menu_lobby_price()
    : c_menu_screen("lobby_price")
{
}

bool c_menu_lobby_price::bind_controls()
{
    if (!bind(m_list, WINNERS) || !bind(m_minimum, MINIMUM) || !bind(m_picture, PICTURE) || !bind(m_amount, AMOUNT))
        return false;
    // Parsed once at binding, so on_fill_row can pick between the two colours without parsing text
    // for each row.
    m_own_colour = parse_rgba_color("92F0EDEE");
    m_other_colour = parse_rgba_color("FFFFFFEE");
    return true;
}

void c_menu_lobby_price::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    show_prize();
    // Forced, because the changed flag may already be down when the page opens and the list would
    // then not be filled.
    refresh_winners(true);
    c_menu_screen::open();
}

// Polls for new winners; without a raised flag the list is left alone, which also keeps its
// selection.
void c_menu_lobby_price::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    refresh_winners(false);
}

// The list's changed flag is the lobby client's to lower.
void c_menu_lobby_price::refresh_winners(bool force)
{
    c_menu_state* state = menu_state();
    LobbyPriceList* prices = state && is_loaded() ? state->get_lobby_client().get_prices() : nullptr;
    if (!prices || (!prices->changed && !force))
        return;
    m_list->clear(false);
    m_list->set_count(prices->Count());
}

// What the value means depends on the type: for points and credits it is the amount shown, for the
// card types it helps to find the card and the amount stays empty. With another type, or a card
// that is not found, the picture and amount keep what they showed before.
void c_menu_lobby_price::show_prize()
{
    c_menu_state* state = menu_state();
    const c_settings_manager* settings = get_settings();
    if (!state || !settings)
        return;
    c_network_client_lobby& client = state->get_lobby_client();
    const int type = client.get_prize_type();
    const int value = client.get_prize_value();
    // The page shows points, credits and player, bonus and move cards.
    if (type == LOBBY_PRIZE_POINTS || type == LOBBY_PRIZE_CREDITS)
    {
        m_picture->set_texture(load_texture(lobby_prize_picture(type)), 0, 0, -1, -1);
        m_amount->set_text(QNVString::FromInt(value));
    }
    else if (type >= LOBBY_PRIZE_PLAYER && type <= LOBBY_PRIZE_MOVE)
    {
        if (const BasicCardDef* card = lobby_prize_card(&settings->m_database, type, value))
        {
            m_picture->set_texture(load_texture(lobby_card_picture(card)), 0, 0, -1, -1);
            m_amount->set_text("");
        }
    }
    // Stays empty in a lobby that is neither a tournament nor a competition, so the replacement
    // below finds nothing and the box is cleared. Otherwise a minimum of 50 turns "#number" in the
    // text into "50".
    QNVString minimum;
    if (client.get_lobby_kind() == c_network_client_lobby::kTournament)
        minimum = get_window_text("tournament_pricemin");
    else if (client.get_lobby_kind() == c_network_client_lobby::kCompetition)
        minimum = get_window_text("competition_pricemin");
    minimum.Replace("#number", QNVString::FromInt(client.get_price_minimum()));
    m_minimum->set_text(minimum, 0, 0);
}

void c_menu_lobby_price::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    c_menu_state* state = menu_state();
    LobbyPriceList* prices = state && list == m_list && is_loaded() ? state->get_lobby_client().get_prices() : nullptr;
    // The price list belongs to the lobby client and can differ from the count last given to the
    // control, so the index is checked again for each row.
    if (!prices || !row.cell || row.index < 0 || row.index >= prices->Count())
        return;
    c_ctrl_text* text = dynamic_cast<c_ctrl_text*>(row.cell->find_control(0, true));
    if (!text)
        return;
    // Counted from the end so that the newest winner comes first: with 10 names, row 0 shows the
    // last one added and row 9 the oldest.
    const QNVString name = prices->GetFromEnd(row.index);
    const c_settings_manager* settings = get_settings();
    // Compared in lower case, so "Anna" and "ANNA" count as the same account.
    const bool own = settings && name.ToLower() == settings->m_own_club.account_name.ToLower();
    text->set_text(name);
    text->set_text_color(own ? m_own_colour : m_other_colour);
    text->set_color(row.selected ? SCREEN_ROW_SELECTED_ALPHA : SCREEN_ROW_ALPHA);
}
