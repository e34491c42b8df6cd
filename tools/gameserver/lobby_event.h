#pragma once

// The events of a tournament or competition lobby (README: "Tournaments and
// competitions"): the countdown to a start, the rounds or matchdays with their pairings,
// the line-ups that start each pairing's match, the results that move the event on, and
// the end with its prize. Every change is stored (event_record) in one transaction with
// the clubs it pays. A thread of its own runs the countdowns and the answer time limits.
//
// Lock order: the event's lock before the lobby's; messages are sent after the event's
// lock is released, in the order they were made (one send lock).

#include "tools/gameserver/event_record.h"
#include "tools/gameserver/game_server.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class lobby_event
{
public:
    // aKind 1 a tournament, 2 a competition.
    lobby_event(game_store& aStore, game_server::lobby_state& aLobby, int aKind,
                const event_settings& aSettings);
    ~lobby_event();
    lobby_event(const lobby_event&) = delete;
    lobby_event& operator=(const lobby_event&) = delete;

    // Reads the stored event (one that was running ends without a winner: its clubs are
    // gone) and starts the thread; stop ends it, and the clubs' messages and leaving
    // change nothing after it (the server is closing their connections).
    void start();
    void stop();

    // The schedule reply (121 or 131).
    std::string schedule_reply();
    // A club finished loading (its games request): it is announced and can take part.
    void ready(const std::string& aName);
    void leave(const std::string& aName);
    // A paired club's line-up (530); the match starts once both sides sent theirs.
    void line_up(const std::string& aName, const std::string& aFormation, const std::string& aTactic);
    // A paired club withdraws (510) before its match: the other side goes on.
    bool decline(const std::string& aName);
    // A match of the lobby ended: team 1 and team 2, their goals, the shoot-out's (-1
    // none), whether it was abandoned.
    void match_end(const std::string aNames[2], const int aGoals[2], const int aPenalties[2],
                   bool aAbandoned);

private:
    typedef std::chrono::steady_clock clock;
    // A message to one club ("" in to: every club of the lobby) or a match start.
    struct message
    {
        std::string to;
        int type = 0;
        std::string body;
        bool start_match = false;
        std::string sides[2];
        std::string formation[2];
        std::string tactic[2];
    };
    // What a pairing of the open round waits for.
    struct pairing_run
    {
        bool sent[2] = {false, false};
        std::string formation[2];
        std::string tactic[2];
        bool playing = false;
        clock::time_point deadline;
    };
    typedef std::unique_lock<std::mutex> event_lock;

    void run();
    void tick(std::vector<message>& aOut);
    // Sends aOut in order; aLock (held) is released once the send lock is taken.
    void flush(event_lock& aLock, std::vector<message>& aOut);

    bool tournament() const { return mKind == 1; }
    int seconds_to_start() const;
    void schedule_start(std::vector<message>& aOut);
    void start_event(std::vector<message>& aOut);
    // Opens round aRound; settles the pairings of absent clubs; goes on while rounds end
    // at once; ends the event when no round is left.
    void open_round(int aRound, std::vector<message>& aOut);
    std::vector<event_pairing> make_pairings(int aRound, bool& aOver);
    void end_event(std::vector<message>& aOut);
    // A pairing decided without its match (or without its end): side aGone gave up, both
    // when aBothGone; the other side, still waiting for its match, is told (520).
    void walkover(event_pairing& aPairing, int aGone, bool aBothGone, std::vector<message>& aOut);
    // Stores a decided pairing with its figures and tells the lobby; then moves on.
    void decided(event_pairing& aPairing, bool aValid, bool aLeft, std::vector<message>& aOut);
    bool store(const std::vector<std::string>& aClubs,
               const std::function<void(const std::string&, club_record&)>& aChange);
    bool present(const std::string& aName);
    event_pairing* pairing_of(const std::string& aName);
    void to_all(std::vector<message>& aOut, int aType, const std::string& aBody);
    void to_club(std::vector<message>& aOut, const std::string& aName, int aType, const std::string& aBody);

    game_store& mStore;
    game_server::lobby_state& mLobby;
    const int mKind;
    const event_settings mSettings;

    std::mutex mLock;
    std::mutex mSendLock;
    event_record mRecord;
    std::vector<std::string> mReady;  // clubs loaded, in the order they came
    std::map<int, pairing_run> mRuns; // by pairing id, the open round's
    bool mStartPlanned = false;
    clock::time_point mStartAt;
    clock::time_point mEndedAt;
    bool mEnded = false;

    std::condition_variable mWake;
    bool mStopping = false;
    std::thread mThread;
};
