// The club grounds view: the hub's default part after a log-in, its buildings' signposts
// opening the hub's building parts, and the complex scene behind it showing the logged-in
// club's buildings by its capacities.
#include "libs/client/screens/complex/c_complex_scene.h"
#include "libs/client/screens/online/c_menu_online_complex.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/online/c_menu_online_message.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/engine/core/stream/NiStream.h"
#include "tests/libs/client/screens/account_fixture.h"
#include "tools/scenetool/ComplexScene.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The names among these the scene shows, in order.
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

// The scene tool's complex scene where the settings name it, loaded by the menu state.
c_complex_scene* load_complex(AccountFixture& f)
{
    NiFile::OpenPack(nullptr, ".", nullptr);
    std::vector<NiPointer<NiObject>> objects;
    BuildComplexScene(objects);
    std::filesystem::create_directories("data/menus/complex");
    NiStream stream;
    for (NiObject* object : objects)
        stream.InsertObject(object);
    REQUIRE(stream.SaveFile("data/menus/complex/complex.nif"));
    f.settings().m_complex_file = "data/menus/complex/complex.nif";
    f.settings().m_complex_enabled = 1;
    f.state.release_complex_scene();
    REQUIRE(f.state.create_complex_scene());
    return f.state.get_complex_scene();
}
} // namespace

TEST_CASE("club grounds: the default part after a log-in; each signpost opens its building's part")
{
    AccountFixture f;
    f.enter_club("Alder", "alder1");
    auto* hub = f.state.screen<c_menu_online_main>(MENU_ONLINE_MAIN);
    CHECK(hub->get_current_position() == 0);
    REQUIRE(f.is_open(MENU_ONLINE_COMPLEX));
    CHECK(c_menu_online_complex::hub_position_of(169) == -1);
    CHECK(c_menu_online_complex::hub_position_of(177) == -1);

    for (int id = 170; id <= 176; ++id)
    {
        CAPTURE(id);
        const int position = 6 + id - 170;
        CHECK(c_menu_online_complex::hub_position_of(id) == position);
        // Back at the grounds first (the building parts answer through the hub's notice).
        if (hub->get_current_position() != 0)
        {
            f.click_control(MENU_ONLINE_MAIN, 150);
            REQUIRE(f.run_until([&] { return f.is_open(MENU_ONLINE_COMPLEX); }, 5000));
            f.frames(60);
        }
        c_control* signpost = f.control(MENU_ONLINE_COMPLEX, id);
        REQUIRE(signpost);
        // Drawn on the grounds, right of the hub's buttons.
        CHECK(signpost->is_visible());
        CHECK(signpost->get_pixel_x() >= 248);
        f.click_control(MENU_ONLINE_COMPLEX, id);
        f.frame();
        CHECK(hub->get_current_position() == position);
        CHECK(f.run_until([&] { return !f.is_open(MENU_ONLINE_COMPLEX); }, 5000));
        if (c_ctrl_window::get_modal_window() == f.screen(MENU_ONLINE_MESSAGE))
        {
            auto* message = f.state.screen<c_menu_online_message>(MENU_ONLINE_MESSAGE);
            REQUIRE(f.run_until([&] { return message->get_parts().yes->is_enabled(); }, 5000));
            f.click_control(MENU_ONLINE_MESSAGE, 150);
            REQUIRE(f.run_until([&] { return c_ctrl_window::get_modal_window() == nullptr; }, 5000));
        }
    }
}

TEST_CASE("club grounds: the scene behind shows the logged-in club's buildings by its capacities")
{
    AccountFixture f;
    f.enter_club("Alder", "alder1");
    c_complex_scene* scene = load_complex(f);
    REQUIRE(scene);
    REQUIRE(f.is_open(MENU_ONLINE_COMPLEX));
    f.frames(2);
    // A new club: 22 player places, one of each staff building, no stands.
    const c_account_data& club = f.settings().m_own_club;
    CHECK(club.pmax == 22);
    CHECK(shown(scene->GetRoot(), {"SH1", "SH2", "SH4", "TW1", "TW4"}) == "SH1");

    // A bigger club (as after its upgrades) shows more at the next frame.
    f.settings().m_own_club.pmax = 44;
    f.settings().m_own_club.wtrib = 3;
    f.frames(2);
    CHECK(shown(scene->GetRoot(), {"SH1", "SH2", "SH4", "TW1", "TW4"}) == "SH1 SH2 SH4 TW4");
    NiFile::OpenPack(nullptr, "", nullptr);
}
