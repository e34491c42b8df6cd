/*
 * Builds the state in which the account tests run: a card database, a folder for account files, a
 * name memory held in a map and a world chosen from the local server's list. The steps then drive
 * the screens through clicks and keys, as a user would, and read results back from the controls.
 * Since replies arrive while frames run, the steps that depend on one wait with run_until, and a
 * failed step ends the test through REQUIRE. A world must be selected and the area opened before a
 * panel is filled; enter_club runs the whole chain up to the club hub.
 */
#include "tests/libs/client/screens/account_fixture.h"

#include "libs/client/menus/c_ctrl_editbox.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/menus/ctrl_keys.h"
#include "libs/client/screens/account/c_menu_account_main.h"
#include "libs/network/network_server_text.h"
#include "tests/gameserver/gameserver_test_support.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
enum
{
    DIALOG_OUTCOME = 107,
    DIALOG_OK = 150
};

} // namespace

// A world without an entry gives an empty name, which is how a first visit looks to the caller.
QNVString MemoryAccountNames::read(const QNVString& world)
{
    auto found = names.find(world.c_str());
    return found == names.end() ? QNVString() : QNVString(found->second.c_str());
}

bool MemoryAccountNames::write(const QNVString& world, const QNVString& name)
{
    names[world.c_str()] = name.c_str();
    return true;
}

// The name memory is set before any test opens the area, so remembered names go to the map from
// the start.
AccountFixture::AccountFixture()
{
    load_card_database();
    settings().m_own_club.set_program_folder(std::filesystem::current_path().string().c_str());
    area().set_name_memory(&names);
    select_world(server.ports().master);
}

AccountFixture::~AccountFixture()
{
    // The names member is destroyed before the base class part that holds the screens, so the
    // screen must let go of its pointer here.
    area().set_name_memory(nullptr);
    // The account files the test saved go with it: later tests count the saved accounts.
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::current_path(), error))
        if (entry.path().extension() == ".sac" && entry.path().string().find("Accounts") != std::string::npos)
            std::filesystem::remove(entry.path(), error);
}

c_menu_account_main& AccountFixture::area()
{
    c_menu_account_main* screen = state.screen<c_menu_account_main>(MENU_ACCOUNT_MAIN);
    REQUIRE(screen);
    return *screen;
}

// Any reply code but 0 ends the test, so a server that turns this version down is noticed here and
// not at a later step.
void AccountFixture::select_world(int master_port, int version)
{
    c_network_client_request& client = state.get_request_client();
    REQUIRE(GameRequest(client, master_port, 1000, "version=" + std::to_string(version) + ";lng=EN;") == 0);
    c_world_list& worlds = settings().m_world_list;
    worlds.parse(get_key_value(client.get_reply_text(), "list"));
    worlds.select(worlds.find_by_name("Kickvale Local"));
    REQUIRE(worlds.selected());
    client.finish(0, 0);
}

void AccountFixture::open_area()
{
    state.open_account_area();
    // The shown panel is negative until one has been chosen, so the open screen alone is not
    // enough to go on.
    REQUIRE(run_until([&] { return is_open(MENU_ACCOUNT_MAIN) && area().get_shown_panel() >= 0; }));
    // The slides and the wipe have ended.
    frames(100);
}

void AccountFixture::fill(menu_screen_id screen, int id, const std::string& text)
{
    c_ctrl_editbox* box = dynamic_cast<c_ctrl_editbox*>(control(screen, id));
    REQUIRE_MESSAGE(box, "edit box " << id);
    click_control(screen, id);
    REQUIRE(box->has_focus());
    key(CTRL_KEY_END);
    // The length is taken once, before the first key: "Alder" gives five backspaces, counted from
    // the end where the cursor now stands.
    for (int i = box->get_text().Length(); i > 0; --i)
        key(CTRL_KEY_BACKSPACE);
    type(text);
    // A box that drops or shortens what was typed fails here, not in a later check.
    REQUIRE(field(screen, id) == text);
}

std::string AccountFixture::field(menu_screen_id screen, int id)
{
    c_ctrl_editbox* box = dynamic_cast<c_ctrl_editbox*>(control(screen, id));
    REQUIRE_MESSAGE(box, "edit box " << id);
    return box->get_text().c_str();
}

bool AccountFixture::dialog_shown()
{
    return c_ctrl_window::get_modal_window() == screen(MENU_ACCOUNT_REQUEST);
}

std::string AccountFixture::dialog_outcome()
{
    REQUIRE(dialog_shown());
    c_control* ok = control(MENU_ACCOUNT_REQUEST, DIALOG_OK);
    REQUIRE(ok);
    REQUIRE(run_until([&] { return ok->is_enabled(); }));
    c_ctrl_textbox* outcome = dynamic_cast<c_ctrl_textbox*>(control(MENU_ACCOUNT_REQUEST, DIALOG_OUTCOME));
    REQUIRE(outcome);
    // The wrapped lines joined again.
    std::string text;
    for (int i = 0; i < outcome->get_store().line_count(); ++i)
    {
        std::string line = outcome->get_store().line_text(i).c_str();
        // A space goes in only where neither side of the break has one: "Welcome," and "Hazel!"
        // become "Welcome, Hazel!". Empty lines add nothing.
        if (!text.empty() && !line.empty() && text.back() != ' ' && line.front() != ' ')
            text += ' ';
        text += line;
    }
    return text;
}

void AccountFixture::confirm_dialog()
{
    click_control(MENU_ACCOUNT_REQUEST, DIALOG_OK);
    REQUIRE(run_until([&] { return !dialog_shown() && !is_open(MENU_ACCOUNT_REQUEST); }));
}

void AccountFixture::enter_club(const std::string& name, const std::string& password)
{
    select_world(server.ports().master);
    open_area();
    click_control(MENU_ACCOUNT_MAIN, 150); // the log-in panel
    fill(MENU_ACCOUNT_LOGIN, 141, name);
    fill(MENU_ACCOUNT_LOGIN, 142, password);
    click_control(MENU_ACCOUNT_LOGIN, 150);
    REQUIRE(run_until([&] { return dialog_shown(); }));
    // Called for its wait only; the notices below must be cleared after the reply has come and
    // before the dialog is confirmed, because confirming leads on to the hub.
    dialog_outcome();
    // The log-in's notices are taken: the hub opens without a message dialog.
    c_settings_manager& s = settings();
    s.take_first_visit_flag();
    s.take_competition_notice();
    c_account_data& club = s.m_own_club;
    club.maflag = 0;
    club.new_elite_notice = club.new_league_notice = club.new_star_notice = 0;
    confirm_dialog();
    REQUIRE(run_until([&] { return state.get_area() == c_menu_state::AREA_ONLINE && is_open(MENU_ONLINE_MAIN); }));
    // The slides and the wipe have ended.
    frames(100);
    REQUIRE(c_ctrl_window::get_modal_window() == nullptr);
}

void AccountFixture::load_tactics()
{
    std::ifstream in(KV_DATA_SOURCE_DIR "/gamedata/data/tactics.dat", std::ios::binary);
    REQUIRE(in);
    MenuFixture::WriteScrambled("data/tactics.dat",
                                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    REQUIRE(settings().load_tactics());
    // More than one entry is required, so a table that loads but holds next to nothing does not
    // pass.
    REQUIRE(settings().m_tactics.count() > 1);
}
