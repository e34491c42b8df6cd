/*
 * Shows lobbies and events by tab, asks the server for the lobby list and leads the player from a
 * selected lobby to a connection. Each request, notice, question and connection is a modal dialog:
 * the screen notes its purpose in m_pending_action before showing it, and on_modal_result picks
 * the next step from that note. shade holds the main menu and the hub off in the meantime. The
 * lists and their sort modes live in the settings manager; the screen keeps the current tab and,
 * for each tab, the name of the lobby last selected, by which it finds the row again.
 */
#include "libs/client/screens/online/c_menu_online_lobbies.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_selectionbox.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/network/c_network_client_request.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/common/c_menu_request_wait.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"
#include "libs/client/screens/online/c_menu_online_comfirm.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/online/c_menu_online_message.h"
#include "libs/client/screens/online/c_menu_online_request.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/lobby/c_lobby_list.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/gamedata/settings/server_replies.h"

#include <cstdio>
#include <ctime>

namespace
{
enum
{
    ENTER = 155,
    REFRESH = 156,
    SORT = 157,
    CLUB_PANEL = 230,
    EVENT_PANEL = 240,
    EVENT_ICON = 241,
    EVENT_TICKET = 242,
    EVENT_TEXT = 243,
    RULE_LEFT = 250,
    RULE_RIGHT = 251,
    TOTAL = 252,
    SHIRT = 400,
    CLUB_TEXTS = 401
};
// Five buttons serve six tabs: the event lobbies and the events share the last one, which is why
// an index of 5 is mapped to button 4 throughout.
const int TAB_BUTTONS[5] = {150, 151, 152, 153, 154};
const int LIST_IDS[c_menu_online_lobbies::TAB_COUNT] = {173, 183, 193, 203, 213, 223};
const int CONTAINER_IDS[c_menu_online_lobbies::TAB_COUNT] = {170, 180, 190, 200, 210, 220};
// The lobby list of tabs 0 to 4.
const int TAB_LISTS[5] = {c_lobby_list::kCompetition, c_lobby_list::kTournament, c_lobby_list::kFreePlay,
                          c_lobby_list::kTrade, c_lobby_list::kEvents};
// The cells of a row each tab fills, one bit per id (1 to 6): a trade lobby's row has no
// second cell.
const int TAB_CELLS[c_menu_online_lobbies::TAB_COUNT] = {0x7e, 0x7e, 0x0e, 0x0a, 0x7e, 0x0e};
// Tests the bit whose number is the cell's id: 0x0e has bits 1, 2 and 3, so cells 1 to 3 are used,
// while 0x0a has only bits 1 and 3.
bool uses_cell(int tab, int id) { return (TAB_CELLS[tab] >> id & 1) != 0; }
const int LOBBY_LIST_REQUEST = 600;
const int OUT_OF_DATE = 12;
const int LOBBY_REFUSED = 104;
// These two are Windows Sockets error codes, compared with the lobby client's result detail; the
// two above are compared with result codes.
const int SOCKET_REFUSED = 10061;
const int SOCKET_TIMED_OUT = 10060;

QNVString hours_minutes(int seconds)
{
    // A time that has already passed reads 0:00. Otherwise the hours are not padded and leftover
    // seconds are dropped: 5430 becomes 1:30.
    if (seconds < 0)
        seconds = 0;
    return QNVString::FromInt(seconds / 3600) + ":" + QNVString::FromIntPadded(seconds / 60 % 60, 2);
}

void set_cell_text(c_control* cell, const QNVString& text, const NiColorA& color)
{
    // A cell that is null or not a text is skipped, so callers need no check of their own.
    if (c_ctrl_text* shown = dynamic_cast<c_ctrl_text*>(cell))
    {
        shown->set_text(text);
        shown->set_text_color(color);
    }
}

// Sort modes offered by a tab's sort choice, in the order of its items.
int sort_items(int tab, const int** modes)
{
    // The arrays are static because the caller keeps the pointer after the return. Each must have
    // the same order and length as its tab's row in SORT_KEYS, since a choice's position is the
    // index into both.
    static const int events_by_kind[] = {0, 5, 2, 3, 4};
    static const int free_play[] = {0, 3, 4};
    static const int trade[] = {0, 4};
    static const int event_lobbies[] = {0, 5, 3, 4};
    switch (tab)
    {
    case c_menu_online_lobbies::TAB_COMPETITIONS:
    case c_menu_online_lobbies::TAB_TOURNAMENTS:
        *modes = events_by_kind;
        return 5;
    case c_menu_online_lobbies::TAB_FREE_PLAY:
        *modes = free_play;
        return 3;
    case c_menu_online_lobbies::TAB_TRADE:
        *modes = trade;
        return 2;
    case c_menu_online_lobbies::TAB_EVENT_LOBBIES:
        *modes = event_lobbies;
        return 4;
    // The events tab and no tab at all offer nothing to sort by; the count of 0 keeps callers from
    // reading the null array.
    default:
        *modes = nullptr;
        return 0;
    }
}

// Captions for the modes of sort_items, item by item. A key's number need not be the mode: the
// second competition item is captioned lobbysort_6 but sets mode 5. Shorter rows end in null
// pointers, which the counts from sort_items keep out of use.
const char* const SORT_KEYS[c_menu_online_lobbies::TAB_COUNT][5] = {
    {"lobbysort_0", "lobbysort_6", "lobbysort_2", "lobbysort_3", "lobbysort_4"},
    {"lobbysort_0", "lobbysort_5", "lobbysort_2", "lobbysort_3", "lobbysort_4"},
    {"lobbysort_0", "lobbysort_3", "lobbysort_4"},
    {"lobbysort_0", "lobbysort_4"},
    {"lobbysort_0", "lobbysort_5", "lobbysort_3", "lobbysort_4"},
    {}};
} // namespace

