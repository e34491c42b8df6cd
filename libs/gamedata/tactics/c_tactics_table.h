// c_tactics_table: the formations a club can play, each a named set of eleven field
// positions, read from the "tactics" element of the tactics document.
#pragma once

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVString.h"

class QNVMLElement;

struct c_tactic_position
{
    float x;
    float y;
    char type; // position letter
};

struct c_tactic
{
    static const int position_count = 11;

    c_tactic();

    int id;
    QNVString name;
    c_tactic_position positions[position_count];
};

class c_tactics_table
{
public:
    c_tactics_table();
    ~c_tactics_table();
    c_tactics_table(const c_tactics_table&) = delete;
    c_tactics_table& operator=(const c_tactics_table&) = delete;

    // Replaces the table with the "tactic" children of the element. False at the first
    // tactic that is not exactly eleven positions with the indexes 0 to 10 each once (the
    // tactics before it stay), and for an element without tactics, so that a club never
    // plays a missing formation.
    bool load(const QNVMLElement* tactics);
    void clear();

    int count() const { return m_tactics.Count(); }
    // None outside 0..count()-1.
    const c_tactic* get(int index) const;
    // Index of the first tactic of that name (case ignored), or -1.
    int find_by_name(const QNVString& name) const;

private:
    bool read_tactic(const QNVMLElement* element);

    QNVList m_tactics; // owned c_tactic
};
