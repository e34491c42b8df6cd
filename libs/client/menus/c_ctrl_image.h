// c_ctrl_image (script type "image"): one rectangle of a texture, in a colour, inset by a
// number of pixels on every side.
//   <texture file=logo.tga tx=0 ty=0 tw=-1 th=-1 color=FFFFFFFF spacing=0>
// tw and th of -1 take the texture's width and height. Without a picture (none set, or one that
// failed to load) the image draws nothing.
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/engine/core/math/NiColor.h"

class c_xni_texture;

class c_ctrl_image : public c_control
{
public:
    c_ctrl_image();
    ~c_ctrl_image() override;

    virtual void set_color4(const NiColorA& color);
    // Texel rectangle; nothing when the texture is the one already set.
    virtual void set_texture(c_xni_texture* texture, int tx, int ty, int tw, int th);
    virtual void set_inset(int pixels);

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    void set_color(float alpha) override;
    void set_alpha(float alpha) override;
    void on_moved() override;
    void on_resized() override;

    c_xni_decal& get_decal() { return m_decal; }
    const NiColorA& get_color() const { return m_color; }
    c_xni_texture* get_texture() const { return m_texture; }
    int get_inset() const { return m_inset; }

private:
    bool has_picture() const;
    // Files the decal in the window's draw list (filed true and a picture to show) or takes it
    // out.
    void file_decal(bool filed);

    c_xni_decal m_decal;
    NiColorA m_color{1.0f, 1.0f, 1.0f, 1.0f};
    c_xni_texture* m_texture = nullptr;
    int m_inset = 0;
    int m_filed_layer = -1;
};
