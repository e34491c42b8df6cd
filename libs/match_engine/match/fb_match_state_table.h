// The match states in one table: per state its name, the match's handler, the line logged when
// the handler fails and the rules the match applies around it. The match runs its handlers
// from it; the HUD, the simulator and the state hash read it.
#pragma once

class c_fb_match;
class kf_state_t;

enum fb_match_state_trait : unsigned
{
    // Conflicts are resolved in it each frame and their results applied at once.
    FB_STATE_RESOLVES_CONFLICTS = 1u << 0,
    // Its preparation deletes the player commands written for after its start.
    FB_STATE_CANCELS_COMMANDS = 1u << 1,
    // A restart whose preparation trims the history a second before its start.
    FB_STATE_TRIMS_HISTORY = 1u << 2,
    // The keepers watch the ball and the players in it (fb_team_match::keeper_watches_at).
    FB_STATE_KEEPER_WATCHES = 1u << 3,
};

// Who takes a restart, chosen as the state's preparation begins.
enum fb_set_piece_taker : unsigned char
{
    // The side's keeper (or the next occupied slot when he was sent off); the sides take the
    // goal-area sectors. Also the choice of a state that is no restart.
    FB_TAKER_KEEPER = 0,
    // The side's player standing nearest to the ball.
    FB_TAKER_NEAREST_PLAYER,
    // The corner taker; the sides take the corner area's sector.
    FB_TAKER_CORNER,
    // The side's player nearest to the ball in the formation for the ball's sector.
    FB_TAKER_NEAREST_IN_FORMATION,
};

struct fb_match_state_row
{
    int id;
    // The state's name as the simulator prints it.
    const char* name;
    // Runs the state at a frame (entering: its first); answers 0 or a failure. None: the state
    // has nothing to run.
    int (c_fb_match::*handler)(kf_state_t& k, float t, bool entering, int state);
    // Logged with the local user's side when the handler fails.
    const char* failure;
    unsigned traits;
    fb_set_piece_taker taker = FB_TAKER_KEEPER;
};

// The row of a state; nullptr for a number that names none.
const fb_match_state_row* fb_match_state(int id);
// Who takes the state's restart (an unknown state: the keeper).
fb_set_piece_taker fb_match_state_taker(int id);
// Whether the state has the trait (an unknown state has none).
bool fb_match_state_has(int id, fb_match_state_trait trait);
