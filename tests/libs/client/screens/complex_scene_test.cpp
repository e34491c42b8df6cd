// The club complex scene: which parts the club's capacities show, the range messages, the name
// search behind it, the camera's orbit round "CVDW" and a scene without a camera.
#include "libs/client/engines/xni_services.h"
#include "libs/client/menus/club_capacity_snapshot.h"
#include "libs/client/screens/complex/c_complex_scene.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/gamedata/club/c_account_data.h"
#include "tools/scenetool/BoxShape.h"
#include "tests/libs/client/screens/screens_fixture.h"
#include "tools/scenetool/ComplexScene.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Collects the diagnostic lines instead of sending them to the debugger.
struct recorded_report : complex_report
{
    std::vector<std::string> lines;
    void write(const char* line) override { lines.push_back(line); }
};

// The scene tool's complex scene: its root (the camera is below it).
NiNodePtr complex_root()
{
    NiEngineStartup();
    std::vector<NiPointer<NiObject>> objects;
    BuildComplexScene(objects);
    NiNodePtr root = NiDynamicCast<NiNode>(static_cast<NiObject*>(objects[0]));
    root->Update(0.0f, true);
    return root;
}

// Valid capacities: every range in order, nothing beyond the first levels.
club_capacity_snapshot base_capacities()
{
    club_capacity_snapshot capacities;
    capacities.pmax = 22;
    capacities.cmax = 1;
    capacities.dmax = 1;
    capacities.tmax = 1;
    capacities.fdmax = 1;
    capacities.fmax = 1;
    return capacities;
}

// The names of the shown parts among the given names, in order.
std::string shown(NiNode* root, std::initializer_list<const char*> names)
{
    std::string out;
    for (const char* name : names)
    {
        NiAVObject* node = root->FindByName(name);
        REQUIRE_MESSAGE(node, name);
        if (!node->GetAppCulled())
            out += std::string(out.empty() ? "" : " ") + name;
    }
    return out;
}

float distance(const NiPoint3& a, const NiPoint3& b)
{
    return (a - b).Length();
}
} // namespace

TEST_CASE("complex scene: the club's capacities show and hide its parts")
{
    struct row
    {
        const char* what;
        int club_capacity_snapshot::*field;
        int value;
        std::initializer_list<const char*> names;
        const char* visible;
    };
    const row rows[] = {
        {"players 22", &club_capacity_snapshot::pmax, 22, {"SH1", "SH2", "SH3", "SH4"}, "SH1"},
        {"players 27", &club_capacity_snapshot::pmax, 27, {"SH1", "SH2", "SH3", "SH4"}, "SH1"},
        {"players 28", &club_capacity_snapshot::pmax, 28, {"SH1", "SH2", "SH3", "SH4"}, "SH1 SH2"},
        {"players 39", &club_capacity_snapshot::pmax, 39, {"SH1", "SH2", "SH3", "SH4"}, "SH1 SH2 SH3"},
        {"players 44", &club_capacity_snapshot::pmax, 44, {"SH1", "SH2", "SH3", "SH4"}, "SH1 SH2 SH3 SH4"},
        {"west stand 0", &club_capacity_snapshot::wtrib, 0, {"TW1", "TW2", "TW3", "TW4"}, "TW1"},
        {"west stand 1", &club_capacity_snapshot::wtrib, 1, {"TW1", "TW2", "TW3", "TW4"}, "TW2"},
        {"west stand 3", &club_capacity_snapshot::wtrib, 3, {"TW1", "TW2", "TW3", "TW4"}, "TW2 TW3 TW4"},
        {"east stand 2", &club_capacity_snapshot::otrib, 2, {"TO1", "TO2", "TO3", "TO4"}, "TO2 TO3"},
        {"north stand 0", &club_capacity_snapshot::ntrib, 0, {"TN1", "TN2", "TN3", "TN4"}, "TN1"},
        {"south stand 3", &club_capacity_snapshot::ztrib, 3, {"TZ1", "TZ2", "TZ3", "TZ4"}, "TZ2 TZ3 TZ4"},
        {"doctors 0", &club_capacity_snapshot::dmax, 0, {"F1", "F2", "F3"}, "F1"},
        {"doctors 2", &club_capacity_snapshot::dmax, 2, {"F1", "F2", "F3"}, "F1 F2"},
        {"coaches 3", &club_capacity_snapshot::cmax, 3, {"CK1", "CK2", "CK3"}, "CK1 CK2 CK3"},
        {"fan shops 2", &club_capacity_snapshot::fmax, 2, {"COMA1", "COMA2", "COMA3"}, "COMA1 COMA2"},
        {"food and drinks 1", &club_capacity_snapshot::fdmax, 1, {"COMB1", "COMB2", "COMB3"}, "COMB1"},
        {"trainers 3", &club_capacity_snapshot::tmax, 3, {"TV1", "TV2", "TV3"}, "TV1 TV2 TV3"},
    };
    NiNodePtr root = complex_root();
    NiAVObjectPtr cache[COMPLEX_NODE_CACHE_SIZE];
    for (const row& r : rows)
    {
        const std::string what = r.what;
        CAPTURE(what);
        club_capacity_snapshot capacities = base_capacities();
        capacities.*r.field = r.value;
        recorded_report report;
        int errors = -1;
        int changes = -1;
        // A capacity out of range is no lookup error.
        CHECK(test_account(capacities, root, errors, changes, cache, report));
        CHECK(errors == 0);
        CHECK(shown(root, r.names) == r.visible);
        CHECK(shown(root, {"CVDW", "SHLABEL", "LSPHERE"}).empty());
    }
    // Once found, every name is cached in its slot in the order of processing.
    CHECK(cache[0] == root->FindByName("SH1"));
    CHECK(cache[7] == root->FindByName("TW1"));
    CHECK(cache[37] == root->FindByName("LSPHERE"));
}

