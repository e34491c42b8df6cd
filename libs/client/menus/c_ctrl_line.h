// c_ctrl_line (script type "line"): a whole texture stretched over the control, for
// separators and bars.
//   <control type=line style=HORZ ... <texture file=bar.tga color=FFFFFFFF>>
// The style is stored only (the drawing does not depend on it); a line has no behaviour flags.
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/engine/core/math/NiColor.h"

class c_xni_texture;

class c_ctrl_line : public c_control
{
public:
    c_ctrl_line();
    ~c_ctrl_line() override;

    virtual void set_texture(c_xni_texture* texture);
    virtual void set_color4(const NiColorA& color);
    virtual void reset_texture_rect();
    virtual void create_decal();
    virtual void release_decal();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    // Stores the style word.
    void set_flags(int style) override;
    void set_alpha(float alpha) override;
    void on_moved() override;
    void on_resized() override;

    int get_style() const { return m_style; }
    c_xni_decal& get_decal() { return m_decal; }
    const NiColorA& get_color() const { return m_color; }

private:
    int m_style = 0;
    c_xni_texture* m_texture = nullptr;
    c_xni_decal m_decal;
    NiColorA m_color{1.0f, 1.0f, 1.0f, 1.0f};
    int m_filed_layer = -1;
};
