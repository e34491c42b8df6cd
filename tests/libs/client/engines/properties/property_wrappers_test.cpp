/*
 * Exercises the small wrappers that hold an engine property and pass integer settings on to it.
 * Each case creates a wrapper, drives its setters and reads the underlying property back, so the
 * wrapper's status codes and the engine's state are checked together. The status 0 means accepted
 * and 10000 means refused, while release reports whether it let something go. Setters called
 * before create are part of the contract and differ between wrappers.
 */
#include "libs/client/engines/properties/c_xni_alpha.h"
#include "libs/client/engines/properties/c_xni_color_property.h"
#include "libs/client/engines/properties/c_xni_material.h"
#include "libs/client/engines/properties/c_xni_stencil_property.h"
#include "libs/client/engines/properties/c_xni_switch_property.h"

#include <doctest/doctest.h>

TEST_CASE("alpha wrapper: new property flags, shared property outlives one wrapper, blend modes")
{
    c_xni_alpha first;
    REQUIRE(first.create(1) == 0);
    // 0x00ED packs blending on (bit 0), source mode 6 (bits 1 to 4) and destination mode 7 (bits 5
    // to 8). The next two setters each touch one field: clearing 0x00E0 leaves 0x000D, then
    // clearing bit 0 leaves 0x000C.
    CHECK(first.get_property()->GetFlags() == 0x00ED);
    CHECK(first.set_dest_blend(NiAlphaProperty::ALPHA_ONE) == 0);
    CHECK(first.get_property()->GetFlags() == 0x000D);
    CHECK(first.set_enabled(0) == 0);
    CHECK(first.get_property()->GetFlags() == 0x000C);

    NiPointer<NiAlphaProperty> shared = new NiAlphaProperty;
    shared->SetFlags(0x0200); // alpha test on: kept; blend bits come from the wrapper
    {
        c_xni_alpha a;
        c_xni_alpha b;
        REQUIRE(a.create(1, shared) == 0);
        REQUIRE(b.create(0, shared) == 0);
        // One reference belongs to the local pointer and one to each wrapper.
        CHECK(shared->GetRefCount() == 3);
        // Both wrappers write to the same property, so the later create(0) decides the enable bit:
        // 0x0200 + 0x00EC, with bit 0 clear.
        CHECK(shared->GetFlags() == 0x02EC);
        CHECK(a.release(0) == 1);
        CHECK(b.get_property() == shared);
        CHECK(shared->GetRefCount() == 2);
    }
    CHECK(shared->GetRefCount() == 1);

    c_xni_alpha none;
    CHECK(none.set_enabled(1) == 10000);
    CHECK(none.set_src_blend(2) == 10000);
    // With nothing held, release(0) answers 0 but release(1) still answers 1.
    CHECK(none.release(0) == 0);
    CHECK(none.release(1) == 1);
    CHECK_FALSE(none.is_initialized());
}

TEST_CASE("vertex colour wrapper: ranges refused, release resets the settings")
{
    c_xni_color_property color;
    CHECK(color.set_source(1) == 10000); // no property yet
    REQUIRE(color.create(2, 0) == 0);
    CHECK(color.get_property()->GetSourceMode() == 2);
    CHECK(color.get_property()->GetLightingMode() == 0);

    struct Case
    {
        int source;
        int lighting;
        int source_status;
        int lighting_status;
    };
    // The two setters are judged separately: the first row has its source refused and its lighting
    // taken. Rows share one wrapper, so a refused value must leave what the previous row set.
    const Case cases[] = {{3, 0, 10000, 0}, {-1, -1, 10000, 10000}, {0, 2, 0, 10000}, {2, 1, 0, 0}};
    for (const Case& c : cases)
    {
        CAPTURE(c.source);
        CAPTURE(c.lighting);
        const int source_before = color.get_source();
        const int lighting_before = color.get_lighting();
        CHECK(color.set_source(c.source) == c.source_status);
        CHECK(color.set_lighting_mode(c.lighting) == c.lighting_status);
        CHECK(color.get_source() == (c.source_status == 0 ? c.source : source_before));
        CHECK(color.get_lighting() == (c.lighting_status == 0 ? c.lighting : lighting_before));
        CHECK(color.get_property()->GetSourceMode() == color.get_source());
    }

    // Both values must differ from the reset state 0 and 1, because the last row left lighting at
    // 1 and would hide a missing reset.
    color.set_source(2);
    color.set_lighting_mode(0);
    CHECK(color.release(0) == 1);
    CHECK(color.get_source() == 0);
    CHECK(color.get_lighting() == 1);
    CHECK(color.get_property() == nullptr);
}

TEST_CASE("dither, specular, material and stencil wrappers")
{
    c_xni_dither dither;
    c_xni_specular specular;
    REQUIRE(dither.create(1) == 0);
    REQUIRE(specular.create(0) == 0);
    CHECK(dither.get_property()->GetDither());
    CHECK_FALSE(specular.get_property()->GetSpecular());
    CHECK(xni_set_property_enabled(specular.get_property(), 1) == 0);
    CHECK(specular.get_property()->GetSpecular());
    CHECK(dither.release(0) == 1);
    CHECK(dither.release(0) == 0);

    c_xni_material material;
    CHECK(material.set_alpha(0.5f) == 10000);
    REQUIRE(material.create() == 0);
    NiMaterialProperty* property = material.get_property();
    CHECK(property->GetRevisionID() == 1);
    CHECK(property->GetAmbientColor().r == doctest::Approx(0.5f));
    material.set_ambient_color(NiColor(1.0f, 0.0f, 0.0f));
    CHECK(property->GetRevisionID() == 2);
    material.set_diffuse_color(NiColor(0.0f, 1.0f, 0.0f));
    material.set_specular_color(NiColor(0.0f, 0.0f, 1.0f));
    material.set_emissive_color(NiColor(0.25f, 0.25f, 0.25f));
    material.set_shininess(12.0f);
    material.set_alpha(0.5f);
    // Every setter call raises the revision by one, starting from 1 after create: six calls give
    // 7.
    CHECK(property->GetRevisionID() == 7);
    CHECK(property->GetShineness() == 12.0f);

    c_xni_stencil_property stencil;
    CHECK(stencil.set_draw_mode(2) == 0); // nothing to change yet
    CHECK(stencil.get_property() == nullptr);
    REQUIRE(stencil.create(1, 1) == 0);
    NiStencilProperty* s = stencil.get_property();
    CHECK(s->GetStencilFunction() == NiStencilProperty::TEST_GREATER);
    CHECK(s->GetStencilPassAction() == NiStencilProperty::ACTION_INCREMENT);
    CHECK(s->GetStencilMask() == 0xFFFFFFFFu);
    CHECK(s->GetStencilOn());
    CHECK(stencil.set_draw_mode(2) == 0);
    CHECK(s->GetDrawMode() == NiStencilProperty::DRAW_CW);
    // A refused mode leaves the earlier one in force on the property.
    CHECK(stencil.set_draw_mode(4) == 10000);
    CHECK(s->GetDrawMode() == NiStencilProperty::DRAW_CW);
    CHECK(stencil.release(0) == 1);
    CHECK(stencil.get_draw_mode() == 1);
}
