/*
 * Describes the club's buildable parts as data and carries one level upgrade through its steps,
 * from question to booked result. Each table entry ties a price-list name, a request number, a
 * dialog kind and a top level to the account field that holds the current level, so the functions
 * need no case per building. An upgrade runs in order: ask, send, then apply once the server has
 * built the level. The expand dialog carries the chosen payment, card and price between these
 * steps, so it must not be set up anew before the result is applied.
 */
#include "libs/client/screens/club/club_building_upgrade.h"

#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/club/c_menu_online_expand.h"
#include "libs/client/screens/club/club_screen_requests.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/sound_manager/c_sound_manager.h"
#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
const int UPGRADE_REQUEST = 4000;
// Despite the name, this also caps the food, fan shop and tribune entries; only the player places
// have their own limit of 44.
const int STAFF_MOST = 3;
const int GOOD_NEWS_SOUND = 8;
} // namespace

// The first field is the key for the price lookup and the second goes out as bid in the request,
// so neither can be changed as if it were mere display text or order.
const club_building CLUB_PLAYER_PLACES = {"PLAYER", 0, c_menu_online_expand::KIND_PLAYER, 44, &c_account_data::pmax};
const club_building CLUB_DOCTOR_PLACES = {"DOCTOR", 1, c_menu_online_expand::KIND_DOCTOR, STAFF_MOST,
                                          &c_account_data::dmax};
const club_building CLUB_TRAINER_PLACES = {"TRAINER", 2, c_menu_online_expand::KIND_TRAINER, STAFF_MOST,
                                           &c_account_data::tmax};
const club_building CLUB_COACH_PLACES = {"COACH", 3, c_menu_online_expand::KIND_COACH, STAFF_MOST,
                                         &c_account_data::cmax};
const club_building CLUB_FOODDRINKS = {"FOODDRINKS", 4, c_menu_online_expand::KIND_FOODDRINKS, STAFF_MOST,
                                       &c_account_data::fdmax};
const club_building CLUB_FANSHOP = {"FANSHOP", 5, c_menu_online_expand::KIND_FANSHOP, STAFF_MOST,
                                    &c_account_data::fmax};
const club_building CLUB_TRIBUNE_W = {"TRIB_W", 6, c_menu_online_expand::KIND_TRIBUNE_W, STAFF_MOST,
                                      &c_account_data::wtrib};
const club_building CLUB_TRIBUNE_O = {"TRIB_O", 7, c_menu_online_expand::KIND_TRIBUNE_O, STAFF_MOST,
                                      &c_account_data::otrib};
const club_building CLUB_TRIBUNE_Z = {"TRIB_Z", 8, c_menu_online_expand::KIND_TRIBUNE_Z, STAFF_MOST,
                                      &c_account_data::ztrib};
const club_building CLUB_TRIBUNE_N = {"TRIB_N", 9, c_menu_online_expand::KIND_TRIBUNE_N, STAFF_MOST,
                                      &c_account_data::ntrib};

int building_level(const c_account_data& club, const club_building& building)
{
    // Reads through the member pointer: for CLUB_DOCTOR_PLACES this is club.dmax.
    return club.*building.level;
}

int next_level_price(const c_settings_manager& settings, const club_building& building)
{
    // Prices are looked up by the level to be reached: a building at level 1 asks for the price of
    // level 2. Nothing stops at the top level here, so a building at 3 of 3 asks for level 4.
    return settings.m_database.GetSlotPrice(building.name, building_level(settings.m_own_club, building) + 1);
}

QNVString building_upgrade_text(int payment, int card_id, int bid, int version, const QNVString& name,
                                const QNVString& password, int price)
{
    // The tail brings its own leading semicolon, so the parts before it must end without one.
    // Paying credits with version 7, bid 1 and price 500 gives cid=0;version=7;bid=1, then name
    // and pwd, then price=500 and a closing semicolon.
    const QNVString tail = ";name=" + name + ";pwd=" + password + ";price=" + QNVString::FromInt(price) + ";";
    if (payment == c_menu_online_expand::PAY_CREDITS)
        return "cid=0;version=" + QNVString::FromInt(version) + ";bid=" + QNVString::FromInt(bid) + tail;
    if (payment == c_menu_online_expand::PAY_CARD)
        return "version=" + QNVString::FromInt(version) + ";bid=" + QNVString::FromInt(bid) +
               ";cid=" + QNVString::FromInt(card_id) + tail;
    // An empty text means no known payment was chosen; send_building_upgrade takes it as the
    // signal not to send.
    return QNVString();
}

