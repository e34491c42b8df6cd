// c_lobby_entry: one lobby the lobby-list server offers, built from one entry of 25
// fields of the "lobbies" value. The lobby client rewrites the prize values, the first
// count of seconds and the tickets left of the entry it connects to.
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

struct c_lobby_entry
{
    QNVString name;
    int kind = 0; // 0 free play, 1 tournament, 2 competition, 3 trade
    QNVString host;
    int port = 0;
    int capacity = 0;
    int players = 0;
    int seconds_first = 0; // 0 or less: no running clock
    int seconds_second = 0;
    int min_rank = -1; // -1: no minimum
    int max_rank = 0;  // 0: no maximum
    int free_flag = 0;
    int prize_type = 0; // 1 points, 2 credits, 3 to 12 a card of one kind
    int prize_value = 0;
    int further_value = 0; // the minimum prize; for an event lobby the number of rounds
    QNVString event_name;  // not empty: an event lobby
    int event_tickets_left = 0;
    QNVString award_ticket;
    QNVString required_ticket;
    QNVStringList excluded_tickets; // sorted
    QNVString opening_time;
    QNVString closing_time;
    int event_running = 0;
    int deposit = 0;
    int fee = 0;
    int min_exclusive_count = 0;

    int open = 1;
    float prize_percentage = 0.0f;
    int fixed_prize = 0;

    bool is_event() const { return !event_name.IsEmpty(); }
};
