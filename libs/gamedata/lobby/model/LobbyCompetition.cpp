/*
 * Runs the client side of a competition: its phase, countdown, standings, results per matchday and
 * the state of each player in it. Server messages are validated first and then set the phase and
 * restart the countdown, which Update lowers as seconds pass. Finished games arrive through
 * OnGameEnd, which derives each player's status and files the result. Positions are copied from
 * the standings into the players, so code that changes the standings calls UpdatePositions
 * afterwards.
 */
#include "libs/gamedata/lobby/model/LobbyCompetition.h"

#include "libs/gamedata/lobby/model/LobbyLimits.h"
#include "libs/gamedata/lobby/model/LobbyPlayerStatus.h"
#include "libs/network/network_server_text.h"

#include <climits>

LobbyCompetition::LobbyCompetition()
    : phase(kPhaseUnknown)
    , countdown(0)
    , prize_won(0)
    , prize_type(0)
    , prize(0)
    , last_step(0)
    , matchday(0)
{
}

LobbyCompetition::~LobbyCompetition()
{
    standings.Clear();
    results.Clear();
}

bool LobbyCompetition::SetSchedule(const QNVString& aText, c_account_data* aOwnClub)
{
    int time = 0;
    const QNVString list = get_key_value(aText, "list");
    // Time, winners and standings are all checked before anything is stored, so a refused message
    // changes nothing. It is also why the results of SetFromText and Update can be ignored below.
    if (!lobby_time_field(aText, time) || !LobbyPriceList::CheckText(aText) ||
        !LobbyCompetitionTable::CheckList(list))
        return false;
    countdown = time;
    prices.SetFromText(aText);
    const bool starting = get_key_value(aText, "starting").ToInt(0) != 0;
    standings.Update(list, this);
    if (LobbyPlayer* own = FindOwnPlayer(aOwnClub))
        own->competition.status = starting ? kStatusWaiting : kStatusNewInEvent;
    phase = starting ? kPhaseWaiting : kPhasePlaying;
    // Must be set along with countdown, because StepCountdown takes off all the seconds since
    // last_step. With a last_step 40 seconds old, a new countdown of 60 would fall to 20 at the
    // next Update.
    last_step = ClockSecond();
    UpdatePositions();
    players.changed = 1;
    return true;
}

bool LobbyCompetition::SetRound(const QNVString& aText, bool aStarted, c_account_data* aOwnClub,
                                int aMinimumPlayers)
{
    int time = 0;
    const QNVString opponent = get_key_value(aText, "opp");
    if (!lobby_time_field(aText, time) || !lobby_name_fits(opponent))
        return false;
    countdown = time;
    if (aStarted)
    {
        // The opening round is matchday 0 and each later call adds one, so the third round is
        // matchday 2. OnGameEnd files results under this number.
        matchday = 0;
        results.Clear();
        standings.ResetScores();
        UpdatePositions();
        players.changed = 1;
        if (players.Count() < aMinimumPlayers)
            PostNotice(GetText("player_cantwinprice"), nullptr);
    }
    else if (matchday < INT_MAX)
    {
        ++matchday;
    }
    // The user may not be in the player list, in which case the round opens without a pairing or
    // notice.
    if (LobbyPlayer* own = FindOwnPlayer(aOwnClub))
        SetOwnPairing(own, opponent, false);
    phase = kPhaseRoundOpen;
    last_step = ClockSecond();
    players.changed = 1;
    return true;
}

bool LobbyCompetition::StartPendingRound(c_account_data* aOwnClub, const QNVString& aOpponent, int aSeconds)
{
    // Tested before any change, like the server messages, so a false return leaves the current
    // round as it was.
    if (aSeconds < 0 || aSeconds > kLobbyMaxSeconds || !lobby_name_fits(aOpponent))
        return false;
    if (LobbyPlayer* own = FindOwnPlayer(aOwnClub))
        SetOwnPairing(own, aOpponent, true);
    phase = kPhaseRoundOpen;
    countdown = aSeconds;
    last_step = ClockSecond();
    players.changed = 1;
    return true;
}

