// The footballer's command vocabulary: ids, which of them keep the player busy, the
// animation that sets each one's length and contact time, kick ranges and flight heights.
#pragma once

class c_fb_animation_table;

enum
{
    pcmdIdle = 0,
    pcmdIdleFacing = 1,
    pcmdWalk = 2,
    pcmdRun = 3,
    pcmdTurnRun = 4,
    pcmdPlace = 5,
    pcmdKickHigh = 6,
    pcmdKickCurl = 7,
    pcmdPass = 8,
    pcmdShot = 9,
    pcmdThrowIn = 10,
    pcmdReceive = 11,
    pcmdJump = 12,
    pcmdScissors = 14,
    pcmdZigZag = 15,
    pcmdSpin = 16,
    pcmdJumpToward = 17,
    pcmdHeader = 18,
    pcmdBicycleKick = 19,
    pcmdVolley = 20,
    pcmdRunningJump = 21,
    pcmdShout = 25,
    pcmdStunned = 26,
    pcmdShout2 = 27,
    pcmdShoveInPassing = 28,
    pcmdShove = 29,
    pcmdSliding = 30,
    pcmdSlidingMega = 31,
    pcmdRazorTackle = 32,
    pcmdElbow = 33,
    pcmdHeadButt = 34,
    pcmdPush = 35,
    pcmdShirtPull = 36,
    pcmdApproach = 37,
    pcmdMark = 38,
    pcmdHeader2 = 39,
    pcmdAwaitBall = 40,
    pcmdIsPulled = 41,
    pcmdCard = 42,
    pcmdInfo = 43,
    pcmdLeaveField = 44,
    pcmdSetPiece = 45,
    pcmdFreeKick = 46,
    pcmdFreeKickPass = 47,
    pcmdFreeKickPower = 48,
    pcmdKeeperPosition = 49,
    pcmdKeeperAlert = 50,
    pcmdKeeperHoldBall = 51,
    pcmdCatchChest = 52,
    pcmdCatchLow = 53,
    pcmdCatchHigh = 54,
    pcmdDiveLowLeft = 55,
    pcmdDiveHighLeft = 56,
    pcmdDiveLowRight = 57,
    pcmdDiveHighRight = 58,
    pcmdStealLeft = 59,
    pcmdStealRight = 60,
    pcmdBallPickup = 61,
    pcmdBallThrow = 62,
    pcmdKeeperRun = 63,
    pcmdIdle2 = 64,
    pcmdRun2 = 65,
};

// Commands during which the player counts as busy.
bool fb_is_action_command(int id);
// Commands the keeper's action machine acts out: his own (positioning to running with the
// ball) and those he shares with the field players. Shots with the instep, throw-ins,
// receiving, tricks, headers, attacks and leaving the field are not his.
bool fb_keeper_runs_command(int id);
// The animation whose length a command takes, or none (then fb_command_duration gives the
// constant of the command, 0.01 for a placement, else 0).
const char* fb_command_duration_animation(int id);
float fb_command_duration(const c_fb_animation_table* animations, int id);
// Seconds from an animation's start to its ball contact or impact; 0 for other names.
float fb_animation_contact_time(const char* animation_name);
float fb_command_contact_time(int id);
// Kick range in metres for a shoot value; keepers kick no farther than 20 m.
float fb_kick_range(int id, float shoot, bool keeper);
// Flight height in metres for a kick to a point on the ground.
float fb_kick_height(int id);
