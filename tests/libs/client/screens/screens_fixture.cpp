/*
 * Runs a game server and the menu state in one process and drives the menus frame by frame. The
 * constructor starts the server first, since its master port goes into the settings, and puts
 * scripts, fonts and texts in place before the state is initialised. Input goes straight to the
 * state's input operations, and frame moves the test clock and updates the state. Whatever depends
 * on the server's answer is waited for with run_until, which lets real time pass as well.
 */
#include "tests/libs/client/screens/screens_fixture.h"

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "tests/gameserver/gameserver_test_support.h"

#include <doctest/doctest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace
{
const char* const kMenuFonts[] = {"Font10", "Font12", "Font12b", "Font12b1s", "Font16b", "Font24b"};
const int LEFT_BUTTON = 0;

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    REQUIRE_MESSAGE(in, path.string());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Our menu scripts, scrambled where the game looks for them ("data\menus\" of the data
// files' base folder, here the work folder).
void write_menu_scripts()
{
    std::filesystem::create_directories("data/menus");
    for (const auto& entry : std::filesystem::directory_iterator(KV_DATA_SOURCE_DIR "/menus"))
    {
        const std::string name = entry.path().filename().string();
        // With position 0, rfind can match only at the very start, so this is a prefix test:
        // "menu_a.cml" passes, "old_menu_a.cml" does not.
        if (name.rfind("menu_", 0) == 0 && entry.path().extension() == ".cml")
            MenuFixture::WriteScrambled("data/menus/" + name, read_file(entry.path()));
    }
}

// Each call builds the table from the file again, so rows given to an earlier call are not in the
// text of a later one. The rows are joined on without a separator and must bring their own line
// ends.
void load_main_texts(c_settings_manager& settings, const std::string& extra_rows = std::string())
{
    const std::string table = read_file(KV_DATA_SOURCE_DIR "/gamedata/data/mainlanguages.dat") + extra_rows;
    QNVMemoryStream stream;
    stream.Write(table.data(), static_cast<int>(table.size()));
    // Back to the start, so that the load reads the table from its first byte.
    stream.Seek(0);
    REQUIRE(settings.m_main_texts.LoadFromStream(&stream));
    REQUIRE(settings.m_main_texts.SelectLanguage("EN"));
}
} // namespace

ScreensFixture::ScreensFixture()
{
    server_setup = GameServerSetup("screens_store.db", true);
    std::string error;
    REQUIRE_MESSAGE(server.start(server_setup, error), error);

    write_menu_scripts();
    c_settings_manager& s = settings();
    s.set_file_source(nullptr, ".");
    for (const char* font : kMenuFonts)
    {
        // Both lists grow in step, so a font's name and its file entry share one index. The
        // entries are given the address of the fixture's own font, and the destructor empties both
        // lists.
        s.m_font_files.AddWithValue("test.img", &menus.font);
        s.m_font_names.Add(font);
    }
    load_main_texts(s);
    s.m_server_address = "127.0.0.1";
    // The server runs on free ports, so the number is known only after server.start.
    s.m_server_port = server.ports().master;
    s.m_installed_version = 57;

    shell.set_services(&menus.services);
    REQUIRE(state.init(&shell, &shell.get_mouse(), nullptr, menus.renderer, 1024, 768) == 0);
    MenuFixture::TakeErrors();
}

// The state is released first, while the fonts and the server are still there. The shared control
// data is no member of the fixture, so its focus and tab stops are cleared here rather than left
// for the next fixture.
ScreensFixture::~ScreensFixture()
{
    state.release(0);
    c_settings_manager& s = settings();
    s.m_font_files.Clear();
    s.m_font_names.Clear();
    ctrl_shared& shared = ctrl_get_shared();
    shared.focused = nullptr;
    shared.tab_stops.Clear();
    server.stop();
}

void ScreensFixture::load_card_database()
{
    const char* const tables[] = {"movecards",    "bonuscards",   "playercards", "cardeffects", "shirttextures",
                                  "cardcombos",   "doctorcards",  "trainercards", "coachcards", "buildcards",
                                  "sponsorcards", "slotcosts",    "xppatches"};
    // The files must be written before load_database reads them. The folder "data" is there
    // already, as the constructor made "data/menus".
    for (const char* table : tables)
    {
        const std::string name = std::string(table) + ".dat";
        MenuFixture::WriteScrambled("data/" + name, read_file(KV_DATA_SOURCE_DIR "/gamedata/data/" + name));
    }
    c_settings_manager& s = settings();
    REQUIRE(s.load_database());
    // As the settings manager's start does: both clubs read their cards through it.
    s.m_own_club.set_database(&s.m_database);
    s.m_opponent_club.set_database(&s.m_database);
    MenuFixture::TakeErrors();
}

// The constructor only initialises the state, so card tables and extra texts can still be loaded
// before this call.
void ScreensFixture::enter()
{
    state.enter();
}

// Waits for the message to be the modal window, then for its button to be enabled, and only then
// clicks. The 40 frames at the end move the clock by 400 ms, past the 300 ms fade.
void ScreensFixture::enter_world_area()
{
    enter();
    c_ctrl_window* message = screen(MENU_ONLINE_MESSAGE);
    REQUIRE(message);
    REQUIRE(run_until([&] { return c_ctrl_window::get_modal_window() == message && message->is_open(); }));
    c_control* ok = control(MENU_ONLINE_MESSAGE, 150);
    REQUIRE(run_until([&] { return ok->is_enabled(); }));
    click_control(MENU_ONLINE_MESSAGE, 150);
    REQUIRE(run_until([&] { return c_ctrl_window::get_modal_window() == nullptr && !message->is_open(); }));
    // The main screen's shade fades out in 300 ms.
    frames(40);
}

void ScreensFixture::frame(int ms)
{
    // The clock moves first, so the update already sees the new time.
    MenuFixture::Advance(ms);
    state.update();
}

// Passes menu time only, with no real pause; use run_until for anything that waits on the network.
void ScreensFixture::frames(int count, int ms)
{
    for (int i = 0; i < count; ++i)
        frame(ms);
}

// The limit is real time, while frame_ms moves the test clock. A condition that already holds
// returns true without a frame, and one met by the last frame still counts, as it is tested before
// the time.
bool ScreensFixture::run_until(const std::function<bool()>& done, int timeout_ms, int frame_ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        frame(frame_ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ScreensFixture::move(int x, int y)
{
    state.on_mouse_move(x, y);
}

void ScreensFixture::click(int x, int y)
{
    state.on_mouse_move(x, y);
    state.on_button_down(x, y, LEFT_BUTTON);
    state.on_button_up(x, y, LEFT_BUTTON);
}

void ScreensFixture::double_click(int x, int y)
{
    // Windows sends the second press of a double click as the double-click message in place of a
    // button-down, hence down, up, double click, up.
    click(x, y);
    state.on_double_click(x, y, LEFT_BUTTON);
    state.on_button_up(x, y, LEFT_BUTTON);
}

// Does not ask whether the control is enabled, so tests can also click a disabled button;
// TradeFixture::press waits for that first.
void ScreensFixture::click_control(menu_screen_id screen_id, int id)
{
    c_control* target = control(screen_id, id);
    REQUIRE_MESSAGE(target, "control " << id << " of screen " << screen_id);
    const ctrl_rect& rect = target->get_screen_rect();
    click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void ScreensFixture::key(int key)
{
    state.on_key_down(key);
    state.on_key_up(key);
}

void ScreensFixture::type(const std::string& text)
{
    // Unsigned, so a byte such as 0xE9 arrives as 233 and not as a negative number.
    for (unsigned char character : text)
        state.on_char(character);
}

c_control* ScreensFixture::control(menu_screen_id screen_id, int id) const
{
    c_ctrl_window* window = screen(screen_id);
    return window ? window->find_control(id, true) : nullptr;
}

bool ScreensFixture::is_open(menu_screen_id id) const
{
    c_ctrl_window* window = screen(id);
    return window && window->is_open();
}

std::string ScreensFixture::text(const char* section, const char* key)
{
    return settings().m_main_texts.GetText(section, key).c_str();
}

void ScreensFixture::add_texts(const std::string& rows)
{
    load_main_texts(settings(), rows);
}
