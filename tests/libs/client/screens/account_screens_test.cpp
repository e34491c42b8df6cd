// The account area against the local game server: registration, log-in, the password panel,
// the checks of typed fields, and what the area keeps between visits.
#include "libs/client/screens/account/account_name_memory.h"
#include "libs/client/screens/account/c_menu_account_login.h"
#include "libs/client/screens/account/c_menu_account_main.h"
#include "libs/client/screens/account/c_menu_account_password.h"
#include "libs/client/screens/account/c_menu_account_register.h"
#include "libs/client/states/m3d_state_ids.h"
#include "tests/gameserver/gameserver_test_support.h"
#include "tests/libs/client/screens/account_fixture.h"
#include "tests/libs/client/screens/screen_reading.h"

#include <doctest/doctest.h>

#include <filesystem>

namespace
{
// Control ids count within one screen, so 141 is a field of both the log-in and the registration
// panel, and 150 is a button on three screens. SHOW_ ids belong to MENU_ACCOUNT_MAIN, and TAB_,
// GET_ and CHANGE_ ids to MENU_ACCOUNT_PASSWORD. The class c_menu_account_password has members
// with some of the same names; those, written with the class name, are what has_error and
// get_shown_tab work with, not control ids.
enum
{
    LOGIN_NAME = 141,
    LOGIN_PASSWORD = 142,
    LOGIN_BUTTON = 150,
    REGISTER_NAME = 141,
    REGISTER_EMAIL = 142,
    REGISTER_PASSWORD = 143,
    REGISTER_REPEAT = 144,
    REGISTER_BUTTON = 150,
    SHOW_LOGIN = 150,
    SHOW_REGISTER = 151,
    SHOW_PASSWORD = 153,
    TAB_CHANGE = 146,
    GET_NAME = 162,
    GET_EMAIL = 163,
    GET_SEND = 166,
    CHANGE_NAME = 172,
    CHANGE_EMAIL = 173,
    CHANGE_PASSWORD = 174,
    CHANGE_NEW = 175,
    CHANGE_REPEAT = 176,
    CHANGE_SEND = 177
};

// Must equal the name that AccountFixture::select_world looks up, as it is also the key under
// which the remembered name is found.
const char* const kWorld = "Kickvale Local";

// Returns right after the click, without waiting for a reply, so that a test can look at the
// dialog while the request runs or check that none has opened.
void log_in(AccountFixture& f, const std::string& name, const std::string& password)
{
    f.click_control(MENU_ACCOUNT_MAIN, SHOW_LOGIN);
    f.fill(MENU_ACCOUNT_LOGIN, LOGIN_NAME, name);
    f.fill(MENU_ACCOUNT_LOGIN, LOGIN_PASSWORD, password);
    f.click_control(MENU_ACCOUNT_LOGIN, LOGIN_BUTTON);
}

// The registration panel must be open already. The button is left to the caller, and text from an
// earlier attempt is replaced because fill empties each box first.
void fill_registration(AccountFixture& f, const std::string& name, const std::string& email,
                       const std::string& password, const std::string& repeat)
{
    f.fill(MENU_ACCOUNT_REGISTER, REGISTER_NAME, name);
    f.fill(MENU_ACCOUNT_REGISTER, REGISTER_EMAIL, email);
    f.fill(MENU_ACCOUNT_REGISTER, REGISTER_PASSWORD, password);
    f.fill(MENU_ACCOUNT_REGISTER, REGISTER_REPEAT, repeat);
}

c_menu_account_register& registration(AccountFixture& f)
{
    return *f.state.screen<c_menu_account_register>(MENU_ACCOUNT_REGISTER);
}

c_menu_account_password& password_panel(AccountFixture& f)
{
    return *f.state.screen<c_menu_account_password>(MENU_ACCOUNT_PASSWORD);
}

// Whether the account's file reads back, with the e-mail it holds.
bool account_file_reads(const char* name, const char* email)
{
    // A fresh record is used instead of the one in the settings, so what it holds after loading
    // can only come from the file. The empty password is part of the answer: a file that kept the
    // password would make this false.
    c_account_data saved;
    saved.set_program_folder(std::filesystem::current_path().string().c_str());
    return saved.load_account(name) && saved.account_name == name && saved.email == email &&
           saved.password.IsEmpty();
}
} // namespace

