/*
 * Turns one client's timelines into readable (time, text) pairs. The collector walks the players'
 * commands and cards, then the conflict records, the match's commands and the two sides' card
 * commands, keeping entries that started strictly before t. Helpers word a command or a conflict,
 * and matchsim_who names whoever is concerned. Nothing is changed in the match; the list comes out
 * grouped by source, so a caller who wants it in order of time has to sort it.
 */
#include "tools/matchsim/MatchSimEvents.h"

#include "libs/match_engine/cards/c_fb_card.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/match/kf_cr_cmd.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"
#include "libs/match_engine/player/c_fb_team.h"
#include "libs/match_engine/player/kf_team_cmd.h"

namespace
{
// The word of a match command that names the player or side concerned.
const int k_match_command_subject = 2;
// Every footballer of both sides has one of these ids.
const int k_player_ids = 2 * c_fb_team::kSlots;

// Several commands share one word, so a reader of the list cannot tell a push from a sliding. A
// null result means the command is no event of play, and the caller leaves it out.
const char* command_event(int command)
{
    switch (command)
    {
        case pcmdPass: return "pass";
        case pcmdFreeKickPass: return "set-piece pass";
        case pcmdThrowIn: return "throw-in";
        case pcmdBallThrow: return "keeper throw";
        case pcmdShot: return "shot";
        case pcmdKickCurl: return "curl shot";
        case pcmdFreeKick: return "free-kick shot";
        case pcmdHeader:
        case pcmdHeader2: return "header";
        case pcmdBicycleKick: return "bicycle kick";
        case pcmdVolley: return "volley";
        case pcmdShoveInPassing:
        case pcmdShove:
        case pcmdSliding:
        case pcmdSlidingMega:
        case pcmdRazorTackle:
        case pcmdElbow:
        case pcmdHeadButt:
        case pcmdPush:
        case pcmdShirtPull: return "tackle";
        default: return nullptr;
    }
}

// The conflict type decides how the outcome is read: a shot on the keeper has its own outcome
// codes, while in other conflicts 1 means the acting player won and anything else that he lost.
std::string conflict_event(c_fb_match& match, const kf_cr_cmd_t& k)
{
    if (k.conflict_type == FB_CONFLICT_SHOT_ON_KEEPER)
    {
        const char* outcome = k.outcome == FB_KEEPER_CAUGHT      ? "catches"
                              : k.outcome == FB_KEEPER_DEFLECTED ? "deflects"
                              : k.outcome == FB_KEEPER_MISSED    ? "dives and misses"
                                                                 : "does nothing";
        // In this conflict the acting player is the shooter and the other player the keeper, so
        // the text names them in reverse.
        return "keeper " + matchsim_who(match, k.other_player_id) + " " + outcome + " the shot of " +
               matchsim_who(match, k.acting_player_id);
    }
    std::string text = k.card_id == FB_CARD_AUTO_STEAL     ? "steal"
                       : k.card_id == FB_CARD_KEEPER_STEAL ? "keeper steal"
                                                           : "duel card " + std::to_string(k.card_id);
    text += " by " + matchsim_who(match, k.acting_player_id);
    // A negative id means the record names no opponent; without the test the text would end in "on
    // nobody".
    if (k.other_player_id >= 0)
        text += " on " + matchsim_who(match, k.other_player_id);
    return text + (k.outcome == 1 ? " wins" : " loses");
}
} // namespace

std::vector<std::pair<float, std::string>> matchsim_play_events(c_fb_match& match, float t)
{
    std::vector<std::pair<float, std::string>> events;
    for (int id = 0; id < k_player_ids; ++id)
    {
        // An id may have no player behind it, so the loop goes over the whole id range and skips
        // the gaps.
        c_fb_player* player = match.get_player(id);
        if (!player)
            continue;
        const c_game_var& commands = player->command_timeline();
        for (int i = 0; i < commands.count(); ++i)
        {
            const auto* k = static_cast<const kf_cmd_t*>(commands.get(i));
            // An entry that starts exactly at t is left out, here and in the other loops, so lists
            // taken from two clients for the same t have the same cut.
            const char* name = k->start < t ? command_event(k->command) : nullptr;
            if (name)
                events.push_back({k->start, std::string(name) + " by " + matchsim_who(match, id)});
        }
        const c_game_var& cards = player->card_command_timeline();
        for (int i = 0; i < cards.count(); ++i)
        {
            const auto* k = static_cast<const kf_cmd_t*>(cards.get(i));
            // Other commands can stand in this timeline too; only pcmdCard has a card id in the
            // word read here.
            if (k->start < t && k->command == pcmdCard)
                events.push_back({k->start, "player card " + std::to_string(k->args[PCMD_WORD_CARD_ID]) +
                                                " by " + matchsim_who(match, id)});
        }
    }
    const c_game_var& conflicts = match.conflict_timeline();
    for (int i = 0; i < conflicts.count(); ++i)
    {
        const auto* k = static_cast<const kf_cr_cmd_t*>(conflicts.get(i));
        if (k->start < t)
            events.push_back({k->start, conflict_event(match, *k)});
    }
    const c_game_var& match_commands = match.command_timeline();
    for (int i = 0; i < match_commands.count(); ++i)
    {
        const auto* k = static_cast<const kf_cmd_t*>(match_commands.get(i));
        // The trailing words matter to whoever parses the list: "foul and " marks a foul that
        // brought a card, "foul by " one that did not.
        const char* name = k->command == MATCH_CMD_OFFENCE          ? "foul by "
                           : k->command == MATCH_CMD_OFFENCE_YELLOW ? "foul and yellow card for "
                           : k->command == MATCH_CMD_OFFENCE_RED    ? "foul and red card for "
                                                                    : nullptr;
        // The subject word holds a player id, which matchsim_who turns into side and id.
        if (name && k->start < t)
            events.push_back({k->start, name + matchsim_who(match, k->args[k_match_command_subject])});
    }
    for (int side = 0; side < 2; ++side)
    {
        const c_game_var& cards = match.get_team(side)->card_command_timeline();
        for (int i = 0; i < cards.count(); ++i)
        {
            const auto* k = static_cast<const kf_cmd_t*>(cards.get(i));
            if (!(k->start < t) || k->command != KF_TEAM_CARD_COMMAND)
                continue;
            // The substitution is tested before the coach range, so it gets its own text wherever
            // its id lies. Its second id is the player coming on and its first the one going off;
            // a medic card has its player in the first id.
            const kf_team_card_command card(*k);
            std::string text;
            if (card.card_id() == FB_CARD_SUBSTITUTION)
                text = "substitution: " + matchsim_who(match, card.second_id()) + " comes on for " +
                       matchsim_who(match, card.first_id());
            else if (card.card_id() >= FB_CARD_COACH_BASE)
                text = "coach card " + std::to_string(card.card_id()) + " for side " + std::to_string(side);
            else
                text = "medic card " + std::to_string(card.card_id()) + " on " + matchsim_who(match, card.first_id());
            events.push_back({k->start, text});
        }
    }
    return events;
}

// The name is the team's index and the player's id: id 15 in team 1 reads "1/15". An id without a
// player, or a player without a team, gives "nobody", so callers can pass an id straight from a
// record.
std::string matchsim_who(c_fb_match& match, int player_id)
{
    c_fb_player* player = match.get_player(player_id);
    if (!player || !player->get_team())
        return "nobody";
    return std::to_string(player->get_team()->get_index()) + "/" + std::to_string(player_id);
}
