/*
 * Feeds a HUD from a staged match and test copies of its data, so that a test can step both and
 * look at the controls. The constructor loads the texts and, when asked, kicks the match off and
 * picks the selected player. init then writes the script and field data to disk, binds the HUD to
 * the fixture and opens its window, so it has to come before frame, click, text_of or visible.
 * From there frame moves the match and the HUD by the same step.
 */
#include "tests/libs/client/match_app/hud/hud_test_support.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "tests/libs/client/menus/button_test_support.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

const int hud_rig::kMoveCard;

std::string hud_script(const std::string& from, const std::string& to)
{
    std::ifstream in(std::string(KV_DATA_SOURCE_DIR) + "/menus/menu_hud.cml", std::ios::binary);
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    REQUIRE(!script.empty());
    // With an empty `from`, find would return 0 and `to` would land in front of the script.
    if (!from.empty())
    {
        const size_t at = script.find(from);
        // An edit whose target has left the script fails here instead of testing the unedited
        // script.
        REQUIRE(at != std::string::npos);
        script.replace(at, from.size(), to);
    }
    return script;
}

hud_rig::hud_rig(bool match)
    : cards({{kMoveCard, "defend", 30.0f, 0.0f, 5.0f}})
    , staged(match)
{
    // Our texts in English, where the HUD's captions and titles come from.
    std::ifstream in(std::string(KV_DATA_SOURCE_DIR) + "/gamedata/data/mainlanguages.dat", std::ios::binary);
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QNVMemoryStream texts;
    texts.Write(table.data(), static_cast<int>(table.size()));
    texts.Seek(0);
    REQUIRE(fixture.settings.m_main_texts.LoadFromStream(&texts));
    REQUIRE(fixture.settings.m_main_texts.SelectLanguage("EN"));
    if (!match)
        return;
    m.setup.cards = cards.lists();
    m.setup.statistics = &statistics;
    m.kick_off();
    selected = m.match.get_team(0)->get_player(6);
    REQUIRE(selected);
    cards.carry(*selected, {kMoveCard});
    m.match.get_team(0)->set_substitutions_left(1);
    m.match.get_team(0)->club_name = "Kickvale Reds";
    m.match.get_team(1)->club_name = "Harbour Blues";
}

hud_rig::~hud_rig()
{
    // Released in the destructor's body, while the rig's overrides and the fixture the HUD points
    // to still exist.
    hud.release(true);
}

int hud_rig::init(const std::string& script)
{
    // One spelling per folder, as on the game's disk; the HUD asks for "Data/Game/Football".
    std::filesystem::create_directories("data/game/Football");
    MenuFixture::WriteScrambled("data/game/menu_hud.cml", script);
    MenuFixture::WriteScrambled("data/game/Football/FieldDb.ini",
                                "[MenuHUD]\r\nteamname_count=2\r\nteamname_0=Reds\r\nteamname_1=Blues\r\n");
    fixture.settings.set_file_source(nullptr, ".");
    hud.set_user_data(fixture.renderer);
    hud.set_services(&fixture.services);
    hud.set_context(&fixture.context);
    return hud.init_window(this, 0, 0, 0, 1024, 768);
}

void hud_rig::frame(float step)
{
    // The match goes first, so the HUD sees the time after the step. Seconds become whole
    // milliseconds: 0.05 gives 50.
    m.frame(step);
    MenuFixture::Advance(static_cast<int>(step * 1000.0f));
    hud.update(static_cast<int>(step * 1000.0f));
}

void hud_rig::run_until(float t)
{
    while (m.now() < t)
        frame();
}

void hud_rig::click(int id)
{
    c_control* control = hud.control(id);
    REQUIRE(control);
    Click(*control);
}

std::string hud_rig::text_of(int id)
{
    // The cast gives null for a missing control as well as for one that is no text, so one check
    // covers both.
    c_ctrl_text* text = dynamic_cast<c_ctrl_text*>(hud.control(id));
    REQUIRE(text);
    return text->get_text().c_str();
}

bool hud_rig::visible(int id)
{
    c_control* control = hud.control(id);
    REQUIRE(control);
    return control->is_visible();
}
