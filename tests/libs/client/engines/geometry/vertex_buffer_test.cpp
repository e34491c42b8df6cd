/*
 * Exercises the wrappers that build engine meshes: c_xni_vb for triangle lists, c_xni_strip_vb for
 * strips and c_xni_sphere for a ball made as one strip. A mesh gets its counts first and is then
 * filled by setters, while the sphere is built in one call. The results are read from the engine's
 * own arrays, not from the wrapper. The tests hold each mesh in an NiPointer, as a scene node
 * would, so that it can still be inspected after the wrapper lets go.
 */
#include "libs/client/engines/geometry/c_xni_sphere.h"
#include "libs/client/engines/geometry/c_xni_vb.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "tests/libs/client/engines/scene/scene_test_support.h"

#include <doctest/doctest.h>

#include <cmath>

TEST_CASE("vertex buffer: counts, arrays by flags, bounds of every setter")
{
    SceneTestSetup setup;
    c_xni_vb bad;
    CHECK(bad.create(0, 1, 0) == 10000);
    CHECK(LogText("xni_error.txt").find("illegal vertex count 0") != std::string::npos);
    CHECK_FALSE(bad.is_initialized());

    c_xni_vb vb;
    REQUIRE(vb.create(3, 1, c_xni_vb::FLAG_COLORS | c_xni_vb::FLAG_NORMALS) == 0);
    NiPointer<NiTriBasedGeom> shape = vb.get_shape(); // the node that would hold it
    CHECK(vb.get_kind() == c_xni_vb::KIND_DYNAMIC);
    NiGeometryData* data = shape->GetModelData();
    CHECK(data->GetVertexCount() == 3);
    REQUIRE(data->GetColors() != nullptr);
    REQUIRE(data->GetNormals() != nullptr);
    // New arrays start zeroed, alpha included.
    CHECK(data->GetColors()[2] == NiColorA(0, 0, 0, 0));
    CHECK(data->GetVertices()[1] == NiPoint3(0, 0, 0));

    CHECK(vb.set_vertex(2, NiPoint3(1, 2, 3)) == 0);
    CHECK(data->GetVertices()[2] == NiPoint3(1, 2, 3));
    CHECK(vb.set_normal(0, NiPoint3(0, 0, 1)) == 0);
    CHECK(vb.set_texture_coordinate(1, 0.5f, 0.25f) == 0);
    CHECK(data->GetTextures()[1].x == 0.5f);
    CHECK(vb.set_color(0, NiColorA(1, 1, 1, 1)) == 0);
    CHECK(data->GetColors()[0] == NiColorA(1, 1, 1, 1));
    // The valid range is 0 to 2: 3 is one past its end and -1 one before its start.
    for (int index : {3, -1})
    {
        CAPTURE(index);
        CHECK(vb.set_vertex(index, NiPoint3(9, 9, 9)) == 10000);
        CHECK(vb.set_normal(index, NiPoint3(9, 9, 9)) == 10000);
        CHECK(vb.set_texture_coordinate(index, 9, 9) == 10000);
        CHECK(vb.set_color(index, NiColorA(9, 9, 9, 9)) == 10000);
    }
    CHECK(LogText("xni_error.txt").find("setting out of bounds vertex") != std::string::npos);

    // The first argument is the triangle, the other three are its corners. The list stores three
    // indices for a triangle, so entry 2 is the last corner of triangle 0.
    CHECK(vb.set_triangle(0, 0, 1, 2) == 0);
    CHECK(static_cast<NiTriShapeData*>(data)->GetTriList()[2] == 2);
    CHECK(vb.set_triangle(0, 0, 1, 3) == 10000);
    CHECK(LogText("xni_error.txt").find("referencing out of bounds vertex 3 of 0..3") != std::string::npos);
    CHECK(vb.set_triangle(1, 0, 1, 2) == 10000);
    // Still 2: neither the call that named vertex 3 nor the one for the absent triangle 1 has
    // changed the list.
    CHECK(static_cast<NiTriShapeData*>(data)->GetTriList()[2] == 2);

    // Without colours and normals: colour writes nothing, normals are refused.
    c_xni_vb plain;
    REQUIRE(plain.create(2, 0, 0) == 0);
    NiPointer<NiTriBasedGeom> plain_shape = plain.get_shape();
    CHECK(plain.set_color(0, NiColorA(1, 1, 1, 1)) == 0);
    CHECK(plain_shape->GetModelData()->GetColors() == nullptr);
    CHECK(plain.set_normal(0, NiPoint3(0, 0, 1)) == 10000);

    // release answers 1 when there was a mesh to let go and 0 when called again. It gives up the
    // wrapper's hold only; the shape pointer keeps the mesh alive for the last check.
    CHECK(vb.release(0) == 1);
    CHECK(vb.get_shape() == nullptr);
    CHECK(vb.release(0) == 0);
    CHECK(shape->GetModelData()->GetVertices()[2] == NiPoint3(1, 2, 3)); // the mesh keeps its arrays
}