TEST_CASE("complex scene: a capacity out of range is reported once in a run and still applied")
{
    NiNodePtr root = complex_root();
    NiAVObjectPtr cache[COMPLEX_NODE_CACHE_SIZE];
    recorded_report report;
    club_capacity_snapshot capacities = base_capacities();
    capacities.dmax = 0;
    capacities.pmax = 50;
    int errors = 0;
    int changes = 0;
    for (int run = 0; run < 3; ++run)
        test_account(capacities, root, errors, changes, cache, report);
    REQUIRE(report.lines.size() == 2);
    CHECK(report.lines[0] == "test_account() fails: p_account.MaxPlayers == 50 out of range [22..44]\r\n");
    CHECK(report.lines[1] == "test_account() fails: p_account.MaxDoctors == 0 out of range [1..3]\r\n");
    CHECK(shown(root, {"F1", "F2", "F3", "SH4"}) == "F1 SH4");
    // The range errors are no lookup errors; the parts do not change again.
    CHECK(errors == 0);
    CHECK(changes == 0);
}

TEST_CASE("complex scene: the name search ignores case, reports duplicates and missing names")
{
    NiEngineStartup();
    NiNodePtr root = new NiNode;
    root->SetName("root");
    NiNode* group = new NiNode;
    group->SetName("group");
    root->AttachChild(BuildBox("sh1", NiPoint3(0.0f, 0.0f, 0.0f), 1.0f, NiColorA(1.0f, 1.0f, 1.0f, 1.0f)));
    root->AttachChild(group);
    group->AttachChild(BuildBox("SH1", NiPoint3(0.0f, 0.0f, 0.0f), 1.0f, NiColorA(1.0f, 1.0f, 1.0f, 1.0f)));
    NiAVObject* first = root->GetAt(0);
    NiAVObject* second = group->GetAt(0);
    first->SetAppCulled(true);
    second->SetAppCulled(true);

    recorded_report report;
    NiAVObjectPtr slot;
    int errors = 0;
    int changes = 0;
    SetVisible(root, "SH1", true, errors, changes, slot, report);
    CHECK(slot == first);
    CHECK(errors == 1);
    CHECK(changes == 2);
    CHECK_FALSE(first->GetAppCulled());
    CHECK_FALSE(second->GetAppCulled());
    REQUIRE(report.lines.size() == 1);
    CHECK(report.lines[0] == "Duplicate name 'SH1', found at 'root\\group\\SH1'\r\n");

    // The cached node answers without a search; the same wanted state changes nothing.
    SetVisible(root, "SH1", true, errors, changes, slot, report);
    CHECK(changes == 2);
    CHECK(report.lines.size() == 1);
    SetVisible(root, "SH1", false, errors, changes, slot, report);
    CHECK(changes == 3);
    CHECK(first->GetAppCulled());
    CHECK_FALSE(second->GetAppCulled());

    // A missing name is searched for and reported at every call.
    NiAVObjectPtr empty;
    for (int call = 0; call < 2; ++call)
        SetVisible(root, "TW9", true, errors, changes, empty, report);
    CHECK(errors == 3);
    CHECK(empty == nullptr);
    CHECK(report.lines.back() == "SetVisible(): could not find name 'TW9'\r\n");
    CHECK(report.lines.size() == 3);

    // The whole test on a scene lacking every part: every lookup fails, nothing is cached.
    NiAVObjectPtr cache[COMPLEX_NODE_CACHE_SIZE];
    CHECK_FALSE(test_account(base_capacities(), group, errors, changes, cache, report));
    CHECK(errors == 37); // all but "SH1", which the group holds
    CHECK_FALSE(test_account(base_capacities(), nullptr, errors, changes, cache, report));
    CHECK(errors == 1);
}

