// LobbyFreePlay: the free-play lobby. Players queue for a game; the model keeps the own
// queue state with its position and the countdown to the game start, and posts notices
// about the lobby's games.
#pragma once

#include "libs/gamedata/lobby/model/LobbyBase.h"

class LobbyFreePlay : public LobbyBase
{
public:
    enum QueueState
    {
        kNotQueued = 0,
        kQueued = 1,
        kCountdown = 2
    };

    LobbyFreePlay();
    ~LobbyFreePlay() override;

    // Position -1 leaves the queue unless the countdown runs; any other position queues.
    // False, with no change, for a position below -1 or above kLobbyMaxQueuePosition.
    bool SetQueuePosition(int aPosition);
    // The countdown to the game start; false, with no change, outside 0..kLobbyMaxSeconds.
    bool StartCountdown(int aSeconds);
    // Out of the queue; with aKeepCountdown a running countdown stays.
    void LeaveQueue(bool aKeepCountdown);
    // A notice with the game's players and scores and the queue position put in; nothing
    // while the notices flag is clear.
    void PostNotice(const QNVString& aText, const LobbyGame* aGame);

    void OnGameStart(LobbyGame* aGame, bool aNotify) override;
    void OnGameUpdate(LobbyGame* aGame) override;
    void OnGameEnd(LobbyGame* aGame) override;
    void OnProgress(c_account_data* aOwnClub) override;
    void Update(c_account_data* aOwnClub) override;
    void Reset() override;

    int queue_state;
    int queue_position;
    int countdown;
    int last_step;
    unsigned char notices;
};
