// c_menu_trade_lamp_dialog: the base of the trade's lamp dialogs (request sent, exchange):
// their parts bound, the waiting text with the partner's name on opening, the slides, the
// dialog state and the refusal texts by code.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/client/screens/trade/trade_lamp_dialog_parts.h"

class c_network_client_lobby;

class c_menu_trade_lamp_dialog : public c_menu_screen
{
public:
    bool bind_controls() override;
    // The "wait" text with "#name" the partner, the parts' opening, dialog state 0.
    void open() override;
    void close(bool animate) override;

    int get_dialog_state() const { return m_dialog_state; }
    const trade_lamp_dialog_parts& get_parts() const { return m_parts; }

protected:
    explicit c_menu_trade_lamp_dialog(const char* script_name);

    c_network_client_lobby* lobby() const;
    // The dialog's text for a result code ("600" when it has none), "#error" the code.
    QNVString code_text(int code);

    trade_lamp_dialog_parts m_parts;
    int m_dialog_state = 0;
};