namespace
{
float g_frame_delta = 0.0f;
bool g_active = true;

// The scene tool's complex scene written where the game reads it, loaded by the scene.
struct ComplexSceneFixture
{
    xni_services services;

    ComplexSceneFixture()
    {
        NiEngineStartup();
        NiFile::OpenPack(nullptr, ".", nullptr);
        services.frame_delta = [] { return g_frame_delta; };
        services.is_active = [] { return g_active; };
        g_frame_delta = 0.0f;
        g_active = true;
    }
    ~ComplexSceneFixture() { NiFile::OpenPack(nullptr, "", nullptr); }

    static void write(const char* file, std::vector<NiPointer<NiObject>>& objects)
    {
        NiStream stream;
        for (NiObject* object : objects)
            stream.InsertObject(object);
        REQUIRE(stream.SaveFile(file));
    }
};

void set_level(c_account_data& club, int level)
{
    club.pmax = 22 + 6 * level;
    club.cmax = club.dmax = club.tmax = club.fdmax = club.fmax = level > 0 ? level : 1;
    club.wtrib = club.otrib = club.ntrib = club.ztrib = level;
}
} // namespace

TEST_CASE("complex scene: the camera circles the centre node as the time goes on")
{
    ComplexSceneFixture fixture;
    std::vector<NiPointer<NiObject>> objects;
    BuildComplexScene(objects);
    ComplexSceneFixture::write("complex_orbit.nif", objects);
    c_complex_scene scene;
    REQUIRE(scene.load("complex_orbit.nif", nullptr));
    c_account_data club;
    set_level(club, 2);
    REQUIRE(scene.is_ready());
    NiCamera* camera = scene.GetCameraAt(0)->m_spCamera;
    NiAVObject* centre_node = scene.GetRoot()->FindByName("CVDW");
    const NiPoint3 centre = centre_node->GetWorldBound().GetCenter();
    const float r = centre_node->GetWorldBound().GetRadius();
    REQUIRE(r > 0.0f);

    // At orbit time 0: centre + (0.6, 0.6, 1.1) x 30 r, looking at the centre.
    CHECK(scene.update(club, &fixture.services));
    CHECK(scene.get_orbit_time() == 0.0f);
    CHECK(distance(camera->GetWorldTranslate(), centre + NiPoint3(18.0f * r, 18.0f * r, 33.0f * r)) < 1e-3f * r);
    const NiPoint3 view = centre - camera->GetWorldTranslate();
    CHECK(distance(camera->GetWorldDirection(), view * (1.0f / view.Length())) < 1e-4f);
    CHECK(shown(scene.GetRoot(), {"SH1", "SH2", "SH3", "TW1", "TW2", "TW3", "CVDW"}) == "SH1 SH2 SH3 TW2 TW3");

    // 25 frames of 0.2 s: angle 1 radian; the offset turned about Z by it.
    g_frame_delta = 0.2f;
    for (int i = 0; i < 25; ++i)
        CHECK(scene.update(club, &fixture.services));
    CHECK(scene.get_orbit_time() == doctest::Approx(5.0f));
    const float a = 0.2f * scene.get_orbit_time();
    const float d = (2.5f + 0.25f * NiSin(a)) * 12.0f * r;
    const NiPoint3 o(0.6f * d, 0.6f * d, 1.1f * d);
    const NiPoint3 turned(o.x * NiCos(a) - o.y * NiSin(a), o.x * NiSin(a) + o.y * NiCos(a), o.z);
    CHECK(distance(camera->GetWorldTranslate(), centre + turned) < 1e-3f * r);

    // While the application is inactive nothing is drawn, but the parts and the orbit go on.
    g_active = false;
    set_level(club, 0);
    CHECK(scene.update(club, &fixture.services));
    CHECK(scene.get_orbit_time() == doctest::Approx(5.2f));
    CHECK(shown(scene.GetRoot(), {"SH1", "SH2", "TW1", "TW2"}) == "SH1 TW1");
}

