// Lobby chat, challenges between users, the pairings of tournaments and competitions, the
// free-play queue, and trades: the user's operations and the server's messages.
#include "libs/client/lobby/c_network_client_lobby.h"

#include "libs/client/lobby/lobby_text_values.h"
#include "libs/gamedata/lobby/c_lobby_entry.h"
#include "libs/gamedata/lobby/model/LobbyLimits.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/network/network_server_text.h"

#include <climits>

// The user's operations.

bool c_network_client_lobby::send_chat(const QNVString& aText)
{
    // The converted line is both sent and logged, so the user's own log shows what went to the
    // server. The command test below ignores case and includes the blank: "KICK x" is not logged,
    // while "kicker" is an ordinary line.
    const QNVString line = lobby_text_value(aText);
    if (!send_text(200, "from=" + lobby_text_value(mLoginName) + ";txt=" + line + ";"))
    {
        finish(kNotSent, 0);
        return false;
    }
    refresh_activity();
    // "kick <name>" is a command for the server, not a line of the chat.
    if (line.ToLower().SubString(0, 5) != "kick ")
        if (LobbyBase* lobby = model())
            lobby->chat.Add(mLoginName, line, false, true);
    return true;
}

// Opens a challenge, possible only while no other exchange is in progress. The record holds kSent
// until a reply with an error, a time-out, a refusal, the match start or a cancel ends it;
// meanwhile incoming challenges are turned down.
bool c_network_client_lobby::challenge_player(const QNVString& aName)
{
    if (mChallenge.state != c_lobby_challenge::kNone)
        return false;
    mChallenge.begin(c_lobby_challenge::kSent, aName);
    // Message 501 answers this one, either from the server or as a time-out, and
    // on_challenge_reply takes it.
    if (!send_request_text(500, "name=" + lobby_text_value(aName) + ";", 501))
    {
        finish(kNotSent, 0);
        return false;
    }
    refresh_activity();
    return true;
}

bool c_network_client_lobby::cancel_challenge()
{
    if (mChallenge.state != c_lobby_challenge::kNone)
    {
        // A pairing is also tracked by the tournament or competition model, so that model is told
        // as well.
        if (mChallenge.state == c_lobby_challenge::kPaired)
            challenge_event("type=4;");
        mChallenge.state = c_lobby_challenge::kNone;
        // The result is left alone, which sets the user's own cancel apart from a refusal by the
        // other side, where message 520 makes it 200.
        mChallenge.declined = 1;
        send_text(510, QNVString());
    }
    refresh_activity();
    return true;
}

bool c_network_client_lobby::answer_challenge(const QNVString& aTactic, const QNVString& aFormation)
{
    if (mChallenge.state == c_lobby_challenge::kReceived)
    {
        // The exchange is closed before the answer goes out, so a second call sends nothing.
        // accepted stays 0 until on_match_start sets it, and the opponent's name survives the
        // state change for the text below.
        mChallenge.state = c_lobby_challenge::kNone;
        mChallenge.accepted = 0;
        if (!send_text(520, "name=" + lobby_text_value(mChallenge.opponent) + ";formation=" +
                                lobby_text_value(aFormation) + ";tactic=" + lobby_text_value(aTactic) + ";"))
        {
            finish(kNotSent, 0);
            return false;
        }
    }
    refresh_activity();
    return true;
}

bool c_network_client_lobby::auto_challenge(const QNVString& aTactic, const QNVString& aFormation)
{
    // The pairing stays kPaired after sending; message 520, 530 or 550 ends it. In any other state
    // nothing is sent and the call still returns true.
    if (mChallenge.state == c_lobby_challenge::kPaired)
        send_text(530,
                  "formation=" + lobby_text_value(aFormation) + ";tactic=" + lobby_text_value(aTactic) + ";");
    refresh_activity();
    return true;
}

bool c_network_client_lobby::decline_challenge()
{
    // Sent whatever the state, and the challenge record is not touched: as long as it is not
    // kNone, further challenges are refused, so the caller has to clear it.
    send_text(510, QNVString());
    refresh_activity();
    return true;
}

