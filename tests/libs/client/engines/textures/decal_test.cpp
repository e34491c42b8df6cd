/*
 * Checks how a decal turns a pixel rectangle into the vertex, texture and colour arrays of a
 * screen polygon, which engine properties it attaches, and how layers decide the drawing order.
 * The cases initialise decals, change them through their setters and read the polygon back, so no
 * graphics device is needed. The slots record passed to init and to the texture setters is the
 * state that decals can share. A decal computes with the size of the screen it holds, or with 640
 * x 480 when it holds none.
 */
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/client/engines/textures/xni_glyph.h"
#include "libs/client/engines/textures/c_xni_texture.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "tests/libs/client/engines/screen/recording_screen.h"
#include "tests/libs/engine/core/render/recording_renderer.h"

#include <doctest/doctest.h>

namespace
{
// The texture comes back with no reference held, so the caller has to put it into an NiPointer
// that outlives its use.
NiSourceTexture* MakeTexture()
{
    return NiSourceTexture::CreateFromPixelData(new NiPixelData(8, 8, NiPixelFormat::RGBA32));
}

// Compares with a tolerance, since the coordinates come from dividing pixels by the screen size; z
// is not looked at.
void CheckPoint(const NiPoint3& vertex, float x, float y)
{
    CHECK(vertex.x == doctest::Approx(x));
    CHECK(vertex.y == doctest::Approx(y));
}
} // namespace

