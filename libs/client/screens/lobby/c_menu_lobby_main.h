// c_menu_lobby_main: the lobby area's frame while the user is in one lobby. A column of
// buttons chooses the lobby's sub-screen (chat, games, schedule, scoreboard, prizes, inspect,
// friends, power chips, formation; laid out by the lobby's kind), beside them the tab bar and
// the status panel; the gains and money panels, the lobby's name as title and the log-off
// button. Its mode watches the lobby client every frame and opens the dialog that fits:
// the error dialog when the connection fails, the challenge and trade dialogs, the log-off
// dialog; a challenge dialog's result 0 starts the match. The visit ends in the club hub
// after a log-off, in the world area after a failure.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/client/screens/lobby/lobby_screen_links.h"
#include "libs/client/screens/state/menu_area_reset.h"
#include "libs/client/screens/state/menu_screen_ids.h"

class c_ctrl_led;
class c_ctrl_text;
class c_ctrl_wipe;
class c_network_client_lobby;

class c_menu_lobby_main : public c_menu_screen, public menu_area_reset
{
public:
    // The screens above the lobby it asks (handed in when it is made).
    void set_links(lobby_screen_links links) { m_links = std::move(links); }
    enum
    {
        SUB_SCREEN_COUNT = 9,
        BUTTON_COUNT = 10,
        NO_SUB_SCREEN = -1
    };
    enum
    {
        MODE_CLOSED = 0,
        MODE_ENTERING = 1,
        MODE_IDLE = 2,
        MODE_ERROR = 3,
        MODE_CHALLENGE_RECEIVED = 4,
        MODE_CHALLENGE_AUTO = 5,
        MODE_CHALLENGE_STARTED = 6,
        MODE_ROUND_SKIPPED = 7,
        MODE_FINISHED = 8,
        MODE_TRADE_RECEIVED = 9,
        MODE_TRADE_STARTED = 10,
        MODE_MATCH = 11,
        MODE_TRADE_AREA = 12,
        MODE_LOGOFF = 13,
        MODE_TO_WORLD = 14,
        MODE_TO_CLUB = 15
    };

    c_menu_lobby_main();

    // A new lobby visit: the welcome line is posted again, no match started.
    void reset() override;
    void enable();
    void disable();
    void set_mode(int mode);
    int get_mode() const { return m_mode; }
    int get_current_sub_screen() const { return m_current; }
    bool is_welcome_posted() const { return m_welcome_posted != 0; }
    bool is_match_started() const { return m_match_started != 0; }
    // The user's own challenge (incoming false) or one the lobby client received.
    void open_challenge(const QNVString& name, bool incoming);
    void open_trade_request(const QNVString& name, bool incoming);
    void select_sub_screen(int index);
    c_ctrl_window* get_sub_screen(int index) const;
    static menu_screen_id sub_screen_id(int index);
    void refresh_club_panels();
    void update_logoff_button();

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void update(int elapsed_ms) override;
    void on_click(c_control* control) override;
    void on_notify(c_control* control) override;
    void on_modal_result(int result) override;
    void enable_input(int) override { enable(); }
    void disable_input() override { disable(); }

private:
    lobby_screen_links m_links;
    c_network_client_lobby* lobby() const;
    QNVString own_name() const;
    void lay_out_buttons();
    // A trade lobby shows few buttons: they close up under the chat's, the log-off a little
    // apart, leaving the card panel its place under them; other lobbies keep the script's places.
    void lay_out_column(bool trade);
    void open_sub_screen(int index);
    void close_sub_screen(int index);
    void start_frame_animation(bool opening);
    void post_welcome();
    void update_mode();
    void refresh_lobby(bool with_logoff_button);
    // Shows the dialog of a mode; false (the mode unchanged) while another dialog is modal.
    bool show_dialog(int mode, menu_screen_id dialog);
    void end_challenge();
    void end_trade_request();
    void after_finish();
    void leave_after_finish();
    void leave(int area_mode);
    void set_value_text(c_control* panel, int child, int value);

    int m_mode = MODE_CLOSED;
    int m_current = NO_SUB_SCREEN;
    unsigned char m_welcome_posted = 0;
    unsigned char m_match_started = 0;
    // The event's end asked for the log-off dialog.
    unsigned char m_logoff_due = 0;
    unsigned char m_buttons_enabled = 1;
    c_ctrl_window* m_sub_screens[SUB_SCREEN_COUNT] = {};
    c_control* m_top_bar = nullptr;
    c_control* m_event_side = nullptr; // 160
    c_control* m_gains_panel = nullptr;
    c_control* m_trade_side = nullptr; // 165
    c_control* m_money_panel = nullptr;
    c_ctrl_text* m_title = nullptr;
    c_ctrl_led* m_friends = nullptr;
    c_ctrl_wipe* m_wipe = nullptr;
    c_control* m_buttons[BUTTON_COUNT] = {};
    // Where the script places each button of the row (its y).
    int m_script_y[BUTTON_COUNT] = {};
};
