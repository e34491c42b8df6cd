// c_menu_lobby_finisched: the end of a tournament or competition for the user: the outcome
// (winner, place, prize, ticket, whether the lobby is being left) from the lobby client's
// event model and the user's own entry, the prize won as its picture and card, a countdown
// that closes it after 20 seconds (or close). Result 3 closed, 2 the lobby connection
// failed.
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_timed_dialog.h"

class c_ctrl_image;

class c_menu_lobby_finisched : public c_menu_lobby_timed_dialog
{
public:
    static const int COUNTDOWN_SECONDS = 20;

    c_menu_lobby_finisched();

    // The message key the outcome chose (empty: no message); for the tests.
    const QNVString& get_message_key() const { return m_message_key; }

private:
    bool bind_timed() override;
    void prepare() override;

    void show_result();
    void show_tournament_result(const QNVString& own_name, const struct LobbyPlayer& own);
    void show_competition_result(const QNVString& own_name, const struct LobbyPlayer& own);
    void show_prize(bool shown, int type, int value);
    void show_layout(c_control* layout);
    void show_message(QNVString text);

    QNVString m_message_key;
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
};