c_menu_online_lobbies::c_menu_online_lobbies()
    : c_menu_screen("online_lobbies")
{
}

bool c_menu_online_lobbies::bind_controls()
{
    for (int i = 0; i < 5; ++i)
        if (!bind(m_tab_buttons[i], TAB_BUTTONS[i]))
            return false;
    // Each array is indexed by tab, so the ids in LIST_IDS and CONTAINER_IDS have to stay in tab
    // order.
    for (int tab = 0; tab < TAB_COUNT; ++tab)
        if (!bind(m_lists[tab], LIST_IDS[tab]) || !bind(m_containers[tab], CONTAINER_IDS[tab]))
            return false;
    if (!bind(m_rule_left, RULE_LEFT) || !bind(m_rule_right, RULE_RIGHT) || !bind(m_enter, ENTER) ||
        !bind(m_refresh, REFRESH) || !bind(m_sort, SORT) || !bind(m_total, TOTAL) || !bind(m_club_panel, CLUB_PANEL) ||
        !bind(m_shirt, SHIRT) || !bind(m_club_texts, CLUB_TEXTS) || !bind(m_event_panel, EVENT_PANEL) ||
        !bind(m_event_icon, EVENT_ICON) || !bind(m_event_ticket, EVENT_TICKET) || !bind(m_event_text, EVENT_TEXT))
        return false;
    m_event_text->set_style_color(1, SCREEN_ERROR_RED);
    m_event_text->set_style_color(2, SCREEN_SUCCESS_GREEN);
    // Only select_tab shows a container again, one at a time.
    for (c_control* container : m_containers)
        container->set_visible(false);
    // The total is filled in only with the statistics switch on, so it is hidden otherwise.
    m_total->set_visible(m_statistics);
    return true;
}

QNVString c_menu_online_lobbies::log_file_name(int year, int month, int day)
{
    // Year, month and day take two digits each, so each day gets a name of its own and the names
    // of one century sort by day.
    return QNVString::Format("log%02d%02d%02d.txt", (year - 2000) % 100, month % 100, day % 100);
}

c_menu_online_main* c_menu_online_lobbies::hub() const
{
    c_menu_state* state = menu_state();
    return state ? state->screen<c_menu_online_main>(MENU_ONLINE_MAIN) : nullptr;
}

void c_menu_online_lobbies::shade(bool on)
{
    c_menu_state* state = menu_state();
    c_ctrl_window* main = state ? state->get_screen(MENU_MAIN) : nullptr;
    c_menu_online_main* club = hub();
    // Each window is switched by itself, so a missing one does not stop the other. A chain of
    // notice, question and connection calls shade(true) at each step but shade(false) just once,
    // at its end.
    if (on)
    {
        if (main)
            main->disable_input();
        if (club)
            club->disable();
    }
    else
    {
        if (main)
            main->enable_input(0);
        if (club)
            club->enable();
    }
}

int c_menu_online_lobbies::list_of_tab(int tab) const
{
    // The events tab lists events and not lobbies, so it has no lobby list and gives -1.
    return tab >= 0 && tab < 5 ? TAB_LISTS[tab] : -1;
}

c_lobby_entry* c_menu_online_lobbies::entry_at(int tab, int index) const
{
    c_settings_manager* settings = get_settings();
    const int list = list_of_tab(tab);
    // The entry belongs to the settings' lists. Pointers to it must not be kept across a new
    // reply.
    return settings && list >= 0 ? settings->m_lobby_lists.get(list, index) : nullptr;
}

c_lobby_entry* c_menu_online_lobbies::get_selected_entry() const
{
    // Rows of the events tab are not lobbies, so a selection there yields no entry.
    if (m_current_tab < 0 || m_current_tab >= TAB_EVENTS)
        return nullptr;
    return entry_at(m_current_tab, m_lists[m_current_tab]->get_selected());
}

int c_menu_online_lobbies::tab_of_list(c_control* list) const
{
    for (int tab = 0; tab < TAB_COUNT; ++tab)
        if (list == m_lists[tab])
            return tab;
    return NO_TAB;
}

// ---- opening and closing

void c_menu_online_lobbies::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    c_settings_manager* settings = get_settings();
    const bool events = settings && settings->m_event_list.count() > 0;
    // The shared event button is offered only while there is at least one event.
    m_tab_buttons[4]->set_visible(events);
    // The tab from the last visit is kept. On the first opening the events come up if there are
    // some, otherwise free play. That first choice counts as a change, so select_tab already asks
    // for the list; when the tab is kept, on_opened asks.
    select_tab(m_current_tab != NO_TAB ? m_current_tab : (events ? TAB_EVENTS : TAB_FREE_PLAY), true);
    fill_club_panel();
    c_menu_screen::open();
}

void c_menu_online_lobbies::on_opened()
{
    // A wait dialog may already be up from select_tab; then no second request is needed.
    if (is_loaded() && !get_modal_window())
        request_lobby_list(true);
}

void c_menu_online_lobbies::close(bool animate)
{
    if (!is_initialized())
        return;
    // Only the display is reset. m_current_tab keeps its value so that open can bring the same tab
    // back.
    if (is_loaded() && m_current_tab != NO_TAB)
    {
        if (m_current_tab < 5)
            m_tab_buttons[m_current_tab]->set_selected(false);
        else
            m_tab_buttons[4]->set_selected(false);
        m_containers[m_current_tab]->set_visible(false);
    }
    c_menu_screen::close(animate);
}

