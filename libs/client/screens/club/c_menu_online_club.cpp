/*
 * Shows the own club's league, scores, statistics and shirt, together with tabs for the squad and
 * the rankings. open fills these from the club record and picks a tab; from then on update polls
 * the search results of the friends client and redraws the ranking in view once its ready flag is
 * set. The lists are given a count and have their rows written in on_fill_row. A chosen shirt goes
 * straight into the club record while m_saved_shirt keeps the earlier one: may_close sends a save
 * when they differ, and on_modal_result accepts the new shirt or puts the old one back.
 */
#include "libs/client/screens/club/c_menu_online_club.h"

#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_model.h"
#include "libs/client/menus/c_ctrl_selectionbox.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_trackbar.h"
#include "libs/client/network/c_network_client_friends.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/club/club_screen_requests.h"
#include "libs/client/screens/common/tab_choice.h"
#include "libs/client/screens/common/tab_underline.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/lobby/c_ranking_list.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    FIRST_TAB = 125,
    LINE_LEFT = 122,
    LINE_RIGHT = 121,
    SHIRT_MODEL = 141,
    SHIRT_BOX = 142,
    SHIRT_ICON = 403,
    CLUB_NAME = 144,
    RANK_ICONS = 405,
    LEAGUE = 404,
    SCORES = 401,
    NO_SCORES = 402,
    STATISTICS = 500,
    SQUAD_LIST = 140,
    OWN_POSITION = 143,
    RIGHT_END = 785
};
// Indexed by tab, like the tables below, so a new tab needs an entry in each of them.
const int PAGES[c_menu_online_club::TAB_COUNT] = {130, 150, 170};
// The ranking tabs' status panel, list panel, status text and list (tab 0 has none); the
// search kind each asks.
const int STATUS[c_menu_online_club::TAB_COUNT] = {0, 151, 171};
const int LIST_PANELS[c_menu_online_club::TAB_COUNT] = {0, 152, 172};
const int STATUS_TEXTS[c_menu_online_club::TAB_COUNT] = {0, 162, 182};
const int RANKING_LISTS[c_menu_online_club::TAB_COUNT] = {0, 160, 180};
const int SEARCH_KINDS[c_menu_online_club::TAB_COUNT] = {-1, 0, 2};
const NiColorA OWN_ROW(1.0f, 0.99f, 0.46f, 1.0f);
const NiColorA OTHER_ROW(1.0f, 0.996f, 0.996f, 1.0f);

// Passes false where find_child passes true to search at any depth. The score panel, the
// statistics and the row cells reuse small ids such as 1 and 2, so a lookup has to start at the
// right parent. Null for a missing parent, a missing child or one of another kind.
template <class Control>
Control* child(c_control* parent, int id)
{
    return parent ? dynamic_cast<Control*>(parent->find_control(id, false)) : nullptr;
}

// A null control or one that is not a text is passed over, so callers can hand in the result of a
// lookup unchecked.
void set_text(c_control* control, const QNVString& text)
{
    if (c_ctrl_text* shown = dynamic_cast<c_ctrl_text*>(control))
        shown->set_text(text);
}
} // namespace

c_menu_online_club::c_menu_online_club()
    : c_menu_screen("online_club")
{
}

// One missing control fails the whole binding, which is why later code uses the bound members
// without null checks once the screen is loaded.
bool c_menu_online_club::bind_controls()
{
    for (int tab = 0; tab < TAB_COUNT; ++tab)
        if (!bind(m_tabs[tab], FIRST_TAB + tab) || !bind(m_pages[tab], PAGES[tab]))
            return false;
    if (!bind(m_line_left, LINE_LEFT) || !bind(m_line_right, LINE_RIGHT) || !bind(m_shirt_model, SHIRT_MODEL) ||
        !bind(m_shirts, SHIRT_BOX) || !bind(m_shirt_icon, SHIRT_ICON) || !bind(m_club_name, CLUB_NAME) ||
        !bind(m_rank_icons, RANK_ICONS) || !bind(m_league, LEAGUE) || !bind(m_scores, SCORES) ||
        !bind(m_no_scores, NO_SCORES) || !bind(m_statistics, STATISTICS) || !bind(m_squad, SQUAD_LIST))
        return false;
    for (int tab = TAB_RANKING; tab < TAB_COUNT; ++tab)
    {
        if (!bind(m_status[tab], STATUS[tab]) || !bind(m_list_panels[tab], LIST_PANELS[tab]) ||
            !bind(m_status_texts[tab], STATUS_TEXTS[tab]) || !bind(m_rankings[tab], RANKING_LISTS[tab]))
            return false;
        // The own position line belongs to the first ranking tab; the other one has none.
        if (tab == TAB_RANKING && !bind(m_own_position, OWN_POSITION))
            return false;
    }
    // All pages start hidden, because select_tab hides just the page it leaves and shows the one
    // it enters.
    for (c_control* page : m_pages)
        page->set_visible(false);
    return true;
}

