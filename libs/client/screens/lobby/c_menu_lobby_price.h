// c_menu_lobby_price: the event lobby's prize page: the prize (its picture and amount), the
// minimum for it, and the last prize winners, the newest first, the user's own name lit.
// It only reads the lobby client.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/engine/core/math/NiColor.h"

class c_ctrl_image;
class c_ctrl_listview;
class c_ctrl_text;
class c_ctrl_textbox;

class c_menu_lobby_price : public c_menu_screen
{
public:
    c_menu_lobby_price();

    bool bind_controls() override;
    void open() override;
    void update(int elapsed_ms) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;

private:
    void show_prize();
    void refresh_winners(bool force);

    NiColorA m_own_colour;
    NiColorA m_other_colour;
    c_ctrl_listview* m_list = nullptr;
    c_ctrl_textbox* m_minimum = nullptr;
    c_ctrl_image* m_picture = nullptr;
    c_ctrl_text* m_amount = nullptr;
};
