// c_ctrl_tooltip: a small framed panel that shows one line of text centred in it, just below
// the mouse pointer (or above it near the bottom of the screen), and keeps itself on the
// screen. It belongs to no window: it runs its own clock and finishes its own opening and
// closing. The menu manager owns one; it is no script type.
#pragma once

#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/ctrl_decal_pool.h"
#include "libs/foundation/editing/edit_line.h"

class c_xni_font;

class c_ctrl_tooltip : public c_ctrl_panel
{
public:
    enum
    {
        PARKED = 2048,
        MAX_CHARS = 1024
    };

    c_ctrl_tooltip();
    ~c_ctrl_tooltip() override;

    virtual void close_tip();
    virtual void set_font(c_xni_font* font);
    virtual void set_tip_text(const QNVString& text);
    virtual void set_max_chars(int count);
    virtual void set_text_color(float red, float green, float blue, float alpha);
    virtual void set_screen_size(int width, int height);
    virtual void set_pointer_offset(int x, int y);
    virtual void update_transition();
    virtual void finish_transition();
    virtual void create_glyphs();
    virtual void release_glyphs();
    virtual void destroy_glyphs();
    virtual void layout_glyphs();
    virtual void place_glyphs();
    virtual void color_glyphs(const NiColorA& color);
    virtual void keep_on_screen();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    bool release(bool force) override;
    void open() override;
    void show() override;
    void hide() override;
    void update(int elapsed_ms) override;
    // x and y in screen pixels; 9999 keeps a coordinate.
    void set_position(int x, int y) override;
    void on_moved() override;
    void on_resized() override;
    void set_alpha(float alpha) override;

    int get_text_width() const { return m_text_width; }
    int get_line_height() const { return m_line_height; }
    int get_glyph_count() const { return m_glyphs.count(); }
    c_xni_decal* get_glyph(int index) const { return m_glyphs.get(index); }
    int get_mouse_x() const { return m_mouse_x; }
    int get_mouse_y() const { return m_mouse_y; }

private:
    int shown_count() const;
    // Glyphs released, text width and line height 0; a shown tip stays filed.
    void clear_glyphs();

    c_xni_font* m_font = nullptr;
    NiColorA m_text_color{0.0f, 0.0f, 0.0f, 0.9f};
    edit_line m_line;
    ctrl_decal_pool m_glyphs;
    float m_start_time = 0.0f;
    int m_text_width = 0;
    int m_line_height = 0;
    int m_screen_width = 0;
    int m_screen_height = 0;
    int m_pointer_x = 0;
    int m_pointer_y = 0;
    int m_mouse_x = 0;
    int m_mouse_y = 0;
};
