// c_menu_trade_main: the frame of a trade. It hosts the trade offer editor (with the card
// info panel) and the friends screen, shows the club's EP and credits, drives the confirm,
// exchange and message dialogs and the lobby error, watches the lobby client (a lost
// connection, a ban, the partner ending the trade) and leaves the trade: back to the trade
// lobby after a made exchange or on the user's word, to the world list after a lost
// connection or a failed exchange.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_led;
class c_ctrl_text;
class c_ctrl_wipe;
class c_network_client_lobby;

class c_menu_trade_main : public c_menu_screen
{
public:
    enum
    {
        STATE_CLOSED = 0,
        STATE_OPENED = 1,
        STATE_TRADING = 2,
        STATE_EXCHANGE = 3,
        STATE_CONFIRM = 4,
        STATE_ERROR = 5,
        STATE_TERMINATED = 6,
        STATE_TO_WORLD = 7,
        STATE_TO_LOBBY = 9,
        STATE_MAX = 10
    };
    enum
    {
        SUB_NONE = -1,
        SUB_OFFER = 0,
        SUB_FRIENDS = 1,
        SUB_COUNT = 2
    };

    c_menu_trade_main();

    // The offer is full: the message with "#max", modal for this screen.
    void show_max_message(int max);
    // The confirm dialog with what the deal costs, modal for this screen.
    void show_confirm();

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void update(int elapsed_ms) override;
    void on_click(c_control* control) override;
    void on_notify(c_control* control) override;
    void on_modal_result(int result) override;
    void enable_input(int) override { set_buttons(true); }
    void disable_input() override { set_buttons(false); }

    int get_screen_state() const { return m_state; }
    int get_sub_screen() const { return m_sub; }
    // "<card language>,ALL".
    QNVString card_filter() const;

private:
    c_network_client_lobby* lobby() const;
    void enter(int state);
    void show_sub_screen(int index);
    void close_sub_screen();
    void refresh_title();
    void refresh_club_figures();
    void set_buttons(bool enabled);
    void disable_main_and_input();
    void enable_main_and_input();
    void start_frame_animation(bool opening);
    void show_message(const QNVString& header, const QNVString& body);
    void finish_exchange();

    int m_state = STATE_CLOSED;
    int m_sub = SUB_NONE;
    c_ctrl_window* m_sub_screens[SUB_COUNT] = {};
    c_control* m_top_bar = nullptr;
    c_control* m_side_panel = nullptr;
    c_control* m_figures = nullptr;
    c_ctrl_text* m_title = nullptr;
    c_control* m_offer_button = nullptr;
    c_control* m_friends_button = nullptr;
    c_control* m_leave_button = nullptr;
    c_ctrl_led* m_friends_lamp = nullptr;
    c_ctrl_wipe* m_wipe = nullptr;
};
