/*
 * Runs one lobby's event from countdown to prize, over and over. Clubs enter through ready, and
 * schedule_start plans a start that the thread's tick carries out, or starts a full lobby itself.
 * From there start_event, open_round, decided and end_event call one another until no round is
 * left, and schedule_start looks at the next event. They run with mLock held, change mRecord and
 * mRuns, and only collect messages in a vector, which flush sends after dropping the lock. mRuns
 * has entries just for pairings that wait for line-ups or are being played, so line_up, decline
 * and match_end ignore a club without one.
 */
#include "tools/gameserver/lobby_event.h"

#include "tools/gameserver/game_text.h"
#include "tools/gameserver/lobby_state.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
// Adds to a figure the club record keeps as text. A missing or empty one counts as 0, and the sum
// is made in long long so that it stops at INT_MAX: 2147483647 plus 3 stays 2147483647 instead of
// wrapping.
void add_figure(club_record& aClub, const char* aKey, int aValue)
{
    const long long now = std::atoll(aClub[aKey].c_str()) + aValue;
    aClub[aKey] = std::to_string(now > INT_MAX ? INT_MAX : now);
}

// Rounds up, so a countdown shows 0 only when less than a millisecond is left: 1 ms gives 1, 1000
// ms gives 1, 1001 ms gives 2. A time already past gives 0.
int whole_seconds(std::chrono::steady_clock::duration aLeft)
{
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(aLeft).count();
    return ms <= 0 ? 0 : static_cast<int>((ms + 999) / 1000);
}
} // namespace

lobby_event::lobby_event(game_store& aStore, game_server::lobby_state& aLobby, int aKind,
                         const event_settings& aSettings)
    : mStore(aStore)
    , mLobby(aLobby)
    , mKind(aKind)
    , mSettings(aSettings)
{
}

lobby_event::~lobby_event()
{
    stop();
}

void lobby_event::start()
{
    {
        std::lock_guard<std::mutex> guard(mLock);
        // Parsed into a record of its own, so that a text failing halfway leaves nothing behind in
        // mRecord.
        event_record stored;
        const std::string text = mStore.event_text(mKind);
        if (!text.empty() && !stored.parse(text))
            game_log("event " + std::to_string(mKind) + ": the stored event is unreadable; a new one begins");
        else
            mRecord = stored;
        if (mRecord.running)
        {
            // Its clubs left with the old server: it ends without a winner, results kept.
            mRecord.running = false;
            // Stored at once with no clubs to change, so a further restart does not find the event
            // running again.
            store({}, nullptr);
        }
        // Cleared before the thread exists; otherwise run would leave its loop at once after an
        // earlier stop.
        mStopping = false;
    }
    mThread = std::thread([this] { run(); });
}

void lobby_event::stop()
{
    {
        std::lock_guard<std::mutex> guard(mLock);
        mStopping = true;
    }
    mWake.notify_all();
    // Joined with mLock free, because run has to take that lock again to see mStopping. The check
    // lets the destructor call stop a second time.
    if (mThread.joinable())
        mThread.join();
}

void lobby_event::run()
{
    event_lock lock(mLock);
    while (!mStopping)
    {
        // Waits without a condition: an early wake-up only means one more tick, which compares
        // times itself. A start or an answer limit is therefore noticed up to about 25 ms late.
        mWake.wait_for(lock, std::chrono::milliseconds(25));
        if (mStopping)
            break;
        std::vector<message> out;
        tick(out);
        if (!out.empty())
        {
            flush(lock, out);
            // flush comes back with the lock released, while the loop test and the next wait need
            // it held.
            lock.lock();
        }
    }
}