void c_menu_online_lobbies::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    // The regular refresh belongs to the statistics switch and waits while a dialog is up, so it
    // cannot interrupt one.
    if (!m_statistics || !is_loaded() || get_modal_window())
        return;
    const float now = lobby_clock_seconds(*this);
    // -1 stands for no refresh so far, which makes the first one due at once.
    if (m_last_refresh == -1.0f || now - m_last_refresh > REFRESH_SECONDS)
    {
        // Set before the request, so the interval runs from one request to the next, however long
        // the reply takes or whether it fails.
        m_last_refresh = now;
        request_lobby_list(true);
    }
}

// ---- tabs

void c_menu_online_lobbies::select_tab(int tab, bool request)
{
    if (!is_loaded() || tab < 0 || tab >= TAB_COUNT)
        return;
    // The old tab is switched off before the new one is switched on. The order matters when both
    // use the last button, or when the tab is selected again: the other way round the button would
    // end up unselected.
    if (m_current_tab != NO_TAB)
    {
        m_tab_buttons[m_current_tab < 5 ? m_current_tab : 4]->set_selected(false);
        m_containers[m_current_tab]->set_visible(false);
    }
    c_ctrl_tabbutton* button = m_tab_buttons[tab < 5 ? tab : 4];
    button->set_selected(true);
    m_containers[tab]->set_visible(true);
    const ctrl_rect& tab_rect = button->get_screen_rect();
    const ctrl_rect& left_rect = m_rule_left->get_screen_rect();
    // The left line runs from its own left edge to 3 units past the tab's left edge: a tab at 200
    // and a line at 20 give a width of 183.
    m_rule_left->set_size(tab_rect.left - left_rect.left + 3, 3);
    const int x = button->get_x() + button->get_hit_rect().right;
    m_rule_right->set_position(x, m_rule_right->get_y());
    // The right line starts where the tab ends and runs to 786, so a tab ending at 300 leaves 486.
    m_rule_right->set_size(786 - x, 3);
    // Has to be worked out before m_current_tab takes the new value.
    const bool changed = tab != m_current_tab;
    m_current_tab = tab;
    // Selecting the same tab again only redraws it; asking anew is left to the refresh button and
    // to on_opened.
    if (changed && request)
        request_lobby_list(true);
    refresh_view();
}

void c_menu_online_lobbies::refresh_view()
{
    // The list comes first because update_buttons reads its selection to decide whether a lobby
    // can be entered.
    fill_list();
    fill_sort_choice();
    update_buttons();
    if (m_statistics)
    {
        c_settings_manager* settings = get_settings();
        const int total = settings ? settings->m_lobby_lists.total() : 0;
        m_total->set_text(QNVString::FromInt(total));
        // One log line is written for each redraw through this method, so changing the tab adds a
        // line as well as a reply does.
        write_log_line();
    }
}

void c_menu_online_lobbies::fill_list()
{
    c_settings_manager* settings = get_settings();
    if (!settings || m_current_tab == NO_TAB)
        return;
    c_ctrl_listview* view = m_lists[m_current_tab];
    int count = 0;
    int row = 0;
    if (m_current_tab == TAB_EVENTS)
        count = settings->m_event_list.count();
    else
    {
        const int list = list_of_tab(m_current_tab);
        count = settings->m_lobby_lists.count(list);
        // A new reply or another order can move a lobby to another row, so it is looked up by
        // name. If it is gone, the first row is taken.
        row = settings->m_lobby_lists.find_by_name(list, m_remembered[m_current_tab]);
        if (row < 0)
            row = 0;
    }
    view->clear(false);
    view->set_count(count);
    // An empty list selects -1, which keeps the enter button off.
    view->select_and_show(count > 0 ? row : -1, true, true);
    view->set_focus(true);
}

void c_menu_online_lobbies::fill_sort_choice()
{
    // Cleared before the checks, so the events tab is left with an empty choice and not with the
    // items of the tab before it.
    m_sort->clear_choices(false);
    c_settings_manager* settings = get_settings();
    const int* modes = nullptr;
    const int count = sort_items(m_current_tab, &modes);
    if (!settings || count == 0)
        return;
    for (int i = 0; i < count; ++i)
        m_sort->add_choice(get_window_text(SORT_KEYS[m_current_tab][i]), false);
    // The stored mode is turned back into an item's position: for trade lobbies, with modes 0 and
    // 4, mode 4 selects item 1. A mode the tab does not offer selects nothing here.
    const int mode = settings->m_lobby_lists.sort_mode(list_of_tab(m_current_tab));
    for (int i = 0; i < count; ++i)
        if (modes[i] == mode)
            m_sort->select_choice(i, false);
}

void c_menu_online_lobbies::update_buttons()
{
    if (m_current_tab == NO_TAB)
        return;
    // Entering needs a lobby tab and a selected row; -1 means that none is selected. on_select
    // calls this again whenever the selection changes.
    m_enter->set_enabled(m_current_tab != TAB_EVENTS && m_lists[m_current_tab]->get_selected() != -1);
    m_sort->set_enabled(m_current_tab != TAB_EVENTS);
    // The two panels take turns: the event lobbies show what the event offers, the other tabs show
    // the club.
    m_event_panel->set_visible(m_current_tab == TAB_EVENT_LOBBIES);
    m_club_panel->set_visible(m_current_tab != TAB_EVENT_LOBBIES);
}

// ---- panels and rows

