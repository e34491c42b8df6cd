// Footballer meshes: the first attach or detach remembers the model's node, the level-of-detail
// switch keeps only the wanted type in the graph, the material written only where there is
// one, and the settings file the mesh needs.
#include "libs/client/match_view/mesh/c_game_mesh.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "tests/libs/client/match_view/scene_test_support.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <fstream>

namespace
{
NiTriShape* MakeShape()
{
    NiPoint3* points = new NiPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    return new NiTriShape(3, points, nullptr, nullptr, nullptr, 1, new unsigned short[3]{0, 1, 2});
}

void WriteMeshSettings()
{
    std::ofstream out("mesh.ini", std::ios::binary);
    out << "[MESH]\n";
}
} // namespace

TEST_CASE("game mesh: the home node is remembered at first use; the switch keeps one type in the graph")
{
    MatchSceneFiles files;
    WriteMeshSettings();
    NiNodePtr model = new NiNode;
    NiNodePtr elsewhere = new NiNode;
    NiPointer<NiTriShape> low = MakeShape();
    NiPointer<NiTriShape> high = MakeShape();
    model->AttachChild(low);
    model->AttachChild(high);
    c_game_mesh meshes[2];
    REQUIRE(meshes[0].init(nullptr, "low", low, 1) == 0);
    REQUIRE(meshes[1].init(nullptr, "high", high, 2) == 0);
    CHECK(DebugLogCount("Init Game Mesh <low>") == 1);

    game_mesh_select_type(meshes, 2, 2);
    CHECK(low->GetParent() == nullptr);
    CHECK(low->GetAppCulled());
    CHECK(high->GetParent() == model);
    CHECK_FALSE(high->GetAppCulled());
    CHECK(meshes[0].get_home_parent() == model);

    // Moved elsewhere by someone, the mesh still goes home.
    elsewhere->AttachChild(low);
    game_mesh_select_type(meshes, 2, 1);
    CHECK(low->GetParent() == model);
    CHECK_FALSE(low->GetAppCulled());
    CHECK(high->GetParent() == nullptr);
    CHECK(elsewhere->GetChildCount() == 0);

    // The material: six writes on a shape that has one, nothing on one that has not.
    NiMaterialProperty* material = new NiMaterialProperty;
    low->AddProperty(material);
    const unsigned int revision = material->GetRevisionID();
    CHECK(meshes[0].set_material(0.5f, 10.0f, NiColor(1, 0, 0), NiColor(0, 1, 0), NiColor(0, 0, 1), NiColor(1, 1, 0)) == 0);
    CHECK(material->GetRevisionID() == revision + 6);
    CHECK(material->GetAlpha() == 0.5f);
    CHECK(material->GetEmittance() == NiColor(1, 1, 0));
    CHECK(meshes[1].set_material(0.5f, 10.0f, NiColor(), NiColor(), NiColor(), NiColor()) == 0);
    CHECK(high->FindPropertyByType(NiProperty::MATERIAL) == nullptr);

    CHECK(meshes[0].release(0) == 1);
    CHECK(meshes[0].set_visible(1) == 10000);
    CHECK(meshes[0].release(0) == 0);
    CHECK(ErrorLogCount("Error: releasing game Mesg <low>") == 1);
    std::remove("mesh.ini");
}

TEST_CASE("game mesh: no shape is refused with its line; a missing settings file is no failure")
{
    MatchSceneFiles files;
    std::remove("mesh.ini");
    c_game_mesh mesh;
    CHECK(mesh.init(nullptr, "none", nullptr, 0) == 10000);
    CHECK(ErrorLogCount("shape is NULL") == 1);
    CHECK_FALSE(mesh.is_initialized());
    NiPointer<NiTriShape> shape = MakeShape();
    CHECK(mesh.init(nullptr, "body", shape, 0) == 0);
    CHECK(mesh.is_initialized());
    CHECK(ErrorLogCount("no <mesh.ini> ini file found") == 0);
    CHECK(ErrorLogCount("could not get ini settings for scene graph") == 0);
    CHECK_FALSE(std::ifstream("mesh.ini").good()); // nothing written
    CHECK(mesh.release(1) == 1);
}
