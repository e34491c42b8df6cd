// The style words of the controls: a table of the words a script may name in an attribute
// such as "style" or "text:align" with their values, and for the typing controls the
// character filters the style words switch on. Each typing control lists its own filters
// in the order a character is offered to them; what a filter takes is the control's own.
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <cstddef>

struct ctrl_style_name
{
    const char* name;
    int style;
};

struct ctrl_char_filter
{
    const char* name;
    int style;
    // custom: the characters the control was given to take, for the filters that use them.
    bool (*takes)(unsigned char ch, const QNVString& custom);
};

// The entry of the table the word (in capitals) names; none when it names none.
template <class Entry, std::size_t N>
const Entry* ctrl_find_named(const Entry (&table)[N], const QNVString& word)
{
    for (const Entry& entry : table)
        if (word == entry.name)
            return &entry;
    return nullptr;
}

// The first filter of the list that the style switches on and that takes the character;
// none when no such filter takes it.
template <std::size_t N>
const ctrl_char_filter* ctrl_pick_filter(const ctrl_char_filter (&filters)[N], int style, unsigned char ch,
                                         const QNVString& custom)
{
    for (const ctrl_char_filter& filter : filters)
        if ((style & filter.style) && filter.takes(ch, custom))
            return &filter;
    return nullptr;
}

// The filter of the digits 0..9, the same for every typing control.
bool ctrl_takes_digit(unsigned char ch, const QNVString& custom);
