#include "libs/client/states/m3d_state_ids.h"
#include "tests/libs/client/app/recording_state.h"

#include <doctest/doctest.h>

TEST_CASE("shell: each state id makes its state current or ends the program")
{
    struct row
    {
        int id;
        int current_id;
        bool menu;
        bool match;
    };
    // The end ids stay current under their own number but have no state. Unknown ids such as 12345
    // and -1 turn into M3D_STATE_QUIT.
    const row rows[] = {{M3D_STATE_MENU, M3D_STATE_MENU, true, false},
                        {M3D_STATE_GAME, M3D_STATE_GAME, false, true},
                        {M3D_STATE_QUIT, M3D_STATE_QUIT, false, false},
                        {M3D_STATE_OPEN_WEBSITE, M3D_STATE_OPEN_WEBSITE, false, false},
                        {M3D_STATE_EXIT_15001, M3D_STATE_EXIT_15001, false, false},
                        {M3D_STATE_EXIT_16001, M3D_STATE_EXIT_16001, false, false},
                        {M3D_STATE_EXIT_17001, M3D_STATE_EXIT_17001, false, false},
                        {M3D_STATE_UPDATE_RESTART, M3D_STATE_UPDATE_RESTART, false, false},
                        {M3D_STATE_FORCED_EXIT, M3D_STATE_FORCED_EXIT, false, false},
                        {12345, M3D_STATE_QUIT, false, false},
                        {-1, M3D_STATE_QUIT, false, false}};
    for (const row& r : rows)
    {
        CAPTURE(r.id);
        // A new shell for each row, since the previous id is -1 only before a second switch.
        recording_shell s;
        s.shell.switch_state(r.id);
        CHECK(s.shell.get_current_id() == r.current_id);
        CHECK(s.shell.get_previous_id() == -1);
        const bool has_state = r.menu || r.match;
        // Compares addresses, so it also proves that the state comes from the right slot and not
        // merely that there is one.
        CHECK(s.shell.get_current_state() ==
              (r.menu ? &s.menu.get_owned()
                      : (r.match ? static_cast<c_m3d_state*>(&s.match.get_owned()) : nullptr)));
        // Without a state the next frame ends the program.
        CHECK(s.shell.frame() == (has_state ? 0 : 1));
    }
}

TEST_CASE("shell: a switch leaves the old state before entering the new one, also into the same state")
{
    recording_shell s;
    s.shell.switch_state(M3D_STATE_GAME);
    s.shell.switch_state(M3D_STATE_GAME);
    // A switch to the current id is not skipped: the state is left and entered afresh, so whatever
    // it does on entering runs again.
    CHECK(s.match.get_owned().calls == std::vector<std::string>{"enter", "leave", "enter"});
    CHECK(s.shell.get_previous_id() == M3D_STATE_GAME);

    s.shell.switch_state(M3D_STATE_MENU);
    CHECK(s.match.get_owned().calls.back() == "leave");
    CHECK(s.menu.get_owned().calls == std::vector<std::string>{"enter"});
    // The id before this switch was again the game, so the value is the same as after the first
    // repeat.
    CHECK(s.shell.get_previous_id() == M3D_STATE_GAME);
}

TEST_CASE(
    "shell: a request made during an update is carried out after it in the same frame, the last one wins")
{
    recording_shell s;
    s.shell.switch_state(M3D_STATE_MENU);
    // Both requests fall in one update. If the first one won, the current id below would be
    // M3D_STATE_QUIT.
    s.menu.get_owned().requests_in_update = {M3D_STATE_QUIT, M3D_STATE_GAME};
    CHECK(s.shell.frame() == 0);
    // "leave" comes after "update" although the request was made inside it, so a state is not left
    // while its own update is still running.
    CHECK(s.menu.get_owned().calls == std::vector<std::string>{"enter", "update", "leave"});
    CHECK(s.shell.get_current_id() == M3D_STATE_GAME);
    // -1 stands for no request; the one just carried out must not be taken again in the next
    // frame.
    CHECK(s.shell.get_pending_id() == -1);

    // Without a request the state stays.
    CHECK(s.shell.frame() == 0);
    CHECK(s.shell.get_current_id() == M3D_STATE_GAME);
}

