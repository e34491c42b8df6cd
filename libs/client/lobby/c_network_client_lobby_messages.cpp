// Lobby messages that change the models: players, games, rounds, standings, bans, the
// ends of tournaments and competitions, and the inspected clubs.
#include "libs/client/lobby/c_network_client_lobby.h"

#include "libs/client/lobby/lobby_text_values.h"
#include "libs/gamedata/lobby/c_lobby_entry.h"
#include "libs/gamedata/lobby/model/LobbyLimits.h"
#include "libs/network/network_server_text.h"

#include <climits>

namespace
{
// Field 14 of a tournament or competition lobby: the number of rounds (2^rounds players).
const int kMaxRounds = 30;
} // namespace

// Cases that leave the switch with break report through applied, and the check at the end turns a
// false into the end of the visit. Cases that return have dealt with their own failure or have
// nothing to report, and an unknown type is ignored. A new case must choose one of the two ways
// out.
void c_network_client_lobby::on_lobby_message(int aType, const QNVString& aText)
{
    LobbyBase* lobby = model();
    // Trade lobbies hold no games, so messages 400, 410 and 420 arriving in one, or before there
    // is a model, end the visit as not applied.
    const bool games = lobby && get_lobby_kind() != kTrade;
    bool applied = true;
    switch (aType)
    {
        case 202: on_game_result(aText); return;
        case 300:
            applied = lobby && lobby->UpdatePlayer(get_key_value(aText, "data"), database(), own_club());
            break;
        case 310: applied = lobby && lobby->RemovePlayers(get_key_value(aText, "name")); break;
        case 320: on_banned(aText); return;
        case 400: applied = games && lobby->GameStarted(get_key_value(aText, "game")); break;
        case 410: applied = games && lobby->GameResult(aText); break;
        case 420: applied = games && lobby->GameUpdated(get_key_value(aText, "game")); break;
        case 421: applied = tournament.ChangeRound(aText, own_club()); break;
        case 430: applied = tournament.UpdateRound(aText, own_club()); break;
        case 435: applied = competition.RefreshStandings(aText, own_club()); break;
        case 440: on_round(aText); return;
        case 451:
        {
            QNVString opponent;
            int start = 0;
            if (!lobby_read_name(aText, "opp", opponent) ||
                !lobby_read_int(aText, "time", 0, 0, kLobbyMaxSeconds, start))
            {
                applied = false;
                break;
            }
            // Both values are stored after both have passed, so a refused message leaves an
            // earlier pending start as it was. A missing time counts as 0.
            mPendingOpponent = opponent;
            mPendingStart = start;
            mStartPending = true;
            return;
        }
        case 460: on_tournament_end(aText); return;
        case 470:
        {
            int logout = 0;
            if (!competition.SetWinner(aText, own_club()) ||
                !lobby_read_int(aText, "logout", 0, INT_MIN, INT_MAX, logout))
            {
                applied = false;
                break;
            }
            mChallenge.logged_out = logout;
            // The competition is marked finished whatever name was read, while a tournament end
            // does so only with a winner that is not empty.
            mChallenge.state = c_lobby_challenge::kFinished;
            return;
        }
        case 480:
        {
            // Outside a tournament the message is dropped and the visit goes on. Inside one, a
            // missing time means 60 seconds, and a time out of range ends the visit.
            int seconds = 60;
            if (get_lobby_kind() != kTournament)
                return;
            applied = lobby_read_int(aText, "time", 60, 0, kLobbyMaxSeconds, seconds) &&
                      tournament.Quicken(seconds, own_club());
            break;
        }
        default: return;
    }
    if (!applied)
        finish(kNotApplied, 0);
}

// The text must carry an explicit error of 0, since lobby_read_error turns a missing key into 600
// and that would end the visit here. An overlong date or reason ends it too, before mBanned is
// set.
void c_network_client_lobby::on_banned(const QNVString& aText)
{
    const int error = lobby_read_error(aText);
    if (error != 0)
    {
        finish(error, 0);
        return;
    }
    QNVString ban_date;
    QNVString ban_reason;
    if (!lobby_read_name(aText, "bandate", ban_date) || !lobby_read_name(aText, "banreason", ban_reason))
    {
        finish(kNotApplied, 0);
        return;
    }
    mBanned = 1;
    if (c_account_data* club = own_club())
    {
        club->ban_date = ban_date;
        club->ban_reason = ban_reason;
    }
}

