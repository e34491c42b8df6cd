// c_menu_lobby_challenge_started: the user's club has challenged another club and waits for
// the answer, the lamp blinking, cancel at hand. Results for the lobby main screen: 0 the
// match starts, 1 cancelled by the user, 2 the lobby connection failed, 3 closed after the
// refusal: the other side declined, did not answer in time, or the server refused the
// challenge; its text (by the code, "600" for a code without one) stays until close. A
// challenge that comes in meanwhile is declined at once.
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_dialog.h"
#include "libs/client/screens/lobby/challenge_club_panel.h"

class c_ctrl_led;

class c_menu_lobby_challenge_started : public c_menu_lobby_dialog
{
public:
    enum
    {
        STEP_WAIT = 1,
        STEP_CANCELLED = 2,
        STEP_CONFIRMED = 3,
        STEP_REFUSED = 5,
        STEP_LOST = 6,
        STEP_SHOW_REFUSAL = 7
    };

    c_menu_lobby_challenge_started();

    // The refusal's text of that result code: the code's own text, else "600"'s, with
    // "#name" the challenged club, "#error" the code and "#waitpos" the free-play queue's place.
    QNVString refusal_text(int code);
    const challenge_club_panel& get_clubs() const { return m_clubs; }

    void on_click(c_control* control) override;

private:
    bool bind_dialog() override;
    void prepare() override;
    void set_step(int step) override;
    void update_step() override;
    // While the refusal shows: a challenge that came in is declined, once.
    void refuse_incoming();

    challenge_club_panel m_clubs;
    c_ctrl_led* m_lamp = nullptr;
    c_control* m_close = nullptr;
    c_control* m_cancel = nullptr;
};