void lobby_event::tick(std::vector<message>& aOut)
{
    const clock::time_point now = clock::now();
    if (!mRecord.running && mStartPlanned && now >= mStartAt)
    {
        start_event(aOut);
        return;
    }
    // Looked up only after the start check, since start_event replaces the rounds.
    std::vector<event_pairing>* round = mRecord.current();
    if (!mRecord.running || !round)
        return;
    for (event_pairing& pairing : *round)
    {
        const auto run = mRuns.find(pairing.id);
        // Passes over byes and decided pairings, those with no run, matches being played (they
        // have no time limit here) and those still within their time.
        if (pairing.finished || run == mRuns.end() || run->second.playing || now < run->second.deadline)
            continue;
        // The answer time ran out: a side that sent its line-up goes on.
        for (int s = 0; s < 2; ++s)
            if (!run->second.sent[s])
                to_club(aOut, pairing.side[s], 550, "");
        // If only side 0 sent its line-up, side 1 is the one gone; if neither did, both are and
        // the pairing has no winner. Taken as copies, because walkover ends in decided, which
        // erases the run.
        const bool sent[2] = {run->second.sent[0], run->second.sent[1]};
        walkover(pairing, sent[0] ? 1 : 0, !sent[0] && !sent[1], aOut);
        return; // one at a time: walkover may have opened the next round
    }
}

// The send lock is taken while the event's lock is still held. A thread that changes the event
// later thus cannot send its messages before these. Releasing the event's lock first would open a
// gap for it to slip through.
void lobby_event::flush(event_lock& aLock, std::vector<message>& aOut)
{
    std::lock_guard<std::mutex> sending(mSendLock);
    aLock.unlock();
    for (const message& m : aOut)
    {
        if (m.start_match)
        {
            lobby_start_match(mStore, mLobby, m.sides, m.formation, m.tactic);
            continue;
        }
        if (!m.to.empty())
        {
            lobby_send_to(mLobby, lobby_connection_of(mLobby, m.to), m.type, m.body);
            continue;
        }
        std::vector<int> members;
        {
            // The connections are copied out so that the lobby's lock is not held during the
            // sends.
            std::lock_guard<std::mutex> guard(mLobby.lock);
            for (const auto& entry : mLobby.names)
                members.push_back(entry.first);
        }
        for (int connection : members)
            lobby_send_to(mLobby, connection, m.type, m.body);
    }
    aOut.clear();
}

void lobby_event::to_all(std::vector<message>& aOut, int aType, const std::string& aBody)
{
    message m;
    m.type = aType;
    m.body = aBody;
    aOut.push_back(m);
}

// An empty name is dropped here, since an empty "to" means the whole lobby: a message for the free
// side of a bye would otherwise reach everybody.
void lobby_event::to_club(std::vector<message>& aOut, const std::string& aName, int aType,
                          const std::string& aBody)
{
    if (aName.empty())
        return;
    message m;
    m.to = aName;
    m.type = aType;
    m.body = aBody;
    aOut.push_back(m);
}

bool lobby_event::present(const std::string& aName)
{
    return !aName.empty() && std::find(mReady.begin(), mReady.end(), aName) != mReady.end();
}

// Finds the club's undecided pairing in the open round. Once a pairing is finished its clubs get
// null, which is how a late line-up, withdrawal or result comes to nothing.
event_pairing* lobby_event::pairing_of(const std::string& aName)
{
    std::vector<event_pairing>* round = mRecord.running ? mRecord.current() : nullptr;
    if (round)
        for (event_pairing& pairing : *round)
            if (!pairing.finished && pairing.has(aName))
                return &pairing;
    return nullptr;
}

// Saves the whole record as it stands in mRecord, so callers must finish their changes to it
// first. Without aChange no club is touched, whatever aClubs holds.
bool lobby_event::store(const std::vector<std::string>& aClubs,
                        const std::function<void(const std::string&, club_record&)>& aChange)
{
    const std::function<void(const std::string&, club_record&)> nothing = [](const std::string&,
                                                                             club_record&) {};
    const int outcome = mStore.save_event(
        mKind, mRecord.text(), aChange ? aClubs : std::vector<std::string>(), aChange ? aChange : nothing);
    if (outcome != game_store::ok)
        game_log("event " + std::to_string(mKind) + ": storing failed (" + std::to_string(outcome) + ")");
    return outcome == game_store::ok;
}

int lobby_event::seconds_to_start() const
{
    return mStartPlanned ? whole_seconds(mStartAt - clock::now()) : 0;
}