bool c_network_client_lobby::request_trade(const QNVString& aName)
{
    if (mChallenge.state != c_lobby_challenge::kNone)
        return false;
    mChallenge.begin(c_lobby_challenge::kTradeSent, aName);
    // The reply type is 902, not the next number: 901 is the trade request another user sends to
    // us.
    if (!send_request_text(900, "name=" + lobby_text_value(aName) + ";", 902))
    {
        finish(kNotSent, 0);
        return false;
    }
    refresh_activity();
    return true;
}

bool c_network_client_lobby::cancel_trade()
{
    // Works for a sent and for a received request alike. The server is told with 920, which also
    // serves as the refusal of an incoming request.
    if (mChallenge.state != c_lobby_challenge::kNone)
    {
        mChallenge.state = c_lobby_challenge::kNone;
        mChallenge.declined = 1;
        send_text(920, QNVString());
    }
    refresh_activity();
    return true;
}

bool c_network_client_lobby::accept_trade()
{
    if (mChallenge.state == c_lobby_challenge::kTradeReceived)
    {
        // Accepting only closes the request; the trade itself opens when message 904 reaches
        // on_trade_start.
        mChallenge.state = c_lobby_challenge::kNone;
        mChallenge.accepted = 0;
        if (!send_text(910, QNVString()))
        {
            finish(kNotSent, 0);
            return false;
        }
    }
    refresh_activity();
    return true;
}

bool c_network_client_lobby::decline_trade()
{
    send_text(920, QNVString());
    refresh_activity();
    return true;
}

bool c_network_client_lobby::send_trade_chat(const QNVString& aText)
{
    const QNVString line = lobby_text_value(aText);
    if (!send_text(930, "txt=" + line + ";"))
    {
        finish(kNotSent, 0);
        return false;
    }
    refresh_activity();
    // The line goes to the trade's own chat, apart from the lobby chat that send_chat fills.
    trade.trade_chat.Add(mLoginName, line, false, true);
    return true;
}

bool c_network_client_lobby::send_trade_offer()
{
    if (!send_text(940, trade.offer.build_offer_text()))
    {
        finish(kNotSent, 0);
        return false;
    }
    // A changed offer voids what the partner confirmed before, so the partner has to confirm
    // again.
    trade.partner_confirmed = 0;
    trade.trade_changed = 1;
    refresh_activity();
    return true;
}

bool c_network_client_lobby::confirm_trade(int aTradeId)
{
    if (!send_text(950, "tradeid=" + QNVString::FromInt(aTradeId) + ";"))
    {
        finish(kNotSent, 0);
        return false;
    }
    refresh_activity();
    // Phase 6, set by message 912, is not overwritten by a confirmation; any other phase becomes
    // 1.
    if (trade.trade_phase != 6)
        trade.trade_phase = 1;
    trade.trade_result = 0;
    return true;
}

bool c_network_client_lobby::stop_trade()
{
    if (!send_text(960, QNVString()))
    {
        finish(kNotSent, 0);
        return false;
    }
    refresh_activity();
    return true;
}

// The server's messages.

void c_network_client_lobby::challenge_event(const QNVString& aText)
{
    // Takes the server's text of message 450 as well as short texts made here, such as "type=4;",
    // so the models have one way in for both. In free-play and trade lobbies it does nothing.
    if (get_lobby_kind() == kTournament)
        tournament.OnChallengeEvent(aText, own_club());
    else if (get_lobby_kind() == kCompetition)
        competition.OnChallengeEvent(aText, own_club());
}

void c_network_client_lobby::take_opponent(const LobbyPlayer& aPlayer)
{
    // Without settings there is no opponent record and nothing is stored.
    if (c_account_data* opponent = opponent_club())
    {
        opponent->account_name = aPlayer.name;
        opponent->rank = aPlayer.rank;
        opponent->ecrdcnt = aPlayer.exclusive_cards;
    }
}

