// c_menu_lobby_schedule: the tournament lobby's page of every round with its pairings and
// results. It only reads the lobby client's tournament schedule: the rows are built again
// on every opening and whenever the schedule reports a change, then drawn on demand.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/client/screens/lobby/lobby_result_rows.h"

class c_ctrl_listview;
class LobbyTournamentSchedule;

class c_menu_lobby_schedule : public c_menu_screen
{
public:
    c_menu_lobby_schedule();

    // The rows of a schedule in the row language (texts of section "lobby_schedule").
    static lobby_result_rows build_rows(const LobbyTournamentSchedule& schedule, c_ctrl_window& texts);
    const lobby_result_rows& get_rows() const { return m_rows; }

    bool bind_controls() override;
    void open() override;
    void update(int elapsed_ms) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;

private:
    void refresh_rows(bool force);

    lobby_result_rows m_rows;
    c_ctrl_listview* m_list = nullptr;
};