TEST_CASE("shell: the menu stand-in ends the program when its window closes or on Escape")
{
    for (const bool escape : {false, true})
    {
        CAPTURE(escape);
        c_m3d_app shell;
        m3d_menu_state_slot<m3d_menu_state_stand_in> start;
        m3d_state_context context;
        context.app = &shell;
        REQUIRE(start.init(context) == 0);
        // The match slot may be null here because this case never switches to the match.
        shell.set_state_slots(&start, nullptr);
        shell.switch_state(M3D_STATE_MENU);

        CHECK(shell.frame() == 0);
        CHECK(shell.on_system_move() == false);
        // 0 says the key was not used. Escape, 27, answers 1 below.
        CHECK(shell.on_key_down(13) == 0); // other keys do nothing
        CHECK(shell.frame() == 0);
        CHECK(shell.get_current_id() == M3D_STATE_MENU);
        if (escape)
            CHECK(shell.on_key_down(27) == 1);
        else
            shell.on_close();
        // Ending takes two frames: this one still has the menu and answers 0 after switching to
        // M3D_STATE_QUIT, the next finds no state and answers 1.
        CHECK(shell.frame() == 0); // the request is taken at the end of this frame
        CHECK(shell.get_current_id() == M3D_STATE_QUIT);
        CHECK(shell.frame() == 1);
    }
}

namespace
{
// States with the menu state's and the match state's starts, recording what they were given.
struct started_with
{
    c_m3d_app* app = nullptr;
    c_m3d_mouse* mouse = nullptr;
    void* lobby_client = nullptr;
    NiNode* scene = nullptr;
    NiRenderer* renderer = nullptr;
    int width = 0;
    int height = 0;
};

class menu_like_state : public c_m3d_state
{
public:
    int init(c_m3d_app* app, c_m3d_mouse* mouse, NiNode* scene, NiRenderer* renderer, int width, int height)
    {
        // The menu takes no lobby client; the nullptr holds that place so that scene and the rest
        // land in their own fields.
        given = {app, mouse, nullptr, scene, renderer, width, height};
        return c_m3d_state::init(app);
    }
    // Gives the address of a member, which is valid before init. The context can therefore be
    // filled before the menus start.
    void* lobby_client_for_match() { return &lobby; }
    started_with given;
    int lobby = 0;
};

class match_like_state : public c_m3d_state
{
public:
    int init(c_m3d_app* app, c_m3d_mouse* mouse, void* lobby_client, NiNode* scene, NiRenderer* renderer,
             int width, int height)
    {
        given = {app, mouse, lobby_client, scene, renderer, width, height};
        // The arguments are recorded even when the start fails. 10000 is the failure answer, and
        // the base start is then left out.
        return failing ? 10000 : c_m3d_state::init(app);
    }
    started_with given;
    bool failing = false;
};
} // namespace