// The fixture's name memory starts empty, so there is no account to restore for this world. The
// log-in test further down covers the other case, where a remembered name brings up the log-in
// panel.
TEST_CASE("account area: a first visit of a world shows the registration panel with empty log-in fields")
{
    AccountFixture f;
    f.open_area();
    CHECK(f.area().get_shown_panel() == c_menu_account_main::PANEL_REGISTER);
    CHECK(f.is_open(MENU_ACCOUNT_REGISTER));
    CHECK_FALSE(f.is_open(MENU_ACCOUNT_LOGIN));
    // The boxes of a closed panel can be read too, as field only looks up the control and does not
    // need the screen open.
    CHECK(f.field(MENU_ACCOUNT_LOGIN, LOGIN_NAME).empty());
    CHECK(f.settings().m_own_club.account_name.IsEmpty());

    // The side buttons switch the panels, one open at a time.
    f.click_control(MENU_ACCOUNT_MAIN, SHOW_PASSWORD);
    f.frames(50);
    CHECK(f.area().get_shown_panel() == c_menu_account_main::PANEL_PASSWORD);
    CHECK(f.is_open(MENU_ACCOUNT_PASSWORD));
    CHECK_FALSE(f.is_open(MENU_ACCOUNT_REGISTER));
}

TEST_CASE("account area: a new account is registered, its file written and the log-in panel filled")
{
    AccountFixture f;
    f.open_area();
    // The blanks around the name are there on purpose: the outcome, the record, the log-in field
    // and the file below must all have "Hazel" without them.
    fill_registration(f, "  Hazel ", "hazel@example.org", "hazel1", "hazel1");
    f.click_control(MENU_ACCOUNT_REGISTER, REGISTER_BUTTON);
    // Checked without running further frames: the dialog opens with the click and shows its
    // outcome later.
    REQUIRE(f.dialog_shown());
    CHECK(f.dialog_outcome() == "Welcome, Hazel! Your account has been created. You can log in now.");
    f.confirm_dialog();

    CHECK(f.area().get_shown_panel() == c_menu_account_main::PANEL_LOGIN);
    CHECK(f.field(MENU_ACCOUNT_LOGIN, LOGIN_NAME) == "Hazel");
    CHECK(f.field(MENU_ACCOUNT_LOGIN, LOGIN_PASSWORD) == "hazel1");
    const c_account_data& club = f.settings().m_own_club;
    CHECK(club.account_name == "Hazel");
    CHECK(club.email == "hazel@example.org");
    CHECK(club.world_name == kWorld);
    CHECK(account_file_reads("Hazel", "hazel@example.org"));

    // The same name a second time: the server's refusal, and no record stays.
    f.click_control(MENU_ACCOUNT_MAIN, SHOW_REGISTER);
    f.frames(50);
    // E-mail and password differ from the first registration, so the name is the only thing the
    // server can object to.
    fill_registration(f, "Hazel", "other@example.org", "other1", "other1");
    f.click_control(MENU_ACCOUNT_REGISTER, REGISTER_BUTTON);
    CHECK(f.dialog_outcome() == "The account name Hazel is already taken. Please choose another one.");
    f.confirm_dialog();
    // The first registration had left "Hazel" in this record, so an empty name shows that the
    // refused attempt cleared it.
    CHECK(f.settings().m_own_club.account_name.IsEmpty());
    CHECK(f.area().get_shown_panel() == c_menu_account_main::PANEL_REGISTER);
}

