// c_menu_lobby_players: the list of the players in the lobby (tab 0 of the lobby's tab bar).
// Each row shows a player's shirt, name, league or event status, rank and the playing (or
// trading) and blocked marks; the selected player stays selected across refreshes by name.
// Two buttons challenge the selected player (in a trade lobby: ask for a trade) and block or
// unblock the player; a check box makes the lobby client decline incoming requests by itself.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

#include "libs/engine/core/math/NiColor.h"

class c_ctrl_checkbox;
class c_ctrl_listview;
class c_ctrl_text;
class c_ctrl_textbutton;
class c_network_client_lobby;
struct LobbyPlayer;

class c_menu_lobby_players : public c_menu_screen
{
public:
    c_menu_lobby_players();

    // Decline flag off, the list emptied and nothing selected.
    void reset();
    // Refills the list when the model's player list changed, or always when full.
    void update_list(bool full);
    const QNVString& get_remembered_name() const { return m_remembered; }
    LobbyPlayer* get_selected_entry() const;

    bool bind_controls() override;
    void open() override;
    void on_click(c_control* control) override;
    void on_select(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;

private:
    c_network_client_lobby* lobby() const;
    QNVString own_name() const;
    void update_layout();
    void update_buttons(LobbyPlayer* entry);
    void on_player_selected();
    void toggle_decline_flag();
    void sync_decline_flag();
    void toggle_block();
    void fill_event_row(const LobbyPlayer& player, c_control** cells, bool tournament);

    QNVString m_remembered;
    NiColorA m_own_color;
    NiColorA m_other_color;
    c_control* m_panel = nullptr;
    c_control* m_frame = nullptr;
    c_control* m_scrollbar = nullptr;
    c_ctrl_listview* m_list = nullptr;
    c_ctrl_text* m_header = nullptr;
    c_control* m_free_play_part = nullptr;
    c_ctrl_checkbox* m_decline = nullptr;
    c_ctrl_textbutton* m_challenge = nullptr;
    c_ctrl_textbutton* m_block = nullptr;
};
