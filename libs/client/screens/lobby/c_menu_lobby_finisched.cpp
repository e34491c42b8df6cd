/*
 * Works out how an event ended for the user and shows it as a message, a ticket sign and a prize.
 * While the dialog is being prepared, show_result finds the user's own entry in the client's
 * player list and hands it to the tournament or the competition branch. The branch picks a message
 * key, lets show_prize fill or hide the prize area, then completes the placeholders. The event
 * model is read once at that point and not followed afterwards.
 */
#include "libs/client/screens/lobby/c_menu_lobby_finisched.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"
#include "libs/client/screens/lobby/lobby_prize_display.h"
#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/lobby/model/LobbyPlayerStatus.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    SHADE = 109,
    PRIZE_AREA = 110,
    TICKET_SIGN = 111,
    PICTURE = 112,
    AMOUNT = 113,
    HEADER = 120,
    PLAYER_LAYOUT = 300,
    TEXT_LAYOUT = 400,
    BONUS_LAYOUT = 500,
    POINTS_LAYOUT = 600
};
const float SHADE_WITHOUT_PRIZE = 0.19f;
const float SHADE_WITH_PRIZE = 0.0f;

c_ctrl_text* text_in(c_control* layout, int id)
{
    // Null when the layout is missing, has no such control, or has one of another type; show_text
    // accepts that and does nothing.
    return layout ? dynamic_cast<c_ctrl_text*>(layout->find_control(id, false)) : nullptr;
}

void show_text(c_ctrl_text* text, const QNVString& value)
{
    if (text)
        text->set_text(value);
}

bool same_name(const QNVString& a, const QNVString& b)
{
    // Upper and lower case do not count: "Rovers" and "ROVERS" are the same club.
    return a.ToLower() == b.ToLower();
}

// A message of the end: the final status of a club out of the event.
bool knocked_out(int status)
{
    // The range relies on the order of the status values: a new one placed between kStatusInRound
    // and kStatusLost would count as knocked out too.
    return (status >= kStatusInRound && status <= kStatusLost) || status == kStatusCancelled ||
           status == kStatusGameFailed;
}
} // namespace

c_menu_lobby_finisched::c_menu_lobby_finisched()
    : c_menu_lobby_timed_dialog("lobby_finisched", COUNTDOWN_SECONDS)
{
}

bool c_menu_lobby_finisched::bind_timed()
{
    // One missing control fails the whole binding, which is why the code below uses these members
    // without testing them for null.
    return bind(m_shade, SHADE) && bind(m_prize_area, PRIZE_AREA) &&
           bind(m_ticket_sign, TICKET_SIGN) && bind(m_picture, PICTURE) && bind(m_amount, AMOUNT) &&
           bind(m_header, HEADER) && bind(m_player_layout, PLAYER_LAYOUT) && bind(m_text_layout, TEXT_LAYOUT) &&
           bind(m_bonus_layout, BONUS_LAYOUT) && bind(m_points_layout, POINTS_LAYOUT);
}

void c_menu_lobby_finisched::prepare()
{
    // Removes the count an earlier showing may have left, since this runs before the panel slides
    // in.
    countdown_text()->set_text("");
    show_result();
}

// ---- the outcome

void c_menu_lobby_finisched::show_result()
{
    // Cleared before the checks, so that an early return does not leave the key of an earlier
    // outcome.
    m_message_key = QNVString();
    c_network_client_lobby* client = lobby();
    const c_settings_manager* settings = get_settings();
    LobbyPlayerList* players = client ? client->get_players() : nullptr;
    if (!is_loaded() || !players || !settings)
        return;
    const QNVString own_name = settings->m_own_club.account_name;
    const LobbyPlayer* own = players->Find(own_name);
    if (!own)
        return;
    // Only the tournament branch switches the sign on, so it has to be off before a competition
    // result is shown.
    m_ticket_sign->set_visible(false);
    switch (client->get_lobby_kind())
    {
    case c_network_client_lobby::kTournament:
        show_tournament_result(own_name, *own);
        break;
    case c_network_client_lobby::kCompetition:
        show_competition_result(own_name, *own);
        break;
    default:
        break;
    }
}

