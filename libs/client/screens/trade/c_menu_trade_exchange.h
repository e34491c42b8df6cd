// c_menu_trade_exchange: the exchange itself. It sends the confirmation of the partner's
// shown offer (950), follows the trade's phase on its lamp and ends with result 0 (the
// exchange was made), 2 (it failed and the user has read why) or 3 (it did not take place:
// the partner changed his offer, the trade was called off or ended, the connection was
// lost). Stop (960) asks the server to call the exchange off; the dialog then waits for
// the server's answer.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/client/screens/trade/trade_lamp_dialog_parts.h"

class c_network_client_lobby;

class c_menu_trade_exchange : public c_menu_screen
{
public:
    enum
    {
        RESULT_DONE = 0,
        RESULT_FAILED = 2,
        RESULT_NOT_DONE = 3
    };

    c_menu_trade_exchange();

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
    int m_result = RESULT_DONE;
};