std::string lobby_event::schedule_reply()
{
    std::lock_guard<std::mutex> guard(mLock);
    std::string winners;
    for (const std::string& name : mRecord.winners)
        winners += (winners.empty() ? "" : ",") + name;
    game_reply reply;
    reply.add("error", 0);
    if (tournament())
    {
        std::vector<event_pairing>* round = mRecord.running ? mRecord.current() : nullptr;
        return reply.add("round", round ? mRecord.round : 0)
            .add("time", round ? 0 : seconds_to_start())
            .add("winners", winners)
            .add("list", round ? event_record::round_list(*round) : std::string())
            .text();
    }
    return reply.add("time", mRecord.running ? 0 : seconds_to_start())
        .add("winners", winners)
        .add("starting", mRecord.running ? 0 : 1)
        .add("list", mRecord.running ? mRecord.table_list() : std::string())
        .text();
}

void lobby_event::ready(const std::string& aName)
{
    // Read before the event's lock is taken, so the store does not hold up the event. A club with
    // no figures yet is announced as "name:1:0:0:1:0".
    club_record club;
    mStore.club(aName, club);
    const std::string entry = aName + ":" + (club["rank"].empty() ? "1" : club["rank"]) + ":" +
                              (club["tmwon"].empty() ? "0" : club["tmwon"]) + ":" +
                              (club["cpwon"].empty() ? "0" : club["cpwon"]) + ":1:0";
    event_lock lock(mLock);
    if (mStopping)
        return; // the server is going: its clubs' leaving decides nothing
    // A repeated games request changes nothing: the club keeps its place in mReady, which decides
    // its place among the entrants.
    if (present(aName))
        return;
    mReady.push_back(aName);
    // Everybody hears of the newcomer but the newcomer, who listed the lobby already.
    std::vector<message> out;
    {
        std::lock_guard<std::mutex> guard(mLobby.lock);
        for (const auto& named : mLobby.names)
            if (named.second != aName)
                to_club(out, named.second, 300, "data=" + entry + ";");
    }
    schedule_start(out);
    flush(lock, out);
}

// Plans or makes the next start; ready calls it for each newcomer and end_event for the clubs
// still there. With a plan already made only a full lobby changes anything, by starting at once.
void lobby_event::schedule_start(std::vector<message>& aOut)
{
    if (mRecord.running)
        return;
    const clock::time_point now = clock::now();
    if (mReady.size() >= static_cast<size_t>(event_capacity))
    {
        // A full lobby starts at once (after the pause that follows an event).
        const clock::time_point earliest =
            mEnded ? mEndedAt + std::chrono::milliseconds(mSettings.pause_ms) : now;
        if (earliest <= now)
        {
            if (tournament() && mStartPlanned)
                to_all(aOut, 480, "time=0;");
            start_event(aOut);
            return;
        }
    }
    // At least two clubs are needed whatever the settings say: a setting of 0 or 1 still waits for
    // 2.
    if (mStartPlanned || mReady.size() < static_cast<size_t>(std::max(2, mSettings.clubs)))
        return;
    mStartPlanned = true;
    mStartAt = now + std::chrono::milliseconds(mSettings.start_ms);
    // The later of the two times counts. With a 30 s countdown and a 60 s pause, a club arriving
    // 10 s after the end gives a start 60 s after the end, not 40 s.
    if (mEnded)
        mStartAt = std::max(mStartAt, mEndedAt + std::chrono::milliseconds(mSettings.pause_ms));
    to_all(aOut, 440, "error=0;status=2;time=" + std::to_string(seconds_to_start()) + ";");
}

void lobby_event::start_event(std::vector<message>& aOut)
{
    // Cleared even when too few entrants follow, so tick does not try again every round of its
    // loop and the next ready can plan anew.
    mStartPlanned = false;
    std::vector<std::string> entrants;
    // Takes clubs in the order they became ready, up to the capacity. A name that fails the
    // plain-text check is passed over and does not use up a place.
    for (const std::string& name : mReady)
        if (entrants.size() < static_cast<size_t>(event_capacity) && game_text_is_plain(name, event_name_max))
            entrants.push_back(name);
    if (entrants.size() < 2)
        return;
    mRecord.running = true;
    // next_id is left as it is, so pairing ids go on from the last event and an old id never names
    // a new pairing.
    mRecord.round = 0;
    mRecord.entrants = entrants;
    mRecord.rounds.clear();
    mRecord.table.clear();
    if (!tournament())
        for (size_t i = 0; i < entrants.size(); ++i)
        {
            event_standing line;
            line.name = entrants[i];
            line.order = static_cast<int>(i);
            mRecord.table.push_back(line);
        }
    mRuns.clear();
    game_log("event " + std::to_string(mKind) + " starts with " + std::to_string(entrants.size()) + " clubs");
    open_round(1, aOut);
}