void LobbyCompetition::SetOwnPairing(LobbyPlayer* aOwn, const QNVString& aOpponent, bool aByClient)
{
    LobbyCompetitionState& state = aOwn->competition;
    // Stored before the notice is posted, because PostNotice reads the opponent from the player to
    // replace #oppname. An empty opponent means a bye.
    state.opponent = aOpponent;
    state.started_by_client = aByClient ? 1 : 0;
    state.status = aOpponent.IsEmpty() ? kStatusBye : kStatusInRound;
    state.status_changed = 1;
    if (aOwn->notices)
        PostNotice(GetText(aOpponent.IsEmpty() ? "player_bye" : "player_inround"), aOwn);
}

bool LobbyCompetition::SetIdle(const QNVString& aText, c_account_data* /*aOwnClub*/)
{
    int time = 0;
    if (!lobby_time_field(aText, time))
        return false;
    countdown = time;
    // Applies to every player, not just the user, and leaves their status_changed flags alone.
    for (int i = 0; i < players.Count(); ++i)
        players.Get(i)->competition.status = kStatusWaiting;
    last_step = ClockSecond();
    phase = kPhaseWaiting;
    players.changed = 1;
    return true;
}

bool LobbyCompetition::RefreshStandings(const QNVString& aText, c_account_data* /*aOwnClub*/)
{
    // When the list is refused, positions and flags stay as they were.
    if (!standings.Update(get_key_value(aText, "list"), this))
        return false;
    UpdatePositions();
    players.changed = 1;
    return true;
}

bool LobbyCompetition::SetWinner(const QNVString& aText, c_account_data* /*aOwnClub*/)
{
    int time = 0;
    const QNVString name = get_key_value(aText, "winner");
    if (!lobby_time_field(aText, time) || !lobby_name_fits(name))
        return false;
    countdown = time;
    for (int i = 0; i < players.Count(); ++i)
    {
        LobbyCompetitionState& state = players.Get(i)->competition;
        // The status is saved before it is overwritten, so how each player stood before the winner
        // was announced can still be read.
        state.previous_status = state.status;
        state.status = kStatusWaiting;
    }
    winner = name;
    prize_won = get_key_value(aText, "pricewon").ToInt(0);
    prize_type = get_key_value(aText, "pricetype").ToInt(0);
    prize = get_key_value(aText, "price").ToInt(0);
    last_step = ClockSecond();
    // Does nothing for an empty winner; otherwise it raises that player's competitions_won and, if
    // a prize was won, adds the name to the prize winners.
    CreditWinner(winner, prize_won != 0, &LobbyPlayer::competitions_won);
    players.changed = 1;
    phase = kPhaseOver;
    return true;
}

bool LobbyCompetition::OnChallengeEvent(const QNVString& aText, c_account_data* aOwnClub)
{
    phase = kPhasePlaying;
    if (LobbyPlayer* own = FindOwnPlayer(aOwnClub))
    {
        // Stays -1 for an unknown type, which leaves the player's status alone although the phase
        // has already changed. Type 2, the bye, sets a status but posts no notice.
        int status = -1;
        const char* notice = nullptr;
        switch (get_key_value(aText, "type").ToInt(0))
        {
            case 1:
                status = kStatusNotAccepted;
                notice = "player_notaccepted";
                break;
            case 2: status = kStatusBye; break;
            case 3:
                status = kStatusTimedOut;
                notice = "player_timedout";
                break;
            case 4:
                status = kStatusCancelled;
                notice = "player_cancelled";
                break;
            default: break;
        }
        if (status != -1)
        {
            own->competition.status = status;
            own->competition.status_changed = 1;
        }
        if (notice && own->notices)
            PostNotice(GetText(notice), own);
    }
    players.changed = 1;
    return true;
}

