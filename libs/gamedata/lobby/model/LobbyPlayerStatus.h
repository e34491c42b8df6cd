// The status of a player in a tournament or a competition, and the phases of both events.
// The status screens show one text per code.
#pragma once

enum LobbyPlayerStatus
{
    kStatusNew = 0,         // nothing known
    kStatusNewInEvent = 1,  // in the running event, no pairing yet
    kStatusWaiting = 2,     // no round runs, the event ended or the lobby is idle
    kStatusInRound = 3,     // paired, opponent known
    kStatusBye = 4,         // paired without opponent
    kStatusTimedOut = 5,    // the challenge timed out
    kStatusWalkover = 6,    // won, the opponent gave up or left
    kStatusNotAccepted = 7, // the challenge was not accepted
    kStatusNotFinished = 8, // lost after giving up, or a game that does not count
    kStatusWon = 9,
    kStatusLost = 10,
    kStatusDraw = 11,
    kStatusCancelled = 12,
    kStatusGameFailed = 13 // a tournament game without winner
};

enum LobbyPhase
{
    kPhaseUnknown = 0,   // after a reset
    kPhaseWaiting = 1,   // waiting for the event to start
    kPhaseRoundOpen = 2, // a round is open, the countdown runs to its start
    kPhasePlaying = 3,   // the round's matches are being played
    kPhaseOver = 4       // the event is over, the countdown runs to the next one
};
