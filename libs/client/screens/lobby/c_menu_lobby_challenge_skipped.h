// c_menu_lobby_challenge_skipped: the user's tournament round or competition matchday goes by
// without a match (a bye, or a walkover when the opponent is gone). The notice from the own
// entry of the lobby's players closes by itself after 10 seconds or with close; result 3, or
// 2 when the lobby connection failed.
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_dialog.h"

class c_menu_lobby_challenge_skipped : public c_menu_lobby_dialog
{
public:
    enum
    {
        STEP_COUNT_DOWN = 1,
        STEP_CLOSE = 2,
        STEP_LOST = 3
    };
    static const int COUNTDOWN_SECONDS = 10;

    c_menu_lobby_challenge_skipped();

    void on_click(c_control* control) override;

private:
    bool bind_dialog() override;
    void prepare() override;
    void set_step(int step) override;
    void update_step() override;

    float m_countdown_start = 0.0f;
    c_ctrl_text* m_countdown = nullptr;
    c_control* m_close = nullptr;
};
