// c_menu_lobby_status: the lobby's status panel beside most of the lobby's sub-screens. Every
// frame it puts the lobby's state (free-play waiting list and match countdown; tournament or
// competition phase and countdown) into a status line and the user's own place in it into a
// status text, and plays a menu sound when the phase or the user's status changes.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_text;
class c_ctrl_textbox;
struct LobbyPlayer;

class c_menu_lobby_status : public c_menu_screen
{
public:
    c_menu_lobby_status();

    // Forgets the last free-play state, tournament phase and own status and empties both
    // texts; the last competition phase is kept.
    void reset();
    void refresh_status();

    bool bind_controls() override;
    void open() override;
    void update(int elapsed_ms) override;

private:
    void refresh_free_play();
    void refresh_event(bool tournament);
    void play(int sound);

    int m_last_free_play = 0;
    int m_last_tournament_phase = -1;
    int m_last_competition_phase = 0;
    int m_last_own_status = -1;
    c_ctrl_text* m_line = nullptr;
    c_ctrl_textbox* m_text = nullptr;
};
