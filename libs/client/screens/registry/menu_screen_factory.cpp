/*
 * Turns a screen id into a newly made screen, which the caller owns through the returned pointer.
 * Most ids need only a default construction. Three cases also hand something over before they
 * return: the online lobbies screen gets a flag, and the lobby chat and lobby main screens get
 * callbacks. Those callbacks reach other screens through the state at the moment they are called,
 * so it does not matter to them which screen was made first. An id without a case gives a null
 * pointer, which the caller has to expect.
 */
#include "libs/client/screens/state/menu_screen_factory.h"

#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/account/c_menu_account_login.h"
#include "libs/client/screens/account/c_menu_account_main.h"
#include "libs/client/screens/account/c_menu_account_password.h"
#include "libs/client/screens/account/c_menu_account_register.h"
#include "libs/client/screens/account/c_menu_account_request.h"
#include "libs/client/screens/club/c_menu_online_buildings.h"
#include "libs/client/screens/club/c_menu_online_club.h"
#include "libs/client/screens/club/c_menu_online_coaches.h"
#include "libs/client/screens/club/c_menu_online_collection.h"
#include "libs/client/screens/club/c_menu_online_expand.h"
#include "libs/client/screens/club/c_menu_online_formation.h"
#include "libs/client/screens/club/c_menu_online_sponsors.h"
#include "libs/client/screens/club/c_menu_online_staff.h"
#include "libs/client/screens/club/c_menu_online_team.h"
#include "libs/client/screens/friends/c_menu_friends.h"
#include "libs/client/screens/lobby/c_menu_lobby_challenge_auto.h"
#include "libs/client/screens/lobby/c_menu_lobby_challenge_received.h"
#include "libs/client/screens/lobby/c_menu_lobby_challenge_skipped.h"
#include "libs/client/screens/lobby/c_menu_lobby_challenge_started.h"
#include "libs/client/screens/lobby/c_menu_lobby_chat.h"
#include "libs/client/screens/lobby/c_menu_lobby_comfirm.h"
#include "libs/client/screens/lobby/c_menu_lobby_connect.h"
#include "libs/client/screens/lobby/c_menu_lobby_error.h"
#include "libs/client/screens/lobby/c_menu_lobby_finisched.h"
#include "libs/client/screens/lobby/c_menu_lobby_games.h"
#include "libs/client/screens/lobby/c_menu_lobby_inspect.h"
#include "libs/client/screens/lobby/c_menu_lobby_logoff.h"
#include "libs/client/screens/lobby/c_menu_lobby_main.h"
#include "libs/client/screens/lobby/c_menu_lobby_message.h"
#include "libs/client/screens/lobby/c_menu_lobby_players.h"
#include "libs/client/screens/lobby/c_menu_lobby_powerchips.h"
#include "libs/client/screens/lobby/c_menu_lobby_price.h"
#include "libs/client/screens/lobby/c_menu_lobby_request.h"
#include "libs/client/screens/lobby/c_menu_lobby_schedule.h"
#include "libs/client/screens/lobby/c_menu_lobby_scoreboard.h"
#include "libs/client/screens/lobby/c_menu_lobby_status.h"
#include "libs/client/screens/lobby/c_menu_lobby_tabs.h"
#include "libs/client/screens/main/c_menu_main.h"
#include "libs/client/screens/main/c_menu_options.h"
#include "libs/client/screens/main/c_menu_quit.h"
#include "libs/client/screens/online/c_menu_online_addcard.h"
#include "libs/client/screens/online/c_menu_online_comfirm.h"
#include "libs/client/screens/online/c_menu_online_complex.h"
#include "libs/client/screens/online/c_menu_online_lobbies.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/online/c_menu_online_market.h"
#include "libs/client/screens/online/c_menu_online_message.h"
#include "libs/client/screens/online/c_menu_online_newcombo.h"
#include "libs/client/screens/online/c_menu_online_removecard.h"
#include "libs/client/screens/online/c_menu_online_request.h"
#include "libs/client/screens/online/c_menu_online_save.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/screens/trade/c_menu_trade_cardinfo.h"
#include "libs/client/screens/trade/c_menu_trade_challenge_received.h"
#include "libs/client/screens/trade/c_menu_trade_challenge_started.h"
#include "libs/client/screens/trade/c_menu_trade_collection.h"
#include "libs/client/screens/trade/c_menu_trade_comfirm.h"
#include "libs/client/screens/trade/c_menu_trade_exchange.h"
#include "libs/client/screens/trade/c_menu_trade_main.h"
#include "libs/client/screens/trade/c_menu_trade_message.h"
#include "libs/client/screens/trade/c_menu_trade_offer.h"
#include "libs/client/screens/world/c_menu_world_main.h"
#include "libs/client/screens/world/c_menu_world_request.h"
#include "libs/client/screens/world/c_menu_world_select.h"