TEST_CASE("account area: a log-in fills the club record, remembers the name and opens the club area")
{
    AccountFixture f;
    f.open_area();
    // The blanks separate two values: the request and the record use "Alder", while the name
    // memory keeps the text as typed.
    log_in(f, " Alder ", "alder1");
    REQUIRE(f.dialog_shown());
    // The request line names the account, as the outcome does.
    CHECK(shown_text(f.control(MENU_ACCOUNT_REQUEST, 104)) == "Logging in as Alder...");
    CHECK(f.dialog_outcome() == "Welcome, Alder!");
    f.confirm_dialog();
    REQUIRE(f.run_until([&] { return f.state.get_area() == c_menu_state::AREA_ONLINE; }));
    // The account screens may still be closing when the area has already changed, so their end is
    // waited for separately.
    CHECK(f.run_until([&] { return !f.is_open(MENU_ACCOUNT_MAIN) && !f.is_open(MENU_ACCOUNT_LOGIN); }));

    const c_account_data& club = f.settings().m_own_club;
    CHECK(club.account_name == "Alder");
    CHECK(club.password == "alder1");
    CHECK(club.world_name == kWorld);
    CHECK(club.credits > 0);
    CHECK(club.tactic == "4-3-3");
    // The name is remembered as typed; the file is the trimmed name's.
    CHECK(f.names.names[kWorld] == " Alder ");
    CHECK(account_file_reads("Alder", ""));

    // The next visit restores the account and prefills the log-in panel.
    f.state.close_online_area();
    // With the record emptied, whatever the next visit shows must come from the remembered name
    // and the account file. The remembered " Alder " still has its blanks, so this also covers
    // finding the file of the trimmed name.
    f.settings().m_own_club.reset();
    f.open_area();
    CHECK(f.area().get_shown_panel() == c_menu_account_main::PANEL_LOGIN);
    CHECK(f.field(MENU_ACCOUNT_LOGIN, LOGIN_NAME) == "Alder");
    CHECK(f.settings().m_own_club.account_name == "Alder");
    // The file keeps no password: the field waits for it.
    CHECK(f.field(MENU_ACCOUNT_LOGIN, LOGIN_PASSWORD).empty());
}

// The account name is one the server knows, as the forgotten password test shows, so the refusal
// is about the password. Nothing of the attempt may remain, neither in the record nor in the name
// memory.
TEST_CASE("account area: a wrong password shows the error and leaves no club record")
{
    AccountFixture f;
    f.open_area();
    log_in(f, "Birch", "wrong1");
    CHECK(f.dialog_outcome() == "Wrong account name or password for Birch.");
    f.confirm_dialog();
    CHECK(f.state.get_area() == c_menu_state::AREA_ACCOUNT);
    CHECK(f.settings().m_own_club.account_name.IsEmpty());
    CHECK(f.names.names.empty());
    CHECK(f.area().get_shown_panel() == c_menu_account_main::PANEL_LOGIN);
}

TEST_CASE("account area: a reply whose club part cannot be read keeps the area with a reset record")
{
    AccountFixture f;
    // Without the card database no card list of the reply can be read.
    f.settings().m_own_club.set_database(nullptr);
    f.open_area();
    log_in(f, "Alder", "alder1");
    // Only the wait matters here; the text of the outcome is not what this test is about.
    f.dialog_outcome();
    f.confirm_dialog();
    // A fixed number of frames, because the test expects no change: waiting for a condition that
    // already holds would end at once and miss a late switch to the club area.
    f.frames(50);
    CHECK(f.state.get_area() == c_menu_state::AREA_ACCOUNT);
    CHECK(f.is_open(MENU_ACCOUNT_MAIN));
    CHECK(f.settings().m_own_club.account_name.IsEmpty());
    // What came before the club part is kept.
    CHECK(f.settings().m_motd_header == "Welcome");
    CHECK(f.settings().m_motd_text == "This is the local game server.\r\nMatches and trades stay on this machine.");
}