// Builds the pairings of a round without adding them to the record, so rounds.back() is still the
// round before. aOver is set when no such round exists.
std::vector<event_pairing> lobby_event::make_pairings(int aRound, bool& aOver)
{
    std::vector<std::string> sides;
    aOver = false;
    if (tournament())
    {
        // Neighbours meet: A B C D E give A-B, C-D and a bye for E. The next round pairs the
        // winners in that same order, and a pairing without a winner simply sends nobody on.
        if (aRound == 1)
            sides = mRecord.entrants;
        else
            for (const event_pairing& pairing : mRecord.rounds.back())
                if (!pairing.winner.empty())
                    sides.push_back(pairing.winner);
        aOver = sides.size() < 2;
    }
    else
    {
        // Every club meets every other once: the circle of the entrants (a free place
        // when their count is odd) turns by one each matchday around the first.
        std::vector<std::string> circle = mRecord.entrants;
        // An even circle of n places gives n - 1 matchdays. Three clubs get a free place and so
        // play 3 matchdays, each club resting once.
        if (circle.size() % 2 == 1)
            circle.push_back(std::string());
        const int size = static_cast<int>(circle.size());
        aOver = aRound > size - 1;
        if (aOver)
            return {};
        // Place 0 stays and the others shift by one each matchday. With A B C D, matchday 1 pairs
        // A-D and B-C, matchday 2 A-B and C-D, matchday 3 A-C and D-B.
        const auto at = [&](int aPlace)
        { return aPlace == 0 ? 0 : 1 + (aPlace - 1 + aRound - 1) % (size - 1); };
        for (int i = 0; i < size / 2; ++i)
        {
            const std::string first = circle[static_cast<size_t>(at(i))];
            const std::string second = circle[static_cast<size_t>(at(size - 1 - i))];
            // The free place must come second, because a bye's winner is read from side 0 below.
            // With A B C, matchday 3 meets the free place before B and turns the two round.
            sides.push_back(first.empty() ? second : first);
            sides.push_back(first.empty() ? std::string() : second);
        }
    }
    std::vector<event_pairing> pairings;
    // When the event is over, the one club left must not be paired: it would get a bye and never
    // reach the end.
    for (size_t i = 0; i < sides.size() && !aOver; i += 2)
    {
        event_pairing pairing;
        pairing.id = mRecord.next_id++;
        pairing.side[0] = sides[i];
        pairing.side[1] = i + 1 < sides.size() ? sides[i + 1] : std::string();
        if (pairing.is_bye())
        {
            pairing.winner = pairing.side[0];
            // A bye is finished from the start and never reaches decided, so it brings no points,
            // no stored figure and no result message.
            pairing.finished = true;
        }
        pairings.push_back(pairing);
    }
    return pairings;
}

