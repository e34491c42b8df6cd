// c_ctrl_button (script type "button"): a push button drawn as one coloured, optionally
// textured decal. It shows four states (normal, pressed, highlight, disabled), can blink,
// plays a highlight and a click sample, repeats its click while held when asked to, and
// reports clicks to its parent, which passes them on to the window.
//   <colors normal=E6E6E6FF highlight=FFFFFFFF pressed=FFFFFFFF disabled=FFFFFF80>
//   <samples highlight=OVER pressed=DOWN>  <texture file=button.tga>
//   <blink on=1 speed=250 normal=... highlight=... pressed=...>
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/ctrl_blink.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/engine/core/math/NiColor.h"

class c_xni_texture;

class c_ctrl_button : public c_control
{
public:
    enum
    {
        BUTTON_NORMAL = 0,
        BUTTON_PRESSED,
        BUTTON_HIGHLIGHT,
        BUTTON_DISABLED
    };

    c_ctrl_button();
    ~c_ctrl_button() override;

    virtual void set_blink(bool on);
    virtual void set_blink_speed(int ms);
    virtual void set_blink_colors(const NiColorA& normal, const NiColorA& highlight, const NiColorA& pressed);
    virtual void set_colors(const NiColorA& normal, const NiColorA& highlight, const NiColorA& pressed,
                            const NiColorA& disabled);
    virtual void set_all_colors(const NiColorA& color);
    virtual void set_texture(c_xni_texture* texture);
    virtual void set_auto_repeat(bool on, int interval_ms, int first_delay_ms);
    virtual void set_samples(int click, int highlight);
    virtual void refresh();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    void on_show() override;
    void on_enable(bool enabled) override;
    void on_mouse_enter(c_control* control, int x, int y) override;
    void on_mouse_leave(c_control* control, int x, int y) override;
    void on_mouse_down(int x, int y, int button) override;
    void on_mouse_up(int x, int y, int button) override;
    void on_moved() override;
    void on_resized() override;
    void set_alpha(float alpha) override;
    void on_click(c_control* control) override;
    void on_double_click(c_control* control) override;
    void update(int elapsed_ms) override;

    int get_button_state() const { return m_button_state; }
    const NiColorA& get_state_color(int state) const { return m_colors[state]; }
    const NiColorA& get_blink_color(int state) const { return m_blink_colors[state]; }
    c_xni_texture* get_texture() const { return m_texture; }
    c_xni_texture* get_face_texture() const { return m_face_texture; }
    c_xni_decal& get_face() { return m_face; }
    bool is_held() const { return m_held != 0; }
    bool is_blinking() const { return m_blink_on != 0; }
    int get_blink_phase() const { return m_blink_phase; }
    int get_click_sample() const { return m_click_sample; }
    int get_highlight_sample() const { return m_highlight_sample; }
    bool get_sounds_on() const { return m_sounds_on != 0; }

protected:
    // Plays a sample while the button is enabled and its sounds are on.
    void play(int sample);
    // Puts a texture on the face unless it already shows it.
    void show_face_texture(c_xni_texture* texture);
    // The point (relative to the control's top-left pixel) lies strictly inside the hit
    // rectangle; the after-click reset's (-1, -1) never does.
    bool inside_hit_rect(int x, int y) const;

    c_xni_decal m_face;
    NiColorA m_colors[4];
    c_xni_texture* m_texture = nullptr;
    c_xni_texture* m_face_texture = nullptr; // what the face decal holds
    unsigned char m_auto_repeat = 0;
    int m_repeat_interval = 0;
    int m_first_delay = 500;
    int m_current_delay = 0;
    int m_last_repeat = 0;
    unsigned char m_held = 0;
    int m_button_state = BUTTON_NORMAL;
    unsigned char m_blink_on = 0;
    int m_blink_period = 250;
    NiColorA m_blink_colors[3];
    ctrl_blink_clock m_blink_clock;
    int m_blink_phase = 0;
    int m_click_sample = -1;
    int m_highlight_sample = -1;
    unsigned char m_sounds_on = 1;
    int m_filed_layer = -1;
};