TEST_CASE("vertex buffer: a taken-over mesh, properties and its texture")
{
    SceneTestSetup setup;
    TestSceneApp app;
    c_xni_vb maker;
    REQUIRE(maker.create(4, 2, 0) == 0);
    NiPointer<NiTriShape> mesh = static_cast<NiTriShape*>(maker.get_shape());

    c_xni_vb vb;
    CHECK(vb.attach(nullptr) == 10000);
    // attach takes the mesh as it is: the counts come from its data, and arrays it lacks are not
    // added, which is why set_normal fails below.
    REQUIRE(vb.attach(mesh) == 0);
    CHECK(vb.get_kind() == c_xni_vb::KIND_ATTACHED);
    CHECK(vb.get_vertex_count() == 4);
    CHECK(vb.get_triangle_count() == 2);
    CHECK(vb.set_triangle(1, 3, 2, 1) == 0);
    // The mesh has triangles 0 and 1, so 2 is one past the end.
    CHECK(vb.set_triangle(2, 0, 1, 2) == 10000);
    CHECK(vb.set_normal(0, NiPoint3(0, 0, 1)) == 10000); // the mesh has no normals

    NiPointer<NiMaterialProperty> material = new NiMaterialProperty;
    CHECK(vb.get_material_property() == nullptr);
    CHECK(vb.add_property(material) == 0);
    CHECK(vb.get_material_property() == material);
    // The test's own pointer keeps the material alive when the mesh drops it.
    CHECK(vb.remove_property(material) == 0);
    CHECK(vb.get_material_property() == nullptr);

    c_xni_texture* grass = app.m_pool.get_texture("grass_32x32.tga");
    REQUIRE(grass != nullptr);
    // get_name gives write access to the name, which then appears in the log message checked
    // below.
    vb.get_name().assign("pitch");
    // The flags choose apply mode and filter together: 0x10 | 0x200 gives mode 2 with trilinear
    // filtering, and 0x20 alone, further down, gives mode 1 with nearest.
    CHECK(vb.set_texture(grass, 0x10 | 0x200) == 0);
    NiTexturingProperty* texturing =
        static_cast<NiTexturingProperty*>(mesh->FindPropertyByType(NiProperty::TEXTURING));
    REQUIRE(texturing != nullptr);
    CHECK(texturing->GetApplyMode() == 2);
    CHECK(texturing->GetMap(0)->m_spTexture == grass->get_texture());
    CHECK(texturing->GetMap(0)->m_eFilter == NiTexturingProperty::FILTER_TRILERP);
    CHECK(DebugLogCount("Setting texture VB<pitch>") == 1);
    // A second texture reuses the property.
    CHECK(vb.set_texture(grass, 0x20) == 0);
    // The material was removed before, so a count of 1 means the texturing property was changed in
    // place. The pointer taken above therefore stays valid for the next two checks.
    CHECK(mesh->GetPropertyList().GetCount() == 1);
    CHECK(texturing->GetApplyMode() == 1);
    CHECK(texturing->GetMap(0)->m_eFilter == NiTexturingProperty::FILTER_NEAREST);
    // A null texture is accepted here, unlike a null mesh in attach.
    CHECK(vb.set_texture(nullptr, 0) == 0);
}