void c_menu_online_lobbies::fill_club_panel()
{
    c_settings_manager* settings = get_settings();
    if (!settings)
        return;
    const c_account_data& club = settings->m_own_club;
    if (c_ctrl_image* shirt = dynamic_cast<c_ctrl_image*>(m_shirt))
        shirt->set_texture(load_texture("data/menus/graphics/icon_shirt_" + QNVString::FromInt(club.shirt) + ".tga"), 0,
                           0, -1, -1);
    const QNVString none = get_text("prop_novalue", "male");
    // A zero appears as the no-value text, so a club without wins shows that text while 3 wins
    // show 3.
    auto number = [&](int value) { return value != 0 ? QNVString::FromInt(value) : none; };
    // The position in the array is the id of the child that shows it. Entry 2 stays empty because
    // that child carries the rank icons, which are set after the loop.
    const QNVString texts[8] = {club.account_name, settings->m_database.GetLeagueName(club.rank, club.ecrdcnt),
                                QNVString(), number(club.cscore), number(club.gmwon), number(club.gmlost),
                                number(club.gmdraw), number(club.credits)};
    for (int id = 0; id < 8; ++id)
        if (c_ctrl_text* text = dynamic_cast<c_ctrl_text*>(m_club_texts->find_control(id, false)))
            text->set_text(texts[id]);
    set_rank_icons(m_club_texts->find_control(2, false), club.rank);
}

QNVString c_menu_online_lobbies::rank_text(int min_rank)
{
    c_settings_manager* settings = get_settings();
    // A lowest rank of -1 means that there is no such limit.
    if (min_rank == -1 || !settings)
        return get_window_text("norank");
    return settings->m_database.GetLeagueName(min_rank, 0);
}

QNVString c_menu_online_lobbies::prize_text(const c_lobby_entry& entry)
{
    // Types 1 and 2 are amounts, so 50 of type 1 reads 50 and the word for points. Another type
    // has a text of its own, found by its number: type 3 looks up price_3.
    if (entry.prize_type == 1)
        return QNVString::FromInt(entry.prize_value) + " " + get_window_text("price_points");
    if (entry.prize_type == 2)
        return QNVString::FromInt(entry.prize_value) + " " + get_window_text("price_credits");
    return get_window_text("price_" + QNVString::FromInt(entry.prize_type));
}

QNVString c_menu_online_lobbies::ticket_name(const QNVString& ticket, bool error_when_missing)
{
    // An unknown ticket is answered in one of two ways: the lock message asks for a visible ERROR,
    // the event panel for an empty text. An empty name is not looked up at all.
    c_settings_manager* settings = get_settings();
    const c_ticket_record* record =
        settings && !ticket.IsEmpty() ? settings->m_ticket_list.get(settings->m_ticket_list.find_by_name(ticket)) : nullptr;
    if (record)
        return record->display_text;
    return error_when_missing ? QNVString("ERROR") : QNVString();
}

void c_menu_online_lobbies::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    // The row is drawn for the list that asks, which need not be the current tab's.
    const int tab = tab_of_list(list);
    if (tab == NO_TAB || !row.cell)
        return;
    if (tab == TAB_EVENTS)
    {
        fill_event_row(row.index, row.cell, row.selected);
        return;
    }
    if (c_lobby_entry* entry = entry_at(tab, row.index))
        fill_lobby_row(tab, *entry, row.cell, row.selected);
}

void c_menu_online_lobbies::fill_lobby_row(int tab, const c_lobby_entry& entry, c_control* row, bool selected)
{
    c_control* cells[7] = {};
    // Collects the cells while checking them: if one the tab uses is missing, the row is left
    // untouched. Cells the tab does not use stay null, so later loops must ask uses_cell as well.
    for (int id = 1; id <= 6; ++id)
        if (uses_cell(tab, id) && !(cells[id] = row->find_control(id, true)))
            return;
    c_settings_manager* settings = get_settings();
    if (!settings)
        return;
    // For an event lobby the club's own standing counts, so the same check as for entering
    // decides. The other tabs use the entry's open flag.
    const bool open = tab == TAB_EVENT_LOBBIES ? c_lobby_list::check_entry(entry, settings->m_own_club) == 0
                                               : entry.open != 0;
    const NiColorA& plain = open ? SCREEN_WHITE : SCREEN_ERROR_RED;
    const QNVString players = QNVString::FromInt(entry.players) + " / " + QNVString::FromInt(entry.capacity);
    // Free places are two to the power of further_value, less the players: 5 and 20 players give
    // 32 - 20 = 12. A value outside 1 to 19 counts as 0, which also keeps the shift within an int.
    const int places = (1 << (entry.further_value > 0 && entry.further_value < 20 ? entry.further_value : 0)) -
                       entry.players;
    // More players than places would give a negative number, which is shown as 0.
    const QNVString free_places = places > 0 ? QNVString::FromInt(places) : QNVString("0");

    // The state of a tournament (and of an event lobby that may run). A running one is told
    // in the style's mist: red on the selection marker's amber does not read.
    auto tournament_state = [&](bool may) {
        // With seconds_first at 0 the lobby is busy, whether the club may enter or not. Otherwise
        // it is open: red if the club may not enter, yellow at 45, green at 300.
        if (entry.seconds_first == 0)
            set_cell_text(cells[2], get_window_text("state_busy"), SCREEN_MIST);
        else
            set_cell_text(cells[2], get_window_text("state_open"),
                          !may ? SCREEN_ERROR_RED
                               : (entry.seconds_first <= 60 ? SCREEN_WAITING_YELLOW : SCREEN_SUCCESS_GREEN));
    };
    set_cell_text(cells[1], entry.name, plain);
    switch (tab)
    {
    case TAB_COMPETITIONS:
        // A closed competition still shows its time, but in red. An open one with time on the
        // clock turns yellow when fewer than 900 seconds lie between the two times: 600 and 1200
        // differ by 600 and give yellow, 600 and 1800 differ by 1200 and give green.
        if (!open)
            set_cell_text(cells[2],
                          entry.seconds_first > 0 ? hours_minutes(entry.seconds_first) : get_window_text("state_open"),
                          SCREEN_ERROR_RED);
        else if (entry.seconds_first > 0)
            set_cell_text(cells[2], hours_minutes(entry.seconds_first),
                          entry.seconds_second - entry.seconds_first < 900 ? SCREEN_WAITING_YELLOW
                                                                          : SCREEN_SUCCESS_GREEN);
        else
            set_cell_text(cells[2], get_window_text("state_open"), SCREEN_SUCCESS_GREEN);
        set_cell_text(cells[3], prize_text(entry), plain);
        set_cell_text(cells[4], rank_text(entry.min_rank), plain);
        set_cell_text(cells[5], players, plain);
        set_cell_text(cells[6], hours_minutes(entry.seconds_second), plain);
        break;
    case TAB_TOURNAMENTS:
        tournament_state(open);
        set_cell_text(cells[3], prize_text(entry), plain);
        set_cell_text(cells[4], rank_text(entry.min_rank), plain);
        set_cell_text(cells[5], players, plain);
        set_cell_text(cells[6], free_places, plain);
        break;
    case TAB_FREE_PLAY:
        set_cell_text(cells[2], rank_text(entry.min_rank), plain);
        set_cell_text(cells[3], players, plain);
        break;
    case TAB_TRADE:
        set_cell_text(cells[3], players, plain);
        break;
    case TAB_EVENT_LOBBIES:
        // Used-up tickets or an event that is not running outrank the lobby's own state, so they
        // are tested first.
        if (entry.event_tickets_left == 0 || entry.event_running == 0)
            set_cell_text(cells[2], get_window_text("state_closed"), SCREEN_ERROR_RED);
        else
            tournament_state(open);
        set_cell_text(cells[3], entry.opening_time + "-" + entry.closing_time, plain);
        set_cell_text(cells[4], rank_text(entry.min_rank), plain);
        set_cell_text(cells[5], players, plain);
        set_cell_text(cells[6], free_places, plain);
        fill_event_panel(entry);
        break;
    default:
        break;
    }
    // Applied after the texts and their colours, to mark the selected row.
    const float alpha = selected ? SCREEN_ROW_SELECTED_ALPHA : SCREEN_ROW_ALPHA;
    for (int id = 1; id <= 6; ++id)
        if (uses_cell(tab, id))
            cells[id]->set_color(alpha);
}

