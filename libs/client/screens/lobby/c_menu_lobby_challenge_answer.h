// c_menu_lobby_challenge_answer: the base of the two dialogs in which the user's club answers
// a challenge (one received from another club, or a pairing the server made): the two clubs'
// panel filled on opening, the answer with the own line-up and tactic, the wait for the
// server's match start with its countdown, and the one-frame ends with their results for the
// lobby main screen: 0 the match starts, 1 refused or timed out, 3 the other side declined or
// the server called it off or refused, 2 the lobby connection failed.
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_dialog.h"
#include "libs/client/screens/lobby/challenge_club_panel.h"

class c_menu_lobby_challenge_answer : public c_menu_lobby_dialog
{
public:
    enum
    {
        STEP_START = 1,
        STEP_ANSWERED = 2,
        STEP_CONFIRMED = 3,
        STEP_TIMED_OUT = 4,
        STEP_ENDED = 5,
        STEP_LOST = 6
    };

    const challenge_club_panel& get_clubs() const { return m_clubs; }

protected:
    c_menu_lobby_challenge_answer(const char* script_name);

    // The dialog's own controls after the clubs' panel.
    virtual bool bind_answer() = 0;
    // The clubs' panel with the user as the challenged club.
    void fill_clubs();
    // The countdown starts now.
    void start_countdown();
    // The own club's line-up (14 player ids) and tactic sent as the answer: through the
    // received challenge's answer, or the pairing's when automatic.
    void send_answer(bool automatic);
    // Waiting for the match start after the answer: lost, ended, confirmed, else the countdown
    // (shown in the text when given) running out to STEP_TIMED_OUT.
    void follow_answer(int length, c_ctrl_text* text);
    // The ends (steps 3 to 6) give their result; whether the step was one of them.
    bool end_step();

    float m_countdown_start = 0.0f;

private:
    bool bind_dialog() override;

    challenge_club_panel m_clubs;
};
