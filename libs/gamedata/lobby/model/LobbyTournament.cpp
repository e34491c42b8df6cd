/*
 * Turns the server's tournament messages into phase, countdown, bracket and player statuses. The
 * message setters read and check their fields into locals first, so a refused text leaves the
 * state alone. Rounds and results go to the schedule with this object as event receiver; its
 * callbacks then give the listed players their opponent and status and post notices for the own
 * player. Update steps the countdown from last_step, so a setter that stores a new countdown also
 * restarts last_step.
 */
#include "libs/gamedata/lobby/model/LobbyTournament.h"

#include "libs/gamedata/lobby/model/LobbyLimits.h"
#include "libs/gamedata/lobby/model/LobbyPlayerStatus.h"
#include "libs/network/network_server_text.h"

#include <climits>

namespace
{
// "round" of a tournament message; false when it is missing or out of range.
bool ReadRound(const QNVString& aText, int& aRound)
{
    // A missing round reads as -1, which the range check lets through as the default; the second
    // test refuses it.
    return lobby_int_field(get_key_value(aText, "round"), -1, 0, kLobbyMaxRound, aRound) && aRound >= 0;
}

// "delid" or "changeid": -1 when missing; false for a number out of range.
bool ReadEntryId(const QNVString& aText, const char* aKey, int& aId)
{
    // Real ids start at 0, so -1 can stand for "not asked for" without clashing with one.
    return lobby_int_field(get_key_value(aText, aKey), -1, 0, INT_MAX, aId);
}

bool SameName(const QNVString& aFirst, const QNVString& aSecond)
{
    // Case is ignored here as in the player list, so "Anna" and "ANNA" are the same player.
    return aFirst.ToUpper() == aSecond.ToUpper();
}
} // namespace

LobbyTournament::LobbyTournament()
    : phase(kPhaseUnknown)
    , countdown(0)
    , current_round(0)
    , prize_won(0)
    , prize_type(0)
    , prize(0)
    , quickened(0)
    , last_step(0)
{
}

LobbyTournament::~LobbyTournament()
{
    schedule.Clear();
}

bool LobbyTournament::SetSchedule(const QNVString& aText, c_account_data* aOwnClub)
{
    int round = 0;
    int time = 0;
    const QNVString list = get_key_value(aText, "list");
    // Round 0 means that no round runs, so its list is not checked and may be missing; for other
    // rounds a bad list refuses the whole message.
    if (!ReadRound(aText, round) || !lobby_time_field(aText, time) || !LobbyPriceList::CheckText(aText) ||
        (round != 0 && !LobbyTournamentRound::CheckList(list)))
        return false;
    current_round = round;
    countdown = time;
    prices.SetFromText(aText);
    if (current_round != 0)
    {
        // This must come before AddRound, whose callbacks give paired players kStatusInRound or
        // kStatusBye; afterwards it would wipe those out.
        SetAllStatuses(kStatusNewInEvent, false);
        schedule.AddRound(current_round, GetRoundText(), list, this);
        // Replaces the status a pairing callback may just have given the own player; opponent and
        // round label stay. With kStatusNewInEvent, Update moves the phase to kPhasePlaying when
        // the countdown ends.
        if (LobbyPlayer* own = FindOwnPlayer(aOwnClub))
            own->tournament.status = kStatusNewInEvent;
        // A time of 0 means that the round has already begun; with 30 the round is open and starts
        // in 30 seconds.
        phase = countdown == 0 ? kPhasePlaying : kPhaseRoundOpen;
    }
    else
    {
        SetAllStatuses(kStatusWaiting, false);
        phase = kPhaseWaiting;
    }
    // Counting starts at this message; an older last_step would take seconds off that passed
    // before it.
    last_step = ClockSecond();
    players.changed = 1;
    return true;
}