void c_menu_online_lobbies::fill_event_row(int index, c_control* row, bool selected)
{
    c_settings_manager* settings = get_settings();
    const c_event_record* event = settings ? settings->m_event_list.get(index) : nullptr;
    c_ctrl_image* icon = dynamic_cast<c_ctrl_image*>(row->find_control(1, true));
    c_ctrl_text* title = dynamic_cast<c_ctrl_text*>(row->find_control(2, true));
    c_ctrl_textbox* text = dynamic_cast<c_ctrl_textbox*>(row->find_control(3, true));
    // Checked before anything is drawn, so a row never mixes the contents of two events.
    if (!event || !icon || !title || !text)
        return;
    icon->set_texture(load_texture("data/menus/events/icons/" + event->icon), 0, 0, -1, -1);
    title->set_text(event->title);
    text->set_text(event->description, 0, 0);
    const float alpha = selected ? SCREEN_ROW_SELECTED_ALPHA : SCREEN_ROW_ALPHA;
    icon->set_color(alpha);
    title->set_color(alpha);
    text->set_color(alpha);
}

void c_menu_online_lobbies::fill_event_panel(const c_lobby_entry& entry)
{
    c_settings_manager* settings = get_settings();
    if (!settings)
        return;
    const c_event_record* event = settings->m_event_list.get(settings->m_event_list.find_by_name(entry.event_name));
    if (event)
        if (c_ctrl_image* icon = dynamic_cast<c_ctrl_image*>(m_event_icon))
            icon->set_texture(load_texture("data/menus/events/icons/" + event->icon), 0, 0, -1, -1);
    const c_ticket_record* ticket =
        settings->m_ticket_list.get(settings->m_ticket_list.find_by_name(entry.award_ticket));
    if (ticket)
        m_event_ticket->set_text(ticket->display_text);
    QNVString text;
    // The ticket that #ticket stands for: the one to be won, unless the case below names the one
    // the club lacks.
    QNVString named = entry.award_ticket;
    // The same check decides in enter_selected, so the panel and the lock message agree about the
    // reason.
    switch (c_lobby_list::check_entry(entry, settings->m_own_club))
    {
    case c_lobby_list::kEnterNeedsTicket:
        text = get_window_text("eventneedticket");
        named = entry.required_ticket;
        break;
    case c_lobby_list::kEnterHasExcludedTicket:
        text = get_window_text("eventhasticket");
        break;
    case c_lobby_list::kEnterNoTicketsLeft:
        text = get_window_text("eventnotickets");
        break;
    case c_lobby_list::kEnterNoCredits:
        break;
    // Covers a club that may enter as well as the remaining refusals: the ticket's own text if it
    // has one, otherwise the general one.
    default:
        text = ticket && !ticket->win_text.IsEmpty() ? ticket->win_text : get_window_text("eventwinticket");
        break;
    }
    // Replaced once the text is chosen, so each case may use the placeholder.
    text.Replace("#ticket", ticket_name(named, false));
    m_event_text->set_text(text, 0, 0);
}

// ---- input