void lobby_event::open_round(int aRound, std::vector<message>& aOut)
{
    for (int round = aRound;; ++round)
    {
        bool over = false;
        std::vector<event_pairing> pairings = make_pairings(round, over);
        if (over || pairings.empty())
        {
            end_event(aOut);
            return;
        }
        mRecord.rounds.push_back(pairings);
        mRecord.round = round;
        mRuns.clear();
        // Stored before the messages are made, so a round is on record before any club hears of
        // it.
        store({}, nullptr);
        const std::string status = round == 1 ? "1" : "0";
        if (tournament())
            to_all(aOut, 440,
                   "error=0;status=" + status + ";round=" + std::to_string(round) +
                       ";time=0;list=" + event_record::round_list(pairings) + ";");
        else
        {
            // Each club hears its own opponent; clubs outside the competition none.
            std::vector<std::string> members;
            {
                std::lock_guard<std::mutex> guard(mLobby.lock);
                for (const auto& named : mLobby.names)
                    members.push_back(named.second);
            }
            for (const std::string& name : members)
            {
                // Stays empty for a club with a bye and for one that is not an entrant.
                std::string opponent;
                for (const event_pairing& pairing : pairings)
                    if (pairing.has(name))
                        opponent = pairing.side[pairing.side[0] == name ? 1 : 0];
                to_club(aOut, name, 440, "error=0;status=" + status + ";time=0;opp=" + opponent + ";");
            }
        }
        // One limit for the whole round, taken once, so all its pairings run out together.
        const clock::time_point deadline = clock::now() + std::chrono::milliseconds(mSettings.answer_ms);
        for (event_pairing& pairing : mRecord.rounds.back())
        {
            if (pairing.finished)
                continue;
            // Entrants may have left since the start, yet a competition still pairs them on each
            // matchday. Their pairing is settled here, before any line-up is asked for.
            const bool here[2] = {present(pairing.side[0]), present(pairing.side[1])};
            if (!here[0] || !here[1])
            {
                walkover(pairing, here[0] ? 1 : 0, !here[0] && !here[1], aOut);
                // After such a walkover rounds may have grown, so neither the loop's reference nor
                // its iterators may be used again.
                if (!mRecord.running || mRecord.round != round)
                    return; // the walkover ended the round (and opened the next)
                continue;
            }
            // Creating the entry opens the pairing: from here on line_up and decline accept its
            // clubs and tick watches the time.
            mRuns[pairing.id].deadline = deadline;
            for (int s = 0; s < 2; ++s)
                to_club(aOut, pairing.side[s], 540, "name=" + pairing.side[1 - s] + ";");
        }
        // A round of byes alone is over at once.
        bool open = false;
        for (const event_pairing& pairing : mRecord.rounds.back())
            open = open || !pairing.finished;
        if (open)
            return;
    }
}

void lobby_event::walkover(event_pairing& aPairing, int aGone, bool aBothGone, std::vector<message>& aOut)
{

    const auto run = mRuns.find(aPairing.id);
    const bool started = run != mRuns.end() && run->second.playing;
    // Only a club already asked for its line-up (540) has a wait to end. In a walkover from
    // open_round there is no run yet, so nobody gets a 520.
    if (!started)
        for (int s = 0; s < 2; ++s)
            if (s != aGone && !aBothGone && run != mRuns.end())
                to_club(aOut, aPairing.side[s], 520, ""); // its pairing ends: no match comes
    aPairing.gave_up[aGone] = true;
    if (aBothGone)
        aPairing.gave_up[1 - aGone] = true;
    aPairing.winner = aBothGone ? std::string() : aPairing.side[1 - aGone];
    // A competition's lobby hears of the game before its result, as line_up does for a match that
    // is played. If the match had started, that message went out already.
    if (!tournament() && !started)
        to_all(aOut, 400,
               "game=" + std::to_string(aPairing.id) + ":" + aPairing.side[0] + ":0:" + aPairing.side[1] +
                   ":0:0;");
    decided(aPairing, !aBothGone, true, aOut);
}

// Every pairing but a bye ends here, played or not. The order matters: finished and the table
// lines are set first, since store saves them together with the clubs' figures, and only then may
// the next round open.
void lobby_event::decided(event_pairing& aPairing, bool aValid, bool aLeft, std::vector<message>& aOut)
{
    aPairing.finished = true;
    mRuns.erase(aPairing.id);
    const std::string names[2] = {aPairing.side[0], aPairing.side[1]};
    int points[2] = {0, 0};
    // A win gives 3 points, a draw 1 each. An invalid result, abandoned or with both sides gone,
    // leaves table and figures as they were.
    if (!tournament() && aValid)
        for (int s = 0; s < 2; ++s)
        {
            event_standing* line = mRecord.standing(names[s]);
            const bool won = aPairing.winner == names[s];
            const bool draw = aPairing.winner.empty();
            points[s] = won ? 3 : draw ? 1 : 0;
            if (line)
                (won ? line->won : draw ? line->drawn : line->lost) += 1;
        }
    std::vector<std::string> clubs;
    if (tournament() && !aPairing.winner.empty())
        clubs.push_back(aPairing.winner);
    if (!tournament() && aValid)
        clubs = {names[0], names[1]};
    store(clubs,
          [&](const std::string& aName, club_record& aClub)
          {
              if (tournament())
                  add_figure(aClub, "tscore", 1);
              else
                  add_figure(aClub, "cscore", points[aName == names[0] ? 0 : 1]);
          });
    game_log("event " + std::to_string(mKind) + " pairing " + aPairing.entry());
    if (tournament())
        to_all(aOut, 430, "round=" + std::to_string(mRecord.round) + ";update=" + aPairing.entry() + ";");
    to_all(aOut, 410,
           game_reply()
               .add("gid", aPairing.id)
               .add("p1credits", 0)
               .add("p2credits", 0)
               .add("p1points", points[0])
               .add("p2points", points[1])
               .add("valid", aValid ? 1 : 0)
               .add("left", aLeft ? 1 : 0)
               .add("winner", aPairing.winner)
               .text());
    if (!tournament())
        to_all(aOut, 435, "list=" + mRecord.table_list() + ";");
    for (const event_pairing& pairing : *mRecord.current())
        if (!pairing.finished)
            return;
    // This can open rounds, end the event or even start a new one, so a caller must not use its
    // pairing, run or round after decided returns.
    open_round(mRecord.round + 1, aOut);
}