bool LobbyTournament::SetRound(const QNVString& aText, bool aStarted, c_account_data* /*aOwnClub*/,
                               int aMinimumPlayers, int aPrizeType, bool aTicket)
{
    int round = 0;
    int time = 0;
    const QNVString list = get_key_value(aText, "list");
    // Unlike SetSchedule, a valid list is needed for every round number, 0 included.
    if (!ReadRound(aText, round) || !lobby_time_field(aText, time) || !LobbyTournamentRound::CheckList(list))
        return false;
    current_round = round;
    countdown = time;
    if (aStarted)
    {
        // Too few players put the prize out of reach, and the text depends on what was at stake.
        // With 5 players, a minimum of 8, a prize type other than 0 and a ticket,
        // "player_cantwinp&t" is used; with neither prize nor ticket nothing is posted.
        if (players.Count() < aMinimumPlayers)
        {
            const char* token = nullptr;
            if (aPrizeType != 0)
                token = aTicket ? "player_cantwinp&t" : "player_cantwinprice";
            else if (aTicket)
                token = "player_cantwinticket";
            if (token)
                PostNotice(GetText(token), nullptr);
        }
        // A new tournament counts its rounds afresh. AddRound keeps a round that is already
        // listed, so without this the old round 1 would hide the new one.
        schedule.Clear();
    }
    // Needs current_round set above: both the label and the "#round" in notices raised by the
    // callbacks come from it.
    schedule.AddRound(current_round, GetRoundText(), list, this);
    phase = kPhaseRoundOpen;
    last_step = ClockSecond();
    players.changed = 1;
    return true;
}

bool LobbyTournament::SetIdle(const QNVString& aText, c_account_data* /*aOwnClub*/)
{
    int time = 0;
    if (!lobby_time_field(aText, time))
        return false;
    countdown = time;
    // previous_status is left alone here, unlike in SetWinner. The bracket also stays.
    SetAllStatuses(kStatusWaiting, false);
    current_round = 0;
    last_step = ClockSecond();
    phase = kPhaseOver;
    players.changed = 1;
    return true;
}

bool LobbyTournament::UpdateRound(const QNVString& aText, c_account_data* /*aOwnClub*/)
{
    int round = 0;
    if (!ReadRound(aText, round))
        return false;
    // Results reach the players through OnRoundEntryResult. False when the round is not in the
    // bracket or the list is malformed.
    return schedule.UpdateEntries(round, get_key_value(aText, "update"), this);
}

bool LobbyTournament::ChangeRound(const QNVString& aText, c_account_data* /*aOwnClub*/)
{
    int round = 0;
    int delete_id = -1;
    int change_id = -1;
    const QNVString player1 = get_key_value(aText, "changep1");
    const QNVString player2 = get_key_value(aText, "changep2");
    if (!ReadRound(aText, round) || !ReadEntryId(aText, "delid", delete_id) ||
        !ReadEntryId(aText, "changeid", change_id) || !lobby_name_fits(player1) || !lobby_name_fits(player2))
        return false;
    // Checked before either edit, so an unknown round cannot leave the message half applied.
    // Without any id there is nothing to edit and the round need not exist.
    if ((delete_id != -1 || change_id != -1) && !schedule.FindRound(round))
        return false;
    if (delete_id != -1)
        schedule.DeleteEntry(round, delete_id);
    if (change_id != -1)
        schedule.ChangePlayers(round, change_id, player1, player2, this);
    return true;
}

bool LobbyTournament::SetWinner(const QNVString& aText, c_account_data* /*aOwnClub*/)
{
    int time = 0;
    const QNVString name = get_key_value(aText, "winner");
    if (!lobby_time_field(aText, time) || !lobby_name_fits(name))
        return false;
    countdown = time;
    // Keeps how each player stood at the end: one with kStatusWon now has that as previous_status
    // and kStatusWaiting as status.
    SetAllStatuses(kStatusWaiting, true);
    current_round = 0;
    winner = name;
    prize_won = get_key_value(aText, "pricewon").ToInt(0);
    prize_type = get_key_value(aText, "pricetype").ToInt(0);
    prize = get_key_value(aText, "price").ToInt(0);
    last_step = ClockSecond();
    CreditWinner(winner, prize_won != 0, &LobbyPlayer::tournaments_won);
    players.changed = 1;
    phase = kPhaseOver;
    return true;
}