void c_menu_online_lobbies::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    const int id = control->get_id();
    // For the first four buttons the position is the tab itself. The fifth is handled below
    // because it stands for two tabs.
    for (int i = 0; i < 4; ++i)
        if (id == TAB_BUTTONS[i])
        {
            select_tab(i, true);
            return;
        }
    c_settings_manager* settings = get_settings();
    // The last button leads to the event lobbies if the list has some, otherwise to the events.
    // take_reply makes the same choice when a new list arrives.
    if (id == TAB_BUTTONS[4])
        select_tab(settings && settings->m_lobby_lists.count(c_lobby_list::kEvents) > 0 ? TAB_EVENT_LOBBIES : TAB_EVENTS,
                   true);
    else if (id == ENTER)
        enter_selected();
    else if (id == REFRESH)
        request_lobby_list(true);
}

void c_menu_online_lobbies::on_double_click(c_control* control)
{
    const int tab = tab_of_list(control);
    // A double click enters a lobby just as the enter button does; events cannot be entered.
    if (tab != NO_TAB && tab != TAB_EVENTS)
        enter_selected();
}

void c_menu_online_lobbies::on_select(c_control* control)
{
    if (!is_loaded() || m_current_tab == NO_TAB)
        return;
    c_settings_manager* settings = get_settings();
    if (control == m_sort && settings && m_current_tab != TAB_EVENTS)
    {
        const int* modes = nullptr;
        const int count = sort_items(m_current_tab, &modes);
        const int item = m_sort->get_selected();
        // Nothing selected, or an item beyond the tab's modes, must not be used as an index.
        if (item < 0 || item >= count)
            return;
        const int list = list_of_tab(m_current_tab);
        settings->m_lobby_lists.set_sort_mode(list, modes[item]);
        // The new order moves the rows, so the remembered lobby is found again by name before its
        // row is selected, and refill draws the rows in their new order.
        int row = settings->m_lobby_lists.find_by_name(list, m_remembered[m_current_tab]);
        c_ctrl_listview* view = m_lists[m_current_tab];
        view->select_and_show(row < 0 ? 0 : row, true, true);
        view->refill(0);
        update_buttons();
        return;
    }
    const int tab = tab_of_list(control);
    // Reports from a hidden tab's list would otherwise change what is remembered for it.
    if (tab == NO_TAB || tab == TAB_EVENTS || tab != m_current_tab)
        return;
    // The name is kept and not the row or the pointer, because neither outlasts a new list.
    if (c_lobby_entry* entry = entry_at(tab, m_lists[tab]->get_selected()))
        m_remembered[tab] = entry->name;
    update_buttons();
}

// ---- the request

void c_menu_online_lobbies::request_lobby_list(bool disable_first)
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    // Only one dialog at a time: a request made while one is up is dropped.
    if (!state || !settings || get_modal_window())
        return;
    c_network_client_request& request = state->get_request_client();
    // Without a selected world the request client keeps the server it had.
    if (const c_world_record* world = settings->m_world_list.selected())
        request.set_server(world->servers[4].host, world->servers[4].port);
    // The request carries only the installed version; an outdated client is told so by the result
    // code that on_modal_result checks.
    request.set_request(LOBBY_LIST_REQUEST, "version=" + QNVString::FromInt(settings->m_installed_version) + ";", false,
                        false);
    // The club's wait dialog; the world's, which works the same, while the club has none.
    // With the statistics switch on a failure closes the club's dialog at once: the next
    // refresh asks again, and no dialog waits for a user who is not there.
    c_menu_request_wait* wait = dynamic_cast<c_menu_request_wait*>(state->get_screen(MENU_ONLINE_REQUEST));
    // The cast gives null both for a missing dialog and for one of another class, so the world's
    // dialog is tried only when there is no wait dialog at all.
    if (c_menu_online_request* club_wait = dynamic_cast<c_menu_online_request*>(wait))
        club_wait->set_context(get_name(), m_statistics);
    else if (!wait)
        wait = dynamic_cast<c_menu_request_wait*>(state->get_screen(MENU_WORLD_REQUEST));
    if (!wait)
        return;
    wait->set_caller_section(get_name());
    wait->set_texts(get_window_text("header"), get_window_text("request"));
    // False after a failed connection, where the windows are still held off.
    if (disable_first)
        shade(true);
    // Has to be set before the dialog is shown, because on_modal_result reads it to know what has
    // ended.
    m_pending_action = PENDING_LIST;
    wait->show_modal(this);
}

void c_menu_online_lobbies::take_reply()
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    if (!state || !settings)
        return;
    QNVString refused;
    // The selection must not point into the old lists.
    m_selected_entry = nullptr;
    read_lobby_list_reply(*settings, state->get_request_client().get_reply_text(), refused);
    // A refused entry is only logged; the view is still refreshed from the lists.
    if (!refused.IsEmpty())
        error_msg(" online_lobbies : error : lobby entry refused (%s)\n", refused.c_str());
    if (m_current_tab == TAB_EVENT_LOBBIES || m_current_tab == TAB_EVENTS)
    {
        // The reply may bring the first event lobbies or remove the last ones, so the shared
        // button's tab is chosen anew.
        const bool event_lobbies = settings->m_lobby_lists.count(c_lobby_list::kEvents) > 0;
        const int wanted = event_lobbies ? TAB_EVENT_LOBBIES : TAB_EVENTS;
        // Switched without a request: the list has just arrived, and asking again for the changed
        // tab would open another wait dialog.
        if (wanted != m_current_tab)
            select_tab(wanted, false);
        else if (event_lobbies || m_statistics)
            refresh_view();
        return;
    }
    refresh_view();
}

// ---- entering a lobby

