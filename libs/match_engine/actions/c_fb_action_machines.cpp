/*
 * Two switches route a due command to the function that carries it out, one for field players and
 * one for keepers. Each wraps the player and the command in an fb_action, which reads the
 * command's words, and passes that to a case function that writes the timelines. The keeper's
 * switch sends the commands he shares with field players through the field switch. A command
 * without a case ends in reject.
 */
#include "libs/match_engine/actions/c_fb_action_machines.h"

#include "libs/match_engine/actions/fb_action.h"
#include "libs/match_engine/actions/fb_action_cases.h"

#include "libs/match_engine/ball/c_fb_ball.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/timeline/kf_records.h"

namespace
{
const char* const k_source = "libs/match_engine/Fb_Player";

// A command the machine has no case for is logged and marked done: it would fare no better
// in the next frame, and the player goes on with what follows it.
int reject(c_fb_player& player, kf_cmd_t& k)
{
    player.error_msg(" %s(%d) : unknown player command %d\n", k_source, __LINE__, k.command);
    k.executed = 1;
    // Answers 0 just like a handled command, so the caller cannot tell from the result that
    // nothing was written; the log line tells it.
    return 0;
}
} // namespace

int c_fb_action_machines::apply_field_command(c_fb_player& player, float t, kf_cmd_t& k)
{
    (void)t; // every case runs from the command's own start
    // The words are copied into act here while k stays a reference: a case may replace act.a
    // without touching the command, but done() sets the flag in the caller's own command.
    fb_action act(player, k);
    switch (k.command)
    {
        case pcmdIdle:
        case pcmdAwaitBall:
        case pcmdIdle2: return fb_field_stand(act);
        case pcmdIdleFacing: return fb_field_stand_facing(act);
        case pcmdPlace: return fb_field_place(act);
        case pcmdWalk:
        case pcmdRun:
        case pcmdApproach:
        case pcmdRun2: return fb_field_run(act);
        case pcmdMark:
            // The facing word holds an id here, so act.a starts out as that number: for player 7
            // the run would take its heading relative to 7 degrees. The facing he really has must
            // replace it before fb_field_run works out the heading.
            player.set_marked_id(act.facing_id());
            act.face_as_standing();
            return fb_field_run(act);
        case pcmdTurnRun: return fb_field_turn_run(act);
        // The three kicks differ here in sound and curl only, but fb_field_kick also asks
        // fb_kick_height for the height belonging to k.command, so the command number still shapes
        // the flight.
        case pcmdKickHigh: return fb_field_kick(act, FB_BALL_SOUND_SHOT3, false);
        case pcmdKickCurl: return fb_field_kick(act, FB_BALL_SOUND_SHOT2, true);
        case pcmdShot: return fb_field_kick(act, FB_BALL_SOUND_SHOT2, false);
        case pcmdPass: return fb_field_pass(act);
        case pcmdThrowIn: return fb_field_throw_in(act);
        case pcmdReceive: return fb_field_receive(act);
        // fb_field_jump looks at k.command again: for pcmdJumpToward it takes the facing word as
        // an id to mark and faces the target, for the plain jump the word stays an angle.
        case pcmdJump:
        case pcmdJumpToward: return fb_field_jump(act);
        case pcmdScissors: return fb_field_scissors(act);
        case pcmdZigZag: return fb_field_zigzag(act);
        case pcmdSpin: return fb_field_spin(act);
        // The command is read again inside to choose animation and sound: the volley and the
        // bicycle kick have their own, both header commands play "koppen".
        case pcmdHeader:
        case pcmdBicycleKick:
        case pcmdVolley:
        case pcmdHeader2: return fb_field_header(act);
        // Lasts as long as the duration word says, not as long as the animation, and holds him on
        // the start point.
        case pcmdRunningJump: return fb_field_in_place(act, "renspring");
        case pcmdShout:
        case pcmdShout2: return fb_field_shout(act);
        case pcmdStunned: return fb_field_in_place(act, "stunned");
        case pcmdShoveInPassing:
        // The right-hand name goes first: sided() picks one of the two by the direction of the
        // target, and swapped names would shove to the wrong side.
        case pcmdShove: return fb_field_shove(act, "shoveR", "shoveL");
        case pcmdSliding: return fb_field_sliding(act);
        case pcmdSlidingMega: return fb_field_hard_tackle(act, "sliding_mega");
        case pcmdRazorTackle: return fb_field_hard_tackle(act, "scheermes");
        case pcmdElbow: return fb_field_shove(act, "elleboogstootR", "elleboogstootL");
        case pcmdHeadButt: return fb_field_head_butt(act);
        case pcmdPush: return fb_field_push(act);
        case pcmdShirtPull: return fb_field_shirt_pull(act);
        case pcmdIsPulled: return fb_field_is_pulled(act);
        // For a player on the field this empties his timelines, k among them, so neither act nor k
        // may be used once the call returns.
        case pcmdLeaveField: return fb_field_leave(act);
        case pcmdSetPiece: return fb_field_set_piece(act);
        case pcmdFreeKick:
        case pcmdFreeKickPower: return fb_field_free_kick(act);
        // The facing word names the receiver, and the ball is aimed at where he stands at the
        // start; the command's own target counts only when no such team mate is found.
        case pcmdFreeKickPass: return fb_field_free_kick_pass(act);
        default: return reject(player, k);
    }
}

