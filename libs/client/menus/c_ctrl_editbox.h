// c_ctrl_editbox (script type "editbox"): a single-line text input on a panel. Each character
// is its own glyph decal of a bitmap font; a cursor blinks while the box has the focus; typed
// characters pass a style filter; the text can be masked with stars; Enter clicks a linked
// control of the same window (which must come earlier in the script).
//   <control type=editbox style=NUMBERS ...
//     <text font=Font12b1s focuscolor=FFFFFFFF color=FFFFFFBF secure=0 length=12 value=""
//           uppercase=0 lowercase=0>  <cursor color=9999997F blink=1>  <chars value="abc">
//     <border focuscolor=.. color=..>  <background focuscolor=.. color=..>  <button id=7>>
// The panel's own border and background elements draw the frame.
#pragma once

#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/ctrl_decal_pool.h"
#include "libs/client/menus/ctrl_glyphs.h"
#include "libs/client/menus/ctrl_text_cursor.h"
#include "libs/foundation/editing/edit_line.h"

class c_xni_font;

class c_ctrl_editbox : public c_ctrl_panel
{
public:
    // Style word: filters and the cursor blink.
    enum
    {
        STYLE_ALLCHARS = 1,
        STYLE_ALPHACHARS = 2,
        STYLE_NUMBERS = 4,
        STYLE_BLINK = 8,
        STYLE_CUSTOMCHARS = 16
    };
    enum
    {
        PARKED = CTRL_GLYPH_PARKED,
        BLINK_MS = ctrl_text_cursor::BLINK_MS,
        // More glyphs than a screen line can hold are not made, whatever a script's length.
        MAX_GLYPHS = 1024
    };
    // Colour sets.
    enum
    {
        COLOR_NORMAL = 0,
        COLOR_FOCUSED,
        COLOR_DISABLED
    };

    c_ctrl_editbox();
    ~c_ctrl_editbox() override;

    virtual void set_font(c_xni_font* font);
    virtual void set_text(const QNVString& text);
    virtual void set_length(int count);
    virtual void set_custom_chars(const QNVString& chars);
    virtual void set_secure(bool secure);
    virtual void set_uppercase(bool on);
    virtual void set_lowercase(bool on);
    virtual void set_button(c_control* button);
    virtual void set_text_colors(const NiColorA& normal, const NiColorA& focused, const NiColorA& disabled);
    virtual void set_background_colors(const NiColorA& normal, const NiColorA& focused,
                                       const NiColorA& disabled);
    virtual void set_border_colors(const NiColorA& normal, const NiColorA& focused, const NiColorA& disabled);
    virtual void set_cursor_color(const NiColorA& color);
    virtual void set_key_sample(int index);
    virtual void append_text(const QNVString& text);
    virtual QNVString get_text();
    virtual void rebuild_glyphs();
    virtual void layout_text();
    virtual void hide_cursor();
    virtual void place_cursor();
    virtual void release_glyphs();
    virtual void free_glyphs();
    virtual void position_glyphs();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    void set_flags(int flags) override;
    // The panel's colours, then the glyphs' and the cursor's.
    void apply_colors() override;
    void on_show() override;
    void on_enable(bool enabled) override;
    void on_mouse_down(int x, int y, int button) override;
    bool on_key_down(int key) override;
    bool on_char(int character) override;
    c_control* on_focus(bool gained) override;
    void on_moved() override;
    void on_resized() override;
    void update(int elapsed_ms) override;

    int get_style() const { return m_style; }
    int get_glyph_count() const { return m_glyphs.count(); }
    c_xni_decal* get_glyph(int index) const { return m_glyphs.get(index); }
    c_xni_decal& get_cursor() { return m_cursor.decal(); }
    c_control* get_button() const { return m_button; }
    edit_line& get_line() { return m_line; }
    const NiColorA& get_text_color(int index) const { return m_text_colors[index]; }
    const NiColorA& get_cursor_color() const { return m_cursor.color(); }
    float get_cursor_alpha() const { return m_cursor.alpha(); }
    bool is_secure() const { return m_secure != 0; }

private:
    unsigned char converted(int filter, unsigned char ch) const;
    void play_key_sample();
    // The first glyph's left edge and the glyph row's top, in pixels.
    int text_left() const;
    int glyph_top() const;
    int cursor_top() const;
    int font_pixel_height() const;
    unsigned char shown_char(int index) const;
    int shown_count() const;

    c_control* m_button = nullptr;
    c_xni_font* m_font = nullptr;
    NiColorA m_text_colors[3] = {
        {1.0f, 1.0f, 1.0f, 0.75f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.75f}};
    NiColorA m_background_colors[3];
    NiColorA m_border_colors[3];
    edit_line m_line;
    QNVString m_custom_chars;
    ctrl_decal_pool m_glyphs;
    ctrl_text_cursor m_cursor{NiColorA(0.8f, 0.8f, 0.8f, 0.5f)};
    int m_style = STYLE_ALLCHARS | STYLE_BLINK;
    int m_key_sample = -1;
    unsigned char m_secure = 0;
    unsigned char m_uppercase = 0;
    unsigned char m_lowercase = 0;
};