namespace
{
// The lobby's screens reach the club's formation screen and the trade lobby's panels through
// the state's screens, looked up when asked.
lobby_screen_links lobby_links(c_menu_state& state)
{
    // Each lambda below holds the state by reference, so the links must not be called once the
    // state is gone. The screens that carry them belong to that same state.
    lobby_screen_links links;
    // True only when the formation screen exists and its action is not 0; a missing screen counts
    // as nothing pending.
    links.formation_pending = [&state] {
        auto* formation = state.screen<c_menu_online_formation>(MENU_ONLINE_FORMATION);
        return formation && formation->get_action() != 0;
    };
    // The two panels are handled independently, so a missing collection does not keep the card
    // info from being cleared.
    links.reset_trade_panels = [&state] {
        if (auto* collection = state.screen<c_menu_trade_collection>(MENU_TRADE_COLLECTION))
            collection->reset();
        if (auto* card_info = state.screen<c_menu_trade_cardinfo>(MENU_TRADE_CARDINFO))
            card_info->clear();
    };
    // The target comes in by value and is moved on, which saves a second copy of the function.
    // Without a collection screen it is dropped and the caller gets no sign of it.
    links.quote_collection_into = [&state](std::function<void(const QNVString&)> target) {
        if (auto* collection = state.screen<c_menu_trade_collection>(MENU_TRADE_COLLECTION))
            collection->set_quote_target(std::move(target));
    };
    links.show_trade_card = [&state](int kind, const BasicCardDef* card) {
        auto* card_info = state.screen<c_menu_trade_cardinfo>(MENU_TRADE_CARDINFO);
        if (!card_info)
            return;
        // The focus is taken away after the card is shown, so the panel ends without it whatever
        // show_card did.
        card_info->show_card(kind, card, 0);
        card_info->set_focus(false);
    };
    // Returned by value: each screen that asks gets its own set of callbacks, all leading to the
    // same state.
    return links;
}
} // namespace

