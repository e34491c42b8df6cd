// c_m3d_mouse: the software mouse pointer, a 32 x 32 decal in screen layer 1 that the
// program draws instead of the system cursor. It is shown and hidden on request and leaves
// the layer by itself while the system cursor is over another window. The shell tells it
// where the cursor is through a query (none: update does nothing, as when the system cannot
// say where the cursor is).
#pragma once

#include "libs/client/engines/textures/c_xni_decal.h"

class c_xni_texture;
class c_xni_texture_pool;
class xni_screen;

class c_m3d_mouse : public c_xni_debug
{
public:
    enum
    {
        SIZE = 32,
        LAYER = 1
    };
    // Where the system cursor is and whether it is over the render window; false when the
    // system cannot tell.
    typedef bool (*cursor_query)(void* window, bool& over_window);

    c_m3d_mouse();
    ~c_m3d_mouse();
    c_m3d_mouse(const c_m3d_mouse&) = delete;
    c_m3d_mouse& operator=(const c_m3d_mouse&) = delete;

    // The pool gives the default pointer picture.
    int init(void* window, c_xni_texture_pool* pool);
    // The screen the pointer lies on (none: the stand-in); given while it is not shown.
    void set_screen(xni_screen* screen) { m_decal.set_screen(screen); }
    int release(int force);
    void show();
    void hide();
    void update();
    void set_position(int x, int y);
    bool on_button_down(int x, int y, int button);
    void on_button_up(int x, int y, int button);
    int set_default_pointer();
    int set_texture(c_xni_texture* texture, float hot_x, float hot_y);

    void set_cursor_query(cursor_query query) { m_cursor_query = query; }

    int get_x() const { return m_x; }
    int get_y() const { return m_y; }
    bool is_left_down() const { return m_left_down != 0; }
    bool is_shown() const { return m_shown != 0; }
    bool is_in_layer() const { return m_in_layer != 0; }
    c_xni_decal& get_decal() { return m_decal; }

private:
    void enter_layer();
    void leave_layer();

    int m_x = 0;
    int m_y = 0;
    unsigned char m_left_down = 0;
    unsigned char m_shown = 0;
    unsigned char m_in_layer = 0;
    c_xni_decal m_decal;
    c_xni_texture* m_texture = nullptr;
    float m_hot_x = 0.0f;
    float m_hot_y = 0.0f;
    void* m_window = nullptr;
    c_xni_texture_pool* m_pool = nullptr;
    cursor_query m_cursor_query = nullptr;
};