int c_fb_action_machines::apply_keeper_command(c_fb_player& player, float t, kf_cmd_t& k)
{
    fb_action act(player, k);
    switch (k.command)
    {
        // What a keeper shares with the field players.
        case pcmdIdle:
        case pcmdIdleFacing:
        case pcmdWalk:
        case pcmdRun:
        case pcmdTurnRun:
        case pcmdPlace:
        case pcmdKickCurl:
        case pcmdPass:
        case pcmdShot:
        case pcmdJump:
        case 13:
        case pcmdStunned:
        case pcmdApproach:
        case pcmdMark:
        case pcmdAwaitBall:
        case pcmdCard:
        case pcmdInfo:
        case pcmdSetPiece:
        case pcmdFreeKick:
        case pcmdFreeKickPass:
        case pcmdIdle2:
        // The field switch builds its own fb_action from k. A command added to this list needs a
        // case there as well, or it is rejected there.
        case pcmdRun2: return apply_field_command(player, t, k);
        case pcmdKeeperPosition: return fb_keeper_position(act);
        case pcmdKeeperAlert: return fb_keeper_alert(act);
        case pcmdKeeperHoldBall: return fb_keeper_hold(act);
        case pcmdCatchChest: return fb_keeper_catch(act, "k_catch_chest");
        case pcmdCatchLow: return fb_keeper_catch(act, "k_catch_lowA");
        case pcmdCatchHigh: return fb_keeper_catch(act, "k_catch_high");
        // Left and right are fixed by the command here, not worked out from the target as for the
        // shoves.
        case pcmdDiveLowLeft: return fb_keeper_dive(act, "k_dive_low_l");
        case pcmdDiveHighLeft: return fb_keeper_dive(act, "k_dive_high_l");
        case pcmdDiveLowRight: return fb_keeper_dive(act, "k_dive_low_r");
        case pcmdDiveHighRight: return fb_keeper_dive(act, "k_dive_high_r");
        case pcmdStealLeft: return fb_keeper_steal(act, "k_steal_l");
        case pcmdStealRight: return fb_keeper_steal(act, "k_steal_r");
        case pcmdBallPickup: return fb_keeper_pickup(act);
        case pcmdBallThrow: return fb_keeper_throw(act);
        case pcmdKeeperRun: return fb_keeper_run_with_ball(act);
        // Shots, throw-ins, receiving, tricks, headers, attacks and leaving the field are not
        // the keeper's.
        default: return reject(player, k);
    }
}
