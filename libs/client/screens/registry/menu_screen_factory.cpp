#include "libs/client/screens/state/menu_screen_factory.h"

#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/account/c_menu_account_login.h"
#include "libs/client/screens/account/c_menu_account_main.h"
#include "libs/client/screens/account/c_menu_account_password.h"
#include "libs/client/screens/account/c_menu_account_register.h"
#include "libs/client/screens/account/c_menu_account_request.h"
#include "libs/client/screens/friends/c_menu_friends.h"
#include "libs/client/screens/main/c_menu_main.h"
#include "libs/client/screens/main/c_menu_options.h"
#include "libs/client/screens/main/c_menu_quit.h"
#include "libs/client/screens/online/c_menu_online_comfirm.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/online/c_menu_online_message.h"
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

std::unique_ptr<c_ctrl_window> make_menu_screen(menu_screen_id id, c_menu_state&)
{
    switch (id)
    {
    case MENU_QUIT:
        return std::make_unique<c_menu_quit>();
    case MENU_OPTIONS:
        return std::make_unique<c_menu_options>();
    case MENU_FRIENDS:
        return std::make_unique<c_menu_friends>();
    case MENU_WORLD_REQUEST:
        return std::make_unique<c_menu_world_request>();
    case MENU_WORLD_SELECT:
        return std::make_unique<c_menu_world_select>();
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
    case MENU_ONLINE_MESSAGE:
        return std::make_unique<c_menu_online_message>();
    case MENU_ONLINE_COMFIRM:
        return std::make_unique<c_menu_online_comfirm>();
    case MENU_ONLINE_MAIN:
        return std::make_unique<c_menu_online_main>();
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
    case MENU_TRADE_COLLECTION:
        return std::make_unique<c_menu_trade_collection>();
    case MENU_TRADE_CARDINFO:
        return std::make_unique<c_menu_trade_cardinfo>();
    case MENU_TRADE_OFFER:
        return std::make_unique<c_menu_trade_offer>();
    case MENU_TRADE_MAIN:
        return std::make_unique<c_menu_trade_main>();
    case MENU_MAIN:
        return std::make_unique<c_menu_main>();
    default:
        return nullptr;
    }
}
