// c_menu_online_main: the club hub, the frame of the online club area. A row of buttons
// chooses the club's sub-screen (one open at a time, asked whether it may close before a
// switch), a header names it, two side panels show what the club gained since log-in and its
// income and credits. The hub keeps the friends connection alive, announces the club's events
// (message of the day, competition score, aborted match, elite, promotion, new star) one at a
// time through the club message dialog, leaves for the account area and ends the program when
// the friends server closes the connection.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/client/screens/state/menu_screen_ids.h"

class c_ctrl_led;
class c_ctrl_text;
class c_ctrl_wipe;

class c_menu_online_main : public c_menu_screen
{
public:
    enum
    {
        POSITION_COUNT = 13,
        BUTTON_COUNT = 9,
        NO_POSITION = -1,
        POSITION_COMPLEX = 0,
        POSITION_LOBBIES = 5,
        PENDING_NONE = -1,
        PENDING_LEAVE = 20,
        PENDING_QUIT = 21
    };

    c_menu_online_main();

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void update(int elapsed_ms) override;
    void on_click(c_control* control) override;
    void on_notify(c_control* control) override;
    void on_modal_result(int result) override;
    void enable_input(int) override { enable(); }
    void disable_input() override { disable(); }

    // Every button and the manual button on (off), only on a change; nothing before the script.
    void enable();
    void disable();
    // Selects the sub-screen of a table position (the complex view's buildings use it).
    void show_sub_screen(int position);
    // Carries out the action a sub-screen that refused to close held up, once it has settled
    // its changes: false only for the quit question.
    bool resume_pending();
    // Back to the account area, unless the open sub-screen holds unsaved changes.
    void leave_club_area();

    int get_current_position() const { return m_current_position; }
    int get_last_position() const { return m_last_position; }
    int get_pending_action() const { return m_pending_action; }
    bool is_notice_shown() const { return m_notice_shown != 0; }
    // The screen of a table position.
    c_ctrl_window* get_sub_screen(int position) const;
    // Puts another screen at a table position (a test's); none clears it.
    void set_sub_screen(int position, c_ctrl_window* screen);
    // The screen id of a table position.
    static menu_screen_id sub_screen_id(int position);

private:
    // The team, collection and club screens forget their remembered rows and tabs.
    void reset_sub_screens();
    void select_sub_screen(int position);
    bool close_sub_screen(int position);
    void ask_quit();
    bool open_allows_leave(int pending);
    void refresh_club_panels();
    void keep_friends_connected();
    void show_next_notice();
    void show_notice(const QNVString& header, const QNVString& body, int style, bool sound);
    void start_frame_animation(bool opening);

    int m_last_position = NO_POSITION;
    int m_current_position = NO_POSITION;
    int m_pending_action = PENDING_NONE;
    int m_notice_shown = 0;
    unsigned char m_buttons_enabled = 1;
    c_ctrl_window* m_sub_screens[POSITION_COUNT] = {};
    c_control* m_top_bar = nullptr;
    c_control* m_side_panel = nullptr;  // 160: beside the club, formation, friends and lobbies
    c_control* m_money_side = nullptr;  // 165: beside the complex, the collection and the buildings
    c_control* m_gains_panel = nullptr; // 161
    c_control* m_money_panel = nullptr; // 166
    c_ctrl_text* m_header = nullptr;
    c_ctrl_text* m_club_name = nullptr;
    c_control* m_manual_button = nullptr;
    c_control* m_buttons[BUTTON_COUNT] = {};
    c_ctrl_led* m_friends_indicator = nullptr;
    c_ctrl_wipe* m_wipe = nullptr;
};
