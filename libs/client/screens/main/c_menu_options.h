// c_menu_options: the options dialog of every area: music and sound-effect switches (the
// boxes say "off") and their volumes. Each change goes to the sound manager at once, which
// applies it to what is playing and keeps it for the next start.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_button;
class c_ctrl_checkbox;
class c_ctrl_trackbar;
class c_sound_manager;

class c_menu_options : public c_menu_screen
{
public:
    c_menu_options();

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void on_opened() override;
    void on_click(c_control* control) override;
    void on_change(c_control* control) override;

private:
    c_sound_manager* sound() const;

    c_control* m_panel = nullptr;
    c_ctrl_checkbox* m_music_off = nullptr;
    c_ctrl_checkbox* m_effects_off = nullptr;
    c_ctrl_trackbar* m_music_volume = nullptr;
    c_ctrl_trackbar* m_effects_volume = nullptr;
    c_ctrl_button* m_close = nullptr;
};
