// c_menu_account_main: the account area, shown after a world is chosen. It frames the area
// (top bar, side panel with its buttons, the world's name, the shown panel's header) and
// shows one of three panels at a time: log-in, registration and password. On opening it
// restores the account remembered for the selected world (the saved club record and the
// log-in panel's name) and shows the log-in panel, or the registration panel when the world
// has no remembered account. It also keeps the club record's account file in step and holds
// the checks the panels run on typed texts.
#pragma once

#include "libs/client/screens/common/area_frame_parts.h"
#include "libs/client/screens/common/c_menu_screen.h"

#include <memory>

class c_account_name_memory;
class c_ctrl_text;
class c_ctrl_wipe;

class c_menu_account_main : public c_menu_screen
{
public:
    enum
    {
        PANEL_NONE = -1,
        PANEL_LOGIN = 0,
        PANEL_REGISTER = 1,
        PANEL_PASSWORD = 2,
        PANEL_COUNT = 3
    };

    c_menu_account_main();
    ~c_menu_account_main() override;

    // Closes the shown panel (animated), opens the panel of the index and sets the header
    // text "header_<index>"; nothing while the screen is not loaded.
    void show_panel(int index);
    int get_shown_panel() const { return m_panel; }

    // The account remembered for the world into the club record (reset when none loads).
    void restore_account(const QNVString& world);
    // Saves the current account first, then loads the trimmed name's account file; true
    // when the file was read.
    bool load_account(const QNVString& name);
    void save_current_account();
    // A fresh club record with these login texts, saved to its account file.
    void create_account(const QNVString& name, const QNVString& password, const QNVString& email,
                        const QNVString& world);
    void remember_account(const QNVString& world, const QNVString& name);
    void reset_account();
    // Where the remembered names are kept (the registry unless a test hands its own; not owned).
    void set_name_memory(c_account_name_memory* memory);
    c_account_name_memory& name_memory();

    // The checks on typed texts.
    static bool is_valid_login_text(const QNVString& text);
    static bool is_valid_email(const QNVString& text);
    static bool contains_admin(const QNVString& text);

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    bool release(bool force) override;
    void enable_input(int) override;
    void disable_input() override;
    void on_click(c_control* control) override;
    void on_notify(c_control* control) override;

private:
    c_ctrl_window* panel(int index) const;
    void start_buttons_track(bool opening);

    int m_panel = PANEL_NONE;
    input_switch m_input; // the side buttons and the manual button
    c_ctrl_text* m_header = nullptr;
    c_ctrl_text* m_world_name = nullptr;
    c_control* m_top_bar = nullptr;
    c_control* m_side_panel = nullptr;
    c_control* m_manual = nullptr;
    c_control* m_buttons[6] = {};
    c_ctrl_wipe* m_wipe = nullptr;
    std::unique_ptr<c_account_name_memory> m_registry_names;
    c_account_name_memory* m_names = nullptr;
};