// Status 0 and 1 set the round, passing false and true as the flag, and status 2 makes the lobby
// idle. Another status, or a lobby kind without rounds, is ignored and does not end the visit.
void c_network_client_lobby::on_round(const QNVString& aText)
{
    const int error = lobby_read_error(aText);
    if (error != 0)
    {
        finish(error, 0);
        return;
    }
    int status = -1;
    if (!lobby_read_int(aText, "status", -1, INT_MIN, INT_MAX, status))
        return;
    const int kind = get_lobby_kind();
    if ((kind != kTournament && kind != kCompetition) || status < 0 || status > 2)
        return;
    const int rounds = mLobby->further_value;
    // Guards the shift below: 1 << 30 is 1073741824, the largest power of two a 32-bit int holds.
    // Status 2 is let through because its shift does not use the rounds.
    if (status != 2 && (rounds < 0 || rounds > kMaxRounds))
    {
        finish(kNotApplied, 0);
        return;
    }
    // The number of players the rounds call for: 5 rounds give 1 << 5 = 32. For status 2 it is 1
    // and is not passed on.
    const int minimum = 1 << (status != 2 ? rounds : 0);
    bool applied;
    if (kind == kTournament)
        applied = status == 2 ? tournament.SetIdle(aText, own_club())
                              : tournament.SetRound(aText, status != 0, own_club(), minimum,
                                                    mLobby->prize_type, !mLobby->award_ticket.IsEmpty());
    else
        applied = status == 2 ? competition.SetIdle(aText, own_club())
                              : competition.SetRound(aText, status != 0, own_club(), minimum);
    if (!applied)
        finish(kNotApplied, 0);
}

void c_network_client_lobby::on_tournament_end(const QNVString& aText)
{
    int logout = 0;
    // The present count is the default for the read below, so a message without "ticketsleft"
    // leaves the tickets unchanged.
    int tickets = mLobby ? mLobby->event_tickets_left : 0;
    if (!tournament.SetWinner(aText, own_club()) ||
        !lobby_read_int(aText, "logout", 0, INT_MIN, INT_MAX, logout) ||
        !lobby_read_int(aText, "ticketsleft", tickets, 0, kLobbyMaxCount, tickets))
    {
        finish(kNotApplied, 0);
        return;
    }
    const c_account_data* club = own_club();
    // A logout of 1 is kept only for the winner's own client, names being compared without regard
    // to case. For the others it becomes 0, while a different value such as 2 passes through
    // unchanged.
    if (logout == 1 && (!club || tournament.winner.CompareNoCase(club->account_name) != 0))
        logout = 0;
    mChallenge.logged_out = logout;
    if (mLobby)
        mLobby->event_tickets_left = tickets;
    if (!tournament.winner.IsEmpty())
        mChallenge.state = c_lobby_challenge::kFinished;
}

// The reply settles inspect_state: 2 when the club was read whole, 3 when the wait timed out, 4
// when the server refused or the text did not read. A player who is no longer in the list is
// skipped.
void c_network_client_lobby::on_inspect_reply(const c_network_message* aMessage, const QNVString& aText)
{
    LobbyBase* lobby = model();
    if (!lobby)
        return;
    // A reply that timed out has no body; the player asked for last is the one waiting.
    LobbyPlayer* player =
        lobby->players.Find(aMessage->timed_out ? mInspected : get_key_value(aText, "name"));
    if (!player)
        return;
    if (aMessage->timed_out)
    {
        // Only a player still in state 1 is marked as timed out, so a result already recorded is
        // not overwritten.
        if (player->inspect_state == 1)
            player->inspect_state = 3;
        return;
    }
    if (lobby_read_error(aText) != 0)
    {
        player->inspect_state = 4;
        return;
    }
    // This has to come before the read, because lobby_read_club copies the database of this record
    // to its scratch record.
    player->club.set_database(database());
    player->inspect_state =
        lobby_read_club(player->club, aText, &c_account_data::parse_account_reply) ? 2 : 4;
}
