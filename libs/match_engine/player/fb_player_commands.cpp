/*
 * Answers questions about a command id from fixed switches and one table, keeping no state between
 * calls. Length and contact time share a path: the id picks an animation name, which is then
 * looked up in the caller's animation table for the length or in the local contact table for the
 * moment of impact. Command 30, for instance, becomes "sliding" and has its contact 0.2 seconds
 * in. Kick range and height depend on the id directly, with defaults for ids that have no case.
 */
#include "libs/match_engine/player/fb_player_commands.h"

#include "libs/match_engine/player/c_fb_animation_table.h"

#include "libs/foundation/text/QNVString.h"

bool fb_is_action_command(int id)
{
    // Ids in the gaps don't count as busy, among them receiving (11), both jumps (12 and 17
    // differ: 17 is inside a range and does count) and the running jump (21).
    return (id >= 6 && id <= 10) || (id >= 14 && id <= 20) || (id >= 27 && id <= 36) || id == 39 ||
           (id >= 46 && id <= 48) || (id >= 51 && id <= 62);
}

bool fb_keeper_runs_command(int id)
{
    // The second range starts at 7, so command 6 is refused although its neighbours 7 to 9 pass.
    if ((id >= pcmdIdle && id <= pcmdPlace) || (id >= pcmdKickCurl && id <= pcmdShot) ||
        (id >= pcmdKeeperPosition && id <= pcmdRun2))
        return true;
    switch (id)
    {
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
        case pcmdFreeKickPass: return true;
        default: return false;
    }
}

// Left and right variants may share one name, as 55 and 57 do. The same name also keys the contact
// table, so a changed string affects both lookups.
const char* fb_command_duration_animation(int id)
{
    switch (id)
    {
        case 6:
        case 7:
        case 8:
        case 9: return "schieten1";
        case 10: return "ingooi";
        case 11: return "aannemenL";
        case 14: return "SchaarL";
        case 15: return "ZigZag";
        case 16: return "360";
        case 18:
        case 39: return "koppen";
        case 19: return "omhaal";
        case 20: return "volleyL";
        case 21: return "renspring";
        case 25:
        case 27: return "shout";
        case 28:
        case 29: return "shoveL";
        case 30: return "sliding";
        case 31: return "sliding_mega";
        case 32: return "scheermes";
        case 33: return "elleboogstootL";
        case 34: return "kopstoot";
        case 35: return "duwen";
        case 36: return "trekshirt";
        case 41: return "is_pulled";
        case 46:
        case 47:
        case 48: return "free_kick";
        case 52: return "k_catch_chest";
        case 53: return "k_catch_lowA";
        case 54: return "k_catch_high";
        case 55:
        case 57: return "k_dive_low_l";
        case 56:
        case 58: return "k_dive_high_r";
        case 59:
        case 60: return "k_steal_l";
        case 61: return "k_ball_pickup";
        case 62: return "k_ball_throw";
        case 63: return "k_ball_run";
        default: return nullptr;
    }
}

float fb_command_duration(const c_fb_animation_table* animations, int id)
{
    // Tested before the table, so a placement keeps its length even when no animation table is
    // given.
    if (id == pcmdPlace)
        return 0.01f;
    if (!animations)
        return 0.0f;
    // A jump is two animations played in turn, which a single name can't express, so its length is
    // summed here.
    if (id == pcmdJump || id == pcmdJumpToward)
        return animations->length_of("rise") + animations->length_of("fall");
    const char* animation = fb_command_duration_animation(id);
    return animation ? animations->length_of(animation) : 0.0f;
}

namespace
{
struct contact_time
{
    const char* name;
    float seconds;
};

// An animation without a row has contact time 0: command 15 plays "ZigZag", which isn't listed, so
// it gets 0.
const contact_time k_contact_times[] = {
    {"k_catch_chest", 0.5f},
    {"k_catch_high", 0.4f},
    {"k_catch_lowA", 0.6f},
    {"k_dive_high_l", 0.5f},
    {"k_dive_high_r", 0.5f},
    {"k_dive_low_l", 0.6f},
    {"k_dive_low_r", 0.6f},
    {"k_steal_l", 0.76666665f},
    {"k_steal_r", 0.76666665f},
    {"koppen", 1.0f},
    {"schieten1", 0.3f},
    {"ingooi", 2.7666667f},
    {"elleboogstootL", 0.23333333f},
    {"elleboogstootR", 0.23333333f},
    {"sliding", 0.2f},
    {"sliding_mega", 0.36666667f},
    {"renspring", 0.23333333f},
    {"duwen", 0.23333333f},
    {"trekshirt", 0.43333334f},
    {"aannemenL", 0.2f},
    {"aannemenR", 0.2f},
    {"omhaal", 0.73333335f},
    {"volleyL", 0.6f},
    {"volleyR", 0.6f},
    {"free_kick", 1.0666667f},
    {"shout", 0.33333334f},
    {"shoveL", 0.33333334f},
    {"shoveR", 0.33333334f},
    {"k_ball_pickup", 0.33333334f},
    {"k_ball_throw", 1.1666666f},
    {"fall", 0.46666667f},
    {"kopstoot", 0.46666667f},
    {"scheermes", 0.36666667f},
};
} // namespace

float fb_animation_contact_time(const char* animation_name)
{
    if (!animation_name)
        return 0.0f;
    const QNVString wanted(animation_name);
    for (const contact_time& entry : k_contact_times)
    {
        if (wanted.CompareNoCase(entry.name) == 0)
            return entry.seconds;
    }
    return 0.0f;
}

float fb_command_contact_time(int id)
{
    // As the durations, but both high dives take the left dive's contact time.
    if (id == pcmdDiveHighLeft || id == pcmdDiveHighRight)
        return fb_animation_contact_time("k_dive_high_l");
    return fb_animation_contact_time(fb_command_duration_animation(id));
}

float fb_kick_range(int id, float shoot, bool keeper)
{
    float low = 10.0f;
    float high = 20.0f;
    switch (id)
    {
        case 6:
            low = 9.0f;
            high = 28.0f;
            break;
        case 7:
            low = 10.0f;
            high = 25.0f;
            break;
        case 8:
            low = 9.0f;
            high = 30.0f;
            break;
        case 9:
            low = 10.0f;
            high = 30.0f;
            break;
        case 10:
        case 19:
            low = 8.0f;
            high = 15.0f;
            break;
        case 18:
        case 39:
            low = 5.0f;
            high = 15.0f;
            break;
        case 20:
        case 62:
            low = 8.0f;
            high = 20.0f;
            break;
        case 47:
        case 48:
            low = 12.0f;
            high = 22.0f;
            break;
        default: break;
    }
    // Capping the top before interpolating keeps the whole shoot scale in use: command 9 at shoot
    // 50 gives 20 m for a field player (10 to 30) but 15 m for a keeper (10 to 20).
    if (keeper && high > 20.0f)
        high = 20.0f;
    // Shoot works as a percentage; values outside 0 to 100 are clamped, so the result stays
    // between low and high.
    float f = shoot * 0.01f;
    if (f < 0.0f)
        f = 0.0f;
    if (f > 1.0f)
        f = 1.0f;
    return low + (high - low) * f;
}

float fb_kick_height(int id)
{
    switch (id)
    {
        case 6:
        case 10: return 3.0f;
        case 7: return 4.0f;
        case 18: return 1.75f;
        case 19: return 1.6f;
        case 20: return 0.6f;
        case 39: return 1.8f;
        case 48: return 5.0f;
        default: return 1.0f;
    }
}
