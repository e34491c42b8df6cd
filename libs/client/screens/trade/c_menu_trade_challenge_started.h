// c_menu_trade_challenge_started: this user's trade request on its way. The lamp blinks
// while the asked user decides; results for the lobby main screen: 0 accepted (the trade
// opens), 1 cancelled by the user, 2 the lobby connection was lost, 3 closed after a
// refusal or failure, whose text the dialog shows until the user closes it. While it shows
// that text, a trade request from someone else is refused (once per request).
#pragma once

#include "libs/client/screens/trade/c_menu_trade_lamp_dialog.h"

class c_menu_trade_challenge_started : public c_menu_trade_lamp_dialog
{
public:
    c_menu_trade_challenge_started();

    void open() override;
    void on_opened() override;
    void update(int elapsed_ms) override;
    void on_click(c_control* control) override;

private:
    void enter(int state);

    bool m_refused_waiting = false;
};
