// What the account screens' tests share: the screens' fixture with the world "Kickvale Local"
// of a game server selected, the account files in the test's work folder, a memory of
// remembered names in place of the registry, and steps a user takes: open the area, fill a
// field, press a button, wait for the account request dialog's outcome and confirm it.
#pragma once

#include "libs/client/screens/account/account_name_memory.h"
#include "tests/libs/client/screens/screens_fixture.h"

#include <map>
#include <string>

class c_menu_account_main;

// Remembered names kept in memory.
class MemoryAccountNames : public c_account_name_memory
{
public:
    QNVString read(const QNVString& world) override;
    bool write(const QNVString& world, const QNVString& name) override;

    std::map<std::string, std::string> names;
};

class AccountFixture : public ScreensFixture
{
public:
    AccountFixture();
    ~AccountFixture();

    // Asks the master server of the game server on that port for its worlds (as a client of
    // that version) and selects "Kickvale Local".
    void select_world(int master_port, int version = 57);
    // Opens the account area and waits until it and its first panel are open.
    void open_area();
    c_menu_account_main& area();

    // Empties the edit box by its keys and types the text into it.
    void fill(menu_screen_id screen, int id, const std::string& text);
    std::string field(menu_screen_id screen, int id);
    // Whether the account request dialog is shown.
    bool dialog_shown();
    // Waits until the dialog shows its outcome (its OK button enabled) and answers the
    // outcome text; fails the test when it does not.
    std::string dialog_outcome();
    // Presses the dialog's OK and waits until it has gone.
    void confirm_dialog();
    // The road of a user up to the club hub: the world selected, the account area opened, the
    // name and password typed and sent, the welcome confirmed; the log-in's notices are taken
    // so that the hub opens without a message dialog.
    void enter_club(const std::string& name, const std::string& password);
    // Our tactics table where the game reads it, loaded into the settings.
    void load_tactics();

    MemoryAccountNames names;
};