// Handles the server's side of chat, challenges and trades and returns false only for a type it
// does not know. A number can mean different things by direction: 510 sent refuses or withdraws a
// challenge while 510 received brings one, and 910 sent accepts a trade while 910 received carries
// a counter-offer.
bool c_network_client_lobby::on_exchange_message(int aType, const c_network_message* aMessage,
                                                 const QNVString& aText)
{
    LobbyBase* lobby = model();
    switch (aType)
    {
        case 200:
        case 201:
            // A line the model drops (a blocked sender, a line it refuses) changes nothing.
            if (lobby)
                lobby->OnTextMessage(aText, own_club(), aType == 201);
            return true;
        case 450:
            // The record holds one exchange at a time, so an event that arrives during another is
            // turned down and the running one stays intact.
            if (mChallenge.state != c_lobby_challenge::kNone)
            {
                send_text(510, QNVString());
                return true;
            }
            // Passing the record's own name keeps the opponent while begin resets the outcome
            // bytes and the result.
            mChallenge.begin(c_lobby_challenge::kMatchEvent, mChallenge.opponent);
            challenge_event(aText);
            return true;
        case 501: on_challenge_reply(aMessage, aText); return true;
        case 510: on_challenge_received(aText); return true;
        case 520:
            // The model must hear of the refusal while the record still says kPaired; after the
            // next line the pairing could no longer be told from a plain challenge.
            if (mChallenge.state == c_lobby_challenge::kPaired)
                challenge_event("type=1;");
            mChallenge.state = c_lobby_challenge::kNone;
            mChallenge.declined = 1;
            mChallenge.result = 200;
            return true;
        case 530: on_match_start(aText); return true;
        case 540: on_paired(aText); return true;
        case 550:
            mChallenge.state = c_lobby_challenge::kNone;
            // A time-out reported by the server sets this byte and leaves result alone; 502 is
            // written only when our own request gets no reply.
            mChallenge.timed_out = 1;
            challenge_event("type=3;");
            return true;
        case 560:
        case 570:
        {
            // A countdown or position out of range is refused by the model and changes nothing.
            if (get_lobby_kind() != kFreePlay)
                return true;
            int value = 0;
            if (aType == 560 && lobby_read_int(aText, "time", 0, 0, kLobbyMaxSeconds, value))
                free_play.StartCountdown(value);
            if (aType == 570 && lobby_read_int(aText, "pos", 1, -1, kLobbyMaxQueuePosition, value))
                free_play.SetQueuePosition(value);
            return true;
        }
        case 901: on_trade_request(aText); return true;
        case 902: on_trade_reply(aMessage, aText); return true;
        case 903:
        {
            const int error = lobby_read_error(aText);
            // Error 0 ends in phase 4, any other in phase 5 with the code kept in trade_result:
            // error 7 gives phase 5 and result 7.
            trade.trade_phase = error != 0 ? 5 : 4;
            trade.trade_result = error;
            trade.partner_confirmed = 0;
            return true;
        }
        case 904: on_trade_start(aText); return true;
        case 905:
        {
            int trade_id = -1;
            const bool read = lobby_read_int(aText, "tradeid", -1, INT_MIN, INT_MAX, trade_id);
            trade.trade_changed = 1;
            // The confirmation counts only for the items now on offer. If our trade id is 12 and
            // the text says 11, the partner confirmed something else and the byte becomes 0, as it
            // does when the number cannot be read.
            trade.partner_confirmed = read && trade_id == trade.offer.get_my_items().trade_id ? 1 : 0;
            return true;
        }
        case 906:
            // Takes back a confirmation given by message 905.
            trade.partner_confirmed = 0;
            trade.trade_changed = 1;
            return true;
        case 907:
            mChallenge.state = c_lobby_challenge::kNone;
            mChallenge.declined = 1;
            // The same outcome as a refused challenge in message 520, so the screens read both in
            // one way.
            mChallenge.result = 200;
            return true;
        case 908:
        {
            int start = 0;
            QNVString first;
            QNVString second;
            // All three values are read into locals first, so a text with one bad field changes
            // nothing in the model before the visit ends.
            if (!lobby_read_name(aText, "p1", first) || !lobby_read_name(aText, "p2", second) ||
                !lobby_read_int(aText, "start", 0, INT_MIN, INT_MAX, start))
                finish(kNotApplied, 0);
            else
                trade.SetPairTrading(first, second, start != 0);
            return true;
        }
        case 909: trade.AddTradeChat(aText, own_club(), false); return true;
        case 910:
            // A counter-offer the model refuses ends the visit, since the two sides would no
            // longer agree on what is being traded.
            if (!trade.ApplyCounterOffer(aText, own_club()))
                finish(kNotApplied, 0);
            return true;
        case 911:
            // As in confirm_trade, phase 6 is kept; otherwise 911 moves the trade to phase 3.
            if (trade.trade_phase != 6)
                trade.trade_phase = 3;
            trade.trade_result = 0;
            return true;
        case 912:
            trade.trade_phase = 6;
            trade.trade_result = 0;
            return true;
        default: return false;
    }
}

