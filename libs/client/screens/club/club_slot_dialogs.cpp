/*
 * Opens the message, card choice and removal dialogs for a club screen and formats earning power.
 * Each opener returns false, with nothing changed, when its dialog is missing or another modal
 * window runs; otherwise it fills in the screen's texts first and shows the dialog last through
 * show_club_dialog, which also stops the input behind it.
 */
#include "libs/client/screens/club/club_slot_dialogs.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/screens/club/club_screen_requests.h"
#include "libs/client/screens/online/c_menu_online_addcard.h"
#include "libs/client/screens/online/c_menu_online_message.h"
#include "libs/client/screens/online/c_menu_online_removecard.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/cards/BasicCardDef.h"

namespace
{
// Red, green, blue and alpha from 0 to 1. Zero counts as up, matching the "+" that earning_text
// gives it.
const NiColorA EARNING_UP(0.526f, 0.833f, 0.389f, 1.0f);
const NiColorA EARNING_DOWN(0.92f, 0.2f, 0.3f, 1.0f);
} // namespace

bool show_club_message(c_ctrl_window& screen, c_menu_state& state, const char* header_key, const char* body_key)
{
    auto* message = state.screen<c_menu_online_message>(MENU_ONLINE_MESSAGE);
    if (!message || c_ctrl_window::get_modal_window())
        return false;
    message->show_message(screen.get_window_text(header_key), screen.get_window_text(body_key), 1);
    show_club_dialog(screen, state, *message);
    return true;
}

bool ask_club_card(c_ctrl_window& screen, c_menu_state& state, int kind, const QNVList& cards, const QNVList& counts,
                   const QNVString& noun)
{
    auto* dialog = state.screen<c_menu_online_addcard>(MENU_ONLINE_ADDCARD);
    // The range of kind is tested here because it indexes the candidates array below.
    if (!dialog || c_ctrl_window::get_modal_window() || kind < 0 || kind >= c_menu_online_addcard::KIND_COUNT)
        return false;
    // One entry per kind, of which only the chosen one gets lists. The entries point at the
    // caller's lists, while the array itself ends with this call.
    card_candidates candidates[c_menu_online_addcard::KIND_COUNT];
    candidates[kind].cards = &cards;
    candidates[kind].counts = &counts;
    dialog->set_texts(screen.get_window_text("msg_add_header_" + noun), screen.get_window_text("msg_add_body_" + noun),
                      screen.get_window_text("msg_add_key_" + noun));
    dialog->set_kind(kind, candidates);
    show_club_dialog(screen, state, *dialog);
    return true;
}

bool ask_club_removal(c_ctrl_window& screen, c_menu_state& state, const BasicCardDef& card, const QNVString& noun,
                      const char* name_mark)
{
    auto* dialog = state.screen<c_menu_online_removecard>(MENU_ONLINE_REMOVECARD);
    if (!dialog || c_ctrl_window::get_modal_window())
        return false;
    // The variant depends on the buyback value: 0 takes the text ending in "_1", while 500 takes
    // "_2" and puts 500 in place of "#cardprice".
    QNVString body = screen.get_window_text("msg_rmv_body_" + noun + (card.Buyback != 0 ? "_2" : "_1"));
    body.Replace(name_mark, card.Name);
    body.Replace("#cardprice", QNVString::FromInt(card.Buyback));
    dialog->set_texts(screen.get_window_text("msg_rmv_header_" + noun), body);
    show_club_dialog(screen, state, *dialog);
    return true;
}

QNVString earning_text(int earning)
{
    // FromInt already writes the minus, so only the plus is added: 5 gives "+5", 0 gives "+0", -3
    // gives "-3".
    return earning >= 0 ? "+" + QNVString::FromInt(earning) : QNVString::FromInt(earning);
}

void set_earning_text(c_ctrl_text* text, int earning)
{
    if (!text)
        return;
    text->set_text(earning_text(earning));
    text->set_text_color(earning >= 0 ? EARNING_UP : EARNING_DOWN);
}
