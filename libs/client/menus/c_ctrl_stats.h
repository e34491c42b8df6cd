// c_ctrl_stats (script type "stats"): two numbers of up to three digits with a slash between
// them ("  7 / 87"), drawn from a bitmap font: the first number, the slash and the second
// number each in a colour of their own. Padding keeps a digit's width but shows nothing.
//   <stats font=Font12b1s min=7 max=87>
// It never takes the mouse.
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/engine/core/math/NiColor.h"

class c_xni_font;

class c_ctrl_stats : public c_control
{
public:
    enum
    {
        GLYPHS = 7
    };

    c_ctrl_stats();
    ~c_ctrl_stats() override;

    virtual void set_font(c_xni_font* font);
    virtual void set_colors(const NiColorA& first, const NiColorA& second, const NiColorA& separator);
    virtual void set_values(int first, int second);
    virtual void layout_glyphs();
    virtual void position_glyphs();
    virtual void apply_colors();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    bool hit_test(int, int) override { return false; }
    void set_color(float alpha) override;
    void on_moved() override;
    void on_resized() override;

    const QNVString& get_display_text() const { return m_text; }
    int get_first() const { return m_first; }
    int get_second() const { return m_second; }
    c_xni_decal& get_glyph(int index) { return m_glyphs[index]; }

private:
    void create_glyphs();

    c_xni_font* m_font = nullptr;
    NiColorA m_first_color{1.0f, 1.0f, 0.0f, 0.9f};
    NiColorA m_second_color{0.0f, 1.0f, 0.0f, 0.9f};
    NiColorA m_separator_color{1.0f, 1.0f, 1.0f, 0.9f};
    c_xni_decal m_glyphs[GLYPHS];
    int m_first = 7;
    int m_second = 87;
    QNVString m_text;
    int m_filed_layer = -1;
};
