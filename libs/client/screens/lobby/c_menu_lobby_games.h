// c_menu_lobby_games: the list of the games running in the lobby, both players with their
// scores and the time played, which runs on screen; the selected game stays selected across
// refreshes by its key.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_listview;
class LobbyGameList;

class c_menu_lobby_games : public c_menu_screen
{
public:
    c_menu_lobby_games();

    void update_list(bool full);
    const QNVString& get_remembered_key() const { return m_remembered; }

    bool bind_controls() override;
    void open() override;
    void update(int elapsed_ms) override;
    void on_select(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;

    // The playing time as minutes and seconds, each at least two digits ("02:05").
    static QNVString playing_time(int seconds);

private:
    LobbyGameList* games() const;
    void on_game_selected();

    QNVString m_remembered;
    c_ctrl_listview* m_list = nullptr;
};
