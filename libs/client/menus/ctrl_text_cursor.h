// ctrl_text_cursor: the cursor of the typing controls, a decal in the cursor colour whose
// alpha blinks between 0 and the colour's own while its control has the focus. The control
// places it; it is filed with the window in the layer of the control's glyphs.
#pragma once

#include "libs/client/menus/ctrl_blink.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/engine/core/math/NiColor.h"

class c_control;

class ctrl_text_cursor
{
public:
    enum
    {
        BLINK_MS = 300
    };

    explicit ctrl_text_cursor(const NiColorA& color)
        : m_color(color)
    {
    }

    // The decal at (0, 0) with size 0, in the shade given; counted.
    void init(const NiColorA& shade);
    void release();
    // The cursor colour; its alpha is the alpha of a lit blink.
    void set_color(const NiColorA& color);
    // Dark until the next blink.
    void darken() { m_alpha = 0.0f; }
    // The blink's clock starts again.
    void restart_blink() { m_blink_clock.restart(); }
    // Lit or dark in turn once a blink has passed since the last turn (or the clock went back).
    void blink(int elapsed_ms);
    // The cursor colour with the blink's alpha added, uploaded.
    void apply_colors();
    // Out of sight, with size 0.
    void park();
    // On the rectangle, or moved to the point, in the cursor colour at the blink's alpha; uploaded.
    void show_at(int x, int y, int width, int height);
    void move_to(int x, int y);
    // Filed in the layer at the owner's depth; counted.
    void file(c_control& owner, int layer);
    void unfile(c_control& owner);

    c_xni_decal& decal() { return m_decal; }
    bool is_initialized() const { return m_decal.is_initialized(); }
    const NiColorA& color() const { return m_color; }
    float alpha() const { return m_alpha; }

private:
    void show_in_blink_color();

    c_xni_decal m_decal;
    NiColorA m_color;
    float m_lit_alpha = 0.5f;
    float m_alpha = 0.0f;
    ctrl_blink_clock m_blink_clock;
    int m_filed_layer = -1;
};
