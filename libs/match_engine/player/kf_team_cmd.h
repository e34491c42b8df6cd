// The team card command record: a kf_cmd_t with command 1 valid for half a second whose
// words hold the second player, the card, the first player, the quiet flag (a float) and,
// in the last word, the team index (a float).
#pragma once

#include "libs/match_engine/timeline/kf_records.h"

#include <cstring>

const int KF_TEAM_CARD_COMMAND = 1;

class kf_team_card_command
{
public:
    enum
    {
        WORD_SECOND_ID = 0,
        WORD_CARD_ID = 1,
        WORD_FIRST_ID = 2,
        WORD_QUIET = 3,
        WORD_SPARE = 4,
        WORD_TEAM = kf_cmd_t::ARGUMENT_COUNT - 1,
    };

    explicit kf_team_card_command(const kf_cmd_t& record)
        : m_record(record)
    {
    }

    static kf_cmd_t* make(float t, int card_id, int team_index, int first_id, int second_id, bool quiet)
    {
        kf_cmd_t* record = new kf_cmd_t(KF_TEAM_CARD_COMMAND);
        record->start = t;
        record->end = t + 0.5f;
        record->args[WORD_SECOND_ID] = second_id;
        record->args[WORD_CARD_ID] = card_id;
        record->args[WORD_FIRST_ID] = first_id;
        set_float(*record, WORD_QUIET, quiet ? 1.0f : 0.0f);
        record->args[WORD_SPARE] = 0;
        set_float(*record, WORD_TEAM, static_cast<float>(team_index));
        return record;
    }

    int card_id() const { return m_record.args[WORD_CARD_ID]; }
    int first_id() const { return m_record.args[WORD_FIRST_ID]; }
    int second_id() const { return m_record.args[WORD_SECOND_ID]; }
    bool quiet() const { return get_float(WORD_QUIET) != 0.0f; }
    int team_index() const { return static_cast<int>(get_float(WORD_TEAM)); }

private:
    static void set_float(kf_cmd_t& record, int word, float value)
    {
        std::memcpy(&record.args[word], &value, sizeof value);
    }
    float get_float(int word) const
    {
        float value;
        std::memcpy(&value, &m_record.args[word], sizeof value);
        return value;
    }

    const kf_cmd_t& m_record;
};
