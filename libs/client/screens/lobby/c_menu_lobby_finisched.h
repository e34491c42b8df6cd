// c_menu_lobby_finisched: the end of a tournament or competition for the user: the outcome
// (winner, place, prize, ticket, whether the lobby is being left) from the lobby client's
// event model and the user's own entry, the prize won as its picture and card, a countdown
// that closes it after 20 seconds (or close). Result 3 closed, 2 the lobby connection
// failed.
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_dialog.h"

class c_ctrl_image;

class c_menu_lobby_finisched : public c_menu_lobby_dialog
{
public:
    enum
    {
        STEP_COUNT_DOWN = 1,
        STEP_CLOSE = 2,
        STEP_LOST = 3
    };
    static const int COUNTDOWN_SECONDS = 20;

    c_menu_lobby_finisched();

    // The message key the outcome chose (empty: no message); for the tests.
    const QNVString& get_message_key() const { return m_message_key; }

    void on_click(c_control* control) override;

private:
    bool bind_dialog() override;
    void prepare() override;
    void set_step(int step) override;
    void update_step() override;

    void show_result();
    void show_tournament_result(const QNVString& own_name, const struct LobbyPlayer& own);
    void show_competition_result(const QNVString& own_name, const struct LobbyPlayer& own);
    void show_prize(bool shown, int type, int value);
    void show_layout(c_control* layout);
    void show_message(QNVString text);

    QNVString m_message_key;
    float m_countdown_start = 0.0f;
    c_ctrl_text* m_countdown = nullptr;
    c_control* m_shade = nullptr;
    c_control* m_prize_area = nullptr;
    c_control* m_ticket_sign = nullptr;
    c_ctrl_image* m_picture = nullptr;
    c_ctrl_text* m_amount = nullptr;
    c_ctrl_text* m_header = nullptr;
    c_control* m_player_layout = nullptr;
    c_control* m_text_layout = nullptr;
    c_control* m_bonus_layout = nullptr;
    c_control* m_points_layout = nullptr;
    c_control* m_close = nullptr;
};
