// c_ctrl_led (script type "led"): a lamp, one textured decal showing an on or an off colour,
// optionally blinking between them. A disabled lamp shows its on colour dimmed.
//   <texture file=led.tga tx=0 ty=0 tw=-1 th=-1 coloron=00FF00FF coloroff=004000FF blink=0
//            speed=100>
// A lamp never takes the mouse.
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/ctrl_blink.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/engine/core/math/NiColor.h"

class c_xni_texture;

class c_ctrl_led : public c_control
{
public:
    c_ctrl_led();
    ~c_ctrl_led() override;

    virtual void set_blink(bool on);
    virtual void set_blink_speed(int ms);
    virtual void set_off(bool off);
    virtual void set_colors(const NiColorA& on, const NiColorA& off);
    // Texel rectangle; tw and th of -1 take the texture's width and height.
    virtual void set_texture(c_xni_texture* texture, int tx, int ty, int tw, int th);
    virtual bool is_blinking();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    bool hit_test(int, int) override { return false; }
    void on_enable(bool enabled) override;
    void on_moved() override;
    void on_resized() override;
    void update(int elapsed_ms) override;

    c_xni_decal& get_face() { return m_face; }
    const NiColorA& get_on_color() const { return m_on_color; }
    const NiColorA& get_off_color() const { return m_off_color; }
    int get_blink_speed() const { return m_period; }
    int get_phase() const { return m_phase; }

private:
    // The on colour as shown: dimmed while disabled.
    NiColorA shown_on_color() const;
    void place_face();

    c_xni_decal m_face;
    NiColorA m_on_color{1.0f, 1.0f, 1.0f, 1.0f};
    NiColorA m_off_color{1.0f, 1.0f, 1.0f, 1.0f};
    c_xni_texture* m_texture = nullptr;
    unsigned char m_blink = 0;
    int m_phase = 0;
    ctrl_blink_clock m_blink_clock;
    int m_period = 110;
    int m_filed_layer = -1;
};