TEST_CASE("decal: pixels map to screen coordinates, corners in order, on-screen flag at the edges")
{
    RecordingScreen screen(640, 480);
    xni_texture_slots slots;
    c_xni_decal decal;
    decal.set_screen(&screen);
    REQUIRE(decal.init(0, 0, 640, 480, slots) == 0);
    // Fetched once and read again after each setter below, which works only because the setters
    // rewrite the same array in place.
    const NiPoint3* v = decal.get_polygon()->GetVertices();
    CHECK(v == decal.get_vertices()); // drawn from the decal's own arrays
    // Pixel y grows downwards but vertex y grows upwards, so the bottom edge at pixel 480 becomes
    // 0 and the top edge at pixel 0 becomes 1.
    CheckPoint(v[c_xni_decal::BOTTOM_LEFT], 0.0f, 0.0f);
    CheckPoint(v[c_xni_decal::BOTTOM_RIGHT], 1.0f, 0.0f);
    CheckPoint(v[c_xni_decal::TOP_RIGHT], 1.0f, 1.0f);
    CheckPoint(v[c_xni_decal::TOP_LEFT], 0.0f, 1.0f);
    CHECK(v[0].z == doctest::Approx(0.002f));
    CHECK(decal.get_colors()[2].a == 1.0f);
    CHECK(decal.get_polygon()->GetChanged() == 0x7);

    decal.set_rect(160, 120, 320, 240);
    CheckPoint(v[c_xni_decal::BOTTOM_LEFT], 0.25f, 0.25f);
    CheckPoint(v[c_xni_decal::TOP_RIGHT], 0.75f, 0.75f);
    decal.set_size(64, 48); // keeps the position
    // The right edge is (160 + 64) / 640 = 0.35, and the bottom edge is 1 - (120 + 48) / 480 =
    // 0.65.
    CheckPoint(v[c_xni_decal::BOTTOM_RIGHT], 0.35f, 0.65f);
    decal.set_position(0, 0); // keeps the size
    CheckPoint(v[c_xni_decal::BOTTOM_RIGHT], 0.1f, 0.9f);
    decal.set_depth(0.5f);
    CHECK(v[3].z == 0.5f);

    struct Case
    {
        int x, y, w, h;
        bool on_screen;
    };
    // Touching an edge still counts as on the screen: x = 640 passes and 641 fails; x = -10 with
    // width 10 ends at 0 and passes, while -11 ends at -1 and fails. The same holds for y with
    // 480.
    const Case cases[] = {{640, 0, 10, 10, true},  {641, 0, 10, 10, false}, {-10, 0, 10, 10, true},
                          {-11, 0, 10, 10, false}, {0, 480, 10, 10, true},  {0, 481, 10, 10, false},
                          {0, -10, 10, 10, true},  {0, -11, 10, 10, false}};
    for (const Case& c : cases)
    {
        CAPTURE(c.x);
        CAPTURE(c.y);
        decal.set_rect(c.x, c.y, c.w, c.h);
        CHECK(decal.is_on_screen() == c.on_screen);
    }

    // The arguments are left, top, width and height: right is 0.25 + 0.25 and bottom 0.5 + 0.5.
    // Texture v grows downwards, so the bottom corners get the larger value.
    decal.set_texture_rect(0.25f, 0.5f, 0.25f, 0.5f);
    const NiPoint2* t = decal.get_texture_coords();
    CHECK(t[c_xni_decal::BOTTOM_LEFT] == NiPoint2(0.25f, 1.0f));
    CHECK(t[c_xni_decal::BOTTOM_RIGHT] == NiPoint2(0.5f, 1.0f));
    CHECK(t[c_xni_decal::TOP_RIGHT] == NiPoint2(0.5f, 0.5f));
    CHECK(t[c_xni_decal::TOP_LEFT] == NiPoint2(0.25f, 0.5f));
    // A glyph gives four edges instead of a size, so right and bottom are taken over as they are,
    // with nothing added.
    xni_glyph glyph;
    glyph.left = 0.125f;
    glyph.top = 0.25f;
    glyph.right = 0.1875f;
    glyph.bottom = 0.3125f;
    decal.set_texture_bounds(glyph);
    CHECK(t[c_xni_decal::BOTTOM_RIGHT] == NiPoint2(0.1875f, 0.3125f));
    CHECK(t[c_xni_decal::TOP_LEFT] == NiPoint2(0.125f, 0.25f));

    decal.set_color(NiColorA(1.0f, 0.5f, 0.25f, 0.0f));
    CHECK(decal.get_colors()[0] == NiColorA(1.0f, 0.5f, 0.25f, 0.0f));
    CHECK(decal.get_colors()[3] == NiColorA(1.0f, 0.5f, 0.25f, 0.0f));

    // The property state: blending on, vertex colours emissive without lighting.
    NiPropertyState* state = decal.get_polygon()->GetPropertyState();
    CHECK(static_cast<NiAlphaProperty*>(state->GetProperty(NiProperty::ALPHA))->GetFlags() == 0x00ED);
    NiVertexColorProperty* color =
        static_cast<NiVertexColorProperty*>(state->GetProperty(NiProperty::VERTEX_COLOR));
    CHECK(color->GetSourceMode() == NiVertexColorProperty::SOURCE_EMISSIVE);
    CHECK(color->GetLightingMode() == NiVertexColorProperty::LIGHTING_E);

    // Only the first release reports 1; a repeat finds nothing to release and reports 0.
    CHECK(decal.release(0) == 1);
    CHECK(decal.release(0) == 0);
    // Setters of a released decal change nothing.
    decal.set_rect(1, 2, 3, 4);
    // The last rectangle of the edge cases left x at 0, so a setter that still worked would show
    // up here as 1.
    CHECK(decal.get_x() == 0);
}