TEST_CASE("shell: the menu and match slots start their states with what each takes; stand-ins hold them")
{
    c_m3d_app shell;
    // Made-up addresses that are only passed on and compared. Reading through them would crash.
    NiNode* scene = reinterpret_cast<NiNode*>(0x1000);
    NiRenderer* renderer = reinterpret_cast<NiRenderer*>(0x2000);
    m3d_menu_state_slot<menu_like_state> menus;
    m3d_game_state_slot<match_like_state> match;
    m3d_state_context context;
    context.app = &shell;
    context.mouse = &shell.get_mouse();
    // Must come from the same menu slot that is started below, since the match is later checked
    // against that slot's lobby.
    context.lobby_client = menus.get_lobby_client();
    context.scene = scene;
    context.renderer = renderer;
    context.width = 1024;
    context.height = 768;
    // The match starts before the menus on purpose of the check: it needs only the lobby address,
    // not started menus.
    REQUIRE(match.init(context) == 0);
    REQUIRE(menus.init(context) == 0);

    const started_with& m = menus.get_owned().given;
    CHECK(m.app == &shell);
    CHECK(m.mouse == &shell.get_mouse());
    CHECK(m.scene == scene);
    CHECK(m.renderer == renderer);
    CHECK(m.width == 1024);
    CHECK(m.height == 768);
    const started_with& g = match.get_owned().given;
    CHECK(g.lobby_client == &menus.get_owned().lobby); // the match gets the menus' lobby client
    CHECK(g.mouse == &shell.get_mouse());
    CHECK(g.scene == scene);
    CHECK(g.renderer == renderer);
    CHECK(g.width == 1024);
    CHECK(g.height == 768);
    CHECK(match.get_state() == &match.get_owned());
    match.get_owned().failing = true;
    // The slot hands the state's failure on unchanged instead of hiding it behind an answer of its
    // own.
    CHECK(match.init(context) == 10000);

    // Until the menus and the match exist, the shell's own slots hold the stand-ins.
    c_m3d_app plain;
    // No slots were set and init was not called, so these switches run on what the shell holds
    // from construction.
    plain.switch_state(M3D_STATE_MENU);
    CHECK(dynamic_cast<m3d_menu_state_stand_in*>(plain.get_current_state()) != nullptr);
    plain.switch_state(M3D_STATE_GAME);
    CHECK(dynamic_cast<m3d_game_state_stand_in*>(plain.get_current_state()) != nullptr);
    // The match stand-in does nothing and keeps the window still.
    CHECK(plain.on_system_move());
    CHECK(plain.frame() == 0);
    CHECK(plain.get_current_id() == M3D_STATE_GAME);
}

TEST_CASE(
    "shell: input goes to the current state; without one nothing is called and the neutral answers come back")
{
    // Both slots are filled but no switch was made, so there is no current state and the menu must
    // hear nothing.
    recording_shell s;
    CHECK(s.shell.on_key_down(65) == 0);
    CHECK(s.shell.on_system_move() == false);
    CHECK(s.shell.on_system_menu() == false);
    s.shell.on_close();
    CHECK(s.menu.get_owned().calls.empty());

    s.shell.switch_state(M3D_STATE_MENU);
    // Drops the "enter" of the switch, leaving only input in the log.
    s.menu.get_owned().calls.clear();
    // 5 and 7 are the recording state's own answers; without a state the same key gave 0.
    CHECK(s.shell.on_key_down(65) == 5);
    CHECK(s.shell.on_button_down(3, 4, 1) == 7);
    CHECK(s.shell.on_system_menu());
    s.shell.on_key_up(65);
    s.shell.on_char(97);
    s.shell.on_wheel(120);
    s.shell.on_mouse_move(10, 20);
    s.shell.on_button_up(3, 4, 2);
    s.shell.on_double_click(5, 6, 1);
    // One comparison covers the order, the coordinates and the buttons, and shows that no call
    // reached the state twice.
    CHECK(s.menu.get_owned().calls == std::vector<std::string>{"key down 65", "down 3,4 1", "system menu",
                                                               "key up 65", "char 97", "wheel 120",
                                                               "move 10,20", "up 3,4 2", "double 5,6 1"});
    // The mouse keeps the place of the last move. The later button events at 3,4 and 5,6 do not
    // change it.
    CHECK(s.shell.get_mouse().get_x() == 10);
    CHECK(s.shell.get_mouse().get_y() == 20);
}

TEST_CASE("shell: release without force does nothing before the start; with force it answers 1")
{
    recording_shell s;
    // 0 means nothing was released, as the shell was never started. Force skips that condition and
    // answers 1.
    CHECK(s.shell.release(0) == 0);
    CHECK(s.shell.release(1) == 1);
    CHECK_FALSE(s.shell.is_initialized());
    // No application: the start is refused.
    CHECK(s.shell.init(nullptr, nullptr, nullptr, nullptr, nullptr) == 10000);
}
