// c_menu_lobby_scoreboard: the competition lobby's page of the standings (list 320, drawn
// from the table on demand, the own club's position and name in its own colour) and the
// results of the matchdays (list 133, the newest matchday first, in the schedule's row
// language). It only reads the lobby client's competition model.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/client/screens/lobby/lobby_result_rows.h"
#include "libs/engine/core/math/NiColor.h"

class c_ctrl_listview;
class LobbyCompetitionResults;

class c_menu_lobby_scoreboard : public c_menu_screen
{
public:
    c_menu_lobby_scoreboard();

    // The result rows of the matchdays, the last matchday first.
    static lobby_result_rows build_results(const LobbyCompetitionResults& results, c_ctrl_window& texts);
    const lobby_result_rows& get_result_rows() const { return m_results; }

    bool bind_controls() override;
    void open() override;
    void update(int elapsed_ms) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;

private:
    void refresh_standings(bool force);
    void refresh_results(bool force);
    void fill_standing(const ctrl_row_info& row);

    NiColorA m_own_colour;
    NiColorA m_other_colour;
    lobby_result_rows m_results;
    c_ctrl_listview* m_standings = nullptr;
    c_ctrl_listview* m_result_list = nullptr;
};