bool LobbyCompetition::OnOpponentAssigned(const QNVString& /*aText*/, c_account_data* /*aOwnClub*/)
{
    phase = kPhasePlaying;
    players.changed = 1;
    return true;
}

// Without a player #oppname is left in the text, while #winner is replaced in either case.
void LobbyCompetition::PostNotice(const QNVString& aText, const LobbyPlayer* aPlayer)
{
    QNVString text = aText;
    if (aPlayer)
        text.Replace("#oppname", aPlayer->competition.opponent);
    text.Replace("#winner", winner);
    AddNotice(text);
}

void LobbyCompetition::UpdatePositions()
{
    for (int i = 0; i < standings.Count(); ++i)
    {
        const LobbyTableEntry* line = standings.GetEntry(i);
        // Rank follows the order of the standings: the third line with one win gives position 3. A
        // line with no games played gives -1, whatever its place.
        if (LobbyPlayer* player = players.Find(line->name))
            player->competition.position = line->won + line->lost + line->drawn == 0 ? -1 : i + 1;
    }
}

void LobbyCompetition::OnPlayerChanged(LobbyPlayer* aPlayer)
{
    // The table may gain a line here, which can shift the others, so all positions are worked out
    // again.
    standings.Add(aPlayer->name, this);
    UpdatePositions();
}

void LobbyCompetition::OnPlayerRemoved(LobbyPlayer* aPlayer)
{
    standings.Remove(aPlayer->name, this);
    UpdatePositions();
}

void LobbyCompetition::OnGameEnd(LobbyGame* aGame)
{
    // The base goes first, so the playing flags are cleared and any earnings notice stands in the
    // chat before the result notice.
    LobbyBase::OnGameEnd(aGame);
    const QNVString* const names[] = {&aGame->player1, &aGame->player2};
    for (int side = 0; side < 2; ++side)
    {
        LobbyPlayer* player = players.Find(*names[side]);
        if (!player)
            continue;
        // Lost is what remains when no other case fits. An invalid game is tested first, so its
        // winner field is not looked at; then an empty winner means a draw.
        int status = kStatusLost;
        const char* notice = "player_lost";
        if (aGame->valid == 0)
        {
            status = kStatusNotFinished;
            notice = "player_notfinisched";
        }
        else if (aGame->winner.IsEmpty())
        {
            status = kStatusDraw;
            // Names are compared without regard to case, so player1 "Red" matches winner "RED".
            // With left at 0 that is a win, otherwise a walkover.
            notice = "player_draw";
        }
        else if (names[side]->ToUpper() == aGame->winner.ToUpper())
        {
            status = aGame->left != 0 ? kStatusWalkover : kStatusWon;
            notice = aGame->left != 0 ? "player_walkover" : "player_won";
        }
        player->competition.status = status;
        player->competition.status_changed = 1;
        if (player->own && player->notices)
            PostNotice(GetText(notice), player);
    }
    // Invalid games change the players' status above but are not filed as results.
    if (aGame->valid != 0)
        results.AddGame(matchday, aGame);
}

void LobbyCompetition::OnProgress(c_account_data* aOwnClub)
{
    if (LobbyPlayer* own = FindOwnPlayer(aOwnClub))
        PostNotice(GetText("progress"), own);
}

void LobbyCompetition::Update(c_account_data* aOwnClub)
{
    LobbyBase::Update(aOwnClub);
    // At 0 the step is skipped and last_step grows stale, so whoever sets a new countdown has to
    // renew it.
    if (countdown != 0)
        countdown = StepCountdown(countdown, last_step);
    standings.changed = 0;
    results.ClearChangedFlags();
    prices.changed = 0;
}

void LobbyCompetition::Reset()
{
    phase = kPhaseUnknown;
    standings.Clear();
    results.Clear();
    LobbyBase::Reset();
}
