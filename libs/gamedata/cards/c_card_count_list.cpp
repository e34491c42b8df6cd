/*
 * Counts cards per number in a list kept sorted by compare_numbers, through which lookups search.
 * A pair may therefore enter only at the position the search reports, and the number of a pair
 * handed out by find must not be changed.
 */
#include "libs/gamedata/cards/c_card_count_list.h"

namespace
{

void FreePair(void** aSlot)
{
    delete static_cast<c_card_count_list::pair*>(*aSlot);
    *aSlot = nullptr;
}

} // namespace

c_card_count_list::c_card_count_list()
    : m_pairs(FreePair)
{
}

c_card_count_list::~c_card_count_list()
{
    clear();
}

int c_card_count_list::compare_numbers(const void* item, const void* key)
{
    const int a = static_cast<const pair*>(item)->number;
    const int b = *static_cast<const int*>(key);
    // Compared instead of subtracted, since the difference of two distant numbers could overflow
    // an int.
    return a < b ? -1 : (a > b ? 1 : 0);
}

int c_card_count_list::find_index(int number) const
{
    int position = 0;
    return m_pairs.Search(compare_numbers, &number, position) ? position : -1;
}

c_card_count_list::pair* c_card_count_list::find(int number) const
{
    const int index = find_index(number);
    return index < 0 ? nullptr : static_cast<pair*>(m_pairs.Get(index));
}

int c_card_count_list::get_count(int number) const
{
    const pair* found = find(number);
    return found ? found->count : -1;
}

void c_card_count_list::add(int number, int n)
{
    if (n <= 0)
        return;
    int position = 0;
    if (m_pairs.Search(compare_numbers, &number, position))
    {
        static_cast<pair*>(m_pairs.Get(position))->count += n;
        return;
    }
    // After a miss, position is the place that keeps the order: 5 goes to index 1 between 3 and 8.
    m_pairs.Insert(position, new pair{number, n});
}

int c_card_count_list::remove_one(int number)
{
    const int index = find_index(number);
    if (index < 0)
        return -1;
    pair* found = static_cast<pair*>(m_pairs.Get(index));
    // Copied before Delete frees the pair. Taking the last card returns 0, which stays distinct
    // from -1 for an absent number.
    const int left = --found->count;
    if (left <= 0)
        m_pairs.Delete(index);
    return left;
}

int c_card_count_list::get_at(int i, int* count) const
{
    if (i < 0 || i >= m_pairs.Count())
        return 0;
    const pair* at = static_cast<const pair*>(m_pairs.Get(i));
    if (count)
        *count = at->count;
    return at->number;
}

void c_card_count_list::clear()
{
    m_pairs.Clear();
}
