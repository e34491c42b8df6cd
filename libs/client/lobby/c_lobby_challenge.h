// The records the lobby screens watch besides the models: the challenge or trade request
// in progress, and the free lobby request.
#pragma once

#include "libs/foundation/text/QNVString.h"

struct c_lobby_challenge
{
    enum State
    {
        kNone = 0,
        kReceived = 1,     // a free-play challenge came in; the user answers
        kPaired = 2,       // a tournament or competition named the opponent; the line-up is due
        kSent = 3,         // our challenge waits for its answer
        kMatchEvent = 4,   // a tournament or competition match event arrived
        kFinished = 5,     // the tournament or competition is over for this club
        kTradeSent = 6,    // our trade request waits for its answer
        kTradeReceived = 7 // a trade request came in; the user answers
    };

    int state = kNone;
    QNVString opponent;
    unsigned char declined = 0;
    unsigned char accepted = 0;
    unsigned char timed_out = 0;
    int logged_out = 0;
    int result = 0; // 0, 200 declined by the other side, 502 timed out, or the reply's error

    // Every field 0 but the name.
    void clear()
    {
        state = kNone;
        declined = accepted = timed_out = 0;
        logged_out = 0;
        result = 0;
    }
    // A new exchange: the outcome bytes and the result start at 0.
    void begin(int aState, const QNVString& aOpponent)
    {
        state = aState;
        opponent = aOpponent;
        declined = accepted = timed_out = 0;
        result = 0;
    }
};

struct c_lobby_request_status
{
    int id = -1; // -1: none waiting
    unsigned char waiting = 0;
    unsigned char done = 0;
    int result = 0;
    QNVString reply;
};
