// c_menu_lobby_challenge_auto: a tournament or competition lobby has paired the user's club
// with an opponent. The notice with the opponent's name and the two clubs, the lamp waiting;
// after a pause of 6 seconds it sends the own line-up and tactic on the user's behalf and
// waits up to 180 seconds for the match start (the lamp green once it comes).
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_challenge_answer.h"

class c_ctrl_led;

class c_menu_lobby_challenge_auto : public c_menu_lobby_challenge_answer
{
public:
    static const int PAUSE_SECONDS = 6;
    static const int WAIT_SECONDS = 180;

    c_menu_lobby_challenge_auto();

private:
    bool bind_answer() override;
    void prepare() override;
    void set_step(int step) override;
    void update_step() override;

    c_ctrl_led* m_lamp = nullptr;
};