void c_menu_online_lobbies::enter_selected()
{
    c_settings_manager* settings = get_settings();
    // Kept in a member because the following dialogs and connect need the entry after this method
    // has returned.
    m_selected_entry = get_selected_entry();
    if (!m_selected_entry || !settings || get_modal_window())
        return;
    const c_lobby_entry& entry = *m_selected_entry;
    // Checked against the club's data at hand before any question is asked, so a club that may not
    // enter gets the reason and not a request for its consent.
    const int code = c_lobby_list::check_entry(entry, settings->m_own_club);
    if (code != c_lobby_list::kEnterOk)
    {
        show_lock(code);
        return;
    }
    // Ranks 0 to 100 let clubs of each rank in, which is announced by a notice first.
    const bool free_event = entry.min_rank == 0 && entry.max_rank == 100 &&
                            (entry.kind == c_lobby_list::kTournament || entry.kind == c_lobby_list::kCompetition);
    // With a free_flag the question always comes, after the notice if there is one.
    if (entry.free_flag != 0)
    {
        if (free_event)
            show_entry_notice(PENDING_NOTICE_CONFIRM);
        else
            show_confirmation();
        return;
    }
    // Without a free_flag a trade lobby gets a notice and then the connection. For a competition
    // of ranks 0 to 100 a fee of 5 leads from notice to question to connection, and a fee of 0
    // skips the question. Outside these cases only a fee brings the question.
    if (entry.kind == c_lobby_list::kTrade)
        show_entry_notice(PENDING_NOTICE_CONNECT);
    else if (free_event)
        show_entry_notice(entry.fee != 0 ? PENDING_NOTICE_CONFIRM : PENDING_NOTICE_CONNECT);
    else if (entry.fee != 0)
        show_confirmation();
    else
        connect();
}

void c_menu_online_lobbies::show_entry_notice(int mode)
{
    // enter_selected has made sure that there is an entry; this method, show_confirmation and
    // show_lock rely on it.
    const c_lobby_entry& entry = *m_selected_entry;
    const char* header_key = "";
    const char* message_key = "";
    if (entry.kind == c_lobby_list::kTournament)
    {
        header_key = "freetourheader";
        message_key = "freetourmessage";
    }
    else if (entry.kind == c_lobby_list::kCompetition)
    {
        header_key = "freecompheader";
        message_key = "freecompmessage";
    }
    else if (entry.kind == c_lobby_list::kTrade)
    {
        header_key = "entertradeheader";
        message_key = "entertrademessage";
    }
    const QNVString message = get_window_text(message_key);
    c_menu_state* state = menu_state();
    auto* dialog = state ? state->screen<c_menu_online_message>(MENU_ONLINE_MESSAGE) : nullptr;
    // A notice without text is skipped and does not hold up the entry.
    if (message.IsEmpty() || !dialog)
    {
        // No notice: what it would have led to follows at once.
        if (mode == PENDING_NOTICE_CONFIRM)
            show_confirmation();
        else
            connect();
        return;
    }
    dialog->show_message(get_window_text(header_key), message, 2);
    shade(true);
    // The mode doubles as the pending action, so on_modal_result goes on with the same two steps
    // as the branch above.
    m_pending_action = mode;
    dialog->show_modal(this);
}

void c_menu_online_lobbies::show_confirmation()
{
    c_settings_manager* settings = get_settings();
    c_menu_state* state = menu_state();
    auto* dialog = state ? state->screen<c_menu_online_comfirm>(MENU_ONLINE_COMFIRM) : nullptr;
    if (!settings || !dialog)
        return;
    const c_lobby_entry& entry = *m_selected_entry;
    QNVString header;
    QNVString message;
    if (entry.kind == c_lobby_list::kTournament)
    {
        header = get_window_text("entertourheader");
        message = get_window_text("entertourmessage");
    }
    else if (entry.kind == c_lobby_list::kCompetition)
    {
        header = get_window_text("entercompheader");
        message = get_window_text("entercompmessage");
    }
    // The question is put together from parts, and a deposit or fee of 0 is not mentioned.
    if (entry.deposit != 0)
        message = message + get_window_text("enterdeposit");
    if (entry.fee != 0)
        message = message + get_window_text("enterfee");
    message = message + get_window_text("enterask");
    // Replaced only after the parts are joined, so a placeholder works in whichever part it
    // stands.
    message.Replace("#game", QNVString::FromInt(entry.free_flag));
    message.Replace("#deposit", QNVString::FromInt(entry.deposit));
    message.Replace("#fee", QNVString::FromInt(entry.fee));
    message.Replace("#credits", QNVString::FromInt(settings->m_own_club.credits));
    dialog->set_texts(header, message);
    shade(true);
    m_pending_action = PENDING_CONFIRM;
    dialog->show_modal(this);
}

