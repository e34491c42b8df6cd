/*
 * Turns a pixel rectangle into a four-vertex screen polygon that reads this object's own vertex,
 * texture coordinate and colour arrays. Init builds the polygon and its properties, then uses the
 * ordinary setters to fill in defaults. Setters write into the arrays in place, and upload marks
 * them as changed, so a series of changes needs one upload at the end. Before init, setters log an
 * error and return 0, the same value as success, so a caller can't tell the two apart by the
 * result.
 */
#include "libs/client/engines/textures/c_xni_decal.h"

#include "libs/client/engines/properties/xni_texture_flags.h"
#include "libs/client/engines/screen/xni_screen.h"
#include "libs/client/engines/textures/xni_glyph.h"
#include "libs/client/engines/textures/c_xni_texture.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

#define XNI_DECAL_SOURCE "Engines/Xni_decal"

c_xni_decal::c_xni_decal()
{
    name = "c_xni_decal";
    for (NiColorA& color : m_colors)
        color = NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
    set_uninitialized();
}

c_xni_decal::~c_xni_decal()
{
    release(0);
}

int c_xni_decal::init(int x, int y, int width, int height, const xni_texture_slots& slots)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;

    // Allocated separately so that either allocation can fail without throwing; the polygon is
    // only tried when the property state exists.
    NiPropertyState* property_state = new (std::nothrow) NiPropertyState;
    m_polygon = property_state
                    ? new (std::nothrow)
                          NiScreenPolygon(4, m_vertices, m_texture_coords, m_colors, false, property_state)
                    : nullptr;
    if (!m_polygon)
    {
        // No polygon took the property state over, so it is freed here; deleting null does
        // nothing.
        delete property_state;
        error_msg(" %s(%d) : error : not enough memory for screen polygon\n", XNI_DECAL_SOURCE, __LINE__);
        return kFailure;
    }
    if (m_alpha.create(0, slots.m_alpha) != 0)
    {
        error_msg(" %s(%d) : error : alpha property would not initialize\n", XNI_DECAL_SOURCE, __LINE__);
        return kFailure;
    }
    // A vertex colour property supplied in the slots is used in place of a new one.
    if (slots.m_vertex_color)
        m_color_property.adopt(slots.m_vertex_color);
    else
        m_color_property.create(0, 1);

    m_alpha.set_enabled(1);
    m_polygon->GetPropertyState()->SetProperty(m_alpha.get_property());
    // The vertex colours serve as emission and lighting uses emission alone, so what set_color
    // writes shows without any scene light.
    m_color_property.set_source(NiVertexColorProperty::SOURCE_EMISSIVE);
    m_color_property.set_lighting_mode(NiVertexColorProperty::LIGHTING_E);
    m_polygon->GetPropertyState()->SetProperty(m_color_property.get_property());

    // Has to come before the setters below, since each of them refuses to work on an uninitialised
    // decal.
    state = 1;
    set_rect(x, y, width, height);
    set_texture_rect(0.0f, 0.0f, 1.0f, 1.0f);
    set_color(NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    set_depth(0.002f);
    upload();
    return 0;
}

void c_xni_decal::set_screen(xni_screen* screen)
{
    if (screen == m_screen)
        return;
    // Stored even before init, so that the first layout already uses this screen.
    m_screen = screen;
    if (!is_initialized())
        return;
    // Vertices are fractions of the screen size, so the same pixels give different vertices on
    // another screen.
    set_rect(m_x, m_y, m_width, m_height);
    upload();
}

xni_screen& c_xni_decal::get_screen() const
{
    return xni_screen_or_stand_in(m_screen);
}

bool c_xni_decal::polygon_has(const void* array) const
{
    // Guards the writes to indices 0 to 3 in the setters.
    return m_polygon && array && m_polygon->GetVertexCount() >= 4;
}

int c_xni_decal::set_rect(int x, int y, int width, int height)
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : setting position for uninited decal\n", XNI_DECAL_SOURCE, __LINE__);
        return 0;
    }
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    const xni_screen& screen = get_screen();
    const int screen_width = screen.get_width();
    const int screen_height = screen.get_height();
    // Off screen only when wholly past an edge; a rectangle that just touches one still counts as
    // on screen.
    m_on_screen = (x > screen_width || y > screen_height || x + width < 0 || y + height < 0) ? 0 : 1;

    NiPoint3* vertices = m_polygon ? m_polygon->GetVertices() : nullptr;
    if (!polygon_has(vertices))
        return 0;
    const float w = static_cast<float>(screen_width);
    const float h = static_cast<float>(screen_height);
    // Pixels become fractions of the screen with y turned to point up. On 800 by 600, the
    // rectangle (200, 150, 400, 300) gives left 0.25, right 0.75, top 0.75 and bottom 0.25. The z
    // values are left alone, so the depth survives a move.
    const float left = static_cast<float>(x) / w;
    const float right = static_cast<float>(x + width) / w;
    const float top = 1.0f - static_cast<float>(y) / h;
    const float bottom = 1.0f - static_cast<float>(y + height) / h;
    vertices[BOTTOM_LEFT].x = left;
    vertices[BOTTOM_LEFT].y = bottom;
    vertices[BOTTOM_RIGHT].x = right;
    vertices[BOTTOM_RIGHT].y = bottom;
    vertices[TOP_RIGHT].x = right;
    vertices[TOP_RIGHT].y = top;
    vertices[TOP_LEFT].x = left;
    vertices[TOP_LEFT].y = top;
    return 0;
}

