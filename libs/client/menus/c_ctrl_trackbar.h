// c_ctrl_trackbar (script type "trackbar"): a horizontal level bar on a panel whose
// background is cut into narrow segments; those up to the value are lit (in one colour or
// along a two- or three-colour gradient), the rest show an off colour. Pressing and dragging
// along the bar sets the value unless it is read-only (a gauge).
//   <control type=trackbar style=PARTS readonly=0 ...  (and the panel's elements)
//     <range start=0 end=100 position=25>
//     <gradient from=FF0000FF middle=FFFF00FF to=00FF00FF on=FFFFFFFF off=FFFFFF00>>
#pragma once

#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/ctrl_decal_pool.h"

class c_ctrl_trackbar : public c_ctrl_panel
{
public:
    enum
    {
        STYLE_SOLID = 0,
        STYLE_PARTS = 1,
        STYLE_GROW = 2
    };
    enum
    {
        GRADIENT_NONE = 0,
        GRADIENT_TWO = 1,
        GRADIENT_THREE = 2
    };
    enum
    {
        // Segment pitch at the design size, in pixels.
        SEGMENT_PITCH = 8,
        MAX_SEGMENTS = 4096
    };

    c_ctrl_trackbar();
    ~c_ctrl_trackbar() override;

    virtual void set_segment_texture(c_xni_texture* texture);
    virtual void set_on_off_colors(const NiColorA& on, const NiColorA& off);
    virtual void set_range(int min, int max);
    virtual void set_value(int value);
    virtual void set_gradient3(const NiColorA& from, const NiColorA& middle, const NiColorA& to);
    virtual void set_gradient3(float r0, float g0, float b0, float r1, float g1, float b1, float r2, float g2,
                               float b2);
    virtual void set_gradient2(const NiColorA& from, const NiColorA& to);
    virtual void set_gradient2(float r0, float g0, float b0, float r1, float g1, float b1);
    virtual void set_readonly(bool readonly);
    virtual int get_value();
    virtual void relayout();
    virtual void create_segments();
    virtual void build_ramp();
    virtual void release_segments();
    virtual void free_ramp();
    virtual void destroy_segments();
    virtual void place_segments();
    virtual void update_colors();
    virtual int value_from_pixels(int x);
    virtual int filled_count(int offset);
    virtual int segment_count();
    virtual int segment_width(int index);
    virtual int segment_height(int index);

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    void set_flags(int flags) override;
    void on_moved() override;
    void on_resized() override;
    void on_mouse_move(int x, int y) override;
    void on_mouse_down(int x, int y, int button) override;
    void on_mouse_up(int x, int y, int button) override;

    int get_style() const { return m_style; }
    int get_bar_length() const { return m_bar_length; }
    int get_segment_pitch() const { return m_segment_width; }
    int get_gradient_mode() const { return m_gradient_mode; }
    bool is_dragging() const { return m_dragging; }
    int get_segment_decals() const { return m_segments.count(); }
    c_xni_decal* get_segment(int index) const { return m_segments.get(index); }
    const NiColor* get_ramp() const { return m_ramp; }

private:
    int m_style = STYLE_PARTS;
    c_xni_texture* m_segment_texture = nullptr;
    NiColorA m_on_color{1.0f, 0.0f, 0.0f, 0.75f};
    NiColorA m_off_color{0.027f, 0.48f, 0.42f, 0.0f};
    int m_offset = 25;
    int m_min = 0;
    int m_max = 100;
    bool m_readonly = false;
    bool m_dragging = false;
    int m_bar_length = 0;
    int m_bar_height = 0;
    int m_segment_width = 0;
    int m_range = 100;
    int m_gradient_mode = GRADIENT_NONE;
    NiColor m_from;
    NiColor m_middle;
    NiColor m_to;
    NiColor* m_ramp = nullptr; // one colour per segment, new[]
    ctrl_decal_pool m_segments;
};
