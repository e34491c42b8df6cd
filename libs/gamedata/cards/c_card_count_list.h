// c_card_count_list: how many cards of each number a club holds, sorted by number, at
// most one pair per number; a pair whose count falls to 0 leaves the list.
#pragma once

#include "libs/foundation/containers/QNVList.h"

class c_card_count_list
{
public:
    struct pair
    {
        int number;
        int count;
    };

    c_card_count_list();
    ~c_card_count_list();
    c_card_count_list(const c_card_count_list&) = delete;
    c_card_count_list& operator=(const c_card_count_list&) = delete;

    // Nothing for n <= 0.
    void add(int number, int n);
    // The new count, or -1 when the number is absent.
    int remove_one(int number);
    // -1 when the number is absent.
    int get_count(int number) const;
    // The number of pair i (and its count when asked); 0 outside the list.
    int get_at(int i, int* count = nullptr) const;
    pair* find(int number) const;
    int find_index(int number) const; // -1 when absent
    void clear();
    int size() const { return m_pairs.Count(); }

    // Orders a pair against a searched number: -1, 0 or 1.
    static int compare_numbers(const void* item, const void* key);

private:
    QNVList m_pairs; // owned pair
};