void lobby_event::end_event(std::vector<message>& aOut)
{
    std::string winner;
    if (tournament())
    {
        // The one club left standing after the last round wins; none when nobody is.
        std::vector<std::string> left;
        if (!mRecord.rounds.empty())
            for (const event_pairing& pairing : mRecord.rounds.back())
                if (!pairing.winner.empty())
                    left.push_back(pairing.winner);
        winner = left.size() == 1 ? left[0] : std::string();
    }
    else
    {
        const std::vector<event_standing> sorted = mRecord.sorted_table();
        if (!sorted.empty() && sorted[0].played() > 0)
            winner = sorted[0].name;
    }
    // Enough clubs must have entered to fill the set rounds: with 3 rounds that is 1 << 3 = 8.
    // With 7 the winner still gets its win counted, but no credits and no place among the winners.
    const bool prize =
        !winner.empty() && mRecord.entrants.size() >= (static_cast<size_t>(1) << mSettings.rounds);
    // Set before the store below, or the saved record would say the event still runs.
    mRecord.running = false;
    mRuns.clear();
    if (prize)
    {
        mRecord.winners.push_back(winner);
        // The list grows by one at a time, so dropping the oldest once keeps it within its limit.
        if (mRecord.winners.size() > static_cast<size_t>(event_winners_kept))
            mRecord.winners.erase(mRecord.winners.begin());
    }
    club_record paid;
    const char* won_key = tournament() ? "tmwon" : "cpwon";
    store(winner.empty() ? std::vector<std::string>() : std::vector<std::string>{winner},
          [&](const std::string&, club_record& aClub)
          {
              add_figure(aClub, won_key, 1);
              if (prize)
                  add_figure(aClub, "credits", event_prize(mKind));
              // Keeps the club's new totals for the 202 message, which tells the winner its
              // figures after the payment.
              paid = aClub;
          });
    game_log("event " + std::to_string(mKind) + " ends: " + (winner.empty() ? "no winner" : winner));
    mEnded = true;
    mEndedAt = clock::now();
    const int pause = whole_seconds(std::chrono::milliseconds(mSettings.pause_ms));
    to_all(aOut, tournament() ? 460 : 470,
           game_reply()
               .add("winner", winner)
               .add("pricewon", prize ? 1 : 0)
               .add("pricetype", event_prize_type)
               .add("price", event_prize(mKind))
               .add("logout", 0)
               .add("time", pause)
               .text());
    if (!winner.empty())
        to_club(
            aOut, winner, 202,
            game_reply().add("error", 0).add(won_key, paid[won_key]).add("credits", paid["credits"]).text());
    schedule_start(aOut);
}

void lobby_event::leave(const std::string& aName)
{
    event_lock lock(mLock);
    if (mStopping)
        return; // the server is going: its clubs' leaving decides nothing
    const auto at = std::find(mReady.begin(), mReady.end(), aName);
    if (at == mReady.end())
        return;
    // Removed before the walkover, because a round opened by it asks present() and must find this
    // club gone.
    mReady.erase(at);
    std::vector<message> out;
    to_all(out, 310, "name=" + aName + ";");
    if (event_pairing* pairing = pairing_of(aName))
    {
        const int gone = pairing->side[0] == aName ? 0 : 1;
        walkover(*pairing, gone, !present(pairing->side[1 - gone]), out);
    }
    // Calls off the countdown below the same number of clubs that schedule_start asks for; time=0
    // tells the lobby.
    if (!mRecord.running && mStartPlanned &&
        mReady.size() < static_cast<size_t>(std::max(2, mSettings.clubs)))
    {
        mStartPlanned = false;
        to_all(out, 440, "error=0;status=2;time=0;");
    }
    flush(lock, out);
}

