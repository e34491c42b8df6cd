// The icon that text buttons, tab buttons and check boxes may carry: one decal with a pooled
// texture at an offset from the control's top-left pixel.
#pragma once

#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/engine/core/math/NiColor.h"

class c_control;
class c_xni_texture;

class ctrl_icon
{
public:
    ctrl_icon() = default;
    ctrl_icon(const ctrl_icon&) = delete;
    ctrl_icon& operator=(const ctrl_icon&) = delete;

    // The decal, on an empty rectangle.
    void init();
    void release(c_control& owner);
    // Stores the icon and textures the decal (none: untextured); then place.
    void set(c_control& owner, c_xni_texture* texture, int left, int top, int width, int height);
    // With a texture: the rectangle at the offsets from the owner's top-left pixel.
    void place(const c_control& owner);
    void color(const NiColorA& color);
    // With a texture: files the decal at the owner's depth in the layer; counted.
    void show(c_control& owner, int layer);
    void hide(c_control& owner);

    bool is_set() const { return m_texture != nullptr; }
    c_xni_texture* get_texture() const { return m_texture; }
    c_xni_decal& get_decal() { return m_decal; }
    bool is_filed() const { return m_filed_layer >= 0; }

private:
    c_xni_decal m_decal;
    c_xni_texture* m_texture = nullptr;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    int m_filed_layer = -1;
};
