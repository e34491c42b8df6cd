// The argument words of a player command record (kf_cmd_t): card or info id, target player,
// value (speed, kick range, approach distance or stop flag), duration, from and to points and
// the facing (or the id of the player concerned, as a number).
#pragma once

#include "libs/match_engine/timeline/kf_records.h"

#include "libs/engine/core/math/NiPoint3.h"

#include <cstring>

enum
{
    PCMD_WORD_CARD_ID = 0,
    PCMD_WORD_TARGET_ID = 1,
    PCMD_WORD_VALUE = 2,
    PCMD_WORD_DURATION = 3,
    PCMD_WORD_FROM = 4, // three words
    PCMD_WORD_TO = 7,   // three words
    PCMD_WORD_FACING = 10,
};

// The user word of a command that travels between the clients: written for a message its
// owner's client sends, or from one received. A state's preparation may keep such a command.
const int PCMD_USER_TRAVELLED = 1;
// The user word of the command a card or duel result starts on its target at the effect's time.
const int PCMD_USER_EFFECT = 2;
// The user word of a stand or a throw-in's place this client wrote that a received command for
// an earlier time left in place (a state prepared here lies between them): it takes its facing
// when it runs again, from the commands before it, as on the client that had that command
// before writing it.
const int PCMD_USER_REFACE = 3;

// How long after the start of a state whose preparation deletes the players' later commands
// (its opening) a travelling command is void. A command starts a clock's command lead after
// its writer's time, so one starting this soon after the state may have been written before
// its writer learnt of the state: that writer's own preparation deletes it, while the other
// client, having prepared the state before the command arrived, would keep it. Both clients
// judge by the two starts alone: the preparation deletes such commands, one arriving later
// is refused, and a client that prepared the state sends its commands for after the
// opening. It exceeds the command lead plus the time a state takes to reach the other
// client.
const float PCMD_VOID_OPENING = 0.5f;

inline float pcmd_float(const kf_cmd_t& record, int word)
{
    float value;
    std::memcpy(&value, &record.args[word], sizeof value);
    return value;
}

inline void pcmd_set_float(kf_cmd_t& record, int word, float value)
{
    std::memcpy(&record.args[word], &value, sizeof value);
}

inline NiPoint3 pcmd_point(const kf_cmd_t& record, int word)
{
    return NiPoint3(pcmd_float(record, word), pcmd_float(record, word + 1), pcmd_float(record, word + 2));
}

inline void pcmd_set_point(kf_cmd_t& record, int word, const NiPoint3& point)
{
    pcmd_set_float(record, word, point.x);
    pcmd_set_float(record, word + 1, point.y);
    pcmd_set_float(record, word + 2, point.z);
}
