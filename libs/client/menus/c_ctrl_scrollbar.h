// c_ctrl_scrollbar (script type "scrollbar"): a vertical scroll bar with an up button at the
// top, a down button at the bottom, a track between them and a bar that moves along it and
// whose length shows the page. It holds a value in min .. max - page and reports every change
// with on_change to its listener (a list, text or memo box that links it) or, without one,
// to its parent. Six decals over one texture draw it: the track image in the texture's left
// half and the bar image in its right half, each a top cap, a middle and a bottom cap.
//   <border color=000000BF focuscolor=000000FF>  <background color=... focuscolor=...>
//   <bar color=FFFFFFBF focuscolor=FFFFFFFF>  <textures bar=sb.tga buttonup=up.tga buttondown=dn.tga>
//   <range min=0 max=100 page=10 position=0 onchange=1>
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/ctrl_step_buttons.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/engine/core/math/NiColor.h"

class c_ctrl_button;
class c_xni_texture;

class c_ctrl_scrollbar : public c_control
{
public:
    enum
    {
        ID_UP = -200,
        ID_DOWN = -201,
        OFF_SCREEN = 1048
    };
    // The decals' order within each set of three.
    enum
    {
        CAP_TOP = 0,
        MIDDLE,
        CAP_BOTTOM,
        PARTS
    };

    c_ctrl_scrollbar();
    ~c_ctrl_scrollbar() override;

    virtual void set_offset(int offset);
    virtual void scroll_up();
    virtual void scroll_down();
    virtual void page_up();
    virtual void page_down();
    virtual void set_listener(c_control* listener);
    virtual void set_bar_texture(c_xni_texture* texture);
    virtual void set_bar_colors(const NiColorA& color, const NiColorA& focus);
    virtual void set_background_colors(const NiColorA& color, const NiColorA& focus);
    virtual void set_border_colors(const NiColorA& color, const NiColorA& focus);
    virtual void set_range(int min, int max, int page);
    virtual void set_value(int value, bool notify);
    virtual void set_bar_size(int pixels);
    virtual int get_value();
    virtual void update_range();
    virtual void update_layout();
    virtual void update_colors();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    void on_enable(bool enabled) override;
    void on_mouse_leave(c_control* control, int x, int y) override;
    void on_mouse_move(int x, int y) override;
    void on_mouse_down(int x, int y, int button) override;
    void on_mouse_up(int x, int y, int button) override;
    void on_mouse_wheel(int delta) override;
    c_control* on_focus(bool gained) override;
    void on_moved() override;
    void on_resized() override;
    void on_click(c_control* control) override;
    void on_double_click(c_control*) override {}
    void recalc_screen_rect() override;

    c_ctrl_button* get_up_button() const { return m_buttons.back(); }
    c_ctrl_button* get_down_button() const { return m_buttons.forward(); }
    c_xni_decal& get_bar_decal(int part) { return m_bar[part]; }
    c_xni_decal& get_track_decal(int part) { return m_track[part]; }
    const ctrl_rect& get_track_rect() const { return m_track_rect; }
    int get_offset() const { return m_offset; }
    int get_min() const { return m_min; }
    int get_max() const { return m_max; }
    int get_page() const { return m_page; }
    int get_limit() const { return m_limit; }
    int get_bar_length() const { return m_bar_length; }
    int get_bar_width() const { return m_bar_width; }
    int get_bar_offset() const { return m_bar_offset; }
    double get_pixels_per_step() const { return m_pixels_per_step; }
    bool is_scrollable() const { return m_scrollable; }
    bool is_dragging() const { return m_dragging; }
    int get_hover() const { return m_hover; }
    c_control* get_listener() const { return m_listener; }

private:
    void notify();
    // The up button's height in pixels: where the track starts below the control's top.
    int button_top() const { return m_track_rect.top - m_pixel_y; }

    ctrl_step_buttons m_buttons{ctrl_step_buttons::VERTICAL, ID_UP, ID_DOWN};
    c_xni_decal m_bar[PARTS];
    c_xni_decal m_track[PARTS];
    c_xni_texture* m_bar_texture = nullptr;
    NiColorA m_bar_color{0.9f, 0.9f, 0.9f, 1.0f};
    NiColorA m_bar_focus_color{1.0f, 1.0f, 1.0f, 1.0f};
    NiColorA m_border_color{0.0f, 0.0f, 0.0f, 0.75f};
    NiColorA m_border_focus_color{0.0f, 0.0f, 0.0f, 1.0f};
    NiColorA m_background_color{1.0f, 1.0f, 1.0f, 0.7f};
    NiColorA m_background_focus_color{1.0f, 1.0f, 1.0f, 0.7f};
    int m_offset = 0;
    int m_min = 0;
    int m_max = 100;
    int m_page = 0;
    int m_fixed_bar_length = -1;
    int m_bar_width = 20;
    int m_bar_length = 20;
    int m_bar_offset = 0;
    double m_pixels_per_step = 0.0;
    int m_limit = 0;
    int m_grab_offset = 0;
    bool m_scrollable = false;
    bool m_dragging = false;
    int m_hover = 0;
    ctrl_rect m_track_rect;
    c_control* m_listener = nullptr;
    int m_filed_layer = -1;
};