bool lobby_event::decline(const std::string& aName)
{
    event_lock lock(mLock);
    if (mStopping)
        return false; // the server is going: its clubs' leaving decides nothing
    event_pairing* pairing = pairing_of(aName);
    const auto run = pairing ? mRuns.find(pairing->id) : mRuns.end();
    if (!pairing || run == mRuns.end() || run->second.playing)
        return false;
    std::vector<message> out;
    const int gone = pairing->side[0] == aName ? 0 : 1;
    // The other side goes on even if it has sent no line-up yet. The club stays in mReady, so in a
    // competition it is paired again on the next matchday.
    walkover(*pairing, gone, false, out);
    flush(lock, out);
    return true;
}

void lobby_event::line_up(const std::string& aName, const std::string& aFormation, const std::string& aTactic)
{
    event_lock lock(mLock);
    if (mStopping)
        return; // the server is going: its clubs' leaving decides nothing
    event_pairing* pairing = pairing_of(aName);
    const auto run = pairing ? mRuns.find(pairing->id) : mRuns.end();
    if (!pairing || run == mRuns.end() || run->second.playing)
        return;
    const int side = pairing->side[0] == aName ? 0 : 1;
    // Until both sides have sent, a second line-up from the same club replaces its first.
    run->second.sent[side] = true;
    run->second.formation[side] = aFormation;
    run->second.tactic[side] = aTactic;
    if (!run->second.sent[0] || !run->second.sent[1])
        return;
    // From here tick no longer applies the time limit, and decline and further line-ups are
    // refused.
    run->second.playing = true;
    std::vector<message> out;
    message start;
    start.start_match = true;
    for (int s = 0; s < 2; ++s)
    {
        start.sides[s] = pairing->side[s];
        start.formation[s] = run->second.formation[s];
        start.tactic[s] = run->second.tactic[s];
    }
    // Put ahead of the 400 message, so flush starts the match before the lobby is told of it.
    out.push_back(start);
    to_all(out, 400,
           "game=" + std::to_string(pairing->id) + ":" + pairing->side[0] + ":0:" + pairing->side[1] +
               ":0:0;");
    flush(lock, out);
}

void lobby_event::match_end(const std::string aNames[2], const int aGoals[2], const int aPenalties[2],
                            bool aAbandoned)
{
    event_lock lock(mLock);
    if (mStopping)
        return; // the server is going: its clubs' leaving decides nothing
    event_pairing* pairing = pairing_of(aNames[0]);
    if (!pairing || !pairing->has(aNames[1]))
        return;
    const auto run = mRuns.find(pairing->id);
    // A result counts only for a match this event started. If a club left during play, walkover
    // has finished the pairing and the result that follows finds nothing.
    if (run == mRuns.end() || !run->second.playing)
        return;
    // The match's team 1 is the pairing's first side.
    const int first = pairing->side[0] == aNames[0] ? 0 : 1;
    for (int t = 0; t < 2; ++t)
    {
        // Turns team order into side order. For a pairing A-B reported as B 2, A 1, first is 1, so
        // goals become 1 for side 0 and 2 for side 1.
        const int s = t == 0 ? first : 1 - first;
        pairing->goals[s] = aAbandoned ? -1 : aGoals[t];
        pairing->penalties[s] = aAbandoned ? -1 : aPenalties[t];
    }
    pairing->winner.clear();
    if (!aAbandoned)
    {
        // Goals decide unless they are level and there was a shoot-out: 1-1 with 4-3 goes to side
        // 0. A 1-1 without one (-1) leaves no winner, which is a draw in a competition and sends
        // neither club on in a tournament.
        const int* decide = pairing->goals[0] != pairing->goals[1] || pairing->penalties[0] < 0
                                ? pairing->goals
                                : pairing->penalties;
        if (decide[0] != decide[1])
            pairing->winner = pairing->side[decide[0] > decide[1] ? 0 : 1];
    }
    std::vector<message> out;
    decided(*pairing, !aAbandoned, false, out);
    flush(lock, out);
}
