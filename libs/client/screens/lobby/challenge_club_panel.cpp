/*
 * Looks up the controls for two clubs in a dialog's window and writes both club records into them.
 * The arrays are indexed by side, 0 for the challenger and 1 for the challenged. bind() must have
 * returned true before fill() or show_club() is called, because both use the pointers without a
 * test.
 */
#include "libs/client/screens/lobby/challenge_club_panel.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/gamedata/settings/c_settings_manager.h"

#include <utility>

namespace
{
enum
{
    DATE = 140,
    CHALLENGER_NAME = 141,
    CHALLENGER_LEAGUE = 142,
    CHALLENGED_NAME = 143,
    CHALLENGED_LEAGUE = 144,
    CHALLENGER_RANK = 145,
    CHALLENGED_RANK = 146
};

// Null both when the id is missing and when the control is of another kind.
c_ctrl_text* text_control(c_ctrl_window& window, int id)
{
    return dynamic_cast<c_ctrl_text*>(window.find_control(id, true));
}
} // namespace

bool challenge_club_panel::bind(c_ctrl_window& window)
{
    date = text_control(window, DATE);
    names[0] = text_control(window, CHALLENGER_NAME);
    leagues[0] = text_control(window, CHALLENGER_LEAGUE);
    names[1] = text_control(window, CHALLENGED_NAME);
    leagues[1] = text_control(window, CHALLENGED_LEAGUE);
    ranks[0] = window.find_control(CHALLENGER_RANK, true);
    ranks[1] = window.find_control(CHALLENGED_RANK, true);
    // All seven lookups have run by now, so after false some pointers may be set while others are
    // null.
    return date && names[0] && leagues[0] && names[1] && leagues[1] && ranks[0] && ranks[1];
}

void challenge_club_panel::fill(const c_settings_manager& settings, bool user_challenged)
{
    date->set_text(settings.format_today());
    // Listed for the case that the user was challenged, with the opponent on side 0; otherwise the
    // swap puts the user's own club there.
    const c_account_data* clubs[2] = {&settings.m_opponent_club, &settings.m_own_club};
    if (!user_challenged)
        std::swap(clubs[0], clubs[1]);
    for (int side = 0; side < 2; ++side)
        show_club(side, settings, clubs[side]->account_name, clubs[side]->rank, clubs[side]->ecrdcnt);
}

// side indexes arrays of two, so it must be 0 or 1.
void challenge_club_panel::show_club(int side, const c_settings_manager& settings, const QNVString& name, int rank,
                                     int exclusive_cards)
{
    names[side]->set_text(name);
    leagues[side]->set_text(settings.m_database.GetLeagueName(rank, exclusive_cards));
    set_rank_icons(ranks[side], rank);
}