TEST_CASE("account area: empty log-in fields are marked and nothing is sent; a change clears the mark")
{
    AccountFixture f;
    f.open_area();
    c_menu_account_login& login = *f.state.screen<c_menu_account_login>(MENU_ACCOUNT_LOGIN);
    f.click_control(MENU_ACCOUNT_MAIN, SHOW_LOGIN);
    f.frames(50);
    // Three blanks count as an empty name, so the check looks at the trimmed text. The password
    // box is left untouched and gets its mark as well.
    f.fill(MENU_ACCOUNT_LOGIN, LOGIN_NAME, "   ");
    f.click_control(MENU_ACCOUNT_LOGIN, LOGIN_BUTTON);
    CHECK_FALSE(f.dialog_shown());
    CHECK(login.has_name_error());
    CHECK(login.has_password_error());

    // A name typed clears its mark only; the password's keeps the request back.
    f.fill(MENU_ACCOUNT_LOGIN, LOGIN_NAME, "Cedar");
    CHECK_FALSE(login.has_name_error());
    // The name is now valid, so the missing password alone has to hold the request back.
    f.click_control(MENU_ACCOUNT_LOGIN, LOGIN_BUTTON);
    CHECK_FALSE(f.dialog_shown());
    f.fill(MENU_ACCOUNT_LOGIN, LOGIN_PASSWORD, "cedar1");
    CHECK_FALSE(login.has_password_error());
    f.click_control(MENU_ACCOUNT_LOGIN, LOGIN_BUTTON);
    CHECK(f.dialog_shown());
    f.dialog_outcome();
    f.confirm_dialog();
    // Reaching the club area shows that the earlier refused clicks left nothing behind that would
    // block a proper log-in.
    CHECK(f.run_until([&] { return f.state.get_area() == c_menu_state::AREA_ONLINE; }));
}

TEST_CASE("account area: registration checks mark the wrong fields and send nothing")
{
    // One attempt and the marks expected from it. The marks stand in the order of the panel's
    // field indices: name, e-mail, password, repetition.
    struct Case
    {
        const char* name;
        const char* email;
        const char* password;
        const char* repeat;
        bool marks[c_menu_account_register::FIELD_COUNT];
    };
    // Each row breaks one rule and leaves the other fields valid, so a wrong mark points at its
    // rule. Two rows are less plain: empty passwords mark both password fields, while "pass 1"
    // typed the same way twice marks only the repetition.
    const Case cases[] = {
        {"", "a.b@c.d", "pass1", "pass1", {true, false, false, false}},
        {"two words", "a.b@c.d", "pass1", "pass1", {true, false, false, false}},
        {"Ivy", "ivy@example", "pass1", "pass1", {false, true, false, false}},
        {"Ivy", "ivy@.example.org", "pass1", "pass1", {false, true, false, false}},
        {"Ivy", "@example.org", "pass1", "pass1", {false, true, false, false}},
        {"Ivy", "ivy@@example.org", "pass1", "pass1", {false, true, false, false}},
        {"Ivy", ".ivy@example.org", "pass1", "pass1", {false, true, false, false}},
        {"Ivy", "ivy..x@example.org", "pass1", "pass1", {false, true, false, false}},
        {"Ivy", "ivy.@example.org", "pass1", "pass1", {false, true, false, false}},
        {"Ivy", "ivy@example.org", "", "", {false, false, true, true}},
        {"Ivy", "ivy@example.org", "pass1", "pass2", {false, false, false, true}},
        {"Ivy", "ivy@example.org", "pass 1", "pass 1", {false, false, false, true}},
    };
    AccountFixture f;
    f.open_area();
    for (const Case& c : cases)
    {
        // Captured values are printed with a failed check, which tells the rows of the loop apart.
        CAPTURE(c.name);
        CAPTURE(c.email);
        CAPTURE(c.password);
        fill_registration(f, c.name, c.email, c.password, c.repeat);
        f.click_control(MENU_ACCOUNT_REGISTER, REGISTER_BUTTON);
        CHECK_FALSE(f.dialog_shown());
        // All fields are compared, not only the wrong one, so a mark too many fails as well as a
        // missing one.
        for (int i = 0; i < c_menu_account_register::FIELD_COUNT; ++i)
        {
            CAPTURE(i);
            CHECK(registration(f).has_error(i) == c.marks[i]);
        }
        // A fresh opening clears the marks and the fields.
        f.click_control(MENU_ACCOUNT_MAIN, SHOW_LOGIN);
        // The frames let the panel change finish before the next click; without a real closing and
        // opening, marks of this row could carry over into the next.
        f.frames(30);
        f.click_control(MENU_ACCOUNT_MAIN, SHOW_REGISTER);
        f.frames(30);
    }
    // One check after the loop is enough, since no row may register anything.
    CHECK(f.settings().m_own_club.account_name.IsEmpty());
}

