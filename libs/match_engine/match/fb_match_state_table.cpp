// The rows of the match states, in the order of their numbers.
#include "libs/match_engine/match/fb_match_state_table.h"

#include "libs/match_engine/match/c_fb_match.h"

namespace
{
// Short names for the trait bits, so that a row can join several with | and still fit the table.
const unsigned kConflicts = FB_STATE_RESOLVES_CONFLICTS;
const unsigned kCancels = FB_STATE_CANCELS_COMMANDS;
const unsigned kTrims = FB_STATE_TRIMS_HISTORY;
const unsigned kWatch = FB_STATE_KEEPER_WATCHES;
} // namespace

// Rows are found by their id, not by their position. A handler may serve several states, as
// handle_state_kick_off does for three, and gets the state number as its last argument. NONE and
// INITIAL have neither handler nor failure line, so both pointers need a test before use. Each
// failure line holds one %d for the local user's side, and a new one must take the same single
// int. A row that ends at its traits gets FB_TAKER_KEEPER from the struct's default, as GOAL_KICK
// does.
const fb_match_state_row c_fb_match::k_state_rows[] = {
    {MATCH_STATE_NONE, "NONE", nullptr, nullptr, 0},
    {MATCH_STATE_CONNECTING, "CONNECTING", &c_fb_match::handle_state_connecting,
     "->Client[%d], handle_state_connecting error!\n", 0},
    {MATCH_STATE_ENTER_FIELD, "ENTER_FIELD", &c_fb_match::handle_state_enter_field,
     "->Client[%d], handle_state_enter_field error!\n", 0},
    {MATCH_STATE_KICK_OFF, "KICK_OFF", &c_fb_match::handle_state_kick_off, "->Client[%d], handle_state_kick_off!\n",
     kCancels | kTrims},
    {MATCH_STATE_KICK_OFF_SECOND_HALF, "KICK_OFF_SECOND_HALF", &c_fb_match::handle_state_kick_off,
     "->Client[%d], handle_state_kick_off!\n", kCancels | kTrims},
    {MATCH_STATE_PLAY, "PLAY", &c_fb_match::handle_state_play, "->Client[%d], handle_state_play!\n",
     kConflicts | kWatch},
    // The end of a period logs the play's line.
    {MATCH_STATE_END_PERIOD, "END_PERIOD", &c_fb_match::handle_state_end_period, "->Client[%d], handle_state_play!\n",
     kCancels},
    {MATCH_STATE_END_MATCH, "END_MATCH", &c_fb_match::handle_state_end_match,
     "->Client[%d], handle_state_end_match!\n", kCancels},
    {MATCH_STATE_GOAL, "GOAL", &c_fb_match::handle_state_goal, "->Client[%d], handle_state_goal!\n", kCancels},
    {MATCH_STATE_KICK_OFF_AFTER_GOAL, "KICK_OFF_AFTER_GOAL", &c_fb_match::handle_state_kick_off,
     "->Client[%d], handle_state_kick_off!\n", kCancels | kTrims},
    {MATCH_STATE_CORNER, "CORNER", &c_fb_match::handle_state_set_piece, "->Client[%d], handle_state_corner!\n",
     kConflicts | kCancels | kTrims | kWatch, FB_TAKER_CORNER},
    {MATCH_STATE_FREE_KICK, "FREE_KICK", &c_fb_match::handle_state_set_piece,
     "->Client[%d], handle_state_free_kick!\n", kConflicts | kCancels | kTrims | kWatch,
     FB_TAKER_NEAREST_IN_FORMATION},
    {MATCH_STATE_GOAL_KICK, "GOAL_KICK", &c_fb_match::handle_state_set_piece,
     "->Client[%d], handle_state_goal_kick!\n", kConflicts | kCancels | kTrims | kWatch},
    {MATCH_STATE_OFF_FIELD, "OFF_FIELD", &c_fb_match::handle_state_off_field,
     "->Client[%d], handle_state_off_field!\n", kCancels | kTrims},
    {MATCH_STATE_THROW_IN, "THROW_IN", &c_fb_match::handle_state_set_piece, "->Client[%d], handle_state_throw_in!\n",
     kConflicts | kCancels | kTrims | kWatch, FB_TAKER_NEAREST_PLAYER},
    {MATCH_STATE_KEEPER_CATCHES_BALL, "KEEPER_CATCHES_BALL", &c_fb_match::handle_state_keeper_catches_ball,
     "->Client[%d], handle_state_keeper_catches_ball!\n", kCancels},
    {MATCH_STATE_KEEPER_HAS_BALL, "KEEPER_HAS_BALL", &c_fb_match::handle_state_set_piece,
     "->Client[%d], handle_state_keeper_has_ball!\n", kCancels | kWatch},
    {MATCH_STATE_PENALTY_INTRO, "PENALTY_INTRO", &c_fb_match::handle_state_penalty_intro,
     "->Client[%d], handle_state_penalty_intro!\n", kConflicts | kCancels | kTrims | kWatch},
    {MATCH_STATE_PENALTY_TAKE_SHOT, "PENALTY_TAKE_SHOT", &c_fb_match::handle_state_penalty_take_shot,
     "->Client[%d], handle_state_penalty_take_shot!\n", kConflicts | kWatch},
    {MATCH_STATE_PENALTY_AWAIT_SHOT, "PENALTY_AWAIT_SHOT", &c_fb_match::handle_state_penalty_await_shot,
     "->Client[%d], handle_state_penalty_await_shot!\n", kConflicts | kWatch},
    {MATCH_STATE_PENALTY_SHOW_ACTION, "PENALTY_SHOW_ACTION", &c_fb_match::handle_state_penalty_show_action,
     "->Client[%d], handle_state_penalty_show_action!\n", kConflicts | kWatch},
    {MATCH_STATE_OFFENCE, "OFFENCE", &c_fb_match::handle_state_offence, "->Client[%d], handle_state_offence!\n",
     kCancels},
    {MATCH_STATE_YELLOW_CARD, "YELLOW_CARD", &c_fb_match::handle_state_draw_card,
     "->Client[%d], handle_state_draw_card!\n", 0},
    {MATCH_STATE_RED_CARD, "RED_CARD", &c_fb_match::handle_state_draw_card, "->Client[%d], handle_state_draw_card!\n",
     0},
    {MATCH_STATE_INITIAL, "INITIAL", nullptr, nullptr, 0},
    {MATCH_STATE_FINISHED, "FINISHED", &c_fb_match::handle_state_finished, "->Client[%d], handle_state_finished!\n",
     kCancels},
};

