// c_xni_decal: a textured, coloured rectangle on the screen given in pixels, drawn as a
// four-vertex screen polygon over the decal's own arrays. The owner gives it the screen it
// lies on (its pixels are that screen's), puts the polygon into a screen layer and calls
// upload after changes.
#pragma once

#include "libs/client/engines/properties/c_xni_alpha.h"
#include "libs/client/engines/properties/c_xni_color_property.h"
#include "libs/client/engines/properties/xni_texture_flags.h"
#include "libs/client/engines/properties/xni_texture_slots.h"
#include "libs/engine/core/camera/NiScreenPolygon.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/foundation/log/c_xni_debug.h"

class c_xni_texture;
class xni_screen;
class NiTexture;
struct xni_glyph;

class c_xni_decal : public c_xni_debug
{
public:
    // Vertex order of the arrays.
    enum
    {
        BOTTOM_LEFT = 0,
        BOTTOM_RIGHT,
        TOP_RIGHT,
        TOP_LEFT
    };
    // Change bits upload sets on the polygon.
    enum : unsigned short
    {
        CHANGED_VERTICES = 0x1,
        CHANGED_COLORS = 0x2,
        CHANGED_TEXTURES = 0x4
    };
    // Texture flags (apply mode and base-map filter); 272 is the usual one.
    enum : unsigned int
    {
        APPLY_MODULATE_BIT = XNI_APPLY_MODULATE_BIT,
        APPLY_DECAL_BIT = XNI_APPLY_DECAL_BIT,
        FILTER_NEAREST_BIT = XNI_FILTER_NEAREST_BIT,
        FILTER_BILERP_BIT = XNI_FILTER_BILERP_BIT,
        FILTER_TRILERP_BIT = XNI_FILTER_TRILERP_BIT,
        FILTER_NEAREST_MIPNEAREST_BIT = XNI_FILTER_NEAREST_MIPNEAREST_BIT,
        FILTER_NEAREST_MIPLERP_BIT = XNI_FILTER_NEAREST_MIPLERP_BIT,
        FILTER_BILERP_MIPNEAREST_BIT = XNI_FILTER_BILERP_MIPNEAREST_BIT
    };

    c_xni_decal();
    ~c_xni_decal();
    c_xni_decal(const c_xni_decal&) = delete;
    c_xni_decal& operator=(const c_xni_decal&) = delete;

    int init(int x, int y, int width, int height, const xni_texture_slots& slots);
    // The screen whose pixels the rectangle is given in (none: the stand-in screen); an
    // initialised decal lays its rectangle out again on the new one and uploads it.
    void set_screen(xni_screen* screen);
    xni_screen& get_screen() const;
    int set_rect(int x, int y, int width, int height);
    int set_position(int x, int y);
    int set_size(int width, int height);
    int set_depth(float depth);
    int set_color(const NiColorA& color);
    int set_texture_rect(float u, float v, float width, float height);
    int set_texture_bounds(const xni_glyph& glyph);
    int set_texture(c_xni_texture* texture, unsigned int flags, const xni_texture_slots& slots);
    int set_ni_texture(NiTexture* texture, unsigned int flags, const xni_texture_slots& slots);
    int set_texture_map(NiTexture* texture, unsigned int flags, const xni_texture_slots& slots);
    int upload();
    int draw();
    int release(int force);

    NiScreenPolygon* get_polygon() const { return m_polygon; }
    NiTexturingProperty* get_texturing() const { return m_texturing; }
    c_xni_alpha& get_alpha() { return m_alpha; }
    c_xni_color_property& get_color_property() { return m_color_property; }
    bool is_on_screen() const { return m_on_screen != 0; }
    int get_x() const { return m_x; }
    int get_y() const { return m_y; }
    int get_width() const { return m_width; }
    int get_height() const { return m_height; }
    const NiPoint3* get_vertices() const { return m_vertices; }
    const NiPoint2* get_texture_coords() const { return m_texture_coords; }
    const NiColorA* get_colors() const { return m_colors; }

private:
    bool polygon_has(const void* array) const;

    xni_screen* m_screen = nullptr;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    NiPoint3 m_vertices[4];
    NiPoint2 m_texture_coords[4];
    NiColorA m_colors[4];
    c_xni_alpha m_alpha;
    c_xni_color_property m_color_property;
    NiPointer<NiTexturingProperty> m_texturing;
    NiPointer<NiScreenPolygon> m_polygon;
    unsigned char m_on_screen = 0;
};
