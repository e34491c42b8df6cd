/*
 * Runs the modal yes/no dialog of a match. show picks texts and buttons for a mode, open slides
 * the panel in with both buttons off, and on_opened turns them on. A click, a key, answer_by_mode
 * or the automatic answer in update all end in end_with, which stores the modal result; on_closed
 * then hands the mode and that result to the game state. While the dialog is open, the windows in
 * m_switched_off take no input.
 */
#include "libs/client/match_app/gui/c_game_quit.h"

#include "libs/client/match_app/gui/game_gui_owner.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/menus/c_ctrl_textbutton.h"
#include "libs/client/states/c_m3d_state.h"
#include "libs/gamedata/settings/c_settings_manager.h"

#include "libs/foundation/system/QNVResult.h"

namespace
{
// Ids under which bind_controls looks up the controls of the loaded menu definition; both sides
// must agree.
enum
{
    PANEL = 100,
    HEADER = 120,
    MESSAGE = 107,
    YES = 160,
    NO = 161,
};
// The two scripts swap their first two numbers, so the panel leaves along the way it came.
const char* const kSlideIn = "a: 1024, 548, 350, 0";
const char* const kSlideOut = "a: 548, 1024, 350, 0";
// Modal results as quit_answered receives them. Both must stay at 0 or above, because on_closed
// treats a negative result as no answer.
const int kYes = 0;
const int kNo = 1;
const int kEnter = 13;
const int kEscape = 27;

struct mode_texts
{
    const char* header;
    const char* message;
    bool yes, no;
};
// Indexed directly by the GAME_QUIT_ values, so the order of the rows must follow that enum.
const mode_texts kModes[4] = {
    {"", "", false, true},
    {"hdr_error", "msg_error", true, false},
    {"hdr_quit", "msg_quit", true, true},
    {"hdr_player_exit", "msg_player_exit", true, false},
};
} // namespace

c_game_quit::c_game_quit()
    : m_owner(nullptr)
    , m_panel(nullptr)
    , m_header(nullptr)
    , m_message(nullptr)
    , m_yes(nullptr)
    , m_no(nullptr)
    , m_mode(GAME_QUIT_NONE)
{
    name = "c_game_quit";
    set_name("game_quit");
}

int c_game_quit::init_window(c_m3d_state* app_state, int unused, int x, int y, int width, int height)
{
    if (c_ctrl_window::init_window(app_state, unused, x, y, width, height) != 0)
    {
        error_msg(" %s(%d) : error : initializing base class\n", __FILE__, __LINE__);
        return kFailure;
    }
    // The state has to implement game_gui_owner as well as c_m3d_state; without it there would be
    // neither settings to load from nor a receiver for the answer.
    m_owner = dynamic_cast<game_gui_owner*>(app_state);
    if (!m_owner)
    {
        error_msg("(%d) : error : state ptr is not a game state ptr\n", __LINE__);
        return kFailure;
    }
    c_settings_manager* settings = m_owner->gui_settings();
    const char* path = "data\\game\\game_quit.cml";
    if (!settings || !load_from_file(path, settings->get_pack(), settings->get_base_folder(), m_owner->gui_sounds(),
                                     settings))
    {
        error_msg("(%d) : error : could not load menu definition file %s\n", __LINE__, path);
        return kFailure;
    }
    // Empties the list, so add_switched_off_window must be called after this, as it must again
    // after a release.
    m_switched_off.clear();
    state = 1;
    return 0;
}

bool c_game_quit::release(bool force)
{
    const bool released = c_ctrl_window::release(force);
    m_switched_off.clear();
    return released;
}

bool c_game_quit::load_strings(QNVMLRoot*)
{
    return true;
}

// A missing control and one of the wrong type fail alike, since the cast gives null for both.
// Success means that open and set_texts may use m_panel and m_message without a test.
bool c_game_quit::bind_controls()
{
    m_panel = dynamic_cast<c_ctrl_panel*>(find_control(PANEL, true));
    if (!m_panel)
    {
        error_msg("(%d, control %d is not the same type as m_panel_dialog", __LINE__, PANEL);
        return false;
    }
    m_header = find_control(HEADER, true);
    if (!m_header)
        return false;
    m_message = dynamic_cast<c_ctrl_textbox*>(find_control(MESSAGE, true));
    if (!m_message)
    {
        error_msg("(%d, control %d is not the same type as m_memo_text", __LINE__, MESSAGE);
        return false;
    }
    m_yes = dynamic_cast<c_ctrl_textbutton*>(find_control(YES, true));
    if (!m_yes)
    {
        error_msg("(%d, control %d is not the same type as m_btn_yes", __LINE__, YES);
        return false;
    }
    m_no = dynamic_cast<c_ctrl_textbutton*>(find_control(NO, true));
    if (!m_no)
    {
        error_msg("(%d, control %d is not the same type as m_btn_no", __LINE__, NO);
        return false;
    }
    return true;
}