QNVString c_menu_online_lobbies::lock_text(const c_lobby_entry& entry, int code)
{
    c_settings_manager* settings = get_settings();
    if (!settings)
        return QNVString();
    const c_account_data& club = settings->m_own_club;
    QNVString text;
    QNVString ticket;
    switch (code)
    {
    case c_lobby_list::kEnterNotOpen:
    {
        // Ranks are compared in steps of ten: ranks 34 and 30 are both level 3.
        const int level = club.rank / 10;
        const int lowest = entry.min_rank / 10;
        const char* exclusive = club.ecrdcnt < entry.min_exclusive_count ? "lockelite" : "lockstar";
        // Below the lowest level the rank is the reason. At that level it cannot be, so the
        // exclusive text is used: lockelite if the club's count is below the required one, else
        // lockstar. Above it, the highest rank decides: a club at level 5 with a max_rank of 40
        // gets lockrank, as it does with a max_rank of 0.
        if (level < lowest)
            text = get_window_text("lockrank");
        else if (level == lowest)
            text = get_window_text(exclusive);
        else
            text = get_window_text(level > entry.max_rank / 10 || entry.max_rank == 0 ? "lockrank" : exclusive);
        break;
    }
    case c_lobby_list::kEnterNeedsTicket:
        text = get_window_text("lockneedticket");
        ticket = entry.required_ticket;
        break;
    case c_lobby_list::kEnterHasExcludedTicket:
        text = get_window_text("lockhasticket");
        ticket = entry.award_ticket;
        break;
    case c_lobby_list::kEnterNoTicketsLeft:
        text = get_window_text("locknotickets");
        break;
    case c_lobby_list::kEnterNotRunning:
        text = get_window_text("locknotime");
        break;
    case c_lobby_list::kEnterNoCredits:
        text = get_window_text("locknocredits");
        // The general sentence is followed by one for the deposit and one for the fee, each only
        // if the lobby asks for it.
        if (entry.deposit != 0)
            text = text + get_window_text("locknodeposit");
        if (entry.fee != 0)
            text = text + get_window_text("locknofee");
        break;
    default:
        break;
    }
    text.Replace("#lobby", entry.name);
    text.Replace("#opentime", entry.opening_time);
    text.Replace("#closetime", entry.closing_time);
    text.Replace("#deposit", QNVString::FromInt(entry.deposit));
    text.Replace("#fee", QNVString::FromInt(entry.fee));
    text.Replace("#credits", QNVString::FromInt(club.credits));
    // Only the two ticket cases name a ticket. A text of another case that contained #ticket would
    // show ERROR.
    text.Replace("#ticket", ticket_name(ticket, true));
    return text;
}

void c_menu_online_lobbies::show_lock(int code)
{
    c_menu_state* state = menu_state();
    auto* dialog = state ? state->screen<c_menu_online_message>(MENU_ONLINE_MESSAGE) : nullptr;
    if (!dialog)
        return;
    dialog->show_message(get_window_text("lockheader"), lock_text(*m_selected_entry, code), 1);
    shade(true);
    // Nothing follows a lock message, so its end only gives the windows back.
    m_pending_action = PENDING_LOCK;
    dialog->show_modal(this);
}

void c_menu_online_lobbies::connect()
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    c_ctrl_window* dialog = state ? state->get_screen(MENU_LOBBY_CONNECT) : nullptr;
    if (!dialog || !settings || !m_selected_entry)
        return;
    c_network_client_lobby& client = state->get_lobby_client();
    // Lobby and login are handed over before the dialog is shown, so the client has both when the
    // connection is made.
    client.select_lobby(m_selected_entry);
    client.set_login(settings->m_own_club.account_name, settings->m_own_club.password);
    shade(true);
    m_pending_action = PENDING_CONNECT;
    dialog->show_modal(this);
}

void c_menu_online_lobbies::on_modal_result(int result)
{
    c_menu_state* state = menu_state();
    if (!state)
        return;
    // Results 1 and 3 end the chain, 2 reports a failure, and the others, such as the 0 of a
    // confirmed dialog, go on to the pending action.
    switch (result)
    {
    case 1:
    case 3:
        shade(false);
        // Brings list, choice and buttons back in line with the settings after the chain was
        // broken off.
        refresh_view();
        return;
    case 2:
    {
        // An outdated client leaves for its update, whichever dialog failed.
        if (state->get_request_client().get_result_code() == OUT_OF_DATE)
        {
            state->exit_for_update();
            return;
        }
        const c_network_client_lobby& client = state->get_lobby_client();
        // Only a failed connection leads to a new list. The other failures give the windows back
        // and leave the next step to the user.
        if (m_pending_action == PENDING_CONNECT &&
            (client.get_result_code() == LOBBY_REFUSED || client.get_result_detail() == SOCKET_REFUSED ||
             client.get_result_detail() == SOCKET_TIMED_OUT))
        {
            // The lobby turned the club away: the list is likely out of date.
            request_lobby_list(false);
            return;
        }
        shade(false);
        return;
    }
    default:
        break;
    }
    switch (m_pending_action)
    {
    case PENDING_CONNECT:
        // The club area is closed before the lobby area opens in its place.
        shade(false);
        state->close_online_area();
        state->open_lobby_area(true);
        break;
    case PENDING_LIST:
        // The lists are read and drawn before the windows take input again.
        take_reply();
        shade(false);
        break;
    // A confirmed question and a notice without a question both go on to the connection, so the
    // windows stay held off.
    case PENDING_CONFIRM:
    case PENDING_NOTICE_CONNECT:
        connect();
        break;
    case PENDING_LOCK:
        shade(false);
        break;
    case PENDING_NOTICE_CONFIRM:
        show_confirmation();
        break;
    default:
        break;
    }
}

// ---- the daily log

void c_menu_online_lobbies::write_log_line()
{
    c_settings_manager* settings = get_settings();
    if (!settings)
        return;
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    // localtime may return null for a time it cannot convert; then nothing is logged.
    if (!local)
        return;
    // Name and line come from the same time value, so a line written around midnight lands in the
    // file of its own day. tm_year counts from 1900 and tm_mon from 0, hence the additions.
    const QNVString name = log_file_name(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday);
    const QNVString path = m_log_folder.IsEmpty() ? name : m_log_folder + "/" + name;
    // Append mode adds to the day's file and creates it with the first line. If it cannot be
    // opened, the line is dropped without a message.
    std::FILE* file = std::fopen(path.c_str(), "at+");
    if (!file)
        return;
    // Time and number of lobbies, as in "14:05:09, 37".
    std::fprintf(file, "%02d:%02d:%02d, %d\n", local->tm_hour, local->tm_min, local->tm_sec,
                 settings->m_lobby_lists.total());
    std::fclose(file);
}
