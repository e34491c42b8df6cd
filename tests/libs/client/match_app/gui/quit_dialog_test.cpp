// The in-match quit dialog over our script: the buttons of each mode, Enter and Escape by the
// enabled buttons, and the answer reaching the game state with the dialog's mode.
#include "libs/client/match_app/gui/c_game_quit.h"
#include "libs/client/match_app/gui/game_gui_owner.h"
#include "libs/client/states/c_m3d_state.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Both a state and a GUI owner, since the dialog's init_window refuses a plain c_m3d_state.
// Answers are kept in order of arrival as {mode, result}, so a test sees repeated or absent
// answers as well as wrong ones.
class answering_state : public c_m3d_state, public game_gui_owner
{
public:
    explicit answering_state(c_settings_manager& settings)
        : m_settings(settings)
    {
    }
    c_settings_manager* gui_settings() override { return &m_settings; }
    c_sound_manager* gui_sounds() override { return nullptr; }
    void quit_answered(int mode, int result) override { answers.push_back({mode, result}); }

    std::vector<std::pair<int, int>> answers;

private:
    c_settings_manager& m_settings;
};

// The member order matters: the state is built from the fixture's settings, and the dialog,
// declared last, is destroyed before the state and fixture it was given.
struct quit_rig
{
    quit_rig()
        : state(fixture.settings)
    {
        std::ifstream in(std::string(KV_DATA_SOURCE_DIR) + "/menus/game_quit.cml", std::ios::binary);
        const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        REQUIRE(!script.empty());
        std::filesystem::create_directories("data/game");
        // The script is written scrambled under the working directory, which the settings are then
        // pointed at as their file source. This has to happen before init_window, as do the
        // services and context.
        MenuFixture::WriteScrambled("data/game/game_quit.cml", script);
        fixture.settings.set_file_source(nullptr, ".");
        quit.set_user_data(fixture.renderer);
        quit.set_services(&fixture.services);
        quit.set_context(&fixture.context);
        REQUIRE(quit.init_window(&state, 0, 0, 0, 1024, 768) == 0);
    }
    // The modal window is shared by all dialogs, so it is cleared if it is still this one;
    // otherwise it would outlive the rig as a dangling pointer into the next test.
    ~quit_rig() { c_ctrl_window::get_modal_window() == &quit ? quit.clear_modal() : void(); }
    // Opens the dialog modally in the mode and lets its slide end.
    void open(int mode)
    {
        quit.show(mode);
        quit.show_modal(nullptr);
        for (int i = 0; i < 3; ++i)
        {
            MenuFixture::Advance(400);
            quit.update(0);
        }
        REQUIRE(quit.is_open());
    }
    void settle()
    {
        // Steps the clock as open() does but without requiring an open dialog, because an answer
        // may have closed it.
        for (int i = 0; i < 3; ++i)
        {
            MenuFixture::Advance(400);
            quit.update(0);
        }
    }

    MenuFixture fixture;
    answering_state state;
    c_game_quit quit;
};
} // namespace

TEST_CASE("quit dialog: the buttons of each mode; Enter and Escape answer only by an enabled button")
{
    // One expected outcome per mode. A result of 0 is yes and 1 is no, so Escape gives 1 where the
    // no button is enabled and is not taken elsewhere.
    struct row
    {
        int mode;
        bool yes, no;
        int escape_answer; // -1: Escape not taken
    };
    const row rows[] = {
        {GAME_QUIT_ERROR, true, false, -1},
        {GAME_QUIT_ASK, true, true, 1},
        {GAME_QUIT_PLAYER_EXIT, true, false, -1},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.mode);
        quit_rig rig;
        rig.open(r.mode);
        CHECK(rig.quit.get_mode() == r.mode);
        CHECK(rig.quit.yes_enabled() == r.yes);
        CHECK(rig.quit.no_enabled() == r.no);
        CHECK(rig.quit.on_key_down(27) == (r.escape_answer >= 0));
        // The answer is checked only after the dialog has had time to finish, and in the modes
        // without a no button the same wait shows that Escape really left nothing behind.
        rig.settle();
        if (r.escape_answer >= 0)
        {
            CHECK(rig.state.answers == std::vector<std::pair<int, int>>{{r.mode, r.escape_answer}});
            continue;
        }
        CHECK(rig.state.answers.empty());
        // Key 13 is Enter. The refused Escape must leave the dialog able to take it, giving {mode,
        // 0} as the single answer.
        CHECK(rig.quit.on_key_down(13));
        rig.settle();
        CHECK(rig.state.answers == std::vector<std::pair<int, int>>{{r.mode, 0}});
    }
}

TEST_CASE("quit dialog: a state that is no game state is refused; answering by mode")
{
    MenuFixture fixture;
    c_m3d_state plain;
    c_game_quit quit;
    quit.set_services(&fixture.services);
    // Discards earlier errors so that the text found below can only come from this init_window.
    MenuFixture::TakeErrors();
    CHECK(quit.init_window(&plain, 0, 0, 0, 1024, 768) == 10000);
    CHECK(MenuFixture::TakeErrors().find("state ptr is not a game state ptr") != std::string::npos);

    // Leaving the match answers an open dialog: yes for a report, no for the user's question.
    for (int mode : {int(GAME_QUIT_ERROR), int(GAME_QUIT_ASK)})
    {
        CAPTURE(mode);
        quit_rig rig;
        rig.open(mode);
        rig.quit.answer_by_mode();
        rig.settle();
        CHECK(rig.state.answers == std::vector<std::pair<int, int>>{{mode, mode == GAME_QUIT_ASK ? 1 : 0}});
    }
}

TEST_CASE("quit dialog: the auto-play bot's client answers yes at the first update, once a match")
{
    // In every mode, the user's question too.
    for (int mode : {int(GAME_QUIT_ERROR), int(GAME_QUIT_ASK), int(GAME_QUIT_PLAYER_EXIT)})
    {
        CAPTURE(mode);
        quit_rig rig;
        rig.quit.set_answers_itself(true);
        // Shown directly rather than through open(), whose updates would already trigger the
        // answer and whose closing check needs the dialog still open.
        rig.quit.show(mode);
        rig.quit.show_modal(nullptr);
        CHECK(rig.state.answers.empty());
        rig.quit.update(0);
        rig.settle();
        CHECK(rig.state.answers == std::vector<std::pair<int, int>>{{mode, 0}});
    }
    // A second dialog of the same match waits for its answer; a new match answers again.
    quit_rig rig;
    rig.quit.set_answers_itself(true);
    rig.quit.show(GAME_QUIT_ASK);
    rig.quit.show_modal(nullptr);
    rig.settle();
    REQUIRE(rig.state.answers.size() == 1);
    // The self-answer was used up by the first dialog, so open() can now require this one to stay
    // open through its updates.
    rig.open(GAME_QUIT_ASK);
    rig.settle();
    CHECK(rig.quit.is_open());
    CHECK(rig.state.answers.size() == 1);
    // Escape still works by hand and brings the second answer; rearming below then lets the third
    // dialog answer itself with yes.
    CHECK(rig.quit.on_key_down(27));
    rig.settle();
    REQUIRE(rig.state.answers.size() == 2);
    rig.quit.rearm_answer();
    rig.quit.show(GAME_QUIT_ERROR);
    rig.quit.show_modal(nullptr);
    rig.settle();
    CHECK(rig.state.answers.back() == std::pair<int, int>{GAME_QUIT_ERROR, 0});
}
