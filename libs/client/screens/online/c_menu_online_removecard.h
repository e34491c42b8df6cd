// c_menu_online_removecard: the club screens' question before a card is taken out of its
// place: the header, the message with its first line in the error colour, yes (result 0) and
// no (result 1).
#pragma once

#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/online/online_dialog_parts.h"

class c_menu_state;

class c_menu_online_removecard : public c_ctrl_window
{
public:
    c_menu_online_removecard();

    int init_window(c_m3d_state* state, int unused, int x, int y, int width, int height) override;
    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void on_opened() override;
    void on_click(c_control* control) override;

    // Header and message, the first line in style 1. Nothing while the script is not loaded.
    void set_texts(const QNVString& header, const QNVString& message);

    const online_dialog_parts& get_parts() const { return m_parts; }

private:
    c_menu_state* m_menu_state = nullptr;
    online_dialog_parts m_parts;
};