// Forgets the tab, so the next open starts at the ranking. Without this call open returns to the
// tab that was last in view.
void c_menu_online_club::reset_view()
{
    if (!is_loaded())
        return;
    m_tab = -1;
    for (int tab = 0; tab < TAB_COUNT; ++tab)
    {
        m_pages[tab]->set_visible(false);
        m_tabs[tab]->set_selected(false);
    }
}

// With no settings the count is 0, and set_shirt then refuses every index.
int c_menu_online_club::shirt_count() const
{
    c_settings_manager* settings = get_settings();
    return settings ? settings->m_database.GetShirtCount() : 0;
}

// ---- opening

void c_menu_online_club::open()
{
    c_settings_manager* settings = get_settings();
    if (!is_initialized() || !is_loaded() || !settings)
        return;
    c_account_data& club = settings->m_own_club;
    // Taken before fill_shirt_box, which may correct the shirt. A record with shirt 9 where there
    // are five shirts gives a saved 9 and a current 0, so may_close sees a change and sends it.
    m_saved_shirt = club.shirt;
    // The squad rows are read by their place in the view by value, so the views are sorted before
    // select_tab can fill that list.
    club.squad.sort_views();
    select_tab(m_tab == -1 ? TAB_RANKING : m_tab);
    show_club_header();
    show_statistics();
    fill_shirt_box();
    set_text(m_club_name, club.account_name);
    c_menu_screen::open();
}

void c_menu_online_club::close(bool animate)
{
    if (is_initialized())
        c_menu_screen::close(animate);
}

// Both rankings are polled, but update_ranking_tab lets through just the one whose tab is in view.
// The other keeps its ready flag until its own tab is chosen.
void c_menu_online_club::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    update_ranking_tab(TAB_RANKING, false);
    update_ranking_tab(TAB_TOP, false);
}

// ---- tabs

void c_menu_online_club::select_tab(int tab)
{
    if (!is_loaded())
        return;
    // The old tab is put away first, also when it is the one chosen again; the lines below then
    // show it anew.
    if (m_tab >= 0 && m_tab < TAB_COUNT)
    {
        m_tabs[m_tab]->set_selected(false);
        m_pages[m_tab]->set_visible(false);
    }
    // Set before the tab is filled, since update_ranking_tab does nothing for a tab that is not
    // the current one. An index out of range is kept too and leaves no page shown.
    m_tab = tab;
    if (tab < 0 || tab >= TAB_COUNT)
        return;
    c_ctrl_tabbutton* button = m_tabs[tab];
    button->set_selected(true);
    // The page is made visible before its list is filled, because a list fills its rows only while
    // it is shown.
    m_pages[tab]->set_visible(true);
    if (tab == TAB_SQUAD)
        fill_squad_list();
    else
        update_ranking_tab(tab, true);
    place_tab_underline(m_line_left, m_line_right, button, RIGHT_END);
}

// Choosing the tab always goes back to the first row; the squad's earlier selection is not kept.
void c_menu_online_club::fill_squad_list()
{
    c_settings_manager* settings = get_settings();
    if (!settings)
        return;
    m_squad->clear(false);
    m_squad->set_count(settings->m_own_club.squad.count());
    m_squad->select_and_show(0, true, true);
}

c_ranking_list* c_menu_online_club::ranking(int tab) const
{
    c_menu_state* state = menu_state();
    // The range check also keeps the squad's search kind of -1 away from the friends client.
    if (!state || tab < TAB_RANKING || tab >= TAB_COUNT)
        return nullptr;
    return state->get_friends_client().get_search_result(SEARCH_KINDS[tab]);
}

