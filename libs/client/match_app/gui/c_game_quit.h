// c_game_quit: the in-match yes/no dialog ("data\game\game_quit.cml"): it asks before the user
// leaves a match (mode 2) and reports a lost connection (mode 1) or an opponent who left
// (mode 3). Its answer goes to the game state, which ends the match on a yes.
#pragma once

#include "libs/client/menus/c_ctrl_window.h"

#include <vector>

class c_ctrl_textbox;
class game_gui_owner;

enum
{
    GAME_QUIT_NONE = 0,
    GAME_QUIT_ERROR = 1,
    GAME_QUIT_ASK = 2,
    GAME_QUIT_PLAYER_EXIT = 3,
};

class c_game_quit : public c_ctrl_window
{
public:
    c_game_quit();

    int init_window(c_m3d_state* state, int unused, int x, int y, int width, int height) override;
    bool release(bool force) override;
    bool load_strings(QNVMLRoot* root) override;
    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void on_opened() override;
    void on_closed() override;
    void on_click(c_control* control) override;
    bool on_key_down(int key) override;

    // Texts and buttons of a mode 0..3; other modes do nothing.
    using c_ctrl_window::show;
    void show(int mode);
    void set_texts(const QNVString& header, const QNVString& message, int mode);
    // Modes 1 and 3 answer yes, mode 2 no, others nothing.
    void answer_by_mode();
    // While the auto-play bot is on, the dialog's first update answers yes, once a match
    // (`rearm_answer` at each match's start).
    void set_answers_itself(bool on) { m_answers_itself = on; }
    void rearm_answer() { m_answered = false; }
    void update(int elapsed_ms) override;
    void add_switched_off_window(c_ctrl_window* window);
    int get_mode() const { return m_mode; }
    bool yes_enabled() const;
    bool no_enabled() const;

private:
    void end_with(int result);
    void enable_buttons(bool yes, bool no);

    game_gui_owner* m_owner;
    c_control* m_panel;
    c_control* m_header;
    c_ctrl_textbox* m_message;
    c_control* m_yes;
    c_control* m_no;
    std::vector<c_ctrl_window*> m_switched_off;
    int m_mode;
    bool m_answers_itself = false;
    bool m_answered = false;
    bool m_opening = false;
};
