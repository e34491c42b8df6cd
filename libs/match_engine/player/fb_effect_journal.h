// Undo for what a move card's play or a state's entry (its clearing of the conditions) wrote
// on a footballer's effect timelines (bonus, properties, conditions). From the first play on,
// it keeps each timeline as it was before its first write and every write since, in order. A
// play is taken out (a stop for an earlier time deleted the card's record after it ran, or took
// the place of the state) by putting the timelines back and writing the others again, as on the
// client that never ran it.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

class c_game_var;

enum fb_effect_write_kind
{
    EFFECT_BONUS,           // set_bonus_state (t, duration, which = value)
    EFFECT_CONDITIONS,      // set_conditions (t, duration, which = condition)
    EFFECT_PROPERTY,        // add_property_effect (t, which = property, duration, from, to)
    EFFECT_CLEAR_CONDITION, // clear_condition (t, which = condition)
    EFFECT_MOVE_CONDITION,  // move_condition (from, t, t + duration, which = condition)
    EFFECT_TRIM,            // the match trimmed its history before t
};

struct fb_effect_write
{
    int kind;
    float t;
    float duration;
    int which;
    float from;
    float to;
};

class fb_effect_journal
{
public:
    bool is_open() const { return !m_plays.empty(); }
    void close();
    // Opens the journal if needed; the writes until end_play are the play's: a card's (state
    // -1) or that state's entry.
    void begin_play(float start, int state);
    void end_play();
    // Keeps the timeline as it is, the first time it is written while open.
    void keep(c_game_var& timeline);
    void note(const fb_effect_write& write);
    // Trims the kept timelines before t, as the match trimmed them (made again in order).
    void trim_kept(float t);
    // Takes out the plays starting after t that `gone` says are gone (by their start and
    // state): puts the timelines back and returns the writes to make again (the journal then
    // holds them alone). False when none is taken.
    bool take_plays_after(float t, const std::function<bool(float, int)>& gone, std::vector<fb_effect_write>& again);

private:
    struct record
    {
        float start;
        float end;
        int kind;
        int executed;
        int user;
        int value;
        float from;
        float to;
    };
    struct copy
    {
        c_game_var* timeline;
        std::vector<record> records;
    };
    struct play
    {
        float start;
        int state;
        std::size_t first;
        std::size_t end;
    };
    void restore() const;
    std::vector<copy> m_copies;
    std::vector<fb_effect_write> m_writes;
    std::vector<play> m_plays;
};
