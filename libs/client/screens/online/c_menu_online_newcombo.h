// c_menu_online_newcombo: the notice that a new card combo has become active: the header, the
// message with its first line in the notice colour, the combo's name and its six attribute
// bonuses, and OK (result 0).
#pragma once

#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/online/online_dialog_parts.h"

class CardComboDef;
class c_menu_state;

class c_menu_online_newcombo : public c_ctrl_window
{
public:
    c_menu_online_newcombo();

    int init_window(c_m3d_state* state, int unused, int x, int y, int width, int height) override;
    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void on_opened() override;
    void on_click(c_control* control) override;

    // Header and message, the first line in style 2. Nothing while the script is not loaded.
    void set_texts(const QNVString& header, const QNVString& message);
    // The combo's name and its bonuses: stamina, speed, attack, defence, shot and stealth.
    void show_combo(const CardComboDef* combo);

    const online_dialog_parts& get_parts() const { return m_parts; }

private:
    c_menu_state* m_menu_state = nullptr;
    online_dialog_parts m_parts;
    c_ctrl_text* m_combo_name = nullptr;
    c_control* m_attributes = nullptr;
};
