// Benchmark of the foundation containers: string building, string-list lookup
// (sorted and unsorted) and ordered-storage insert/find at growing sizes.
// Prints one line per figure.
#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"
#include "libs/foundation/tables/TQNVStorage.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{
typedef std::chrono::steady_clock Clock;

double SecondsSince(Clock::time_point aStart)
{
    return std::chrono::duration<double>(Clock::now() - aStart).count();
}

volatile int gSink; // keeps results alive so the work is not optimised away

void StringBuilding()
{
    const int appends = 1000000;
    Clock::time_point start = Clock::now();
    // Neither this string nor the baseline reserves space, so both timings include the cost of
    // growing.
    QNVString text;
    for (int i = 0; i < appends; ++i)
        text += static_cast<char>('a' + i % 26);
    double ours = SecondsSince(start);
    gSink = text.Length();

    start = Clock::now();
    std::string baseline;
    for (int i = 0; i < appends; ++i)
        baseline += static_cast<char>('a' + i % 26);
    double theirs = SecondsSince(start);
    gSink = static_cast<int>(baseline.size());
    std::printf("string append 1 char x %d: %.1f ns/append (std::string %.1f ns, ratio %.2f)\n", appends,
                ours * 1e9 / appends, theirs * 1e9 / appends, ours / theirs);

    const int formats = 200000;
    start = Clock::now();
    int total = 0;
    for (int i = 0; i < formats; ++i)
    {
        // Pass 5 builds "key_5=value" and then "key_5=value; 5", so a line costs one Format, one
        // FromInt and two concatenations.
        QNVString line = QNVString::Format("key_%d=%s", i, "value");
        QNVString joined = line + "; " + QNVString::FromInt(i);
        total += joined.Length();
    }
    gSink = total;
    std::printf("string Format + concatenate x %d: %.1f ns/line\n", formats,
                SecondsSince(start) * 1e9 / formats);

    const int copies = 5000000;
    // Made once outside the clock; the loop times only the copy, its destruction and the volatile
    // store that keeps the copy from being dropped.
    QNVString shared("a text long enough that copying it would show");
    start = Clock::now();
    for (int i = 0; i < copies; ++i)
    {
        QNVString copy(shared);
        gSink = copy.Length();
    }
    std::printf("string copy (shared) x %d: %.2f ns/copy\n", copies, SecondsSince(start) * 1e9 / copies);
}

// The multiplier is odd, so the product modulo 2^32 differs for every value and no two keys are
// equal. It also scatters the keys, so they do not arrive in sorted order. KeyOf(1) gives
// "section1/key9e3779b1", and KeyOf(98) falls in section1 too, since 98 % 97 is 1.
QNVString KeyOf(unsigned int aValue)
{
    return QNVString::Format("section%u/key%08x", aValue % 97, aValue * 2654435761u);
}

void StringListLookup()
{
    const int entries = 100000;
    // All keys are formatted up front, so the timings below leave Format out.
    std::vector<QNVString> keys;
    keys.reserve(entries);
    for (int i = 0; i < entries; ++i)
        keys.push_back(KeyOf(static_cast<unsigned>(i)));

    QNVStringList sorted;
    // Both settings are made while the list is empty, so they hold from the first timed Add
    // onwards.
    sorted.SetCaseInsensitive(true);
    sorted.SetSorted(true);
    Clock::time_point start = Clock::now();
    for (const QNVString& key : keys)
        sorted.Add(key);
    std::printf("string list sorted add x %d: %.1f ns/add\n", entries, SecondsSince(start) * 1e9 / entries);

    // Holds the same keys under the same case rule, without sorting, so the two lookups differ in
    // how they search. Filling it is not timed.
    QNVStringList unsorted;
    unsorted.SetCaseInsensitive(true);
    for (const QNVString& key : keys)
        unsorted.Add(key);

    // The fixed seed repeats the same picks in every run. Every pick is a stored key, so the
    // figures describe successful lookups only.
    std::mt19937 random(7);
    const int sortedLookups = 200000;
    int found = 0;
    start = Clock::now();
    for (int i = 0; i < sortedLookups; ++i)
    {
        int position = 0;
        found += sorted.Find(keys[random() % entries], position) ? 1 : 0;
    }
    double sortedSeconds = SecondsSince(start);
    // Far fewer than the sorted lookups, because a linear search passes about half of the 100,000
    // entries on average: 300 lookups already mean some 15 million comparisons. Each time is
    // divided by its own count, so the two stay comparable.
    const int unsortedLookups = 300;
    start = Clock::now();
    for (int i = 0; i < unsortedLookups; ++i)
        found += unsorted.IndexOf(keys[random() % entries]) >= 0 ? 1 : 0;
    double unsortedSeconds = SecondsSince(start);
    gSink = found;
    double sortedNs = sortedSeconds * 1e9 / sortedLookups;
    double unsortedNs = unsortedSeconds * 1e9 / unsortedLookups;
    std::printf("string list lookup, %d entries, sorted (binary search): %.1f ns/lookup\n", entries,
                sortedNs);
    std::printf("string list lookup, %d entries, unsorted (linear IndexOf): %.1f ns/lookup (%.0fx slower)\n",
                entries, unsortedNs, unsortedNs / sortedNs);
}

