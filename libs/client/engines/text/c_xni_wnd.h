// c_xni_wnd: a rectangular window whose frame is cut from one texture of the texture pool
// into nine pieces (four corners, four edges, the centre), so the border keeps its width at
// any window size. The pieces are never put into a screen layer by the window itself. The
// frame texture comes from the text pool of the services the window was given.
#pragma once

#include "libs/client/engines/text/c_xni_ascii_decal.h"

class c_xni_texture;
struct xni_services;

class c_xni_wnd : public c_xni_debug
{
public:
    enum
    {
        BORDER = 6
    };
    // Frame pieces in their order.
    enum
    {
        TOP_LEFT = 0,
        TOP,
        TOP_RIGHT,
        RIGHT,
        BOTTOM_RIGHT,
        BOTTOM,
        BOTTOM_LEFT,
        LEFT,
        PIECES
    };

    c_xni_wnd();
    ~c_xni_wnd();
    c_xni_wnd(const c_xni_wnd&) = delete;
    c_xni_wnd& operator=(const c_xni_wnd&) = delete;

    // The application's text pool, console, screen and effect clock; set before init.
    void set_services(const xni_services* services) { m_services = services; }
    const xni_services* get_services() const { return m_services; }

    // A texture name of none leaves the pieces untextured. 0 or 10000.
    int init(const char* texture_name, int x, int y, int width, int height, float depth);
    int update();
    void stop();
    int release(int force);

    c_xni_ascii_decal& get_piece(int index) { return m_pieces[index]; }
    c_xni_ascii_decal& get_centre() { return m_centre; }
    c_xni_texture* get_texture() const { return m_texture; }
    int get_border() const { return m_border; }
    int get_x() const { return m_x; }
    int get_y() const { return m_y; }
    int get_width() const { return m_width; }
    int get_height() const { return m_height; }

protected:
    c_xni_ascii_decal m_pieces[PIECES];
    c_xni_ascii_decal m_centre;
    c_xni_texture* m_texture = nullptr; // the pool's
    const xni_services* m_services = nullptr;
    int m_border = BORDER;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
};