bool LobbyTournament::OnChallengeEvent(const QNVString& aText, c_account_data* aOwnClub)
{
    phase = kPhasePlaying;
    if (LobbyPlayer* own = FindOwnPlayer(aOwnClub))
    {
        // A missing or unknown type leaves the status as it is; the phase has changed to
        // kPhasePlaying all the same.
        switch (get_key_value(aText, "type").ToInt(0))
        {
            case 1:
                own->tournament.status = kStatusNotAccepted;
                PostNotice(GetText("player_notaccepted"), own);
                break;
            case 2: own->tournament.status = kStatusBye; break;
            case 3:
                own->tournament.status = kStatusTimedOut;
                PostNotice(GetText("player_timedout"), own);
                break;
            case 4:
                own->tournament.status = kStatusCancelled;
                PostNotice(GetText("player_cancelled"), own);
                break;
            default: break;
        }
    }
    players.changed = 1;
    return true;
}

bool LobbyTournament::OnOpponentAssigned(const QNVString& /*aText*/, c_account_data* /*aOwnClub*/)
{
    phase = kPhasePlaying;
    players.changed = 1;
    return true;
}

bool LobbyTournament::Quicken(int aSeconds, const c_account_data* aOwnClub)
{
    if (aSeconds < 0 || aSeconds > kLobbyMaxSeconds)
        return false;
    countdown = aSeconds;
    // Within this class only Reset lowers this flag again.
    quickened = 1;
    // The new countdown runs from now; the seconds since an earlier step are not its own.
    last_step = ClockSecond();
    if (aOwnClub && aOwnClub->lobby_status_flag)
        PostNotice(GetText("tour_quicken"), nullptr);
    return true;
}

void LobbyTournament::PostNotice(const QNVString& aText, const LobbyPlayer* aPlayer)
{
    // "#oppname" is filled in only when a player is given. "#winner" and "#round" come from the
    // lobby's own fields, so callers set those before they post.
    QNVString text = aText;
    if (aPlayer)
        text.Replace("#oppname", aPlayer->tournament.opponent);
    text.Replace("#winner", winner);
    text.Replace("#round", GetRoundText());
    AddNotice(text);
}

QNVString LobbyTournament::GetRoundText() const
{
    return GetRoundText(current_round);
}

QNVString LobbyTournament::GetRoundText(int aRound) const
{
    // Round 3 takes its label from the text "round_3".
    return GetText("round_" + QNVString::FromInt(aRound));
}

void LobbyTournament::OnPlayerChanged(LobbyPlayer* aPlayer)
{
    // Stands for a player who joins while a round is open or being played; the other phases
    // replace it below.
    int status = kStatusNewInEvent;
    if (phase == kPhaseUnknown)
        status = kStatusNew;
    else if (phase == kPhaseWaiting || phase == kPhaseOver)
        status = kStatusWaiting;
    aPlayer->tournament.status = status;
    // Both get the same value, so that joining does not show as a change of status.
    aPlayer->tournament.previous_status = status;
    aPlayer->tournament.round = 0;
    aPlayer->tournament.round_label = QNVString();
    aPlayer->tournament.pairing_changed = 0;
}

void LobbyTournament::OnRoundEntryAdded(int aRound, LobbyRoundEntry* aEntry)
{
    SetPairing(aRound, aEntry, false);
}

void LobbyTournament::OnRoundEntryChanged(int aRound, LobbyRoundEntry* aEntry)
{
    SetPairing(aRound, aEntry, true);
}

// Handles each side by itself, so a player missing from the lobby's list does not keep the
// opponent from being updated. For "Anna" against an empty player 2, side 0 finds Anna, sees no
// opponent and gives her kStatusBye.
void LobbyTournament::SetPairing(int aRound, LobbyRoundEntry* aEntry, bool aChanged)
{
    const QNVString names[] = {aEntry->player1, aEntry->player2};
    for (int side = 0; side < 2; ++side)
    {
        LobbyPlayer* player = players.Find(names[side]);
        if (!player)
            continue;
        const QNVString& other = names[1 - side];
        LobbyTournamentState& state = player->tournament;
        state.opponent = other;
        state.round = aRound;
        state.round_label = GetRoundText(aRound);
        state.pairing_changed = aChanged ? 1 : 0;
        const bool notify = player->own && player->notices;
        if (other.IsEmpty())
        {
            state.status = kStatusBye;
            // No game is played for a bye, so the entry does not count as finished even if the
            // list says so.
            aEntry->finished = 0;
            if (notify)
                PostNotice(GetText("player_bye"), player);
        }
        else
        {
            state.status = kStatusInRound;
            if (notify)
                PostNotice(GetText("player_inround"), player);
        }
    }
}