// Both decals cover the middle half of their own screen, so different pixel rectangles must give
// equal vertices: 200 / 800 and 160 / 640 are both 0.25.
TEST_CASE("decal: its pixels are those of the screen it was given, a new screen lays it out again")
{
    RecordingScreen wide(800, 600);
    RecordingScreen small(400, 300);
    xni_texture_slots slots;
    c_xni_decal on_wide;
    c_xni_decal on_stand_in; // given no screen: 640 x 480
    on_wide.set_screen(&wide);
    REQUIRE(on_wide.init(200, 150, 400, 300, slots) == 0);
    REQUIRE(on_stand_in.init(160, 120, 320, 240, slots) == 0);
    CHECK(&on_wide.get_screen() == &wide);
    CHECK(on_stand_in.get_screen().get_width() == 640);
    const NiPoint3* v = on_wide.get_vertices();
    CheckPoint(v[c_xni_decal::BOTTOM_LEFT], 0.25f, 0.25f);
    CheckPoint(v[c_xni_decal::TOP_RIGHT], 0.75f, 0.75f);
    CheckPoint(on_stand_in.get_vertices()[c_xni_decal::TOP_RIGHT], 0.75f, 0.75f);
    on_wide.set_rect(700, 0, 10, 10); // beyond 640, within 800
    CHECK(on_wide.is_on_screen());
    on_wide.set_rect(200, 150, 400, 300);

    // Cleared first, so that the flags checked below can only come from the change of screen.
    on_wide.get_polygon()->SetChanged(0);
    on_wide.set_screen(&small);
    // The pixel rectangle stays and is divided by the new size: left 200 / 400 = 0.5, right 600 /
    // 400 = 1.5, bottom 1 - 450 / 300 = -0.5, top 1 - 150 / 300 = 0.5.
    CheckPoint(v[c_xni_decal::BOTTOM_LEFT], 0.5f, -0.5f);
    CheckPoint(v[c_xni_decal::TOP_RIGHT], 1.5f, 0.5f);
    CHECK(on_wide.get_polygon()->GetChanged() == 0x7); // uploaded again
    CHECK(on_wide.is_on_screen());                      // 200 <= 400: still on the screen
    on_wide.set_screen(nullptr);
    CHECK(on_wide.get_screen().get_width() == 640);
    CHECK(small.polygon_count() == 0); // being given a screen files nothing
}

TEST_CASE("decal textures: flags choose apply mode and filter, a missing texture changes nothing")
{
    RecordingScreen screen;
    xni_texture_slots slots;
    c_xni_decal decal;
    REQUIRE(decal.init(10, 10, 32, 32, slots) == 0);

    // A null texture is not an error: the call returns 0 and creates nothing.
    CHECK(decal.set_ni_texture(nullptr, 272, slots) == 0);
    CHECK(decal.get_texturing() == nullptr); // no texture, no texturing property

    NiPointer<NiSourceTexture> texture = MakeTexture();
    struct Case
    {
        unsigned int flags;
        int apply;
        int filter;
    };
    // Two groups of bits are read independently. For the apply mode 0x10 gives 2, 0x20 gives 1 and
    // neither gives 0; the higher bits pick the filter. So 272, which is 0x110, means mode 2 with
    // bilinear filtering, and 528, which is 0x210, means mode 2 with trilinear. Without a filter
    // bit it is nearest.
    const Case cases[] = {{272, 2, NiTexturingProperty::FILTER_BILERP},
                          {0x90, 2, NiTexturingProperty::FILTER_NEAREST},
                          {0x1100, 0, NiTexturingProperty::FILTER_BILERP_MIPNEAREST},
                          {528, 2, NiTexturingProperty::FILTER_TRILERP},
                          {0x20 | 0x400, 1, NiTexturingProperty::FILTER_NEAREST_MIPNEAREST},
                          {0x800, 0, NiTexturingProperty::FILTER_NEAREST_MIPLERP},
                          {0, 0, NiTexturingProperty::FILTER_NEAREST}};
    // One decal takes all the flags in turn, so each call must also replace the mode and filter
    // left by the one before.
    for (const Case& c : cases)
    {
        CAPTURE(c.flags);
        CHECK(decal.set_ni_texture(texture, c.flags, slots) == 0);
        NiTexturingProperty* texturing = decal.get_texturing();
        REQUIRE(texturing);
        CHECK(texturing->GetApplyMode() == c.apply);
        CHECK(texturing->GetMap(NiTexturingProperty::BASE_INDEX)->m_eFilter == c.filter);
        CHECK(texturing->GetMap(NiTexturingProperty::BASE_INDEX)->m_spTexture == texture);
        // The property the decal reports has to be the one attached to the polygon, since drawing
        // uses the polygon's state.
        CHECK(decal.get_polygon()->GetPropertyState()->GetProperty(NiProperty::TEXTURING) == texturing);
    }

    // A texture wrapper that never loaded leaves the texture in place.
    c_xni_texture unloaded;
    CHECK(decal.set_texture(&unloaded, 272, slots) == 0);
    CHECK(decal.set_texture(nullptr, 272, slots) == 0);
    CHECK(decal.get_texturing()->GetMap(NiTexturingProperty::BASE_INDEX)->m_spTexture == texture);
}