// c_menu_state::init calls this once for each id from 0 up, while it fills its slots. During the
// call for id 3, for example, slots 3 and above are still empty and get_screen gives null for
// them, so a constructor or setter run from here must not count on finding another screen.
std::unique_ptr<c_ctrl_window> make_menu_screen(menu_screen_id id, c_menu_state& state)
{
    // The order of the cases has no effect, since each one returns. The order in which the windows
    // reach the menu manager comes from the id values, as init counts upward. A new screen needs
    // its id, its header and a case here; a forgotten case still compiles and simply gives null.
    switch (id)
    {
    case MENU_QUIT:
        // Each result is converted to a pointer to c_ctrl_window and later destroyed through it,
        // so every screen type has to derive publicly from that class, whose destructor has to be
        // virtual.
        return std::make_unique<c_menu_quit>();
    case MENU_OPTIONS:
        return std::make_unique<c_menu_options>();
    case MENU_FRIENDS:
        return std::make_unique<c_menu_friends>();
    case MENU_WORLD_REQUEST:
        return std::make_unique<c_menu_world_request>();
    case MENU_WORLD_SELECT:
        return std::make_unique<c_menu_world_select>();
    // The main screens of the world, account, online, lobby and trade groups are the ones
    // c_menu_state itself opens and closes, by these ids.
    case MENU_WORLD_MAIN:
        return std::make_unique<c_menu_world_main>();
    case MENU_ACCOUNT_REQUEST:
        return std::make_unique<c_menu_account_request>();
    case MENU_ACCOUNT_PASSWORD:
        return std::make_unique<c_menu_account_password>();
    case MENU_ACCOUNT_REGISTER:
        return std::make_unique<c_menu_account_register>();
    case MENU_ACCOUNT_LOGIN:
        return std::make_unique<c_menu_account_login>();
    case MENU_ACCOUNT_MAIN:
        return std::make_unique<c_menu_account_main>();
    case MENU_ONLINE_EXPAND:
        return std::make_unique<c_menu_online_expand>();
    case MENU_ONLINE_NEWCOMBO:
        return std::make_unique<c_menu_online_newcombo>();
    case MENU_ONLINE_REMOVECARD:
        return std::make_unique<c_menu_online_removecard>();
    case MENU_ONLINE_ADDCARD:
        return std::make_unique<c_menu_online_addcard>();
    case MENU_ONLINE_SAVE:
        return std::make_unique<c_menu_online_save>();
    // online_screen_stand_in looks this id up as a c_menu_online_message and returns false when it
    // finds none.
    case MENU_ONLINE_MESSAGE:
        return std::make_unique<c_menu_online_message>();
    case MENU_ONLINE_COMFIRM:
        return std::make_unique<c_menu_online_comfirm>();
    case MENU_ONLINE_LOBBIES:
    {
        // Kept in its concrete type first, because set_statistics is called on it before it
        // becomes a plain window pointer. The flag is read once, here: startup.stats of 1 gives
        // true and 0 gives false, and a later change of that value does not reach the screen
        // through this path.
        auto lobbies = std::make_unique<c_menu_online_lobbies>();
        lobbies->set_statistics(state.lobby_statistics());
        return lobbies;
    }
    case MENU_ONLINE_REQUEST:
        return std::make_unique<c_menu_online_request>();
    case MENU_ONLINE_COMPLEX:
        return std::make_unique<c_menu_online_complex>();
    case MENU_ONLINE_MARKET:
        return std::make_unique<c_menu_online_market>();
    case MENU_ONLINE_MAIN:
        return std::make_unique<c_menu_online_main>();
    case MENU_ONLINE_CLUB:
        return std::make_unique<c_menu_online_club>();
    case MENU_ONLINE_COLLECTION:
        return std::make_unique<c_menu_online_collection>();
    // The lobby links fetch this id as a c_menu_online_formation to ask for its pending action, so
    // the type made here and the one named there have to agree.
    case MENU_ONLINE_FORMATION:
        return std::make_unique<c_menu_online_formation>();
    case MENU_ONLINE_TEAM:
        return std::make_unique<c_menu_online_team>();
    // The types for doctors, trainers, stadion and commerce have no include of their own name
    // above; their declarations come in through the other headers.
    case MENU_ONLINE_DOCTORS:
        return std::make_unique<c_menu_online_doctors>();
    case MENU_ONLINE_TRAINERS:
        return std::make_unique<c_menu_online_trainers>();
    case MENU_ONLINE_COACHES:
        return std::make_unique<c_menu_online_coaches>();
    case MENU_ONLINE_SPONSORS:
        return std::make_unique<c_menu_online_sponsors>();
    case MENU_ONLINE_STADION:
        return std::make_unique<c_menu_online_stadion>();
    case MENU_ONLINE_COMMERCE:
        return std::make_unique<c_menu_online_commerce>();
    case MENU_LOBBY_ERROR:
        return std::make_unique<c_menu_lobby_error>();
    case MENU_LOBBY_MESSAGE:
        return std::make_unique<c_menu_lobby_message>();
    case MENU_LOBBY_COMFIRM:
        return std::make_unique<c_menu_lobby_comfirm>();
    case MENU_LOBBY_REQUEST:
        return std::make_unique<c_menu_lobby_request>();
    case MENU_LOBBY_CHALLENGE_RECEIVED:
        return std::make_unique<c_menu_lobby_challenge_received>();
    case MENU_LOBBY_CHALLENGE_STARTED:
        return std::make_unique<c_menu_lobby_challenge_started>();
    case MENU_LOBBY_CHALLENGE_AUTO:
        return std::make_unique<c_menu_lobby_challenge_auto>();
    case MENU_LOBBY_CHALLENGE_SKIPPED:
        return std::make_unique<c_menu_lobby_challenge_skipped>();
    case MENU_LOBBY_CONNECT:
        return std::make_unique<c_menu_lobby_connect>();
    case MENU_LOBBY_LOGOFF:
        return std::make_unique<c_menu_lobby_logoff>();
    case MENU_LOBBY_STATUS:
        return std::make_unique<c_menu_lobby_status>();
    case MENU_LOBBY_TABS:
        return std::make_unique<c_menu_lobby_tabs>();
    case MENU_LOBBY_PLAYERS:
        return std::make_unique<c_menu_lobby_players>();
    case MENU_LOBBY_GAMES:
        return std::make_unique<c_menu_lobby_games>();
    case MENU_LOBBY_CHAT:
    {
        auto chat = std::make_unique<c_menu_lobby_chat>();
        // Set before the screen is returned, so the callbacks are in place by the time init adds
        // the window to the menu manager.
        chat->set_links(lobby_links(state));
        return chat;
    }
    // Gets a separate set of links, equal in effect to the chat's. open_lobby_area also looks this
    // screen up and casts it to menu_area_reset; a type without that interface would still open,
    // but its reset would be skipped.
    case MENU_LOBBY_MAIN:
    {
        auto main = std::make_unique<c_menu_lobby_main>();
        main->set_links(lobby_links(state));
        return main;
    }
    case MENU_LOBBY_SCHEDULE:
        return std::make_unique<c_menu_lobby_schedule>();
    case MENU_LOBBY_SCOREBOARD:
        return std::make_unique<c_menu_lobby_scoreboard>();
    case MENU_LOBBY_FINISCHED:
        return std::make_unique<c_menu_lobby_finisched>();
    case MENU_LOBBY_PRICE:
        return std::make_unique<c_menu_lobby_price>();
    case MENU_LOBBY_INSPECT:
        return std::make_unique<c_menu_lobby_inspect>();
    case MENU_LOBBY_POWERCHIPS:
        return std::make_unique<c_menu_lobby_powerchips>();
    case MENU_TRADE_EXCHANGE:
        return std::make_unique<c_menu_trade_exchange>();
    case MENU_TRADE_COMFIRM:
        return std::make_unique<c_menu_trade_comfirm>();
    case MENU_TRADE_MESSAGE:
        return std::make_unique<c_menu_trade_message>();
    case MENU_TRADE_CHALLENGE_RECEIVED:
        return std::make_unique<c_menu_trade_challenge_received>();
    case MENU_TRADE_CHALLENGE_STARTED:
        return std::make_unique<c_menu_trade_challenge_started>();
    // This screen and the card info below are the two trade panels behind the lobby links. If
    // either slot stays empty, the links that need it do nothing.
    case MENU_TRADE_COLLECTION:
        return std::make_unique<c_menu_trade_collection>();
    case MENU_TRADE_CARDINFO:
        return std::make_unique<c_menu_trade_cardinfo>();
    case MENU_TRADE_OFFER:
        return std::make_unique<c_menu_trade_offer>();
    case MENU_TRADE_MAIN:
        return std::make_unique<c_menu_trade_main>();
    // show_main_menu opens this screen on every entry into the menus, before an area is opened.
    case MENU_MAIN:
        return std::make_unique<c_menu_main>();
    default:
        // Covers ids without a screen as well as values outside the enumeration. The slot then
        // stays empty: init adds no window for it, release_screens passes over it and get_screen
        // answers null.
        return nullptr;
    }
}
