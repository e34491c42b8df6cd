// c_menu_lobby_challenge_received: another club has challenged the user's club in a free-play
// lobby. The question with the challenger's name and the two clubs; accept or reject within
// 60 seconds (counting down on screen, then refused by itself; "decision_seconds" of
// "m3d_app.ini" [Lobby] shortens it, for tests). Accepting sends the answer
// once and waits up to 179 seconds for the match start; reject stays possible meanwhile.
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_challenge_answer.h"

class c_menu_lobby_challenge_received : public c_menu_lobby_challenge_answer
{
public:
    static const int DECISION_SECONDS = 60;
    static const int WAIT_SECONDS = 179;

    c_menu_lobby_challenge_received();

    void on_click(c_control* control) override;

private:
    bool bind_answer() override;
    void prepare() override;
    void set_step(int step) override;
    void update_step() override;
    // The text of that key with "#name" the challenger, in the message box.
    void show_message(const char* key);

    int m_decision_seconds = DECISION_SECONDS;
    c_ctrl_text* m_countdown = nullptr;
    c_control* m_accept = nullptr;
    c_control* m_reject = nullptr;
};