int c_xni_decal::set_position(int x, int y)
{
    // Goes through the full layout so that the vertices and the on-screen flag follow the move.
    return set_rect(x, y, m_width, m_height);
}

int c_xni_decal::set_size(int width, int height)
{
    return set_rect(m_x, m_y, width, height);
}

int c_xni_decal::set_depth(float depth)
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : setting depth for uninited decal\n", XNI_DECAL_SOURCE, __LINE__);
        return 0;
    }
    // Depth is the z of all four vertices, which keeps the rectangle parallel to the screen.
    NiPoint3* vertices = m_polygon->GetVertices();
    if (polygon_has(vertices))
        for (int i = 0; i < 4; ++i)
            vertices[i].z = depth;
    return 0;
}

int c_xni_decal::set_color(const NiColorA& color)
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : setting color for uninited decal\n", XNI_DECAL_SOURCE, __LINE__);
        return 0;
    }
    NiColorA* colors = m_polygon->GetColors();
    if (polygon_has(colors))
        for (int i = 0; i < 4; ++i)
            colors[i] = color;
    return 0;
}

int c_xni_decal::set_texture_rect(float u, float v, float width, float height)
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : setting texture position for uninited decal\n", XNI_DECAL_SOURCE,
                  __LINE__);
        return 0;
    }
    NiPoint2* coords = m_polygon->GetTextures();
    if (!polygon_has(coords))
        return 0;
    // Texture v grows downward while vertex y grows upward, so the bottom vertices take v +
    // height.
    coords[BOTTOM_LEFT] = NiPoint2(u, v + height);
    coords[BOTTOM_RIGHT] = NiPoint2(u + width, v + height);
    coords[TOP_RIGHT] = NiPoint2(u + width, v);
    coords[TOP_LEFT] = NiPoint2(u, v);
    return 0;
}

int c_xni_decal::set_texture_bounds(const xni_glyph& glyph)
{
    // A glyph stores its edges, while the setter wants origin and size: left 0.25 and right 0.5
    // become u = 0.25 and width 0.25.
    return set_texture_rect(glyph.left, glyph.top, glyph.right - glyph.left, glyph.bottom - glyph.top);
}

int c_xni_decal::set_texture(c_xni_texture* texture, unsigned int flags, const xni_texture_slots& slots)
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : setting texture for uninited decal\n", XNI_DECAL_SOURCE, __LINE__);
        return 0;
    }
    // A texture that isn't ready is logged and ignored, and the decal keeps the one it has.
    if (!texture || !texture->is_initialized())
    {
        error_msg(" %s(%d) : error : setting texture with uninited texture %p\n", XNI_DECAL_SOURCE, __LINE__,
                  static_cast<void*>(texture));
        return 0;
    }
    return set_ni_texture(texture->get_texture(), flags, slots);
}

int c_xni_decal::set_ni_texture(NiTexture* texture, unsigned int flags, const xni_texture_slots& slots)
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : setting texture for uninited decal\n", XNI_DECAL_SOURCE, __LINE__);
        return 0;
    }
    // The texturing property is made on the first real texture, so an untextured decal carries
    // none. The slots are looked at only here; later calls reuse the property. Decals given the
    // same slot property share it, so a texture set through one shows on the others.
    if (!m_texturing && texture)
    {
        m_texturing = slots.m_texturing ? slots.m_texturing.Get() : new (std::nothrow) NiTexturingProperty;
        if (!m_texturing)
        {
            error_msg(" %s(%d) : error : not enough memory for texturing property\n", XNI_DECAL_SOURCE,
                      __LINE__);
            return kFailure;
        }
        m_texturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
        NiTexturingProperty::Map& map = xni_base_map(*m_texturing);
        map.m_eFilter = NiTexturingProperty::FILTER_BILERP;
        map.m_spTexture = texture;
        m_polygon->GetPropertyState()->SetProperty(m_texturing);
    }
    // Reached with a null texture before any real one was set: there is nothing to clear.
    if (!m_texturing)
        return 0;

    NiTexturingProperty::Map* base = &xni_base_map(*m_texturing);
    // A null texture here empties the base map but leaves the property attached for the next one.
    base->m_spTexture = texture;

    // Applied last, after the modulate and bilinear defaults of a new property, so the caller's
    // flags have the final say.
    xni_apply_texture_flags(*m_texturing, *base, flags);
    return 0;
}

int c_xni_decal::set_texture_map(NiTexture* texture, unsigned int flags, const xni_texture_slots& slots)
{
    return set_ni_texture(texture, flags, slots);
}

int c_xni_decal::upload()
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : upload for uninited decal\n", XNI_DECAL_SOURCE, __LINE__);
        return 0;
    }
    if (m_polygon)
        m_polygon->SetChanged(static_cast<unsigned short>(m_polygon->GetChanged() | CHANGED_VERTICES |
                                                          CHANGED_COLORS | CHANGED_TEXTURES));
    return 0;
}

int c_xni_decal::draw()
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : drawing for uninited decal\n", XNI_DECAL_SOURCE, __LINE__);
        return 0;
    }
    // Only marks the arrays as changed; the drawing itself is left to the layer that holds the
    // polygon.
    return upload();
}

int c_xni_decal::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    // The texturing property and polygon are reference counted, so clearing the pointers gives up
    // this decal's share, and an object held elsewhere lives on.
    m_texturing = nullptr;
    m_alpha.release(0);
    m_color_property.release(0);
    m_polygon = nullptr;
    // Makes the setters refuse again, and lets a second release(0), such as the destructor's,
    // return 0 at once.
    set_uninitialized();
    return 1;
}
