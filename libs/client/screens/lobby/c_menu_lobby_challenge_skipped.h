// c_menu_lobby_challenge_skipped: the user's tournament round or competition matchday goes by
// without a match (a bye, or a walkover when the opponent is gone). The notice from the own
// entry of the lobby's players closes by itself after 10 seconds or with close; result 3, or
// 2 when the lobby connection failed.
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_timed_dialog.h"

class c_menu_lobby_challenge_skipped : public c_menu_lobby_timed_dialog
{
public:
    static const int COUNTDOWN_SECONDS = 10;

    c_menu_lobby_challenge_skipped();

private:
    bool bind_timed() override { return true; }
    void prepare() override;
};