void c_game_quit::enable_buttons(bool yes, bool no)
{
    if (m_yes)
        m_yes->set_enabled(yes);
    if (m_no)
        m_no->set_enabled(no);
}

bool c_game_quit::yes_enabled() const
{
    return m_yes && m_yes->is_enabled();
}

bool c_game_quit::no_enabled() const
{
    return m_no && m_no->is_enabled();
}

void c_game_quit::open()
{
    if (!is_loaded())
        return;
    reset_timer();
    m_panel->start_animation(kSlideIn, nullptr, nullptr, nullptr);
    // Keeps both buttons off during the slide. Enter and Escape are blocked too, because
    // on_key_down asks whether the buttons are enabled.
    enable_buttons(false, false);
    for (c_ctrl_window* window : m_switched_off)
        window->set_input(false);
    // The update opening runs itself is not the dialog's first update of a frame.
    m_opening = true;
    c_ctrl_window::open();
    m_opening = false;
}

// The other windows get their input back at once, even when the panel still slides out.
void c_game_quit::close(bool animate)
{
    if (is_loaded())
    {
        if (animate)
        {
            reset_timer();
            m_panel->start_animation(kSlideOut, nullptr, nullptr, nullptr);
        }
        enable_buttons(false, false);
        for (c_ctrl_window* window : m_switched_off)
            window->set_input(true);
    }
    c_ctrl_window::close(animate);
}

void c_game_quit::on_opened()
{
    enable_buttons(true, m_mode == GAME_QUIT_ASK);
}

// Reports only when this dialog is the current modal window and has a result; otherwise -1 stands
// in and the game state hears nothing.
void c_game_quit::on_closed()
{
    const int result = get_modal_window() == this ? get_modal_result() : -1;
    if (result >= 0 && m_owner)
        m_owner->quit_answered(m_mode, result);
}

void c_game_quit::end_with(int result)
{
    set_modal_result(result);
}

void c_game_quit::on_click(c_control* control)
{
    if (control == m_yes)
        end_with(kYes);
    else if (control == m_no)
        end_with(kNo);
}

// A key whose button is disabled is not consumed: Escape in mode 1 returns false once the dialog
// is open, as only yes is enabled then.
bool c_game_quit::on_key_down(int key)
{
    if (key == kEnter && yes_enabled())
    {
        end_with(kYes);
        return true;
    }
    if (key == kEscape && no_enabled())
    {
        end_with(kNo);
        return true;
    }
    return false;
}

void c_game_quit::show(int mode)
{
    if (mode < 0 || mode > 3)
        return;
    const mode_texts& texts = kModes[mode];
    set_texts(get_window_text(texts.header), get_window_text(texts.message), mode);
    enable_buttons(texts.yes, texts.no);
}

void c_game_quit::set_texts(const QNVString& header, const QNVString& message, int mode)
{
    if (!is_loaded())
        return;
    // bind_controls checks only that the header exists, so its type is tested here and a header of
    // another kind keeps its content.
    if (c_ctrl_text* text = dynamic_cast<c_ctrl_text*>(m_header))
        text->set_text(header);
    m_message->set_text(message, 0, 0);
    // Keeps m_mode within 0..3; a mode of 7 is stored as GAME_QUIT_NONE.
    m_mode = mode >= 0 && mode <= 3 ? mode : GAME_QUIT_NONE;
}

// Settles a dialog nobody answered: a report counts as accepted, while an open quit question
// counts as no.
void c_game_quit::answer_by_mode()
{
    if (m_mode == GAME_QUIT_ERROR || m_mode == GAME_QUIT_PLAYER_EXIT)
        end_with(kYes);
    else if (m_mode == GAME_QUIT_ASK)
        end_with(kNo);
}

// m_answered allows one automatic yes until rearm_answer, and m_opening holds it back during the
// update that open runs itself. The result is set before the base update.
void c_game_quit::update(int elapsed_ms)
{
    if (m_answers_itself && !m_answered && !m_opening && m_owner && is_loaded() && is_open())
    {
        m_answered = true;
        end_with(kYes);
    }
    c_ctrl_window::update(elapsed_ms);
}

// Only the pointer is kept, so the window must outlive its place in the list.
void c_game_quit::add_switched_off_window(c_ctrl_window* window)
{
    if (window)
        m_switched_off.push_back(window);
}
