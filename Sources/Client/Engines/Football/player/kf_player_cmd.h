// The argument words of a player command record (kf_cmd_t): card or info id, target player,
// value (speed, kick range, approach distance or stop flag), duration, from and to points and
// the facing (or the id of the player concerned, as a number).
#pragma once

#include "Sources/Client/Engines/Football/timeline/kf_records.h"

#include "engine/core/math/NiPoint3.h"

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
