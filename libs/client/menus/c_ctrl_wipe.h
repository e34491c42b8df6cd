// c_ctrl_wipe (script type "wipe"): a transition a screen runs over an area to cover it
// (wipe on) or uncover it (wipe off). An edge sweeps across the area in one of four
// directions, accelerating; behind it a cover grows or shrinks, and up to 14 thin lines
// follow the edge with a random jitter (noise) or a small lag (trail). The sweep is an
// animation of the control's own position, so the screen hears of its end through
// on_notify (the wipe). While a wipe runs it takes every press that reaches it.
//   <control type=wipe left=0 top=0 width=1024 height=768
//     <textures line=line.tga back=back.tga color=FFFFFFFF>
//     <wipeon direction=LEFTTORIGHT type=RANDOM speed=600 linesize=4 linecount=4>
//     <wipeoff direction=RIGHTTOLEFT type=TRAIL speed=600 linesize=4 linecount=4>>
// Direction and type names are compared exactly.
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/engine/core/math/NiColor.h"

class c_xni_texture;

class c_ctrl_wipe : public c_control
{
public:
    enum
    {
        RIGHTTOLEFT = 0,
        LEFTTORIGHT = 1,
        TOPTOBOTTOM = 2,
        BOTTOMTOTOP = 3,
        RANDOM_DIRECTION = 4
    };
    enum
    {
        NOISE = 0,
        TRAIL = 1,
        RANDOM_TYPE = 10
    };
    enum
    {
        MODE_IDLE = 0,
        MODE_ON = 1,
        MODE_OFF = 2
    };
    enum
    {
        LINES = 14,
        // Where the strips wait before the sweep places them.
        STRIP_START_X = 1024
    };

    struct settings
    {
        int direction = RANDOM_DIRECTION;
        int type = NOISE;
        int speed = 600;
        int line_size = 2;
        int line_count = 8;
    };

    c_ctrl_wipe();
    ~c_ctrl_wipe() override;

    virtual void wipe_on();
    virtual void wipe_off();
    virtual void set_back_texture(c_xni_texture* texture);
    virtual void set_line_texture(c_xni_texture* texture);
    virtual void set_back_color(const NiColorA& color);
    virtual void set_line_color(const NiColorA& color);
    virtual void set_wipe_rect(int x, int y, int width, int height);
    virtual void parse_wipe_params(settings& record, const QNVString& direction, const QNVString& type,
                                   int speed, int line_size, int line_count);
    virtual void apply_wipe_params(const settings& record);
    virtual int get_mode();
    virtual void place_lines_at(int t);
    virtual void start_wipe_animation();
    virtual void create_decals();
    virtual void release_decals();
    virtual void place_lines();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    bool hit_test(int x, int y) override;
    void on_mouse_down(int, int, int) override {}
    void on_moved() override;
    void on_resized() override;
    void on_notify(c_control* control) override;
    void update(int elapsed_ms) override;

    // The pseudo-random draws for random directions, types and the noise.
    void set_random_seed(unsigned int seed) { m_random = seed; }
    const settings& get_settings(int mode) const
    {
        return mode == MODE_OFF ? m_off : mode == MODE_ON ? m_on : m_active;
    }
    const ctrl_rect& get_wipe_rect() const { return m_wipe_rect; }
    c_xni_decal& get_cover() { return m_cover; }
    c_xni_decal& get_edge() { return m_edge; }
    c_xni_decal& get_line(int index) { return m_lines[index]; }

private:
    int next_random();
    void empty_pieces(bool lines);
    // The sweep of the mode (on or off) starts with that mode's settings.
    void start_sweep(int mode);

    c_xni_texture* m_back_texture = nullptr;
    c_xni_texture* m_line_texture = nullptr;
    NiColorA m_line_color{1.0f, 1.0f, 1.0f, 1.0f};
    NiColorA m_back_color{1.0f, 1.0f, 1.0f, 1.0f};
    c_xni_decal m_cover;
    c_xni_decal m_edge;
    c_xni_decal m_lines[LINES];
    ctrl_rect m_wipe_rect;
    settings m_on;
    settings m_off;
    settings m_active;
    int m_mode = MODE_IDLE;
    float m_start_time = 0.0f;
    unsigned int m_random = 0x2545F491u;
    int m_filed_layer = -1;
};
