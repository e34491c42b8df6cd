/*
 * Tracks the own place in the free-play queue and turns game events into notices. The state moves
 * between not queued, queued and countdown through SetQueuePosition, StartCountdown and
 * LeaveQueue, and Update runs the countdown down and leaves the queue when it reaches 0. Notices
 * stay off from construction until the first Reset.
 */
#include "libs/gamedata/lobby/model/LobbyFreePlay.h"

#include "libs/gamedata/lobby/model/LobbyLimits.h"

LobbyFreePlay::LobbyFreePlay()
    : queue_state(kNotQueued)
    , queue_position(0)
    , countdown(0)
    , last_step(0)
    , notices(0)
{
}

LobbyFreePlay::~LobbyFreePlay()
{
    queue_state = kNotQueued;
}

bool LobbyFreePlay::SetQueuePosition(int aPosition)
{
    if (aPosition < -1 || aPosition > kLobbyMaxQueuePosition)
        return false;
    if (aPosition == -1)
    {
        // A running countdown outlasts the message that the player left the queue.
        if (queue_state != kCountdown)
            queue_state = kNotQueued;
        return true;
    }
    queue_state = kQueued;
    queue_position = aPosition;
    return true;
}

bool LobbyFreePlay::StartCountdown(int aSeconds)
{
    if (aSeconds < 0 || aSeconds > kLobbyMaxSeconds)
        return false;
    queue_state = kCountdown;
    queue_position = 1;
    countdown = aSeconds;
    // The countdown is measured from this second on; an older last_step would belong to an earlier
    // countdown.
    last_step = ClockSecond();
    return true;
}

void LobbyFreePlay::LeaveQueue(bool aKeepCountdown)
{
    if (aKeepCountdown && queue_state == kCountdown)
        return;
    queue_state = kNotQueued;
    countdown = 0;
}

void LobbyFreePlay::PostNotice(const QNVString& aText, const LobbyGame* aGame)
{
    if (!notices)
        return;
    QNVString text = aText;
    if (aGame)
    {
        text.Replace("#player1", aGame->player1);
        text.Replace("#player2", aGame->player2);
        text.Replace("#score1", aGame->score1);
        text.Replace("#score2", aGame->score2);
    }
    // The queue position is filled in even without a game, as for the progress notice.
    text.Replace("#waitpos", QNVString::FromInt(queue_position));
    AddNotice(text);
}

void LobbyFreePlay::OnGameStart(LobbyGame* aGame, bool aNotify)
{
    LobbyBase::OnGameStart(aGame, aNotify);
    if (aNotify)
        PostNotice(GetText("gamestart"), aGame);
}

void LobbyFreePlay::OnGameUpdate(LobbyGame* aGame)
{
    PostNotice(GetText("gameupdate"), aGame);
}

void LobbyFreePlay::OnGameEnd(LobbyGame* aGame)
{
    // The notice is built while aGame still exists: LobbyGameList::ApplyResult deletes the game
    // once this handler returns.
    PostNotice(GetText("gameend"), aGame);
    LobbyBase::OnGameEnd(aGame);
}

void LobbyFreePlay::OnProgress(c_account_data* /*aOwnClub*/)
{
    PostNotice(GetText("progress"), nullptr);
}

void LobbyFreePlay::Update(c_account_data* aOwnClub)
{
    LobbyBase::Update(aOwnClub);
    // A countdown value left over after a return to the queued state is not stepped.
    if (countdown == 0 || queue_state != kCountdown)
        return;
    countdown = StepCountdown(countdown, last_step);
    if (countdown == 0)
        LeaveQueue(false);
}

void LobbyFreePlay::Reset()
{
    queue_state = kNotQueued;
    notices = 1;
    LobbyBase::Reset();
}