void c_network_client_lobby::on_challenge_reply(const c_network_message* aMessage, const QNVString& aText)
{
    // A reply that arrives after the user cancelled, or after the match began, finds another state
    // and is ignored.
    if (mChallenge.state != c_lobby_challenge::kSent)
        return;
    // Tested before the fields are read, because the text of a timed-out message is empty and says
    // nothing about the opponent.
    if (aMessage->timed_out)
    {
        mChallenge.state = c_lobby_challenge::kNone;
        mChallenge.result = kTimedOut;
        return;
    }
    int position = -1;
    int rank = 0;
    int exclusive = 0;
    QNVString name;
    // Everything is read and checked before the queue or the opponent record changes, so a refused
    // text leaves no half-filled opponent.
    if (!lobby_read_int(aText, "pos", -1, -1, kLobbyMaxQueuePosition, position) ||
        !lobby_read_int(aText, "rank", 0, 0, kLobbyMaxCount, rank) ||
        !lobby_read_int(aText, "ecnt", 0, 0, kLobbyMaxCount, exclusive) ||
        !lobby_read_name(aText, "name", name))
    {
        finish(kNotApplied, 0);
        return;
    }
    // Applied before the error is looked at, so a refused challenge still updates the queue
    // position.
    if (get_lobby_kind() == kFreePlay)
        free_play.SetQueuePosition(position);
    const int error = lobby_read_error(aText);
    if (error != 0)
    {
        mChallenge.state = c_lobby_challenge::kNone;
        mChallenge.result = error;
        return;
    }
    if (c_account_data* opponent = opponent_club())
    {
        opponent->account_name = name;
        opponent->rank = rank;
        opponent->ecrdcnt = exclusive;
    }
    // The state stays kSent: this reply only confirms that the challenge is under way. The
    // opponent's decision follows as message 520 or 530.
    mChallenge.result = 0;
}

void c_network_client_lobby::on_challenge_received(const QNVString& aText)
{
    // A challenge that comes in during another exchange is refused at once, so the opponent
    // already recorded is not replaced.
    if (mChallenge.state != c_lobby_challenge::kNone)
    {
        send_text(510, QNVString());
        return;
    }
    const LobbyPlayer* challenger = free_play.players.Find(get_key_value(aText, "name"));
    const c_account_data* club = own_club();
    // Accepts only challenges in a free-play lobby from a listed player who is not blocked, and
    // only while the user has not switched challenges off. Without settings that last wish is
    // unknown and does not refuse.
    if (get_lobby_kind() != kFreePlay || !challenger || challenger->blocked ||
        (club && club->refuse_challenges))
    {
        send_text(510, QNVString());
        return;
    }
    // The name is taken from the player list, not from the message, so the record and the list
    // agree.
    mChallenge.begin(c_lobby_challenge::kReceived, challenger->name);
    take_opponent(*challenger);
}

void c_network_client_lobby::on_match_start(const QNVString& aText)
{
    // The exchange is over whether or not the text below can be used; a bad text then ends the
    // whole visit.
    mChallenge.state = c_lobby_challenge::kNone;
    mChallenge.accepted = 1;
    if (get_lobby_kind() == kFreePlay)
        free_play.LeaveQueue(true);
    int team = -1;
    // Only sides 1 and 2 exist; any other number would give both clubs one side.
    if (!lobby_read_int(aText, "team", -1, -1, 2, team) || (team != 1 && team != 2))
    {
        finish(kNotApplied, 0);
        return;
    }
    c_account_data* opponent = opponent_club();
    // The opponent's club must be complete before the match, so a missing record and an unreadable
    // club both end the visit with 506.
    if (!opponent || !lobby_read_club(*opponent, aText, &c_account_data::parse_account_reply))
    {
        finish(kNotApplied, 0);
        return;
    }
    // own_club() needs no test: it depends on the same settings as opponent_club(), which has just
    // given a record. The sides are complementary, so team 2 for us makes the opponent 1.
    own_club()->team_side = team;
    opponent->team_side = team == 1 ? 2 : 1;
}

