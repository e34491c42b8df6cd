// c_menu_trade_exchange: the exchange itself. It sends the confirmation of the partner's
// shown offer (950), follows the trade's phase on its lamp and ends with result 0 (the
// exchange was made), 2 (it failed and the user has read why) or 3 (it did not take place:
// the partner changed his offer, the trade was called off or ended, the connection was
// lost). Stop (960) asks the server to call the exchange off; the dialog then waits for
// the server's answer.
#pragma once

#include "libs/client/screens/trade/c_menu_trade_lamp_dialog.h"

class c_menu_trade_exchange : public c_menu_trade_lamp_dialog
{
public:
    enum
    {
        RESULT_DONE = 0,
        RESULT_FAILED = 2,
        RESULT_NOT_DONE = 3
    };

    c_menu_trade_exchange();

    void on_opened() override;
    void update(int elapsed_ms) override;
    void on_click(c_control* control) override;

private:
    void enter(int state);

    int m_result = RESULT_DONE;
};