TEST_CASE("decals given one texture-slots record share its properties")
{
    RecordingScreen screen;
    xni_texture_slots slots;
    // The slots are filled before init, so the decals adopt these properties.
    slots.m_alpha = new NiAlphaProperty;
    slots.m_vertex_color = new NiVertexColorProperty;
    slots.m_texturing = new NiTexturingProperty;
    NiPointer<NiSourceTexture> texture = MakeTexture();
    c_xni_decal a;
    c_xni_decal b;
    REQUIRE(a.init(0, 0, 8, 8, slots) == 0);
    REQUIRE(b.init(8, 0, 8, 8, slots) == 0);
    a.set_ni_texture(texture, 272, slots);
    // With one texturing property for both decals, this call also acts on the first one. Sharing
    // therefore suits only decals with the same texture and flags.
    b.set_ni_texture(texture, 272, slots);
    for (int type : {NiProperty::ALPHA, NiProperty::VERTEX_COLOR, NiProperty::TEXTURING})
    {
        CAPTURE(type);
        CHECK(a.get_polygon()->GetPropertyState()->GetProperty(type) ==
              b.get_polygon()->GetPropertyState()->GetProperty(type));
    }
    CHECK(a.get_texturing() == slots.m_texturing);
}

TEST_CASE("decals in screen layers are drawn layer by layer, each as one screen polygon")
{
    RecordingScreen screen;
    NiPointer<RecordingRenderer> renderer = new RecordingRenderer;
    xni_texture_slots slots;
    c_xni_decal back, front, middle;
    REQUIRE(back.init(0, 0, 640, 480, slots) == 0);
    REQUIRE(front.init(100, 100, 16, 16, slots) == 0);
    REQUIRE(middle.init(50, 50, 64, 64, slots) == 0);
    // Added in the order 19, 0, 3, so the expected order can only come from the layer numbers.
    screen.add_to_layer(19, front.get_polygon());
    screen.add_to_layer(0, back.get_polygon());
    screen.add_to_layer(3, middle.get_polygon());

    std::vector<NiScreenPolygon*> order;
    // Overrides the drawing call to note the polygon pointers themselves, which shows which decal
    // came when. Its list pointer starts null and has to be set before the first draw.
    struct OrderRenderer : RecordingRenderer
    {
        std::vector<NiScreenPolygon*>* order = nullptr;
        void DrawScreenPolygon(NiScreenPolygon* polygon) override { order->push_back(polygon); }
    };
    NiPointer<OrderRenderer> ordered = new OrderRenderer;
    ordered->order = &order;
    screen.draw(ordered);
    CHECK(order ==
          std::vector<NiScreenPolygon*>{back.get_polygon(), middle.get_polygon(), front.get_polygon()});

    screen.draw(renderer);
    CHECK(renderer->m_kLog.size() == 3);
    // Removal needs only the polygon, not its layer number.
    screen.remove_from_layers(middle.get_polygon());
    screen.remove_from_layers(front.get_polygon());
    screen.remove_from_layers(back.get_polygon());
    CHECK(screen.polygon_count() == 0);
}