// Forced, it draws the current state at once, as when a tab is chosen; otherwise it waits until
// the result is marked ready. The flag is cleared at the end, so that update does not rebuild the
// list and reset its selection on each call.
void c_menu_online_club::update_ranking_tab(int tab, bool forced)
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    c_ranking_list* result = ranking(tab);
    if (!is_loaded() || !state || !settings || !result || (!result->ready && !forced))
        return;
    if (tab != m_tab)
        return;
    const c_account_data& club = settings->m_own_club;
    const bool filled = result->state == c_ranking_list::kFilled;
    // Below the filled state the status text takes the place of the list. A state outside this
    // range leaves both panels as they are.
    if (result->state >= c_ranking_list::kNothing && result->state <= c_ranking_list::kFilled)
    {
        // The list fills its rows only while it is shown.
        m_status[tab]->set_visible(!filled);
        m_list_panels[tab]->set_visible(filled);
    }
    switch (result->state)
    {
    // The search goes out when the tab is first needed, with the club's name and rank. If it
    // cannot be sent the text says so, and choosing the tab again tries once more while the state
    // is still kNothing.
    case c_ranking_list::kNothing:
    {
        const bool sent = state->get_friends_client().search(SEARCH_KINDS[tab], club.account_name, club.rank);
        set_text(m_status_texts[tab], get_window_text(sent ? "statsreq" : "statsnon"));
        break;
    }
    case c_ranking_list::kRequested:
        set_text(m_status_texts[tab], get_window_text("statsreq"));
        break;
    case c_ranking_list::kTimedOut:
    case c_ranking_list::kFailed:
        set_text(m_status_texts[tab], get_window_text("statserr"));
        break;
    case c_ranking_list::kFilled:
    {
        c_ctrl_listview* list = m_rankings[tab];
        list->clear(false);
        list->set_count(result->count());
        // The list opens on the own club's row, or on the first row when the club is not in the
        // result.
        const int own = result->find_by_name(club.account_name);
        list->select_and_show(own < 0 ? 0 : own, true, true);
        if (tab == TAB_RANKING)
            show_own_position();
        break;
    }
    default:
        break;
    }
    result->ready = 0;
}

void c_menu_online_club::show_own_position()
{
    c_settings_manager* settings = get_settings();
    c_ranking_list* result = ranking(TAB_RANKING);
    if (!settings || !result)
        return;
    // The name lookup goes straight into get_entry; when that gives no entry, the position line
    // keeps its text.
    const c_ranking_entry* entry = result->get_entry(result->find_by_name(settings->m_own_club.account_name));
    if (!entry)
        return;
    QNVString text = get_window_text("rnkpos");
    // The entry's position is used, not its row, so the place is right even when the result does
    // not start at the first place.
    text.Replace("#pos", get_place_text(settings->m_main_texts, entry->position));
    set_text(m_own_position, text);
}

// ---- the club's figures

void c_menu_online_club::show_club_header()
{
    c_settings_manager* settings = get_settings();
    if (!is_loaded() || !settings)
        return;
    const c_account_data& club = settings->m_own_club;
    set_rank_icons(m_rank_icons, club.rank);
    set_text(child<c_control>(m_league, 0), settings->m_database.GetLeagueName(club.rank, club.ecrdcnt));
    // Both kinds of score need a total other than 0; if either is 0, the panel for no scores takes
    // the place of both bars.
    const bool scores = club.ntscore != 0 && club.ncscore != 0;
    m_scores->set_visible(scores);
    m_no_scores->set_visible(!scores);
    if (!scores)
        return;
    // Children 1 and 2 are the bar and text of the competition score, 3 and 4 those of the
    // tournament score. A cscore of 12 with an ncscore of 20 reads "( 12 / 20 )".
    set_percentage_bar(child<c_ctrl_trackbar>(m_scores, 1), club.cscore, club.ncscore);
    set_text(child<c_control>(m_scores, 2),
             "( " + QNVString::FromInt(club.cscore) + " / " + QNVString::FromInt(club.ncscore) + " )");
    set_percentage_bar(child<c_ctrl_trackbar>(m_scores, 3), club.tscore, club.ntscore);
    set_text(child<c_control>(m_scores, 4),
             "( " + QNVString::FromInt(club.tscore) + " / " + QNVString::FromInt(club.ntscore) + " )");
}

// A value of 0 is shown as the no-value text instead of a digit; the gender picks that text's form
// to suit the label.
void c_menu_online_club::set_value_text(int child_id, int value, const char* gender)
{
    c_settings_manager* settings = get_settings();
    c_control* shown = child<c_control>(m_statistics, child_id);
    if (!shown || !settings)
        return;
    set_text(shown, value != 0 ? QNVString::FromInt(value) : settings->m_main_texts.GetText("prop_novalue", gender));
}