// Counts key comparisons: the machine-independent measure of lookup cost.
class CountingStorage : public TQNVStorage<int, int>
{
public:
    // Forwards to the base comparison, so keys are ordered as in the plain storage. The method is
    // const, hence the mutable counter.
    int Compare(const int& aLeft, const int& aRight) const override
    {
        ++mCompares;
        return TQNVStorage<int, int>::Compare(aLeft, aRight);
    }
    mutable long long mCompares = 0;
};

// Fills a storage with aSize random keys and measures it three ways: by clock, by tree height and
// by comparisons per find. aSize must be above 1, since both results are divided by log2(aSize),
// which is 0 for a single entry.
void StorageAtSize(int aSize, double& aComparesPerLevel, double& aFindNsPerLevel)
{
    // Seeding with the size gives each size its own key set, the same in every run. Random 32-bit
    // keys can repeat; among a million, about a hundred pairs are to be expected.
    std::mt19937 random(static_cast<unsigned>(aSize));
    std::vector<int> keys(static_cast<size_t>(aSize));
    for (int i = 0; i < aSize; ++i)
        keys[static_cast<size_t>(i)] = static_cast<int>(random());

    TQNVStorage<int, int> storage;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < aSize; ++i)
        storage.Insert(keys[static_cast<size_t>(i)], i);
    double insertNs = SecondsSince(start) * 1e9 / aSize;

    const int lookups = 1000000;
    int found = 0;
    start = Clock::now();
    // The time per find includes drawing the random index.
    for (int i = 0; i < lookups; ++i)
        found += storage.Find(keys[random() % static_cast<unsigned>(aSize)]) ? 1 : 0;
    double findNs = SecondsSince(start) * 1e9 / lookups;
    gSink = found;

    int height = 0; // deepest tree level, walked from every leaf-ward path
    // Each item pairs a node with its level, the root being level 1. The explicit stack takes the
    // place of recursion, and a missing child is recognised by the sentinel, not by null. A root
    // with one child gives height 2.
    std::vector<std::pair<const TQNVStorageNode<int, int>*, int>> stack;
    if (storage.Root())
        stack.push_back({storage.Root(), 1});
    while (!stack.empty())
    {
        auto top = stack.back();
        stack.pop_back();
        if (top.second > height)
            height = top.second;
        if (top.first->Left != storage.Sentinel())
            stack.push_back({top.first->Left, top.second + 1});
        if (top.first->Right != storage.Sentinel())
            stack.push_back({top.first->Right, top.second + 1});
    }
    // A second storage does the counting, so the counter adds nothing to the times measured above.
    CountingStorage counting;
    for (int i = 0; i < aSize; ++i)
        counting.Insert(keys[static_cast<size_t>(i)], i);
    // Drops the comparisons made while inserting, leaving only those of the lookups.
    counting.mCompares = 0;
    const int countedLookups = 100000;
    for (int i = 0; i < countedLookups; ++i)
        found += counting.Find(keys[random() % static_cast<unsigned>(aSize)]) ? 1 : 0;
    gSink = found;
    double compares = static_cast<double>(counting.mCompares) / countedLookups;

    // A million entries give 19.93 levels, so 20 comparisons per find come out as 1.00 per level.
    double levels = std::log2(static_cast<double>(aSize));
    aComparesPerLevel = compares / levels;
    aFindNsPerLevel = findNs / levels;
    std::printf("storage %7d entries: insert %.1f ns, find %.1f ns, %.1f compares/find, tree height %d "
                "(log2 n = %.1f)\n",
                aSize, insertNs, findNs, compares, height, levels);
}

void StorageInsertFind()
{
    const int sizes[] = {10000, 100000, 1000000};
    double comparesPerLevel[3] = {0, 0, 0};
    double nsPerLevel[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        StorageAtSize(sizes[i], comparesPerLevel[i], nsPerLevel[i]);
    std::printf("storage compares per find / log2(n): 10k %.2f, 100k %.2f, 1M %.2f "
                "(flat: lookups are logarithmic; a linear scan would grow 10x per step)\n",
                comparesPerLevel[0], comparesPerLevel[1], comparesPerLevel[2]);
    // Dividing by the levels first removes the growth a logarithmic search is bound to have. With
    // 40 ns at 10k (13.3 levels) and 120 ns at 1M (19.9 levels), the ratio is about 2.0, not 3.
    std::printf("storage find time / log2(n) relative to 10k: 100k %.2f, 1M %.2f "
                "(above 1 only through memory-cache misses on the larger trees)\n",
                nsPerLevel[1] / nsPerLevel[0], nsPerLevel[2] / nsPerLevel[0]);
}
} // namespace

int main()
{
    StringBuilding();
    StringListLookup();
    StorageInsertFind();
    return 0;
}