// These rules are static functions, so no fixture and no server are needed. The key check shows
// that key_for drops the backslashes of a world's name and keeps its dots: "Kickvale\..\Local"
// ends as "Kickvale..Local", a single key level.
TEST_CASE("account area: the e-mail and name rules, and the key of a world's remembered name")
{
    const char* const good_emails[] = {"a.b@c.d", "ivy@example.org", "x@y.z", "a_b-c@d.e.f"};
    // The first entries lack a dot after the @, have one directly after it, or lack the @ itself;
    // the others have an empty part, a misplaced dot, a second @, a blank or a semicolon.
    const char* const bad_emails[] = {"a@b", "a@.b", "ab.c", "@a.b", ".a@b.c", "a..b@c.d", "a.@b.c", "a@b@c.d",
                                      "a b@c.d", "a;b@c.d"};
    for (const char* email : good_emails)
        CHECK_MESSAGE(c_menu_account_main::is_valid_email(email), email);
    for (const char* email : bad_emails)
        CHECK_FALSE_MESSAGE(c_menu_account_main::is_valid_email(email), email);
    // "@example.org" has 12 characters, so 62 letters before it make 74, which is accepted, and 64
    // make 76, which is refused. The longest valid address lies between these two.
    CHECK(c_menu_account_main::is_valid_email((std::string(62, 'a') + "@example.org").c_str()));
    CHECK_FALSE(c_menu_account_main::is_valid_email((std::string(64, 'a') + "@example.org").c_str()));

    // Together the two strings run through the punctuation that is allowed, with the first and
    // last digit and letter of each range. The semicolon and both quotation marks are left out and
    // stand among the bad texts below.
    CHECK(c_menu_account_main::is_valid_login_text("!#$%&()*+,-./09:<=>"));
    CHECK(c_menu_account_main::is_valid_login_text("?@AZ[\\]^_`az{|}~"));
    CHECK(c_menu_account_main::is_valid_login_text(std::string(20, 'x').c_str()));
    // The limit is exact: 20 characters pass and 21 do not.
    CHECK_FALSE(c_menu_account_main::is_valid_login_text(std::string(21, 'x').c_str()));
    // A world's name from the server cannot reach another registry key.
    CHECK(c_registry_account_names::key_for("Kickvale\\..\\Local") ==
          "Software\\Veltrum\\Kickvale\\Accounts\\Kickvale..Local");
    // Besides the empty text these hold a blank, a tab, a semicolon, either quotation mark, or
    // bytes outside ASCII.
    const char* const bad_texts[] = {"", "a b", "a;b", "a'b", "a\"b", "a\tb", "\xe9t\xe9"};
    for (const char* text : bad_texts)
        CHECK_FALSE_MESSAGE(c_menu_account_main::is_valid_login_text(text), text);
}

TEST_CASE("account area: a name with admin in it is refused without asking the server")
{
    // Covers the word alone, in capitals, in mixed case inside other letters, with blanks around
    // it and with text on both sides.
    const char* const refused[] = {"admin", "ADMIN", "xAdMiNx", " admin ", "myadmin1"};
    AccountFixture f;
    f.open_area();
    for (const char* name : refused)
    {
        CAPTURE(name);
        fill_registration(f, name, "x@example.org", "pass1", "pass1");
        f.click_control(MENU_ACCOUNT_REGISTER, REGISTER_BUTTON);
        // The outcome names the account without its blanks, so " admin " is expected as "admin".
        const QNVString trimmed = QNVString(name).Trim();
        // The refusal comes through the same request dialog as a server's reply, so its wording
        // alone does not tell who refused; the look into the server's store after the loop does.
        CHECK(f.dialog_outcome() == "The account name " + std::string(trimmed.c_str()) +
                                        " is not allowed. Please choose another one.");
        // The registration panel stays open after a refusal, so the next round can fill it without
        // switching panels.
        f.confirm_dialog();
        CHECK(f.settings().m_own_club.account_name.IsEmpty());
    }
    // Nothing reached the server.
    club_record record;
    // Asks the server's store directly instead of going through the client. " admin " needs no
    // entry of its own, as trimmed it is the first name.
    for (const char* name : {"admin", "ADMIN", "xAdMiNx", "myadmin1"})
        CHECK_FALSE(f.server.store().club(name, record));

    // A digit in place of a letter is sent and registered.
    fill_registration(f, "adm1n", "x@example.org", "pass1", "pass1");
    f.click_control(MENU_ACCOUNT_REGISTER, REGISTER_BUTTON);
    CHECK(f.dialog_outcome() == "Welcome, adm1n! Your account has been created. You can log in now.");
    f.confirm_dialog();
    CHECK(f.settings().m_own_club.account_name == "adm1n");
}