void c_menu_online_club::show_statistics()
{
    c_settings_manager* settings = get_settings();
    if (!is_loaded() || !settings)
        return;
    const c_account_data& club = settings->m_own_club;
    // The games played are not stored but summed: 10 won, 3 drawn and 5 lost show 18. Below, lost
    // is child 2 and drawn child 3, so the order differs from this sum.
    set_value_text(0, club.gmwon + club.gmdraw + club.gmlost, "male");
    set_value_text(1, club.gmwon, "male");
    set_value_text(2, club.gmlost, "male");
    set_value_text(3, club.gmdraw, "male");
    set_value_text(4, club.tmwon, "male");
    set_value_text(5, club.cpwon, "female");
}

// ---- shirts

void c_menu_online_club::fill_shirt_box()
{
    c_settings_manager* settings = get_settings();
    if (!settings)
        return;
    // Choices are added in database order, so a choice's index is the shirt's number; on_select
    // and set_shirt rely on that.
    m_shirts->clear_choices(false);
    for (int i = 0; i < shirt_count(); ++i)
        m_shirts->add_choice(settings->m_database.GetShirtName(i), false);
    c_account_data& club = settings->m_own_club;
    // A shirt number the database does not have becomes 0 in the record itself, not just on the
    // screen.
    if (club.shirt < 0 || club.shirt >= shirt_count())
        club.shirt = 0;
    set_shirt(club.shirt, true);
}

// Writes the record first, since show_shirt_icon reads the shirt from there. An index out of range
// changes nothing, neither record nor picture. With show false only the record changes.
void c_menu_online_club::set_shirt(int shirt, bool show)
{
    c_settings_manager* settings = get_settings();
    if (!settings || shirt < 0 || shirt >= shirt_count())
        return;
    settings->m_own_club.shirt = shirt;
    if (!show)
        return;
    m_shirt_model->set_mesh_texture(
        load_texture("data/game/graphics/shirts/" + settings->m_database.GetShirtTextureName(shirt, 0)));
    m_shirts->select_choice(shirt, false);
    show_shirt_icon();
}

void c_menu_online_club::show_shirt_icon()
{
    c_settings_manager* settings = get_settings();
    c_ctrl_image* icon = dynamic_cast<c_ctrl_image*>(m_shirt_icon);
    if (!is_loaded() || !settings || !icon)
        return;
    // The file name carries the shirt's number: shirt 3 loads icon_shirt_3.tga.
    icon->set_texture(load_texture("data/menus/graphics/icon_shirt_" + QNVString::FromInt(settings->m_own_club.shirt) +
                                   ".tga"),
                      0, 0, -1, -1);
}

// ---- input and rows

void c_menu_online_club::on_click(c_control* control)
{
    // A control that is not a tab button gives a negative index and is ignored.
    if (const int tab = tab_index(control, m_tabs); tab >= 0)
        select_tab(tab);
}

void c_menu_online_club::on_select(c_control* control)
{
    // The shirt is in the club record from this moment, before any save; a failed save has to put
    // it back.
    if (control && control == m_shirts && is_loaded())
        set_shirt(m_shirts->get_selected(), true);
}

void c_menu_online_club::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    if (!list || !row.cell)
        return;
    if (list == m_squad)
        fill_squad_row(row);
    else if (list == m_rankings[TAB_RANKING])
        fill_ranking_row(TAB_RANKING, row);
    else if (list == m_rankings[TAB_TOP])
        fill_ranking_row(TAB_TOP, row);
}

void c_menu_online_club::fill_squad_row(const ctrl_row_info& row)
{
    c_settings_manager* settings = get_settings();
    const c_squad_player* player = settings ? settings->m_own_club.squad.view_by_value_at(row.index) : nullptr;
    c_ctrl_text* name = child<c_ctrl_text>(row.cell, 0);
    c_ctrl_text* first = child<c_ctrl_text>(row.cell, 1);
    c_ctrl_text* second = child<c_ctrl_text>(row.cell, 2);
    // Nothing is written unless the player and all three texts are there, so a row is never left
    // half filled.
    if (!player || !name || !first || !second)
        return;
    set_position_colour(name, player->card, player->name);
    // The first figure is statistic2 and the second statistic1, so the columns run against the
    // fields' numbering.
    first->set_text(QNVString::FromInt(player->statistic2));
    second->set_text(QNVString::FromInt(player->statistic1));
    for (c_ctrl_text* part : {name, first, second})
        part->set_color(row.selected ? 1.0f : 0.8f);
}