// For the winner, the message depends on whether the prize type is non-zero, whether there is a
// ticket text and whether prize_won is set. With a non-zero type, a ticket and prize_won set, the
// key is "tournament_winner_price&ticket" and both sign and prize appear; with prize_won at 0 it
// is "tournament_winner_noprice&ticket" and neither does.
void c_menu_lobby_finisched::show_tournament_result(const QNVString& own_name, const LobbyPlayer& own)
{
    // show_result has already found the client and the settings, so neither is tested again here.
    c_network_client_lobby& client = *lobby();
    const LobbyTournament& tournament = client.tournament;
    const bool won = tournament.prize_won != 0;
    const int type = tournament.prize_type;
    const int value = tournament.prize;
    const QNVString ticket = client.get_lobby_text();
    m_header->set_text(get_window_text("tournament_header"));
    const char* key = nullptr;
    bool ticket_shown = false;
    if (same_name(tournament.winner, own_name))
    {
        if (type == 0 && ticket.IsEmpty())
        {
            // Neither prize nor ticket was set, so prize_won plays no part in this case.
            key = "tournament_winner";
            show_prize(false, type, value);
        }
        else if (won && type != 0)
        {
            key = ticket.IsEmpty() ? "tournament_winner_price" : "tournament_winner_price&ticket";
            ticket_shown = !ticket.IsEmpty();
            show_prize(true, type, value);
        }
        else if (won)
        {
            // The type is 0 here and a ticket must exist, because type 0 without a ticket was
            // taken by the first case.
            key = "tournament_winner_ticket";
            ticket_shown = true;
            show_prize(false, 0, value);
        }
        else if (type != 0)
        {
            key = ticket.IsEmpty() ? "tournament_winner_noprice" : "tournament_winner_noprice&ticket";
            show_prize(false, type, value);
        }
        else
        {
            // What remains is a ticket as the only prize, with prize_won at 0.
            key = "tournament_winner_noticket";
            show_prize(false, type, value);
        }
    }
    else
    {
        // Another club won, or nobody did. The prize area stays hidden, and a status that is not a
        // knocked-out one leaves the key null, so no outcome text is chosen.
        show_prize(false, type, value);
        if (knocked_out(own.tournament.previous_status))
            key = tournament.winner.IsEmpty() ? "tournament_result_nowinner" : "tournament_result_winner";
    }
    m_ticket_sign->set_visible(ticket_shown);
    QNVString text = key ? get_window_text(key) : QNVString();
    if (key)
        m_message_key = key;
    // The log-off text is added to whatever was chosen, even to an empty text; values other than 1
    // and 2 add nothing.
    const int logout = client.get_challenge()->logged_out;
    if (logout == 1)
        text += get_window_text("logoff_winner");
    else if (logout == 2)
        text += get_window_text("logoff_loser");
    // Replacing comes after the log-off text is added, so placeholders in that part are filled as
    // well.
    text.Replace("#winner", tournament.winner);
    text.Replace("#round", own.tournament.round_label);
    text.Replace("#number", QNVString::FromInt(client.get_price_minimum()));
    const c_ticket_list& tickets = get_settings()->m_ticket_list;
    const c_ticket_record* record = tickets.get(tickets.find_by_name(ticket));
    // A ticket name without a record shows as "ERROR", but only where the text has the
    // placeholder.
    text.Replace("#ticket", record ? record->display_text : QNVString("ERROR"));
    show_message(text);
}

// Same plan as for the tournament, without tickets: the winner's message depends on type and
// prize_won, another club's on its status, its place and whether a winner is known.
void c_menu_lobby_finisched::show_competition_result(const QNVString& own_name, const LobbyPlayer& own)
{
    c_network_client_lobby& client = *lobby();
    const LobbyCompetition& competition = client.competition;
    const bool won = competition.prize_won != 0;
    const int type = competition.prize_type;
    const int value = competition.prize;
    m_header->set_text(get_window_text("competition_header"));
    const char* key = nullptr;
    const int place = own.competition.position;
    if (same_name(competition.winner, own_name))
    {
        if (type == 0)
        {
            key = "competition_winner";
            show_prize(false, 0, value);
        }
        else if (won)
        {
            key = "competition_winner_price";
            show_prize(true, type, value);
        }
        else
        {
            key = "competition_winner_noprice";
            show_prize(false, type, value);
        }
    }
    else
    {
        show_prize(false, type, value);
        const int status = own.competition.previous_status;
        // One unbroken span, again dependent on the order of the status values; unlike
        // knocked_out, it takes in whatever lies between kStatusLost and kStatusGameFailed.
        if (status >= kStatusInRound && status <= kStatusGameFailed)
        {
            // A place of -1 means none. Place 4 with a known winner gives
            // "competition_result_winner"; -1 with no winner gives "competition_result_noplace".
            if (competition.winner.IsEmpty())
                key = place == -1 ? "competition_result_noplace" : "competition_result_nowinner";
            else
                key = place == -1 ? "competition_result_noplace_winner" : "competition_result_winner";
        }
    }
    QNVString text = key ? get_window_text(key) : QNVString();
    if (key)
        m_message_key = key;
    // Here any non-zero value adds the same text, where the tournament tells 1 from 2.
    if (client.get_challenge()->logged_out != 0)
        text += get_window_text("logoff_comp");
    text.Replace("#winner", competition.winner);
    text.Replace("#number", QNVString::FromInt(client.get_price_minimum()));
    text.Replace("#place", get_place_text(get_settings()->m_main_texts, place));
    show_message(text);
}

