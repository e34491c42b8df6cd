// c_menu_trade_comfirm: the last look before a deal: both offers on two tabs (the
// partner's first), the question, make the deal (result 0) or cancel (1). When the
// situation changes under it (a new offer from the partner, the trade ended, the lobby
// connection lost) it ends with result 3.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/client/screens/online/online_dialog_parts.h"

class c_ctrl_listview;
class c_ctrl_tabbutton;
class c_network_client_lobby;

class c_menu_trade_comfirm : public c_menu_screen
{
public:
    enum
    {
        RESULT_DEAL = 0,
        RESULT_CANCEL = 1,
        RESULT_CHANGED = 3
    };

    c_menu_trade_comfirm();

    void set_texts(const QNVString& header, const QNVString& body);

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void on_opened() override;
    void update(int elapsed_ms) override;
    void on_click(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;

    int get_dialog_state() const { return m_dialog_state; }
    int get_tab() const { return m_tab; }

private:
    c_network_client_lobby* lobby() const;
    void show_tab(int tab);

    online_dialog_parts m_parts;
    c_ctrl_tabbutton* m_tabs[2] = {};
    c_control* m_panels[2] = {};
    c_ctrl_listview* m_lists[2] = {};
    int m_dialog_state = 0;
    int m_tab = -1;
};