void c_menu_online_club::fill_ranking_row(int tab, const ctrl_row_info& row)
{
    c_settings_manager* settings = get_settings();
    c_ranking_list* result = ranking(tab);
    const c_ranking_entry* entry = result ? result->get_entry(row.index) : nullptr;
    c_ctrl_text* position = child<c_ctrl_text>(row.cell, 0);
    c_ctrl_text* name = child<c_ctrl_text>(row.cell, 1);
    if (!entry || !settings || !position || !name)
        return;
    const c_account_data& club = settings->m_own_club;
    // Compared in upper case, so a difference in case alone does not hide the own club's row.
    const bool own = entry->name.ToUpper() == club.account_name.ToUpper();
    const float alpha = row.selected ? 1.0f : 0.8f;
    // The two rankings have different cells: child 2 is a bar in this one and a player's name in
    // the other. Each branch therefore looks up its own parts and checks them before writing.
    if (tab == TAB_RANKING)
    {
        c_control* ranks = child<c_control>(row.cell, 6);
        c_ctrl_trackbar* competition = child<c_ctrl_trackbar>(row.cell, 2);
        c_ctrl_trackbar* tournament = child<c_ctrl_trackbar>(row.cell, 4);
        if (!ranks || !competition || !tournament)
            return;
        position->set_text(QNVString::FromInt(entry->position));
        name->set_text(entry->name);
        set_rank_icons(ranks, entry->values[0]);
        set_percentage_bar(competition, entry->values[9], club.ncscore);
        set_percentage_bar(tournament, entry->values[10], club.ntscore);
        for (c_ctrl_text* text : {position, name})
            text->set_text_color(own ? OWN_ROW : OTHER_ROW);
        for (c_control* part : {static_cast<c_control*>(name), static_cast<c_control*>(position), ranks})
            part->set_color(alpha);
        return;
    }
    c_ctrl_text* player = child<c_ctrl_text>(row.cell, 2);
    c_ctrl_text* number = child<c_ctrl_text>(row.cell, 3);
    if (!player || !number)
        return;
    position->set_text(QNVString::FromInt(entry->position));
    name->set_text(entry->name);
    number->set_text(QNVString::FromInt(entry->player_value));
    // When the database does not know the card, the player's name is still shown, without a
    // position colour.
    if (const PlayerCardDef* card = settings->m_database.GetPlayerCard(entry->player_card))
        set_position_colour(player, card, entry->player_name);
    else
        player->set_text(entry->player_name);
    // The player's name is left out here so that this does not replace its position colour.
    for (c_ctrl_text* text : {name, position, number})
        text->set_text_color(own ? OWN_ROW : OTHER_ROW);
    for (c_ctrl_text* part : {name, position, player, number})
        part->set_color(alpha);
}

// ---- saving

QNVString c_menu_online_club::save_text() const
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    if (!state || !settings)
        return QNVString();
    const c_account_data& club = settings->m_own_club;
    // The shirt comes first, as "shirt=3;", followed by the pairs for the club's name, version and
    // password.
    return "shirt=" + QNVString::FromInt(club.shirt) + ";" + club_name_pair(*state) + club_version_pair(*state) +
           club_password_pair(*state);
}

// Compares values rather than noting a change: going from shirt 2 to 5 and back to 2 closes
// without a request. When a save is sent the answer is false and the screen stays until its
// result; when it cannot be sent the screen may close.
bool c_menu_online_club::may_close()
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    if (!state || !settings || settings->m_own_club.shirt == m_saved_shirt)
        return true;
    return !send_club_save(*this, *state, CLUB_ACCOUNT_SERVER, SAVE_REQUEST, save_text(), "header", "request");
}

void c_menu_online_club::on_modal_result(int result)
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    if (!state || !settings)
        return;
    if (result == 0)
    {
        // The new shirt becomes the one to compare with, so the next may_close finds no difference
        // and lets the screen go.
        m_saved_shirt = settings->m_own_club.shirt;
        auto* hub = state->screen<c_menu_online_main>(MENU_ONLINE_MAIN);
        // Input is given back here when there is no hub or the hub has a resume pending; otherwise
        // it is left as it is.
        if (!hub || hub->resume_pending())
            set_club_input(*state, true);
        return;
    }
    // Any other result undoes the choice in the record, the model, the box and the icon, which
    // also lets the next may_close pass without a save.
    set_shirt(m_saved_shirt, true);
    set_club_input(*state, true);
}