// Searches the table from the top, so the first row would win if two had the same id. The pointer
// leads into the static table: it stays valid and is not the caller's to free.
const fb_match_state_row* fb_match_state(int id)
{
    // The loop variable has to be a reference, since its address is returned; a copy would be gone
    // after the loop.
    for (const fb_match_state_row& row : c_fb_match::k_state_rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

// FB_TAKER_KEEPER alone does not prove a restart: GOAL_KICK, PLAY and an unknown number all answer
// it, while THROW_IN answers FB_TAKER_NEAREST_PLAYER.
fb_set_piece_taker fb_match_state_taker(int id)
{
    const fb_match_state_row* row = fb_match_state(id);
    return row ? row->taker : FB_TAKER_KEEPER;
}

bool fb_match_state_has(int id, fb_match_state_trait trait)
{
    const fb_match_state_row* row = fb_match_state(id);
    // KEEPER_HAS_BALL has the bits 2 and 8, so 10: asked for FB_STATE_TRIMS_HISTORY, 10 & 4 is 0
    // and the answer false; asked for FB_STATE_KEEPER_WATCHES, 10 & 8 is 8 and the answer true.
    return row && (row->traits & trait) != 0;
}

// Judges by the state at the given time t, which need not be the current one; a state number
// without a row answers false.
bool c_fb_match::keeper_watches_at(float t)
{
    return fb_match_state_has(get_state_at(t), FB_STATE_KEEPER_WATCHES);
}
