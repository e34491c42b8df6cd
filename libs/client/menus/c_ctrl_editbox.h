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
#include "libs/client/menus/ctrl_typing_control.h"
#include "libs/foundation/editing/edit_line.h"

class c_xni_font;

class c_ctrl_editbox : public ctrl_typing_control<c_ctrl_editbox, c_ctrl_panel>
{
    friend class ctrl_typing_control<c_ctrl_editbox, c_ctrl_panel>;

public:
    // Style word: the shared filters and blink, and the box's own characters.
    enum
    {
        STYLE_CUSTOMCHARS = 16
    };
    enum
    {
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
    virtual void set_text_colors(const NiColorA& normal, const NiColorA& focused, const NiColorA& disabled);
    virtual void set_background_colors(const NiColorA& normal, const NiColorA& focused,
                                       const NiColorA& disabled);
    virtual void set_border_colors(const NiColorA& normal, const NiColorA& focused, const NiColorA& disabled);
    virtual void append_text(const QNVString& text);
    virtual QNVString get_text();
    virtual void rebuild_glyphs();
    virtual void layout_text();
    virtual void place_cursor();
    virtual void position_glyphs();

    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    // The panel's colours, then the glyphs' and the cursor's.
    void apply_colors() override;
    void on_enable(bool enabled) override;
    void on_mouse_down(int x, int y, int button) override;

    int get_glyph_count() const { return m_glyphs.count(); }
    edit_line& get_line() { return m_line; }
    const NiColorA& get_text_color(int index) const { return m_text_colors[index]; }
    bool is_secure() const { return m_secure != 0; }

private:
    // The typing hooks.
    bool takes_input() const { return true; }
    bool type_char(unsigned char ch);
    ctrl_edit_key_result edit_key(int key) { return ctrl_edit_key(m_line, key); }
    bool enter_breaks_line() const { return false; }
    void follow_cursor() {}
    void fit_text_width();

    unsigned char converted(int filter, unsigned char ch) const;
    // The first glyph's left edge and the glyph row's top, in pixels.
    int text_left() const;
    int glyph_top() const;
    int cursor_top() const;
    int font_pixel_height() const;
    unsigned char shown_char(int index) const;

    NiColorA m_text_colors[3] = {
        {1.0f, 1.0f, 1.0f, 0.75f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.75f}};
    NiColorA m_background_colors[3];
    NiColorA m_border_colors[3];
    edit_line m_line;
    QNVString m_custom_chars;
    unsigned char m_secure = 0;
    unsigned char m_uppercase = 0;
    unsigned char m_lowercase = 0;
};