void c_network_client_lobby::on_paired(const QNVString& aText)
{
    if (mChallenge.state != c_lobby_challenge::kNone)
    {
        send_text(510, QNVString());
        return;
    }
    const int kind = get_lobby_kind();
    // Pairings exist only in tournaments and competitions. In other lobbies the null leads to the
    // refusal below, the same as for an opponent who is not listed.
    LobbyBase* lobby = kind == kTournament || kind == kCompetition ? model() : nullptr;
    const LobbyPlayer* opponent = lobby ? lobby->players.Find(get_key_value(aText, "name")) : nullptr;
    if (!opponent)
    {
        send_text(510, QNVString());
        return;
    }
    mChallenge.begin(c_lobby_challenge::kPaired, opponent->name);
    take_opponent(*opponent);
    // The record and the opponent's data are in place before the model is told. The plain else is
    // enough because an opponent was found only in one of these two kinds.
    if (kind == kTournament)
        tournament.OnOpponentAssigned(aText, own_club());
    else
        competition.OnOpponentAssigned(aText, own_club());
}

void c_network_client_lobby::on_trade_request(const QNVString& aText)
{
    // Refusals of trade requests use 920, where challenges use 510; as there, a running exchange
    // wins over the new one.
    if (mChallenge.state != c_lobby_challenge::kNone)
    {
        send_text(920, QNVString());
        return;
    }
    const LobbyPlayer* requester = trade.players.Find(get_key_value(aText, "name"));
    const c_account_data* club = own_club();
    // The user's switch against challenges turns trade requests away too.
    if (get_lobby_kind() != kTrade || !requester || requester->blocked || (club && club->refuse_challenges))
    {
        send_text(920, QNVString());
        return;
    }
    // Only the name is recorded now; the opponent's card lists arrive with message 904 and are
    // read in on_trade_start.
    mChallenge.begin(c_lobby_challenge::kTradeReceived, requester->name);
}

void c_network_client_lobby::on_trade_reply(const c_network_message* aMessage, const QNVString& aText)
{
    // Only a request still waiting may be answered; after cancel_trade a late reply is dropped.
    if (mChallenge.state != c_lobby_challenge::kTradeSent)
        return;
    if (aMessage->timed_out)
    {
        mChallenge.state = c_lobby_challenge::kNone;
        mChallenge.result = kTimedOut;
        return;
    }
    const int error = lobby_read_error(aText);
    // With error 0 the state stays kTradeSent, because the partner has yet to decide: 904 starts
    // the trade and 907 refuses it.
    if (error != 0)
        mChallenge.state = c_lobby_challenge::kNone;
    mChallenge.result = error;
}

void c_network_client_lobby::on_trade_start(const QNVString& aText)
{
    // Closing the exchange leaves the opponent's name in the record, and it is needed below.
    mChallenge.state = c_lobby_challenge::kNone;
    mChallenge.accepted = 1;
    c_account_data* opponent = opponent_club();
    if (!opponent)
    {
        finish(kNotApplied, 0);
        return;
    }
    if (!lobby_read_club(*opponent, aText, &c_account_data::update_card_lists))
    {
        finish(kNotApplied, 0);
        return;
    }
    // The name comes from the request that led here, whichever side made it.
    opponent->account_name = mChallenge.opponent;
    // A message given to handle_message can arrive with no lobby selected, and the trade takes its
    // percentage and fixed prize from the entry. mSettings is not tested because the opponent
    // record found above belongs to it.
    if (mLobby)
        trade.StartTrade(own_club(), opponent, mSettings->m_curlanguage + ",ALL", mLobby->prize_percentage,
                         mLobby->fixed_prize);
}