TEST_CASE("account area: a forgotten password is asked for with name and e-mail")
{
    AccountFixture f;
    f.open_area();
    f.click_control(MENU_ACCOUNT_MAIN, SHOW_PASSWORD);
    f.frames(50);
    // The panel opens on this tab, so the test fills its fields without choosing a tab first.
    CHECK(password_panel(f).get_shown_tab() == c_menu_account_password::TAB_FORGOTTEN);

    // Checks first.
    f.fill(MENU_ACCOUNT_PASSWORD, GET_NAME, " ");
    // No dot after the @, which the address rule refuses, so both fields are wrong at once and
    // both must be marked.
    f.fill(MENU_ACCOUNT_PASSWORD, GET_EMAIL, "birch@example");
    f.click_control(MENU_ACCOUNT_PASSWORD, GET_SEND);
    CHECK_FALSE(f.dialog_shown());
    // This is the panel's own field index, not the control id of the same name from the enum
    // above.
    CHECK(password_panel(f).has_error(c_menu_account_password::GET_NAME));
    CHECK(password_panel(f).has_error(c_menu_account_password::GET_EMAIL));

    f.fill(MENU_ACCOUNT_PASSWORD, GET_NAME, "Birch");
    // A well-formed address that is not this account's passes the client's checks, so the refusal
    // has to come from the server.
    f.fill(MENU_ACCOUNT_PASSWORD, GET_EMAIL, "other@example.org");
    f.click_control(MENU_ACCOUNT_PASSWORD, GET_SEND);
    CHECK(f.dialog_outcome() == "The e-mail address other@example.org does not belong to the account Birch.");
    f.confirm_dialog();
    // A failure keeps what was typed.
    CHECK(f.field(MENU_ACCOUNT_PASSWORD, GET_NAME) == "Birch");

    // Only the address is typed anew: the name kept after the failure goes out with this second
    // request.
    f.fill(MENU_ACCOUNT_PASSWORD, GET_EMAIL, "birch@example.org");
    f.click_control(MENU_ACCOUNT_PASSWORD, GET_SEND);
    CHECK(f.dialog_outcome() == "A new password has been sent to birch@example.org.");
    f.confirm_dialog();
    CHECK(f.field(MENU_ACCOUNT_PASSWORD, GET_NAME).empty());
    CHECK(f.field(MENU_ACCOUNT_PASSWORD, GET_EMAIL).empty());
}

