// challenge_club_panel: the two clubs of a challenge side by side in a challenge dialog:
// today's date (140), the challenger's name, league and rank icons (141, 142, 145), the
// challenged club's (143, 144, 146). Filled once when the dialog opens, from the club
// records of the settings manager.
#pragma once

#include "libs/foundation/text/QNVString.h"

class c_control;
class c_ctrl_text;
class c_ctrl_window;
class c_settings_manager;

struct challenge_club_panel
{
    c_ctrl_text* date = nullptr;
    c_ctrl_text* names[2] = {};
    c_ctrl_text* leagues[2] = {};
    c_control* ranks[2] = {};

    // false at the first control missing or of another kind.
    bool bind(c_ctrl_window& window);
    // The date; side 0 (the challenger) is the opponent when user_challenged, else the
    // user's own club; side 1 the other.
    void fill(const c_settings_manager& settings, bool user_challenged);
    // One side's name, league (of rank and exclusive-card count) and rank icons.
    void show_club(int side, const c_settings_manager& settings, const QNVString& name, int rank, int exclusive_cards);
};
