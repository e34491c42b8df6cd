// c_m3d_progress_bar: the start-up screen's bar, a dark frame with a textured fill whose
// width shows a value within a range. The fill's texture is cut with the fill, not squeezed.
#pragma once

#include "libs/client/engines/textures/c_xni_decal.h"

class c_xni_texture;
class xni_screen;

class c_m3d_progress_bar : public c_xni_debug
{
public:
    enum
    {
        LAYER = 18
    };

    c_m3d_progress_bar();
    ~c_m3d_progress_bar();
    c_m3d_progress_bar(const c_m3d_progress_bar&) = delete;
    c_m3d_progress_bar& operator=(const c_m3d_progress_bar&) = delete;

    // The shell passes the fill picture ("progress.tga" of its graphics folder); none leaves
    // the fill untextured.
    int init(int x, int y, int width, int height, c_xni_texture* fill_texture);
    // The screen the bar lies on (none: the stand-in); given while it is not shown.
    void set_screen(xni_screen* screen)
    {
        m_background.set_screen(screen);
        m_fill.set_screen(screen);
    }
    int show(bool on);
    int set_value(float value, float minimum, float maximum, float alpha);
    int release(int force);

    bool is_shown() const { return m_shown != 0; }
    c_xni_decal& get_background() { return m_background; }
    c_xni_decal& get_fill() { return m_fill; }

private:
    c_xni_decal m_background;
    c_xni_decal m_fill;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    int m_border_width = 2;
    int m_border_height = 2;
    int m_shown = 0;
};