TEST_CASE("strip buffer: one strip through all vertices, several strips, strips shorter than the vertices")
{
    c_xni_strip_vb strip;
    // Without given lengths all vertices form one strip in their own order. The first triangle
    // takes three vertices and each later one a single vertex more, so 6 vertices give 6 - 2 = 4
    // triangles.
    REQUIRE(strip.create(6, 0) == 0);
    NiPointer<NiTriBasedGeom> shape = strip.get_shape();
    NiTriStripsData* data = static_cast<NiTriStripsData*>(shape->GetModelData());
    CHECK(data->GetStripCount() == 1);
    CHECK(data->GetStripLengths()[0] == 6);
    CHECK(data->GetTriangleCount() == 4);
    for (unsigned short i = 0; i < 6; ++i)
        CHECK(data->GetStripLists()[i] == i);

    const unsigned short lengths[] = {4, 3};
    c_xni_strip_vb two;
    REQUIRE(two.create_strips(2, lengths, 7, c_xni_vb::FLAG_NORMALS) == 0);
    NiPointer<NiTriBasedGeom> two_shape = two.get_shape();
    // Each strip loses two: (4 - 2) + (3 - 2) = 3 triangles, from a list of 4 + 3 = 7 indices.
    CHECK(two.get_triangle_count() == 3);
    CHECK(static_cast<NiTriStripsData*>(two_shape->GetModelData())->GetStripListLength() == 7);

    // Fewer indices than vertices: only the list's own entries are written.
    const unsigned short short_strip[] = {3};
    c_xni_strip_vb shorter;
    REQUIRE(shorter.create_strips(1, short_strip, 10, 0) == 0);
    NiPointer<NiTriBasedGeom> short_shape = shorter.get_shape();
    CHECK(static_cast<NiTriStripsData*>(short_shape->GetModelData())->GetStripLists()[2] == 2);
    // After this the strip wrapper still returns its mesh, whereas get_shape of c_xni_vb gives
    // null once released.
    CHECK(shorter.release(0) == 1);
    CHECK(shorter.get_shape() == short_shape); // release frees nothing

    c_xni_strip_vb none;
    CHECK(none.create(0, 0) == 10000);
}

TEST_CASE("sphere: vertex count, poles, unit normals and texture coordinates, bound")
{
    c_xni_sphere ball;
    const NiPoint3 o(1.0f, 2.0f, 3.0f);
    const float r = 0.5f;
    REQUIRE(ball.build(o, 20, 20, r, r, r) == 0);
    NiPointer<NiTriBasedGeom> shape = ball.get_shape();
    NiTriStripsData* data = static_cast<NiTriStripsData*>(shape->GetModelData());
    // 840 matches 20 bands of 21 columns with two vertices each. As a single strip they make 840 -
    // 2 = 838 triangles.
    REQUIRE(data->GetVertexCount() == 840);
    CHECK(data->GetStripCount() == 1);
    CHECK(data->GetTriangleCount() == 838);

    const NiPoint3* v = data->GetVertices();
    const NiPoint3* n = data->GetNormals();
    const NiPoint2* t = data->GetTextures();
    // The strip starts at the pole on the positive y side, at y = 2.0 + 0.5 = 2.5, where the
    // normal points straight up.
    CHECK(v[0] == NiPoint3(o.x, o.y + r, o.z));
    CHECK(n[0] == NiPoint3(0.0f, 1.0f, 0.0f));
    CHECK(t[0].x == 0.0f);
    CHECK(t[0].y == 0.0f);
    // The second vertex is on the next ring, the last on the other pole.
    CHECK(t[1].y == doctest::Approx(-1.0f / 20));
    CHECK(v[839].y == doctest::Approx(o.y - r));
    CHECK(t[839].x == doctest::Approx(-1.0f));
    CHECK(t[839].y == doctest::Approx(-1.0f));
    for (int i = 0; i < 840; ++i)
    {
        const NiPoint3 offset = v[i] - o;
        CHECK(offset.Length() == doctest::Approx(r).epsilon(1e-5));
        CHECK(n[i].Length() == doctest::Approx(1.0f).epsilon(1e-5));
        // On a sphere the normal is the offset from the centre divided by the radius, so each
        // vertex can be checked against its own normal.
        CHECK((offset * (1.0f / r) - n[i]).Length() < 1e-5f);
    }
    CHECK(data->GetBound().GetCenter().y == doctest::Approx(o.y));
    CHECK(data->GetBound().GetRadius() == doctest::Approx(r).epsilon(1e-3));

    // An ellipsoid keeps the unit sphere's normals.
    c_xni_sphere egg;
    REQUIRE(egg.build(NiPoint3(0, 0, 0), 4, 8, 1.0f, 2.0f, 3.0f) == 0);
    NiPointer<NiTriBasedGeom> egg_shape = egg.get_shape();
    // The pole lies at the second radius, y = 2, but its normal keeps the length 1.
    CHECK(egg_shape->GetModelData()->GetVertices()[0] == NiPoint3(0, 2, 0));
    CHECK(egg_shape->GetModelData()->GetNormals()[0] == NiPoint3(0, 1, 0));

    // By the same product 200 by 200 would need 2 * 200 * 201 = 80400 vertices, above the 65535
    // that an unsigned short can hold.
    c_xni_sphere huge;
    CHECK(huge.build(o, 200, 200, r, r, r) == 10000); // more vertices than a mesh can count
    c_xni_sphere flat;
    CHECK(flat.build(o, 0, 20, r, r, r) == 10000);
}