bool ask_building_upgrade(c_ctrl_window& screen, c_menu_state& state, const club_building& building,
                          const QNVString& part_name)
{
    auto* dialog = state.screen<c_menu_online_expand>(MENU_ONLINE_EXPAND);
    c_settings_manager* settings = state.get_settings();
    // Refuses while another modal window is up, before the shared dialog's texts and price are
    // touched.
    if (!dialog || !settings || c_ctrl_window::get_modal_window())
        return false;
    QNVString body = screen.get_window_text("msg_add_body_upgrade");
    if (!part_name.IsEmpty())
        body.Replace("#partname", part_name);
    dialog->set_texts(screen.get_window_text("msg_add_header_upgrade"), body);
    dialog->setup(building.expand_kind, next_level_price(*settings, building));
    show_club_dialog(screen, state, *dialog);
    return true;
}

bool send_building_upgrade(c_ctrl_window& screen, c_menu_state& state, const club_building& building,
                           club_server server)
{
    auto* dialog = state.screen<c_menu_online_expand>(MENU_ONLINE_EXPAND);
    c_settings_manager* settings = state.get_settings();
    if (!dialog || !settings)
        return false;
    const BuildCardDef* card = dialog->get_card();
    const QNVString text = building_upgrade_text(dialog->get_payment(), card ? card->ID : 0, building.bid,
                                                 settings->m_installed_version, settings->m_own_club.account_name,
                                                 settings->m_own_club.password, next_level_price(*settings, building));
    // The card has to be checked separately, because a missing one is written as cid 0 and the
    // text is then not empty.
    if (text.IsEmpty() || (dialog->get_payment() == c_menu_online_expand::PAY_CARD && !card))
        return false;
    return send_club_request(screen, state, UPGRADE_REQUEST, text, "rqs_add_header_upgrade", "rqs_add_action_upgrade",
                             server);
}

void apply_building_upgrade(c_menu_state& state, const club_building& building)
{
    auto* dialog = state.screen<c_menu_online_expand>(MENU_ONLINE_EXPAND);
    c_settings_manager* settings = state.get_settings();
    // At the top level nothing is raised or paid, which keeps the level from passing the
    // building's limit.
    if (dialog && settings && building_level(settings->m_own_club, building) < building.most)
    {
        // The server has built the level: it rises whatever the record still shows of the
        // payment (the card may have left the owned list since the dialog offered it).
        c_account_data& club = settings->m_own_club;
        const BuildCardDef* card = dialog->get_card();
        club.*building.level += 1;
        // The price comes from the dialog because the level has already risen: next_level_price
        // would now give the cost of the level after the one just built.
        if (dialog->get_payment() == c_menu_online_expand::PAY_CREDITS)
            club.spend_credits(dialog->get_price());
        else if (dialog->get_payment() == c_menu_online_expand::PAY_CARD && card)
        {
            // One copy of the card moves from the owned buildings to those in use; the two lines
            // belong together.
            club.cards[c_account_data::kBuilding].remove_one(card->ID);
            club.cards[c_account_data::kBuildingsInUse].add(card->ID, 1);
        }
    }
    // Played even if the block above booked nothing.
    if (c_sound_manager* sounds = state.get_sound_manager())
        sounds->play(GOOD_NEWS_SOUND);
}

void show_building_texts(c_ctrl_window& screen, c_ctrl_textbox* text, c_control* earning,
                         const club_building& building, int earning_power)
{
    c_settings_manager* settings = screen.get_settings();
    if (!settings || !text)
        return;
    const int level = building_level(settings->m_own_club, building);
    // Only an exact match with the top level picks the second text: 2 of 3 shows info_building_1,
    // 3 of 3 shows info_building_2.
    QNVString shown = screen.get_window_text(level != building.most ? "info_building_1" : "info_building_2");
    // The #maxentries placeholder receives the current level, while the limit goes into
    // #maxbuilding.
    shown.Replace("#maxentries", QNVString::FromInt(level));
    shown.Replace("#maxbuilding", QNVString::FromInt(building.most));
    shown.Replace("#price", QNVString::FromInt(next_level_price(*settings, building)));
    text->set_text(shown, 0, 0);
    set_signed_value(earning, earning_power);
    set_ratio_text(earning, level, building.most);
}