TEST_CASE("account area: a changed password goes to the log-in panel and logs in")
{
    AccountFixture f;
    f.open_area();
    f.click_control(MENU_ACCOUNT_MAIN, SHOW_PASSWORD);
    f.frames(50);
    // Typed only to be found again later, after work on the other tab.
    f.fill(MENU_ACCOUNT_PASSWORD, GET_NAME, "kept");
    f.click_control(MENU_ACCOUNT_PASSWORD, TAB_CHANGE);
    CHECK(password_panel(f).get_shown_tab() == c_menu_account_password::TAB_CHANGE);

    // The new password typed differently twice marks only the repetition.
    f.fill(MENU_ACCOUNT_PASSWORD, CHANGE_NAME, "Cedar");
    f.fill(MENU_ACCOUNT_PASSWORD, CHANGE_EMAIL, "cedar@example.org");
    f.fill(MENU_ACCOUNT_PASSWORD, CHANGE_PASSWORD, "cedar1");
    f.fill(MENU_ACCOUNT_PASSWORD, CHANGE_NEW, "cedar2");
    f.fill(MENU_ACCOUNT_PASSWORD, CHANGE_REPEAT, "cedar3");
    f.click_control(MENU_ACCOUNT_PASSWORD, CHANGE_SEND);
    CHECK_FALSE(f.dialog_shown());
    // Walks the panel's field indices from the name up to, but not including, the repetition; it
    // relies on the CHANGE_ indices following one another with CHANGE_REPEAT last.
    for (int i = c_menu_account_password::CHANGE_NAME; i < c_menu_account_password::CHANGE_REPEAT; ++i)
        CHECK_FALSE(password_panel(f).has_error(i));
    CHECK(password_panel(f).has_error(c_menu_account_password::CHANGE_REPEAT));
    // The other tab keeps its text while the panel stays open.
    CHECK(f.field(MENU_ACCOUNT_PASSWORD, GET_NAME) == "kept");

    // A wrong current password: the server's refusal.
    f.fill(MENU_ACCOUNT_PASSWORD, CHANGE_PASSWORD, "nope1");
    // The new password still in its box is "cedar2", so the two now match and the request can go
    // out.
    f.fill(MENU_ACCOUNT_PASSWORD, CHANGE_REPEAT, "cedar2");
    f.click_control(MENU_ACCOUNT_PASSWORD, CHANGE_SEND);
    CHECK(f.dialog_outcome() == "Wrong account name, e-mail address or password.");
    f.confirm_dialog();

    // The refusal left the other fields as they were, so correcting the current password is
    // enough.
    f.fill(MENU_ACCOUNT_PASSWORD, CHANGE_PASSWORD, "cedar1");
    f.click_control(MENU_ACCOUNT_PASSWORD, CHANGE_SEND);
    CHECK(f.dialog_outcome() == "The password of Cedar has been changed.");
    f.confirm_dialog();
    CHECK(f.field(MENU_ACCOUNT_PASSWORD, CHANGE_NAME).empty());
    // The log-in panel is filled while the password panel is still the one shown.
    CHECK(f.field(MENU_ACCOUNT_LOGIN, LOGIN_NAME) == "Cedar");
    CHECK(f.field(MENU_ACCOUNT_LOGIN, LOGIN_PASSWORD) == "cedar2");

    // The log-in panel logs in with the new password as it stands.
    f.click_control(MENU_ACCOUNT_MAIN, SHOW_LOGIN);
    f.frames(50);
    // Nothing is typed before this click, so the log-in proves that the fields handed over are
    // complete and that the server took the new password.
    f.click_control(MENU_ACCOUNT_LOGIN, LOGIN_BUTTON);
    CHECK(f.dialog_outcome() == "Welcome, Cedar!");
    f.confirm_dialog();
    CHECK(f.run_until([&] { return f.state.get_area() == c_menu_state::AREA_ONLINE; }));
    CHECK(f.settings().m_own_club.password == "cedar2");
}

TEST_CASE("account area: a server that finds the client out of date ends the menus for the update")
{
    // This server runs beside the fixture's own and has its own store file, so the two do not
    // share accounts.
    game_server_setup setup = GameServerSetup("old_client_store.db", true);
    setup.min_version = 58;
    game_server newer;
    std::string error;
    REQUIRE_MESSAGE(newer.start(setup, error), error);

    AccountFixture f;
    // The fixture's constructor has selected the world of its own server, so the choice is made
    // again here. Asking as version 58 meets the minimum set above and the list request succeeds;
    // the log-in is then the step that finds the client out of date.
    f.select_world(newer.ports().master, 58);
    f.open_area();
    log_in(f, "Alder", "alder1");
    // The expected text is taken from the game's own text table, so a changed wording does not
    // break the test.
    CHECK(f.dialog_outcome() == f.text("default_server_errors", "12"));
    f.confirm_dialog();
    // The update is requested only after the dialog has been confirmed, so the state is waited for
    // and not read at once.
    CHECK(f.run_until([&] { return f.requested_state() == M3D_STATE_UPDATE_RESTART; }, 10000));
    newer.stop();
}