void LobbyTournament::OnRoundEntryResult(int /*aRound*/, LobbyRoundEntry* aEntry)
{
    if (!aEntry->finished)
        return;
    const QNVString names[] = {aEntry->player1, aEntry->player2};
    const unsigned char gave_up[] = {aEntry->gave_up1, aEntry->gave_up2};
    for (int side = 0; side < 2; ++side)
    {
        LobbyPlayer* player = players.Find(names[side]);
        if (!player)
            continue;
        int& status = player->tournament.status;
        const char* notice = nullptr;
        // No winner means that the game failed for both sides, whatever their status was; the
        // notice goes only to a player still in the round.
        if (aEntry->winner.IsEmpty())
        {
            if (status == kStatusInRound)
                notice = "player_gamefailed";
            // status refers to the player's own field, so the test above has to run before this
            // write.
            status = kStatusGameFailed;
        }
        else if (status == kStatusInRound)
        {
            // Reached only from kStatusInRound, so a repeated result changes nothing and posts no
            // second notice. If Anna beats Ben and gave_up2 is set, side 0 gets kStatusWalkover
            // and side 1 kStatusNotFinished.
            if (SameName(names[side], aEntry->winner))
            {
                const bool walkover = gave_up[1 - side] != 0;
                status = walkover ? kStatusWalkover : kStatusWon;
                notice = walkover ? "player_walkover" : "player_won";
            }
            else
            {
                const bool gave_up_self = gave_up[side] != 0;
                status = gave_up_self ? kStatusNotFinished : kStatusLost;
                notice = gave_up_self ? "player_notfinisched" : "player_lost";
            }
        }
        if (notice && player->own && player->notices)
            PostNotice(GetText(notice), player);
    }
}

void LobbyTournament::OnProgress(c_account_data* aOwnClub)
{
    if (LobbyPlayer* own = FindOwnPlayer(aOwnClub))
        PostNotice(GetText("progress"), own);
}

void LobbyTournament::Update(c_account_data* aOwnClub)
{
    LobbyBase::Update(aOwnClub);
    // At 0 nothing is stepped, so the end of a countdown is handled once.
    if (countdown != 0)
    {
        countdown = StepCountdown(countdown, last_step);
        if (countdown == 0 && phase == kPhaseRoundOpen)
        {
            // The round starts for a player who is not paired or whose pairing is over.
            const LobbyPlayer* own = FindOwnPlayer(aOwnClub);
            // -1 matches no case: without an own player the phase stays. It also stays for
            // kStatusInRound and kStatusBye, where OnChallengeEvent or OnOpponentAssigned moves it
            // on.
            switch (own ? own->tournament.status : -1)
            {
                case kStatusNewInEvent:
                case kStatusTimedOut:
                case kStatusNotAccepted:
                case kStatusNotFinished:
                case kStatusLost:
                case kStatusCancelled:
                case kStatusGameFailed: phase = kPhasePlaying; break;
                default: break;
            }
        }
    }
    // Flags raised by messages last until here, so readers must look at them before the next
    // Update.
    schedule.ClearNewFlags();
    prices.changed = 0;
}

void LobbyTournament::Reset()
{
    // From here on, joining players start with kStatusNew.
    phase = kPhaseUnknown;
    quickened = 0;
    schedule.Clear();
    LobbyBase::Reset();
}

void LobbyTournament::SetAllStatuses(int aStatus, bool aKeepPrevious)
{
    for (int i = 0; i < players.Count(); ++i)
    {
        LobbyTournamentState& state = players.Get(i)->tournament;
        // Must copy before the new status is written; without the flag previous_status keeps its
        // older value.
        if (aKeepPrevious)
            state.previous_status = state.status;
        state.status = aStatus;
    }
}