TEST_CASE("complex scene: without its centre node the camera stays; without a camera it is never ready")
{
    ComplexSceneFixture fixture;
    // "cvdw" in lower case: hidden by the account test, but the orbit's lookup is exact.
    std::vector<NiPointer<NiObject>> objects;
    BuildComplexScene(objects);
    NiNode* root = NiDynamicCast<NiNode>(static_cast<NiObject*>(objects[0]));
    root->FindByName("CVDW")->SetName("cvdw");
    ComplexSceneFixture::write("complex_lower.nif", objects);
    c_complex_scene lower;
    REQUIRE(lower.load("complex_lower.nif", nullptr));
    c_account_data club;
    set_level(club, 1);
    NiCamera* camera = lower.GetCameraAt(0)->m_spCamera;
    const NiPoint3 loaded = camera->GetWorldTranslate();
    g_frame_delta = 1.0f;
    CHECK(lower.update(club, &fixture.services));
    CHECK(camera->GetWorldTranslate() == loaded);
    CHECK(lower.GetRoot()->FindByName("cvdw")->GetAppCulled());

    // A scene of boxes only: it loads, is never ready and its orbit never starts.
    std::vector<NiPointer<NiObject>> boxes;
    NiNode* only = new NiNode;
    only->AttachChild(BuildBox("SH1", NiPoint3(0.0f, 0.0f, 0.0f), 1.0f, NiColorA(1.0f, 1.0f, 1.0f, 1.0f)));
    boxes.push_back(only);
    ComplexSceneFixture::write("complex_nocamera.nif", boxes);
    c_complex_scene plain;
    CHECK(plain.load("complex_nocamera.nif", nullptr));
    CHECK_FALSE(plain.is_ready());
    CHECK_FALSE(plain.update(club, &fixture.services));
    CHECK(plain.get_orbit_time() == 0.0f);
    CHECK(plain.clear());
    CHECK_FALSE(plain.load("complex_missing.nif", nullptr));
}

TEST_CASE("complex scene: the menu state loads the scene the settings name and shows the own club's parts")
{
    ScreensFixture f;
    ComplexSceneFixture files;
    std::vector<NiPointer<NiObject>> objects;
    BuildComplexScene(objects);
    std::filesystem::create_directories("data/menus/complex");
    ComplexSceneFixture::write("data/menus/complex/complex.nif", objects);
    f.settings().m_complex_file = "data/menus/complex/complex.nif";
    f.settings().m_complex_enabled = 1;
    set_level(f.settings().m_own_club, 3);

    f.state.release_complex_scene();
    REQUIRE(f.state.create_complex_scene());
    c_complex_scene* scene = f.state.get_complex_scene();
    REQUIRE(scene);
    CHECK(scene->is_ready());
    CHECK(f.state.update_complex_scene());
    CHECK(shown(scene->GetRoot(), {"SH1", "SH4", "TW1", "TW4", "CK3", "CVDW"}) == "SH1 SH4 TW4 CK3");

    // Switched off in the settings, the scene is left alone.
    f.settings().m_complex_enabled = 0;
    set_level(f.settings().m_own_club, 0);
    CHECK_FALSE(f.state.update_complex_scene());
    CHECK(shown(scene->GetRoot(), {"SH4"}) == "SH4");
}
