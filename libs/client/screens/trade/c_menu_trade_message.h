// c_menu_trade_message: the trade's plain message box (offer full, trade ended). The trade
// main screen sets its texts and shows it modally; close ends it with result 0.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/client/screens/online/online_dialog_parts.h"

class c_menu_trade_message : public c_menu_screen
{
public:
    c_menu_trade_message();

    // Header and body; line 0 of the body gets style 1 or 2 when asked. Nothing before the
    // script has loaded.
    void set_texts(const QNVString& header, const QNVString& body, int style);

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void on_opened() override;
    void update(int elapsed_ms) override;
    void on_click(c_control* control) override;

    int get_dialog_state() const { return m_dialog_state; }
    const online_dialog_parts& get_parts() const { return m_parts; }

private:
    online_dialog_parts m_parts;
    int m_dialog_state = 0;
};