void c_menu_lobby_finisched::show_message(QNVString text)
{
    m_message->set_text(text, LOBBY_STYLE_PLAIN, 0);
    // Styled after the text is set: the message is plain and only its first line stands out.
    m_message->set_line_style(0, LOBBY_STYLE_NOTICE);
}

// ---- the prize

void c_menu_lobby_finisched::show_layout(c_control* layout)
{
    c_control* layouts[] = {m_player_layout, m_text_layout, m_bonus_layout, m_points_layout};
    // The four layouts exclude each other, so showing one also hides what an earlier prize used.
    for (c_control* each : layouts)
        each->set_visible(each == layout);
}

// The meaning of value depends on type: for points and credits it is the amount itself, for other
// types it goes to lobby_prize_card to find the card. When shown is false both are ignored.
void c_menu_lobby_finisched::show_prize(bool shown, int type, int value)
{
    if (!shown)
    {
        m_prize_area->set_visible(false);
        m_shade->set_color(SHADE_WITHOUT_PRIZE);
        return;
    }
    m_prize_area->set_visible(true);
    m_shade->set_color(SHADE_WITH_PRIZE);
    if (type == LOBBY_PRIZE_POINTS || type == LOBBY_PRIZE_CREDITS)
    {
        const bool points = type == LOBBY_PRIZE_POINTS;
        show_layout(m_points_layout);
        m_picture->set_texture(load_texture(lobby_prize_picture(type)), 0, 0, -1, -1);
        m_amount->set_text(QNVString::FromInt(value));
        show_text(text_in(m_points_layout, 1),
                  QNVString::FromInt(value) + " " + get_window_text(points ? "pointheader" : "creditheader"));
        if (c_ctrl_memobox* info = dynamic_cast<c_ctrl_memobox*>(m_points_layout->find_control(2, false)))
            info->set_text(get_window_text(points ? "pointinfo" : "creditinfo"));
        return;
    }
    const c_settings_manager* settings = get_settings();
    const BasicCardDef* card = lobby_prize_card(settings ? &settings->m_database : nullptr, type, value);
    if (!card)
        return;
    // A card has no amount, so the number of an earlier points or credits prize is wiped.
    m_amount->set_text("");
    m_picture->set_texture(load_texture(lobby_card_picture(card)), 0, 0, -1, -1);
    // The card's class picks the layout: player, then bonus, and the plain text layout for the
    // rest.
    if (const PlayerCardDef* player = dynamic_cast<const PlayerCardDef*>(card))
    {
        show_layout(m_player_layout);
        set_position_colour(text_in(m_player_layout, 1), player, player->Name);
        show_text(text_in(m_player_layout, 2), player->GetLeagueName());
        set_position_colour(text_in(m_player_layout, 3), player, player->GetPositionName());
        // The order must match the child ids 10 to 15: Conditie goes to 10, Stealth to 15.
        const int values[6] = {player->Conditie, player->Snelheid,    player->Aanval,
                               player->Verdediging, player->Schot, player->Stealth};
        int sum = 0;
        for (int i = 0; i < 6; ++i)
        {
            sum += values[i];
            set_child_number(m_player_layout->find_control(10 + i, false), values[i]);
        }
        // The stars show the average of the six values: 60, 70, 80, 50, 40 and 60 add up to 360
        // and give 60.
        set_star_icons(m_player_layout->find_control(4, false), static_cast<float>(sum) * (1.0f / 6.0f));
        return;
    }
    if (const BonusCardDef* bonus = dynamic_cast<const BonusCardDef*>(card))
    {
        show_layout(m_bonus_layout);
        show_text(text_in(m_bonus_layout, 1), bonus->Name);
        // Same order as the player's values, so ids 10 to 15 stand for the same attributes in both
        // layouts.
        const int values[6] = {bonus->BonusConditie, bonus->BonusSnelheid, bonus->BonusAanval,
                               bonus->BonusVerdediging, bonus->BonusSchot, bonus->BonusStealth};
        for (int i = 0; i < 6; ++i)
            set_attribute_texts(m_bonus_layout->find_control(10 + i, false), values[i]);
        return;
    }
    show_layout(m_text_layout);
    show_text(text_in(m_text_layout, 1), card->Name);
    if (c_ctrl_memobox* memo = dynamic_cast<c_ctrl_memobox*>(m_text_layout->find_control(2, false)))
        memo->set_text(lobby_card_text(card));
}
