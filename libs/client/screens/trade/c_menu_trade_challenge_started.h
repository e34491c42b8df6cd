// c_menu_trade_challenge_started: this user's trade request on its way. The lamp blinks
// while the asked user decides; results for the lobby main screen: 0 accepted (the trade
// opens), 1 cancelled by the user, 2 the lobby connection was lost, 3 closed after a
// refusal or failure, whose text the dialog shows until the user closes it. While it shows
// that text, a trade request from someone else is refused (once per request).
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/client/screens/trade/trade_lamp_dialog_parts.h"

class c_network_client_lobby;

class c_menu_trade_challenge_started : public c_menu_screen
{
public:
    c_menu_trade_challenge_started();

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void on_opened() override;
    void update(int elapsed_ms) override;
    void on_click(c_control* control) override;

    int get_dialog_state() const { return m_dialog_state; }
    const trade_lamp_dialog_parts& get_parts() const { return m_parts; }

private:
    c_network_client_lobby* lobby() const;
    void enter(int state);

    trade_lamp_dialog_parts m_parts;
    int m_dialog_state = 0;
    bool m_refused_waiting = false;
};
